// AllInVisit (`--visit allin`, with an all-in scenario such as res/scenarios/allin_insurance.json):
// plays the all-in hands of the scenario's "play" block as a person would. It presses the block's own
// actions ("actions": {"1": ["call"]}: call, check or fold on the action bar, each when its turn
// comes, the first before anything else and the later ones while the later steps wait).
// Insurance (a block without "split"): as the player ahead it presses the way ("way": a button of the
// choice panel, "buyinsurance1"), drags the premium to the block's "slider" fraction and buys; then it
// waits for the bought notice and the claim's notice, for the waiting notice of the bot's own
// insurance, whose tap opens the watch copy, and once the hand is over opens the rules from the menu
// and closes them. Screenshots: allin_choice.png, allin_insurance.png, allin_bought.png,
// allin_claim.png, allin_watch.png, allin_rules.png.
// Proposals (res/scenarios/allin_proposals.json, a block with "split": {"way"} and "runs": {"way",
// "count"}): as the player ahead it picks the split and proposes it, and the bot agrees; as the other
// player it opens the watch copy of the bot's split from the waiting notice and agrees in the consent
// panel (the watch copy shot once the bot's live choice shows in it); as the player ahead again it picks the
// runs, their count and proposes them, and waits for the result of the last run. Screenshots:
// allin_split.png, allin_split_agreed.png, allin_split_watch.png, allin_consent.png, allin_runs.png,
// allin_runs_two.png. Needs a scenario. dealDirectly() is the play driver's hook for the hands outside a
// visit: the own all-in panel's deal-directly button.
#pragma once

#include "app/driver/visits/Visit.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class AllInVisit : public Visit {
public:
    static constexpr const char* TAG = "AllInVisit";
    static constexpr const char* kName = "allin";
    // The watch copy is shot this long after the bot's live choice reached it, or this long after
    // it opened when no live choice came.
    static constexpr double kLiveChoice = 0.2;
    static constexpr double kLiveChoiceWait = 5;
    // The agreed split is shot this long into its result when its notice was never drawn.
    static constexpr double kSplitPaid = 1.5;

    AllInVisit();

    // The deal-directly button of an own all-in panel that a finger may press, or nothing.
    static std::shared_ptr<eng::Node> dealDirectly();

private:
    // Which hands the block plays: the insurance (no "split" in the block) or the proposals.
    enum class Flow { Insurance, Proposals };
    Flow flow() const;
    // A step of one flow: passed at once in the other; every step's wait presses the own turn first.
    void only(Flow f, std::string what, std::function<bool()> ready, std::function<void()> act = {});
    nlohmann::json ownWords() const;
    // The next own action when its button may be pressed.
    void pressOwnTurn();
    // The choice panel's button of a proposal's block ("split" or "runs").
    std::string way(const char* proposal) const;
    // The runs to propose (the "runs" block's count, else 2).
    int runs() const;
    // The result notice of the last board run is drawn (one notice a board).
    bool lastBoardBilled();
    // The block's field, or `fallback`.
    nlohmann::json play(const char* key, nlohmann::json fallback) const;
    // True once `seconds` have passed since the first call after the last reset.
    bool after(double seconds);

    std::size_t ownDone_ = 0;
    std::weak_ptr<eng::Node> billSeen_;
    int billsSeen_ = 0;
    double since_ = -1;
    // When the bot's live choice of the split was first seen (engine time), or -1.
    double liveAt_ = -1;
};
