// RiskDecisionPanel: the base of the panels in which the leader of an all-in order decides (the choice,
// the insurance, the split and the runs), with the pieces they share over their layouts, drawn from
// the current order of the desk model (read only):
//   "label_counttime"  the countdown ("12s"): the opening seconds, then every chanageTimeLabel; the
//                      panel's Alarm rule says which labels ring (500 ms vibration and "G_ALARM")
//   "img_calltime"     the time-bank button with "img_calltime20s", "img_seconds", the coin icon
//                      "img_cointime" and the price "label_cointime"; a tap asks for an extension
//                      (CMD_USER_INSURANCE_DELAY_REQ {order_id}, answer not read) while uses are left,
//                      shows the look after it and toasts; the grant comes back as a push
//   "label_coindichi"  the pot at stake (the order's last pot entry), width 120, font at most 26
//   "top_listview"     the row of hands from the hidden template "img_kuang": the leader first, then
//                      the opponents with outs; nick, the leader text or the outs count, the cards
//   "panel_publiccard" the community cards of the desk, face up
//   "listview"         the grid of outs, 14 to a page item of 550 x 175, two rows of seven cards
//                      that stand wholly inside the page
// and the watch copy's look (opening parameter isInVisible): no time-bank button, the countdown in its
// place, the waiting text shown. Each piece is drawn by its own call at opening, in the order the
// panel's Part gives; a layout without one of these widgets leaves that piece out. The panels make no
// model write and send only what their Part says. Frame-loop thread only.
#pragma once

#include "common/KnobTrack.h"
#include "modules/riskcontrol/RiskPanel.h"
#include "modules/riskcontrol/RiskPieces.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct DeskRiskNormalInfo;

namespace table {
class Card;
}

class RiskDecisionPanel : public RiskPanel {
public:
    static constexpr const char* TAG = "RiskDecisionPanel";
    static constexpr float OUTS_PAGE_WIDTH = 550;
    static constexpr float OUTS_PAGE_HEIGHT = 175;
    // The outs at the board's scale: two rows of our cards fit a page 175 high, within the list that
    // clips it, only at that size (at 0.7 x 0.67 they are 113 high).
    static constexpr float OUTS_SCALE_X = 0.5f;
    static constexpr float OUTS_SCALE_Y = 0.48f;
    static constexpr float BOARD_SCALE_X = 0.5f;
    static constexpr float BOARD_SCALE_Y = 0.48f;
    static constexpr float HAND_SCALE = 0.5f;

    // The seconds the countdown label shows now.
    int seconds() const { return seconds_; }

protected:
    RiskDecisionPanel(std::string name, nlohmann::json params, risk::Alarm alarm);

    // The current order, or nothing.
    static const DeskRiskNormalInfo* order();
    // The viewer is the order's leader.
    static bool viewerLeads();
    bool isWatchCopy() const;
    bool isClick() const;

    // Countdown label at the opening seconds (no alarm).
    void initCountdown();
    // The label of `seconds` and its alarm.
    void showSeconds(int seconds, bool silent);
    // The time-bank button in the order's state, wired to a tap.
    void initTimeBank();
    void fillPot();
    void fillHands(const std::string& leaderText);
    void fillBoard();
    // Reads the order's usable outs into outs_ (once).
    void readOuts();
    // The grid of outs (the order's usable outs), one card per out in grid order.
    std::vector<std::shared_ptr<table::Card>> fillOuts();
    // The watch copy's look: time bank hidden, countdown in its place, `waitLabel` showing `text`.
    void watchCopyLook(const std::string& waitLabel, const std::string& text);
    // The slider: the knob "btn_slider" dragged along the track from "point_slider_start" to
    // "point_slider_end" (their x, read here). Each move calls onSlide(fraction, false), the release and
    // a cancel onSlide(fraction, true), with fraction = (knob x at the touch's start + the touch's
    // travel - track start) / track length, unclamped (0 for a track without length).
    void wireKnob(std::function<void(double fraction, bool released)> onSlide);
    // That slider as a KnobTrack.
    KnobTrack knobTrack() const;
    // Places the knob at a fraction of the track and fills the bar "bar_select" to it.
    void placeKnob(double fraction);
    // The background "bg" (else the layout root) takes touches; a tap runs onWatchTap on a watch copy,
    // and on the leader's panel makes the background stop taking touches.
    void wireBackground(std::function<void()> onWatchTap);

    // The order's usable outs in grid order (after fillOuts).
    std::vector<int> outs_;

private:
    void onTimeBank();
    void applyTimeBankLook(const risk::TimeBankLook& look);

    risk::Alarm alarm_;
    bool outsRead_ = false;
    int seconds_ = risk::Countdown::kDefaultSeconds;
};
