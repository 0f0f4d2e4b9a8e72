// GameUICheck: the table's self-check. Made by the table view at each own entry with the view and the
// names of five of its fields (pot label "totalTipsL", pot heaps "_deskChipHeaps", seat widgets
// "_rightUsers", own seat "myself", community-card row "_deskCards"), read afresh at every check.
// `checkUI` (a CHECKUI_ kind of GameConstants) compares those widgets with the desk model for that
// kind, repairs what it can (widgets only, never the model), logs each finding with its code, and gives
// true when it found a fatal mismatch (the view then asks for a full resynchronisation); false
// otherwise, also when the kind needs a hand in progress and none runs. It holds the view weakly.
// It registers no push events and never writes the model itself. Frame-loop thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

class GameView;

namespace table {

class GameUICheck {
public:
    static constexpr const char* TAG = "GameUICheck";

    GameUICheck(std::weak_ptr<GameView> view, std::vector<std::string> components);

    bool checkUI(int kind);

private:
    std::weak_ptr<GameView> view_;
    std::vector<std::string> components_;
};

} // namespace table
