// GameMyBtn: the own action bar (fold, check or call, the quick raises, raise with its slider, all-in),
// over a clone of the layout node "my_bnt_layer" that the table view adds at z 100, with the table
// view as parent. The table controller opens it for the own turn through the view
// (updateMyTurnsButton) and closes it (hideMyTurnsBt). Open, it sets the view's `isMyselfOperator`
// and hides the desk information row; closed, it clears `isMyselfOperator`, shows the row, calls the
// view's setOperableCurrentRound(0) and refreshes the time-bank button. It reads the view's
// `timeOrGiveUp` (its countdown then does not act on its own), reads and writes `isTip`, and calls the
// view's updateCallTimeStatus, pushUpMyself, getUserWidgetByUin and getDeskCardNum.
//
// Layout (ui/playgame/my_bnt_layer.json): the row "pan_child" with the quick raises "btn_child_1" to
// "btn_child_3", fold "btn_fold" (it carries the turn countdown), call "btn_fll" and check
// "btn_look"; raise "btn_add" and confirm "btn_sure" beside the row (one of them shows); the slider
// panel "pan_add" and the full-screen catcher "my_mask_layer" (GameMyBtnSlider.cpp).
//
// Events, each press and the end of the countdown sending exactly one: the bar closes itself, raises
// GAME_HIDE_MY_TURNS_BNT (the controller answers with hideMyTurnsBt, which is idempotent), then
// NET_FOLLOW_REQ {chips (added by this action, 0 for a check), timeout 1 when the countdown ran out}
// or NET_GIVEUP_REQ (no payload, or {timeout 1}). Presses do nothing while `isMyselfOperator` is
// clear. The fold warning sends CMD_STAT_POP_CONFIRM_FOLD_REQ itself; the answer's flag reaches the
// desk model through the view's host. Its countdown and slider run on its own nodes and die with
// them; the answer of the warning request is dropped once the bar is gone.
// Implementation: GameMyBtn.cpp (the bar and its buttons), GameMyBtnSlider.cpp (the raise slider).
// Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"
#include "modules/game/components/button/ActionBarAmounts.h"
#include "modules/game/components/button/RaiseSliderScale.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class GameView;
struct DeskUser;
namespace eng {
struct Touch;
namespace ui {
class Text;
class Widget;
} // namespace ui
} // namespace eng

// The turn values that pass from the seat's countdown to the action bar.

namespace table {

class BetButton;
class BetTipsBar;

struct MyTurnValues {
    double time = 0;       // seconds of the turn already gone
    double totalTime = 0;  // the turn's full length, the time bank added while it is used
    int64_t roundbet = 0;  // the desk's round_bet_chips (passed along, not read)
    int64_t roundchip = 0; // the own chips put in during this betting round
};

class GameMyBtn {
public:
    static constexpr const char* TAG = "GameMyBtn";
    // The slots of `_myTurnsButtons`, from 1.
    enum Slot {
        QUICK_1 = 1,
        QUICK_2 = 2,
        QUICK_3 = 3,
        FOLD = 4,
        CALL = 5,
        RAISE = 6,
        CHECK = 7,
        CONFIRM = 8
    };
    static constexpr int SLOTS = 8;
    // A finger dragged up this far from where it touched the raise button moves the slider 0 -> 100 %.
    static constexpr float HEIGHT_ADD_BET_BAR = 480;
    // A tap on the catcher that moved no more than this closes the slider.
    static constexpr float CATCHER_TAP = 6;
    // Marks closer than this are moved apart vertically.
    static constexpr float MARK_GAP = 46;
    static constexpr int SLIDER_NUMBER_FONT = 29;
    static constexpr float SLIDER_NUMBER_WIDTH = 100;
    static constexpr int64_t DEFAULT_OP_TIME = 20;

    GameMyBtn(std::shared_ptr<eng::Node> node, std::weak_ptr<GameView> parent);
    ~GameMyBtn();
    GameMyBtn(const GameMyBtn&) = delete;
    GameMyBtn& operator=(const GameMyBtn&) = delete;

    // --- the bar (GameMyBtn.cpp) ---
    void updateMyTurnsButton(int64_t min_bet, int64_t max_bet, int64_t dft_improve_bet, const DeskUser* own,
                             const MyTurnValues& turn);
    void hideMyTurnsBt();
    // Seconds left on the own turn's countdown (0 when none runs).
    int getRemainTime() const;
    // Seconds of the own turn's running countdown already gone, or nothing when none runs.
    std::optional<double> turnTimeGone() const;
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
    // Moves the thumb by the touch's vertical movement (from its previous location), kept on the
    // track, and shows the value there.
    void _resetPrecentByTouch(const eng::Touch& touch);
    void _resetImgHelpBg(float x);

    const std::shared_ptr<eng::Node>& node() const { return node_; }
    // The button of a slot (1 to 8), or nothing.
    std::shared_ptr<BetButton> button(int slot) const;
    const ActionBarAmounts& amounts() const { return amounts_; }
    const RaiseSliderScale& sliderScale() const { return scale_; }
    std::shared_ptr<BetTipsBar> tipsBar(int mark) const;
    bool isSliderOpen() const;

    // --- the turn's values ---
    int64_t minBetNum = 0;
    int64_t maxBetNum = 0;
    int64_t dftBetNum = 0;
    int64_t roundChipNum = 0;
    // --- the slider's state ---
    double proBarPercent = 0;
    bool isAllInCoin = false;

private:
    // --- the bar ---
    std::shared_ptr<GameView> view() const;
    void wireButtons();
    void startCountDown(const MyTurnValues& turn);
    void onCountDownEnd();
    // Closes the bar, asks the controller to close it, then raises the action.
    void sendFollow(int64_t chips, bool timeout = false);
    void sendGiveUp(bool timeout = false);
    void pressFold();
    bool operating() const;
    std::shared_ptr<eng::Node> seek(const std::string& name) const;

    std::shared_ptr<eng::Node> node_;
    std::weak_ptr<GameView> parent_;
    std::array<std::shared_ptr<BetButton>, SLOTS> _myTurnsButtons;
    std::shared_ptr<eng::Node> panChild;
    ActionBarAmounts amounts_;
    std::optional<int64_t> ownStack_; // S of the turn, when the own record was given
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    // --- the slider ---
    void wireSlider();
    void placeMarks();
    float trackStart() const;
    float trackLength() const;
    void moveThumbTo(float height, bool showValue);
    void setHelpVisible(bool on);
    std::shared_ptr<eng::Node> panAdd, maskLayer, panCurrentAdd, imgAddHelpBg, pointBarStart, pointBarEnd;
    std::shared_ptr<eng::ui::Text> lblAddNum, lblAddHelpNum;
    std::shared_ptr<BetButton> barBg, imgAddBg, mask;
    std::array<std::shared_ptr<BetTipsBar>, 4> tips_;
    RaiseSliderScale scale_;
    float posyAddBtnBegan = 0, maskBegenY = 0, cancelBegenY = 0, addBtnBegenY = 0, barBeginPosy = 0;
};

} // namespace table
