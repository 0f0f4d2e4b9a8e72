// The speech recognizer's popup with the shipped art: the recording view's places, its volume and
// seconds, hide and show; the tip view hiding itself after 2 s and ignoring hide; a reload in between;
// the golden picture of both views.
#include "ControlsFixture.h"

#include "modules/game/components/SpeechToTextPopup.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "support/GoldenImage.h"

using table::SpeechToTextPopup;

namespace {

// Opens popups in either mode and identifies the pictures they show by file name. The sprites
// without an accessor are reached by their place in the child list, so the order in which the
// popup adds its children matters to these tests.
class SpeechToTextPopupTest : public ControlsFixture {
protected:
    // The anchor is set to the middle, so at is the popup's centre. The empty second field leaves
    // the choice of the tip picture to the popup.
    std::shared_ptr<SpeechToTextPopup> open(int mode, eng::Vec2 at) {
        auto popup = SpeechToTextPopup::create({mode, ""});
        popup->setAnchorPoint({0.5f, 0.5f});
        popup->setPosition(at);
        view->addChild(popup);
        return popup;
    }
    // Gives an empty string for a missing sprite, a missing texture or a placeholder, so art that
    // failed to load fails the name check.
    static std::string picture(const std::shared_ptr<eng::Sprite>& s) {
        return s && s->getTexture() && !s->getTexture()->isPlaceholder() ? s->getTexture()->source() : "";
    }
    // Compares the tail only, since the source may carry a directory in front. The size test comes
    // first because the unsigned subtraction would wrap around for a shorter string.
    static bool ends(const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
};

} // namespace

TEST_F(SpeechToTextPopupTest, RecordingViewPlacesVolumeAndSeconds) {
    const auto popup = open(SpeechToTextPopup::RECORD_MODE, {375, 667});
    const auto size = popup->getContentSize();
    EXPECT_EQ(size, eng::Sprite::create(GameRes::path("stt_tip_bg"))->getContentSize())
        << "the background's size";
    // An assertion, because the microphone is then taken from the list by index.
    ASSERT_EQ(popup->getChildren().size(), 4u);
    const auto microphone = std::dynamic_pointer_cast<eng::Sprite>(popup->getChildren()[1]);
    ASSERT_TRUE(microphone);
    // Places are compared by the bounding box's lower left corner, so the checks hold whichever
    // anchor the sprites use.
    EXPECT_EQ(microphone->getBoundingBox().origin, eng::Vec2(60, 90));
    const auto volume = popup->volumePicture();
    EXPECT_EQ(volume->getBoundingBox().origin, eng::Vec2(60 + microphone->getContentSize().width + 18, 90));
    EXPECT_TRUE(ends(picture(volume), "ui/stt/volume_5.png"));
    const auto counter = popup->counter();
    EXPECT_EQ(counter->getString(), "0.");
    // Two characters, the digit and the point, in cells 28 wide and 47 high.
    EXPECT_EQ(counter->getContentSize(), eng::Size(2 * 28, 47));
    const auto box = counter->getBoundingBox();
    // The middle is shifted by half a cell. The counter is 56 wide, so with a single digit that
    // digit's cell is centred on the popup and the point hangs to its right.
    EXPECT_EQ(eng::Vec2(box.getMidX(), box.getMinY()), eng::Vec2(size.width / 2 + 14, 30));

    popup->refreshVolume(2);
    EXPECT_TRUE(ends(picture(volume), "ui/stt/volume_2.png"));
    // Levels just outside the pictures' range are ignored and the last valid one, 2, stays.
    for (const int outside : {-1, 6}) {
        popup->refreshVolume(outside);
        EXPECT_TRUE(ends(picture(volume), "ui/stt/volume_2.png")) << outside;
    }
    popup->refreshTime(12);
    EXPECT_EQ(counter->getString(), "12.");

    popup->hide();
    EXPECT_FALSE(popup->isVisible());
    popup->show();
    EXPECT_TRUE(popup->isVisible());
}

TEST_F(SpeechToTextPopupTest, TipViewHidesItselfAfterTwoSeconds) {
    const auto popup = open(SpeechToTextPopup::TIP_MODE, {375, 667});
    EXPECT_FALSE(popup->counter());
    ASSERT_EQ(popup->getChildren().size(), 3u);
    const auto tip = std::dynamic_pointer_cast<eng::Sprite>(popup->getChildren()[2]);
    EXPECT_TRUE(ends(picture(tip), "ui/stt/lbl_max_time.png")) << "the default tip";
    EXPECT_EQ(tip->getPosition(), eng::Vec2(popup->getContentSize().width / 2, 30));
    popup->hide();
    EXPECT_TRUE(popup->isVisible()) << "hide does nothing in tip mode";
    // 1.9 s is still before the hiding and the next 0.15 s goes past 2 s.
    run(1.9);
    EXPECT_TRUE(popup->isVisible());
    run(0.15);
    EXPECT_FALSE(popup->isVisible());

    // A tip reloaded into recording before its 2 s: the hiding is stopped with it.
    popup->show();
    popup->reload(SpeechToTextPopup::TIP_MODE, GameRes::path("stt_icon_tip"));
    EXPECT_TRUE(
        ends(picture(std::dynamic_pointer_cast<eng::Sprite>(popup->getChildren()[2])), "ui/stt/icon_tip.png"))
        << "the tip given";
    // Half of the tip's time has passed when the popup turns to recording. The 3 s that follow go
    // well beyond the moment the tip would have hidden itself.
    run(1);
    popup->reload(SpeechToTextPopup::RECORD_MODE);
    run(3);
    EXPECT_TRUE(popup->isVisible());
    // The reload also starts the seconds again from 0.
    EXPECT_EQ(popup->counter()->getString(), "0.");
}

TEST_F(SpeechToTextPopupTest, Golden) {
    const auto recording = open(SpeechToTextPopup::RECORD_MODE, {375, 900});
    // Volume and seconds differ from the starting 5 and 0, so the picture shows that both
    // refreshes took effect.
    recording->refreshVolume(3);
    recording->refreshTime(3);
    // No time is stepped between here and the comparison, as the tip view would hide itself after
    // 2 s.
    open(SpeechToTextPopup::TIP_MODE, {375, 500});
    golden::expectMatches(scene, "tests/src/game/golden/speech_popup.png", "speech_popup", 375, 667);
}
