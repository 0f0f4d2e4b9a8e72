// SupplyInDesk: the buy-in and top-up popup "supply" (layout GameRes.jsonSupplyInDesk), opened with
// {seatId?} (the screen index of the seat chosen to sit on) and always at z GAME_LAYER_DIALOG_ZORDER_TOP.
// It asks for the buy-in information (GET_SUPPLY_CHIPS_INFO: the registry sends the request and hands
// the answer to updateWithData), then lets the player choose an amount on a slider over the desk's
// range (SupplySlider: ticks, snapping, fee and checks); OK raises NET_EXCAHNGE_CHIPS_REQ
// {immediately 1, exchange_chips, action 1, seat_id?} with the snapped amount and asks for the close.
// btn_add opens the host's shop and leaves the popup open; a tap on the backdrop closes it.
//
// States: waiting (knob and OK disabled, taps on the track do nothing) from opening until the
// information arrives, and again after each gold update; then choosing. OK is enabled only for an
// amount the player can pay with its fee and may buy (else panel_warn says why). While it is open the
// popup is the bus's only handler of REFRESH_USER_GOLD (the account's gold changed: the gold label,
// back to waiting, the information asked for again); remove() drops that handler. Frame-loop thread only.
#pragma once

#include "modules/dialog/DialogPopup.h"
#include "modules/dialog/SupplySlider.h"

#include <optional>

namespace eng::ui {
class Button;
class Text;
} // namespace eng::ui

class SupplyInDesk : public DialogPopup {
public:
    static constexpr const char* TAG = "SupplyInDesk";
    static constexpr int TICK_TAG = 1300;
    static constexpr int TICK_LABEL_TAG = 2300;
    static constexpr eng::Color3B TICK_COLOR{224, 224, 224};
    static constexpr int TICK_FONT_SIZE = 20;
    static constexpr eng::Color3B CHOSEN_COLOR{206, 204, 142};
    static constexpr int CHOSEN_FONT_SIZE = 26;
    static constexpr float CHOSEN_RAISE = 15;

    static std::shared_ptr<SupplyInDesk> create();
    SupplyInDesk();

    void initWithData(const nlohmann::json& data, const DialogCallbacks& callbacks) override;
    // The buy-in information {user_gold, user_chips, max_supplement, extra_desc}: builds the slider.
    void updateWithData(const native::pb::MessageReader& model) override;
    void remove() override;

    // The account's gold changed.
    void refreshGold();
    // Selects a knob fraction (clamped): the amount, the checks, the fee, the ticks and the knob.
    void select(double p);

    bool waiting() const { return waiting_; }
    // The chosen amount (0 while no slider was built).
    int64_t amount() const { return amount_; }
    double fraction() const { return fraction_; }
    const std::optional<int>& seatId() const { return seatId_; }
    const std::optional<SupplySlider>& slider() const { return slider_; }

private:
    void build();
    void setWaiting();
    void buildTicks();
    // A point of a touch in the slider panel's space.
    float localX(const eng::Vec2& worldPoint) const;
    float trackStart() const;
    float trackLength() const;
    void onOk();

    std::optional<int> seatId_;
    std::optional<SupplySlider> slider_;
    bool waiting_ = true;
    int64_t amount_ = 0;
    double fraction_ = 0;
    float knobX0_ = 0;
    float touchX0_ = 0;

    std::shared_ptr<eng::Node> panelSlider_;
    std::shared_ptr<eng::ui::Widget> knob_, track_, start_, end_, carryMinLabel_, warn_;
    std::shared_ptr<eng::ui::Text> gold_, fee_, warnText_;
    std::shared_ptr<eng::ui::Button> ok_;
};
