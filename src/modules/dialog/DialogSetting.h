// DialogSetting: the in-desk settings popup "setting" (layout GameRes.jsonSetting): three on/off
// switches, each written at once to its stored switch through MusicPlayer (which flushes the store):
//   1 voice chat     lbl_zdsay,   bar_slider1, panel_switch1, btn_slider1  "is_chat_effects_enabled" = off
//   2 sound effects  lbl_zdsay_2, bar_slider2, panel_switch2, btn_slider2  "is_effects_enabled" = off
//   3 chat bubbles   lbl_zdsay_3, bar_slider3, panel_switch3, btn_slider3  "is_chat_pop_effects_enabled" = on
// Every setting of the voice-chat switch raises SET_GAMECHAT_IS_EANBLED (the table then enables or
// greys its voice button). A tap on a track toggles its switch; a touch on a knob sets the switch by
// the side of the track's middle where it is (began, then every move); a cancelled touch sets the
// current state again. The switches are read when the popup opens, and nothing is stored then. It
// takes no data; a tap on the backdrop closes it. Pops in. Frame-loop thread only.
#pragma once

#include "modules/dialog/DialogPopup.h"

#include <array>

namespace eng::ui {
class Button;
class LoadingBar;
class Text;
} // namespace eng::ui

class DialogSetting : public DialogPopup {
public:
    static constexpr const char* TAG = "DialogSetting";
    static constexpr int VOICE_CHAT = 0;
    static constexpr int SOUND_EFFECTS = 1;
    static constexpr int CHAT_BUBBLES = 2;
    // The knob stands this far inside the end of its track.
    static constexpr float KNOB_INSET = 4;
    static constexpr eng::Color3B ON_COLOR{22, 245, 35};
    static constexpr eng::Color3B OFF_COLOR{255, 255, 255};

    static std::shared_ptr<DialogSetting> create();
    DialogSetting();

    // 1 on, 0 off.
    int state(int which) const { return switches_[which].state; }
    // Sets a switch: its look, its stored switch, and for voice chat the table's event.
    void setSwitch(int which, int state);

private:
    struct Switch {
        std::shared_ptr<eng::ui::Text> label;
        std::shared_ptr<eng::ui::LoadingBar> bar;
        std::shared_ptr<eng::ui::Widget> track;
        std::shared_ptr<eng::ui::Button> knob;
        int state = 0;
    };

    void build();
    // The look of a switch for its state: label, colour, fill bar and knob.
    void draw(int which);
    // The side of the track's middle on which a world point lies: 1 right (on), 0 left (off).
    int sideOf(int which, const eng::Vec2& worldPoint) const;

    std::array<Switch, 3> switches_;
    float knobWidth_ = 0;
};
