// The in-desk settings popup driven by touches: the three switches read from the store, each change
// stored at once with its sense (two of the stored values mean "off"), the voice-chat switch telling
// the table, taps on the tracks, the knob's side of the middle, drags across it and cancelled touches.
#include "PopupFixture.h"

#include "common/SK.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/LoadingBar.h"
#include "modules/dialog/DialogSetting.h"

using nlohmann::json;

namespace {

class SettingPopup : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ko::event().addEvent(ET::SET_GAMECHAT_IS_EANBLED, [this] { ++voiceEvents; });
    }
    std::shared_ptr<DialogSetting> openSetting() {
        auto p = std::dynamic_pointer_cast<DialogSetting>(open(json{{"name", "setting"}}));
        step(0.15);
        return p;
    }
    static bool stored(const char* key, bool fallback) {
        return eng::UserDefault::getInstance().getBoolForKey(key, fallback);
    }
    static std::string label(const std::shared_ptr<DialogSetting>& p, int which) {
        static const char* const names[] = {"lbl_zdsay", "lbl_zdsay_2", "lbl_zdsay_3"};
        return find<eng::ui::Text>(p, names[which])->getString();
    }
    static std::shared_ptr<eng::ui::Widget> part(const std::shared_ptr<DialogSetting>& p, const char* kind,
                                                 int which) {
        return find<eng::ui::Widget>(p, kind + std::to_string(which + 1));
    }
    // A world point on a switch's track, at a fraction of its width from its left edge.
    static eng::Vec2 onTrack(const std::shared_ptr<DialogSetting>& p, int which, float fraction) {
        const auto track = part(p, "panel_switch", which);
        return track->convertToWorldSpace(
            {track->getContentSize().width * fraction, track->getContentSize().height / 2});
    }

    int voiceEvents = 0;
};

} // namespace

TEST_F(SettingPopup, ANewDeviceOpensWithEverythingOnAndEachSwitchStoresItsSense) {
    const auto popup = openSetting();
    ASSERT_NE(popup, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(popup->state(i), 1) << i;
        EXPECT_EQ(label(popup, i), "On") << i;
        EXPECT_EQ(find<eng::ui::Text>(popup, i == 0 ? "lbl_zdsay" : "lbl_zdsay_" + std::to_string(i + 1))
                      ->getTextColor()
                      .rgb(),
                  DialogSetting::ON_COLOR);
    }
    EXPECT_EQ(voiceEvents, 0) << "opening stores nothing";

    // A tap on each track switches it off.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(tap(part(popup, "panel_switch", i)));
        EXPECT_EQ(popup->state(i), 0) << i;
        EXPECT_EQ(label(popup, i), "Off") << i;
    }
    EXPECT_TRUE(stored(SK::IS_CAHT_EFFECTS_ENABLED, false)) << "voice chat off is stored as true";
    EXPECT_TRUE(stored(SK::IS_EFFECTS_ENABLED, false)) << "sound effects off is stored as true";
    EXPECT_FALSE(stored(SK::IS_CAHT_POP_EFFECTS_ENABLED, true)) << "chat bubbles off is stored as false";
    EXPECT_TRUE(MusicPlayer::get().getChatEffectsEnabled());
    EXPECT_TRUE(MusicPlayer::get().getEffectsEnabledExceptVoice());
    EXPECT_FALSE(MusicPlayer::get().getChatPopEnabled());
    EXPECT_EQ(voiceEvents, 1);
    const auto bar = std::dynamic_pointer_cast<eng::ui::LoadingBar>(part(popup, "bar_slider", 0));
    EXPECT_EQ(bar->getPercent(), 0.f);

    // The popup closes on its backdrop and a new one reads what was stored.
    tap(backdrop());
    EXPECT_EQ(registry->openPopup("setting"), nullptr);
    const auto again = openSetting();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(again->state(i), 0) << i;
    }
    EXPECT_TRUE(tap(part(again, "panel_switch", 0)));
    EXPECT_FALSE(stored(SK::IS_CAHT_EFFECTS_ENABLED, true)) << "voice chat on again";
    EXPECT_EQ(voiceEvents, 2);
    EXPECT_EQ(std::dynamic_pointer_cast<eng::ui::LoadingBar>(part(again, "bar_slider", 0))->getPercent(),
              100.f);
}

TEST_F(SettingPopup, TheKnobStandsInsideTheEndOfItsTrackAndFollowsTheSideOfTheMiddle) {
    const auto popup = openSetting();
    const auto track = part(popup, "panel_switch", 0);
    const auto knob = part(popup, "btn_slider", 0);
    const float left = track->getPositionX() - track->getContentSize().width / 2;
    const float knobWidth = knob->getContentSize().width;
    EXPECT_FLOAT_EQ(knob->getPositionX(), left + track->getContentSize().width - knobWidth / 2 - 4);

    // Touching the knob without moving leaves the switch as it was.
    EXPECT_TRUE(tap(knob));
    EXPECT_EQ(popup->state(0), 1);
    EXPECT_EQ(voiceEvents, 0);

    // Dragging the knob across the middle and back switches it twice; the touch ends on the knob.
    auto* d = eng::Director::getInstance();
    const eng::Vec2 from = centreOf(knob);
    ASSERT_TRUE(d->injectTouchBegan(from));
    d->injectTouchMoved(onTrack(popup, 0, 0.3f));
    EXPECT_EQ(popup->state(0), 0);
    EXPECT_FLOAT_EQ(knob->getPositionX(), left + knobWidth / 2 + 4);
    d->injectTouchMoved(onTrack(popup, 0, 0.45f));
    EXPECT_EQ(voiceEvents, 1) << "no change on the same side";
    d->injectTouchMoved(onTrack(popup, 0, 0.8f));
    EXPECT_EQ(popup->state(0), 1);
    d->injectTouchMoved(centreOf(knob));
    d->injectTouchEnded(centreOf(knob));
    EXPECT_EQ(voiceEvents, 2);
    EXPECT_EQ(popup->state(0), 1);

    // A cancelled touch stores the current state again.
    ASSERT_TRUE(d->injectTouchBegan(centreOf(knob)));
    d->injectTouchCancelled();
    EXPECT_EQ(voiceEvents, 3);
    EXPECT_EQ(popup->state(0), 1);
    EXPECT_FALSE(stored(SK::IS_CAHT_EFFECTS_ENABLED, true));

    // A drag on the sound-effects knob raises nothing for voice chat.
    const auto effects = part(popup, "btn_slider", 1);
    ASSERT_TRUE(d->injectTouchBegan(centreOf(effects)));
    d->injectTouchMoved(onTrack(popup, 1, 0.1f));
    d->injectTouchEnded(onTrack(popup, 1, 0.1f));
    EXPECT_EQ(popup->state(1), 0);
    EXPECT_TRUE(stored(SK::IS_EFFECTS_ENABLED, false));
    EXPECT_EQ(voiceEvents, 3);
}
