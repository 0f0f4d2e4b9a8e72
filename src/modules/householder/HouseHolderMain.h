// HouseHolderMain: the desk information layer "houseHolderMain", which any player opens from the
// in-game menu (after the menu's desk query updated the desk model). It shows the owner's name
// (`label_nick`), the desk clock (`label_counttime`, handed over by the controller at opening and at
// every tick) and twelve lines `lbl_text1`..`lbl_text12`: the start, the length in hours, the ante,
// the blinds, the buy-in range in chips and six options (run several times, split the pot,
// insurance, straddle, entry approval, buy-in approval) as on or off.
//
// Whether the player is the room owner is decided once, when it is made: the owner gets the layout
// HouseHolder_MainJson with three controls, everybody else HouseHolder_TempMainJson without them.
//   btn_pause (children img1, img2): PAUSE mode (the desk runs) shows img1 and sends
//       CMD_PAUSE_DESK_REQ; RESUME mode (paused) shows img2 and sends CMD_RESTART_DESK_REQ, disabled
//       and tinted while a pause asked for during a hand waits for its end (`immediate_effect` 0).
//       The answers are not read: the mode changes only by setPause() after the server's push.
//   btn_end: disband, enabled when nobody is seated or only the owner, decided at opening and not
//       again; a tap asks through the confirmation popup "dialog", whose sure sends
//       CMD_DISBAND_OXA_DESK; a refusal toasts the configured text of its code.
//   btn_set: opens "houseHolderSet" with the last desk-clock text; this layer stays under it.
// A tap on the backdrop asks for this layer's close. The room owner controller calls setLabel()
// after a desk-settings push, setPause() on the pause and restart pushes and updateGameLeftTime()
// every second. Answers of its requests never reach a closed layer. Frame-loop thread only.
#pragma once

#include "modules/householder/HouseHolderView.h"

#include "engine/core/math/Color.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace eng::ui {
class Button;
class Text;
} // namespace eng::ui

class HouseHolderMain : public HouseHolderView {
public:
    static constexpr const char* TAG = "HouseHolderMain";
    static constexpr int LINES = 12;
    enum BTNTYPE { PAUSE = 1, RESUME = 2 };
    static constexpr eng::Color3B DISABLED_TINT{165, 165, 165};
    static constexpr eng::Color3B ENABLED_TINT{255, 255, 255};

    // `args`: the payload of SHOW_HOUSEHOLDER_LAYER (not read).
    static std::shared_ptr<HouseHolderMain> create(const nlohmann::json& args);
    HouseHolderMain();

    bool isMaster() const { return master_; }
    BTNTYPE btnType() const { return btnType_; }
    const std::optional<std::string>& remainTime() const { return remainTime_; }

    // Fills the twelve lines and the owner's name from the desk model.
    void setLabel();
    // Redraws the pause button from the desk model's owner information (the owner's layer only).
    void setPause();
    void updateGameLeftTime(const std::string& text) override;

private:
    void build();
    void drawPause();
    void decideDisband();
    void onPause();
    void onDisband();

    bool master_ = false;
    BTNTYPE btnType_ = PAUSE;
    std::optional<std::string> remainTime_;
    std::shared_ptr<eng::ui::Button> pause_;
    std::shared_ptr<eng::ui::Button> end_;
};
