// GameOtherBtn: the three exclusive pre-action boxes shown during other players' turns, over the
// layout child "other_button", with the table view as parent: box 1 check or fold; box 2 call, showing
// the call amount, shown only when it is not 0 and unticked when it changes; box 3 check, shown only
// when the call is free. It reads the view's `isMyselfOperator`, `isOperatedCurrentRound` and
// `game_info_panel`, and the desk's `op_active` and `next_uin`; a refresh that finds `op_active` set
// shows the boxes (for 1) and has it reset to 0 through the view's host. Hiding the widget for the own
// turn keeps the tick until the controller reads it. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class GameView;
struct DeskUser;

namespace table {

class CBoxButton;

class GameOtherBtn {
public:
    static constexpr const char* TAG = "GameOtherBtn";

    GameOtherBtn(std::shared_ptr<eng::Node> node, std::weak_ptr<GameView> parent);
    ~GameOtherBtn();

    // Only the call amount is used.
    void updateOtherButton(int64_t callAmount, int64_t max_bet, int64_t dft_improve_bet, const DeskUser* own);
    // The ticked box (1, 2 or 3), nothing when none.
    std::optional<int> getOnlyCBoxButton() const;
    void showOtherTurnsButton();
    void hideOtherTurnsButton();
    void mutexCboxButton(int index);
    const std::shared_ptr<eng::Node>& node() const { return node_; }
    // Box 1, 2 or 3, or nothing.
    std::shared_ptr<CBoxButton> box(int index) const;

private:
    std::shared_ptr<eng::Node> node_;
    std::weak_ptr<GameView> parent_;
    std::array<std::shared_ptr<CBoxButton>, 3> boxes_;
};

} // namespace table
