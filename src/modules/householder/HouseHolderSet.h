// HouseHolderSet: the owner's desk settings layer "houseHolderSet" (layout HouseHolder_SetJson),
// opened by the desk information layer's settings button through the room owner controller with
// {name, remainTime?}. The arithmetic lives in HouseHolderSetState; this class draws it and feeds it
// the touches:
//   panel_1, the buy-in range: thumbs btn_slider1 (lower) and btn_slider2 (upper) over the bars
//       bar_selectgreen and bar_selectyellow, between point_slider_start and point_slider_end;
//       value labels lbl_1..lbl_8; a tap on panel_touch moves the outer thumb toward it.
//   panel_2, the extra time: knob btn_slider1 over bar_selectwhite; the seven layout labels
//       lbl_t1..lbl_t7 for the fixed offers, or one made label per configured offer on
//       panel_jifenpai from start_point to end_point; a tap on panel_touch moves the knob.
//   panel_3, the approval switches: entry (panel_switch1, btn_slidergetin, bar_selectyellow1,
//       lbl_shouquan2) and buy-in (panel_switch2, btn_sliderdragin, bar_selectyellow2, lbl_shouquan4).
// A dragged thumb follows the finger and jumps to its value when it lifts. Confirm
// (btn_goumaibaoxian, tinted while disabled) sends CMD_SETTING_DESK_REQ without awaiting its answer
// and closes both owner layers; cancel (btn_othermethod) and the backdrop close this one. The desk
// model and the gold are read once at opening; only the desk clock follows. Frame-loop thread only.
#pragma once

#include "modules/householder/HouseHolderSetState.h"
#include "modules/householder/HouseHolderView.h"

#include "engine/core/math/Color.h"

#include <nlohmann/json.hpp>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng::ui {
class Button;
class LoadingBar;
class Text;
} // namespace eng::ui

class HouseHolderSet : public HouseHolderView {
public:
    static constexpr const char* TAG = "HouseHolderSet";
    static constexpr eng::Color3B SWITCH_ON{22, 245, 35};
    static constexpr eng::Color3B SWITCH_OFF{168, 168, 168};
    static constexpr eng::Color3B CHOSEN{206, 204, 142};
    static constexpr eng::Color3B PLAIN{168, 168, 168};
    static constexpr eng::Color3B TOO_DEAR{227, 23, 13};
    static constexpr eng::Color3B DISABLED_TINT{165, 165, 165};
    static constexpr eng::Color3B ENABLED_TINT{255, 255, 255};
    static constexpr float CHOSEN_SIZE = 26;
    static constexpr float PLAIN_SIZE = 20;
    static constexpr float OFFER_LABEL_Y = 16;
    static constexpr int ENTER = 0;
    static constexpr int BUYIN = 1;

    static std::shared_ptr<HouseHolderSet> create(const nlohmann::json& args);
    HouseHolderSet();

    const HouseHolderSetState& state() const { return *state_; }
    // The labels of the configured offers (empty with the fixed offers).
    const std::vector<std::shared_ptr<eng::ui::Text>>& offerLabels() const { return offerLabels_; }

    // What a touch does, for the touch handlers and their tests: a switch set to a state; a range
    // thumb or the knob moved to a track fraction (unsnapped, as a drag), then released.
    void setSwitch(int which, int on);
    void moveLower(double p);
    void moveUpper(double p);
    void chooseOffer(double p);
    void updateGameLeftTime(const std::string& text) override;

private:
    // One track: its panel and its two end points, in the panel's space.
    struct Track {
        std::shared_ptr<eng::ui::Widget> panel, start, end, touch;
        float startX() const;
        float length() const;
        // The fraction of a world point along the track.
        double fractionOf(const eng::Vec2& worldPoint) const;
    };
    struct Switch {
        std::shared_ptr<eng::ui::Widget> track;
        std::shared_ptr<eng::ui::Button> knob;
        std::shared_ptr<eng::ui::LoadingBar> bar;
        std::shared_ptr<eng::ui::Text> label;
    };
    using ThumbMove = void (HouseHolderSet::*)(double);

    void build(const nlohmann::json& args, const HouseHolderSetState::Opening& desk);
    void buildOffers();
    void bindSwitch(int which);
    // A thumb dragged along its track: `move` on every step, `release` when the finger lifts.
    void bindThumb(const std::shared_ptr<eng::ui::Button>& thumb, const Track& track, ThumbMove move,
                   void (HouseHolderSet::*release)());
    void releaseLower();
    void releaseUpper();
    void releaseOffer();
    void drawSwitch(int which);
    void drawRange();
    void drawRangeLabels();
    void drawOffer();
    void drawOfferLabels();
    void drawConfirm();
    void confirm();

    std::optional<HouseHolderSetState> state_;
    Track range_, time_;
    std::shared_ptr<eng::ui::Button> lower_, upper_, knob_, confirm_;
    std::shared_ptr<eng::ui::LoadingBar> green_, yellow_, white_;
    std::shared_ptr<eng::ui::Text> spend_;
    std::array<Switch, 2> switches_;
    std::vector<std::shared_ptr<eng::ui::Text>> offerLabels_;
    float knobWidth_ = 0;
    double dragFrom_ = 0;  // the dragged thumb's fraction when its touch began
    double touchFrom_ = 0; // the fraction where that touch began
};
