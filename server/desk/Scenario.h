// Scenario mode for tests: a JSON file that fixes, hand by hand, the button, the stacks, the top of
// the deck and the bots' actions, so that a test can ask for an exact hand (a split pot, an all-in
// before the river, a fold to one player). Hands beyond the file are dealt normally.
//   {"hands": [{"button": 0, "stacks": {"0": 100, "1": 300},
//               "deck": ["As", "Ks", ...],      (or card values; hole cards first, two per player
//                                                 from the seat left of the button, then the board)
//               "actions": {"0": ["allin"], "1": ["call", "check", "raise 400", "fold"]}}]}
// Action words: fold, check, call, allin, "raise N" / "bet N" (N = chips this action adds).
// Loaded once; read-only afterwards.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace srv {

struct ScriptedAction {
    enum Kind { Fold, Check, Call, AllIn, Raise } kind = Check;
    std::int64_t chips = 0;
};

struct ScenarioHand {
    std::optional<int> button;
    std::map<int, std::int64_t> stacks;                 // seat -> chips at the start of the hand
    std::vector<int> deck;                              // top of the deck
    std::map<int, std::vector<ScriptedAction>> actions; // seat -> the bot's actions in order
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

private:
    std::vector<ScenarioHand> hands_;
};

} // namespace srv
