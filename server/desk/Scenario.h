// Scenario mode for tests: a JSON file that fixes, hand by hand, the button, the stacks, the top of
// the deck and the bots' actions, so that a test can ask for an exact hand (a split pot, an all-in
// before the river, a fold to one player). Hands beyond the file are dealt normally.
//   {"hands": [{"button": 0, "stacks": {"0": 100, "1": 300},
//               "deck": ["As", "Ks", ...],      (or card values; hole cards first, two per player
//                                                 from the seat left of the button, then the board)
//               "actions": {"0": ["allin"], "1": ["call", "check", "raise 400", "fold"]},
//               "settings": {"need_buyin_authority": 1, ...},   (the room owner changes them first)
//               "pause": 5,                       (the owner pauses the desk 5 s before the hand)
//               "allin": {"way": 3, "outs": 2, "premium": 500, "buy": true, "delays": 1, "freeze": 4,
//                         "divide": 60, "runs": 3, "consent": true, "confirm": false}}],
//                                                 (a bot ahead in an all-in: its way, how many outs,
//                                                 premium, buying, time-bank uses; the orders' freeze;
//                                                 the split share or runs a bot leader proposes, a bot
//                                                 opponent's answer, runs without consent)
//    "authority": ["refuse", "approve"]}         (the owner's decisions on buy-ins, in order)
// Action words: fold, check, call, allin, "raise N" / "bet N" (N = chips this action adds), and
// straddle as a bot's first word (it straddles in the window when its seat may).
// Settings keys: carry_min_multi, carry_max_multi, need_buyin_authority, insurance,
// need_protocolpool, need_multiplecard. Loaded once; read-only afterwards.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace srv {

struct ScriptedAction {
    enum Kind { Fold, Check, Call, AllIn, Raise, Straddle } kind = Check;
    std::int64_t chips = 0;
};

// What a hand's all-in orders do: a bot leader's play, or a countdown that stands frozen first.
struct ScenarioAllIn {
    int way = -1;                // the way a bot leader takes while the ways are open (-1: its own choice)
    int outs = 0;                // how many of the outs (the lowest) it insures (0: its own choice)
    std::int64_t premium = 0;    // its premium (0: its own choice)
    std::optional<bool> buy;     // whether it buys or deals on (none: its own choice)
    int delays = 0;              // time-bank uses before it decides
    double freeze = 0;           // seconds every order stands frozen before its countdown starts
    int divide = 0;              // the share a bot leader proposes in a split (0: its win rate)
    int runs = 0;                // the runs a bot leader proposes (0: 2)
    std::optional<bool> consent; // whether a bot opponent agrees (none: its own choice)
    std::optional<bool> confirm; // whether several runs wait for consent (none: the desk's setting)
};

struct ScenarioHand {
    std::optional<int> button;
    std::map<int, std::int64_t> stacks;                 // seat -> chips at the start of the hand
    std::vector<int> deck;                              // top of the deck
    std::map<int, std::vector<ScriptedAction>> actions; // seat -> the bot's actions in order
    std::map<std::string, int> settings;                // the owner's new desk settings
    double pause = 0;                                   // seconds the owner pauses the desk first
    ScenarioAllIn allIn;
};

class Scenario {
public:
    static constexpr const char* TAG = "Scenario";

    // Empty optional and `error` set when the file cannot be read or holds a bad entry.
    static std::optional<Scenario> loadFile(const std::string& path, std::string* error);
    static std::optional<Scenario> fromText(const std::string& text, std::string* error);

    // The script of the hand with this index (0 = the desk's first hand), if any.
    const ScenarioHand* hand(std::size_t index) const {
        return index < hands_.size() ? &hands_[index] : nullptr;
    }
    std::size_t size() const { return hands_.size(); }
    // The owner's decision on the buy-in request with this index (0 = the first): approve or not.
    std::optional<bool> approval(std::size_t index) const {
        return index < approvals_.size() ? std::optional<bool>(approvals_[index]) : std::nullopt;
    }

private:
    std::vector<ScenarioHand> hands_;
    std::vector<bool> approvals_;
};

} // namespace srv
