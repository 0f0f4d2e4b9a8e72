// AllInVisit (`--visit allin`, with an all-in scenario such as res/scenarios/allin_insurance.json):
// plays the all-in hand of the scenario's "play" block as a person would. It presses the block's own
// actions ("actions": {"1": ["call"]}: call, check or fold on the action bar, each when its turn
// comes) against the bot's all-in; as the player ahead it presses the way ("way": a button of the
// choice panel, "buyinsurance1"), drags the premium to the block's "slider" fraction and buys; then it
// waits for the bought notice and the claim's notice, for the waiting notice of the bot's own
// insurance, whose tap opens the watch copy, and once the hand is over opens the rules from the menu
// and closes them. Screenshots: allin_choice.png, allin_insurance.png, allin_bought.png,
// allin_claim.png, allin_watch.png, allin_rules.png. Needs a scenario. dealDirectly() is the play
// driver's hook for the hands outside a visit: the own all-in panel's deal-directly button.
#pragma once

#include "app/driver/visits/Visit.h"

#include <cstddef>

class AllInVisit : public Visit {
public:
    static constexpr const char* TAG = "AllInVisit";
    static constexpr const char* kName = "allin";
    // The watch copy is shot this long after the bot's live choice reached it.
    static constexpr double kLiveChoice = 0.2;

    AllInVisit();

    // The deal-directly button of an own all-in panel that a finger may press, or nothing.
    static std::shared_ptr<eng::Node> dealDirectly();

private:
    // The block's field, or `fallback`.
    nlohmann::json play(const char* key, nlohmann::json fallback) const;
    // True once `seconds` have passed since the first call after the last reset.
    bool after(double seconds);

    std::size_t ownDone_ = 0;
    double since_ = -1;
};
