// GameMyBtn: the own action bar (fold, check or call, the quick raises, raise with its slider, all-in),
// over a clone of the layout node "my_bnt_layer" that the table view adds at z 100, with the table
// view as parent. The table controller opens it for the own turn through the view
// (updateMyTurnsButton) and closes it (hideMyTurnsBt). Open, it sets the view's `isMyselfOperator`
// and hides the desk information row; closed, it clears `isMyselfOperator`, shows the row, calls the
// view's setOperableCurrentRound(0) and refreshes the time-bank button. It reads the view's
// `timeOrGiveUp` (its countdown then does not act on its own) and `isTip`, and calls the view's
// updateCallTimeStatus, pushUpMyself, getUserWidgetByUin and getDeskCardNum.
// Events: NET_FOLLOW_REQ {chips (added by this action, 0 for a check), timeout (1 when the countdown
// ran out)}, NET_GIVEUP_REQ (no payload, or {timeout 1}), GAME_HIDE_MY_TURNS_BNT. It sends
// CMD_STAT_POP_CONFIRM_FOLD_REQ itself; the answer's flag reaches the desk model through the view's
// host. Its countdown and slider run as actions on its own nodes and die with the view.
// Implementation: GameMyBtn.cpp (the bar and its buttons), GameMyBtnSlider.cpp (the raise slider).
// It registers no push events and never writes the model itself. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class GameView;
struct DeskUser;
namespace eng {
struct Touch;
}

// The turn values that pass from the seat's countdown to the action bar.

namespace table {

class BetButton;

struct MyTurnValues {
    double time = 0;       // seconds of the turn already gone
    double totalTime = 0;  // the turn's full length, the time bank added while it is used
    int64_t roundbet = 0;  // the desk's round_bet_chips (passed along, not read)
    int64_t roundchip = 0; // the own chips put in during this betting round
};

class GameMyBtn {
public:
    static constexpr const char* TAG = "GameMyBtn";

    GameMyBtn(std::shared_ptr<eng::Node> node, std::weak_ptr<GameView> parent);
    ~GameMyBtn();

    // --- the bar (GameMyBtn.cpp) ---
    void updateMyTurnsButton(int64_t min_bet, int64_t max_bet, int64_t dft_improve_bet, const DeskUser* own,
                             const MyTurnValues& turn);
    void hideMyTurnsBt();
    // Seconds left on the own turn's countdown (0 when none runs).
    int getRemainTime() const;
    void resetRemainTime(double seconds);
    // Only makes the bar invisible.
    void hide();
    // The pot-ratio text of an amount (nothing calls it).
    std::string getRateByBetNum(std::optional<int64_t> amount) const;

    // --- the raise slider (GameMyBtnSlider.cpp) ---
    void showAddMoneyView();
    void hideAddMoneyView();
    void allInHandler();
    void caculateIsShowDamping();
    void _setProgressBar(double p, bool keepPosition = false);
    int64_t _getBetNum() const;
    void _addBet();
    void _resetPrecentByTouch(const eng::Touch& touch);
    void _resetImgHelpBg(float x);

    const std::shared_ptr<eng::Node>& node() const { return node_; }

private:
    // --- the bar ---
    std::shared_ptr<eng::Node> node_;
    std::weak_ptr<GameView> parent_;
    std::shared_ptr<BetButton> btnGiveUp, btnFollow, btnAddBet, btnSure, btnAllIn;

    // --- the slider ---
    double progress_ = 0;
};

} // namespace table
