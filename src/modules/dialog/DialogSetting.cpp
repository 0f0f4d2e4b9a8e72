/*
 * Builds three sliding switches from layout widgets and keeps the look, the state in memory and
 * the stored setting of each in step. build reads the settings into switches_, attaches the touch
 * callbacks and draws; later changes go through setSwitch, which writes the setting and ends in
 * draw. sideOf turns a touch point into the state it stands for. build looks its widgets up in the
 * loaded layout, so loadLayout must have succeeded before it runs.
 */
#include "modules/dialog/DialogSetting.h"

#include "common/SK.h"
#include "core/ET.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "framework/Ko.h"
#include "modules/dialog/DialogNames.h"
#include "music/MusicPlayer.h"
#include "res/GameTxt.h"

// A layout that fails to load skips the wiring but still gives a popup, so the caller gets an
// object either way.
std::shared_ptr<DialogSetting> DialogSetting::create() {
    auto s = std::make_shared<DialogSetting>();
    if (s->loadLayout("jsonSetting")) {
        s->closeOnBackdrop();
        s->build();
    }
    s->popIn();
    return s;
}

DialogSetting::DialogSetting() : DialogPopup(DialogName::setting) {}

void DialogSetting::build() {
    static const char* const labels[] = {"lbl_zdsay", "lbl_zdsay_2", "lbl_zdsay_3"};
    const MusicPlayer& music = MusicPlayer::get();
    // In the order of labels. The first two are inverted: state 1 means the sound is off, so
    // enabled effects give 0 and a knob on the left. The third is direct, enabled giving 1.
    const int initial[] = {
        music.getChatEffectsEnabled() ? 0 : 1,
        eng::UserDefault::getInstance().getBoolForKey(SK::IS_EFFECTS_ENABLED, SK::IS_EFFECTS_ENABLED_DEFAULT)
            ? 0
            : 1,
        music.getChatPopEnabled() ? 1 : 0,
    };
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        Switch& s = switches_[i];
        s.label = widget<eng::ui::Text>(labels[i]);
        s.bar = widget<eng::ui::LoadingBar>("bar_slider" + n);
        s.track = widget<eng::ui::Widget>("panel_switch" + n);
        s.knob = widget<eng::ui::Button>("btn_slider" + n);
        s.state = initial[i];
        // Such a row takes no touches, but its state is already set and draw still updates its
        // label and bar.
        if (!s.track || !s.knob) {
            continue;
        }
        // The popup owns its widgets, so their callbacks never outlive it.
        s.track->setTouchEnabled(true);
        s.track->addClickEventListener([this, i](eng::ui::Widget*) { setSwitch(i, 1 - switches_[i].state); });
        s.knob->setTouchEnabled(true);
        s.knob->addTouchEventListener([this, i](eng::ui::Widget* knob, eng::ui::TouchEventType type) {
            switch (type) {
            case eng::ui::TouchEventType::BEGAN:
            case eng::ui::TouchEventType::MOVED: {
                const auto& p = type == eng::ui::TouchEventType::BEGAN ? knob->getTouchBeganPosition()
                                                                       : knob->getTouchMovePosition();
                const int side = sideOf(i, p);
                // Without this test each move of a drag would write the setting again; now that
                // happens when the finger crosses the middle.
                if (side != switches_[i].state) {
                    setSwitch(i, side);
                }
                break;
            }
            case eng::ui::TouchEventType::CANCELED:
                setSwitch(i, switches_[i].state);
                break;
            case eng::ui::TouchEventType::ENDED:
                break;
            }
        });
    }
    // One width, taken from the first knob, places all three knobs, so it must be known before the
    // first draw. Without that knob it stays 0.
    if (switches_[0].knob) {
        knobWidth_ = switches_[0].knob->getContentSize().width;
    }
    for (int i = 0; i < 3; ++i) {
        draw(i);
    }
}

int DialogSetting::sideOf(int which, const eng::Vec2& worldPoint) const {
    const auto& track = switches_[which].track;
    const eng::Node* parent = track ? track->getParent() : nullptr;
    if (!parent) {
        return switches_[which].state;
    }
    // The track's position is given in its parent's space, so the point is converted there first.
    // A point exactly on the middle counts as 1.
    return parent->convertToNodeSpace(worldPoint).x < track->getPositionX() ? 0 : 1;
}

void DialogSetting::setSwitch(int which, int state) {
    if (which < 0 || which > 2) {
        return;
    }
    switches_[which].state = state ? 1 : 0;
    const bool on = switches_[which].state == 1;
    MusicPlayer& music = MusicPlayer::get();
    // The first two cases pass !on because their state 1 means silence; the bubbles pass on
    // unchanged.
    switch (which) {
    case VOICE_CHAT:
        music.setEffectsEnabledChat(!on);
        ko::event().dispatchEvent(ET::SET_GAMECHAT_IS_EANBLED);
        break;
    case SOUND_EFFECTS:
        music.setEffectsEnabledExceptVoice(!on);
        break;
    default:
        music.setEffectsEnabledChatPop(on);
        break;
    }
    draw(which);
}

void DialogSetting::draw(int which) {
    const Switch& s = switches_[which];
    const bool on = s.state == 1;
    if (s.label) {
        s.label->setString(GameTxt::text(on ? "householder_open" : "householder_close"));
        s.label->setTextColor(eng::Color4B(on ? ON_COLOR : OFF_COLOR, 255));
    }
    if (s.bar) {
        s.bar->setPercent(on ? 100.f : 0.f);
    }
    if (s.track && s.knob) {
        const float width = s.track->getContentSize().width;
        const float left = s.track->getPositionX() - width / 2;
        // Taking position as centre: a track 100 wide at x 200 has left 150, and with a knob 40
        // wide and an inset of 4 the knob stands at 226 when on and 174 when off.
        const float x = on ? left + width - knobWidth_ / 2 - KNOB_INSET : left + knobWidth_ / 2 + KNOB_INSET;
        s.knob->setPositionX(x);
    }
}
