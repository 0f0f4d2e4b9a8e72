/*
 * Drives a button with injected touches while it lies on a touchable backdrop of 750 by 1334. The
 * fixture builds both for each test and attaches one recorder to each, so a test can tell which of
 * the two took a touch. The inject calls run the listeners before they return, which is why the
 * expectations can follow them directly. Later tests check the picture and colour per state,
 * clipping by a parent, and removal from inside a callback.
 */
#include "engine/ui/Button.h"

#include "UiTestScene.h"
#include "engine/render/RecordingContext.h"
#include "engine/ui/Layout.h"

using namespace eng;
using namespace eng::ui;

namespace {
// Collects what one widget reports: touch events, the matching points and the number of clicks.
struct Recorder {
    std::vector<TouchEventType> events;
    std::vector<Vec2> points;
    int clicks = 0;
    void attach(Widget& w) {
        // The listener keeps a pointer to this recorder, so the recorder must stay at its address
        // while the widget can still fire. Assigning rec = {} empties it in place and keeps that
        // pointer good.
        w.addTouchEventListener([this](Widget* s, TouchEventType t) {
            events.push_back(t);
            // Each phase has its own position getter; ENDED and CANCELED share the end position.
            points.push_back(t == TouchEventType::BEGAN   ? s->getTouchBeganPosition()
                             : t == TouchEventType::MOVED ? s->getTouchMovePosition()
                                                          : s->getTouchEndPosition());
        });
        w.addClickEventListener([this](Widget*) { ++clicks; });
    }
};
} // namespace

class ButtonTest : public UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        backdrop = Layout::create();
        backdrop->setContentSize({750, 1334});
        backdrop->setTouchEnabled(true);
        scene->addChild(backdrop);
        button = Button::create();
        button->setContentSize({200, 100});
        button->setPosition(375, 667); // spans (275..475, 617..717)
        backdrop->addChild(button);
        rec.attach(*button);
        back.attach(*backdrop);
    }
    std::shared_ptr<Layout> backdrop;
    std::shared_ptr<Button> button;
    Recorder rec, back;
};

TEST_F(ButtonTest, ReleaseFiresOnlyWhenTheTouchEndsInside) {
    using T = TouchEventType;
    director().injectTouchBegan({300, 650});
    director().injectTouchMoved({320, 660});
    director().injectTouchEnded({330, 670});
    EXPECT_EQ(rec.events, (std::vector<T>{T::BEGAN, T::MOVED, T::ENDED}));
    EXPECT_EQ(rec.points, (std::vector<Vec2>{{300, 650}, {320, 660}, {330, 670}}));
    EXPECT_EQ(rec.clicks, 1);

    // Out and back in still counts; out at the end cancels.
    rec = {};
    rec.attach(*button);
    director().injectTouchBegan({300, 650});
    // x = 600 lies right of the button's edge at 475, so the highlight goes while the touch stays
    // with the button.
    director().injectTouchMoved({600, 650});
    EXPECT_FALSE(button->isHighlighted());
    director().injectTouchMoved({310, 650});
    EXPECT_TRUE(button->isHighlighted());
    director().injectTouchMoved({600, 900});
    director().injectTouchEnded({600, 900});
    // A release outside ends in CANCELED rather than ENDED, and no click follows.
    EXPECT_EQ(rec.events.back(), T::CANCELED);
    EXPECT_EQ(rec.clicks, 0);
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ButtonTest, ButtonSwallowsItsTouchAndTheBackdropGetsTheRest) {
    director().injectTap({375, 667});
    EXPECT_EQ(rec.clicks, 1);
    EXPECT_EQ(back.clicks, 0);
    director().injectTap({50, 50});
    EXPECT_EQ(back.clicks, 1);
    EXPECT_EQ(rec.clicks, 1);

    // Without swallowing, the backdrop behind hears the same touch.
    button->setSwallowTouches(false);
    director().injectTap({375, 667});
    EXPECT_EQ(rec.clicks, 2);
    EXPECT_EQ(back.clicks, 2);
}

TEST_F(ButtonTest, DisabledHiddenOrUntouchableButtonTakesNoTouch) {
    auto tapped = [&] {
        // Compares with the count before the tap, so the helper can be used again without
        // resetting the recorder.
        int before = rec.clicks;
        director().injectTap({375, 667});
        return rec.clicks > before;
    };
    button->setEnabled(false);
    EXPECT_FALSE(tapped());
    EXPECT_EQ(back.clicks, 1); // the touch fell through to the backdrop
    button->setEnabled(true);
    button->setTouchEnabled(false);
    EXPECT_FALSE(tapped());
    button->setTouchEnabled(true);
    backdrop->setEnabled(false); // a disabled parent disables its children
    EXPECT_FALSE(tapped());
    backdrop->setEnabled(true);
    button->setVisible(false);
    EXPECT_FALSE(tapped());
    button->setVisible(true);
    EXPECT_TRUE(tapped());
}

TEST_F(ButtonTest, PressZoomsAndDisabledLookUsesImageOrTint) {
    button->loadTextures("ui/common/btn_green.png", "ui/common/btn_green_press.png");
    button->setPressedActionEnabled(true);
    EXPECT_FLOAT_EQ(button->getRendererScale(), 1.f);
    director().injectTouchBegan({375, 667});
    EXPECT_EQ(button->getCurrentImage(), "ui/common/btn_green_press.png");
    EXPECT_FLOAT_EQ(button->getRendererScale(), 1.1f);
    director().injectTouchEnded({375, 667});
    EXPECT_EQ(button->getCurrentImage(), "ui/common/btn_green.png");
    EXPECT_FLOAT_EQ(button->getRendererScale(), 1.f);
    // The size set by code is kept through every state.
    EXPECT_EQ(button->getContentSize(), Size(200, 100));

    button->setBright(false);
    // With no disabled image loaded, the normal one stays in use.
    EXPECT_EQ(button->getCurrentImage(), "ui/common/btn_green.png");
    button->loadTextureDisabled("ui/common/btn_gray.png");
    // The button is already in its disabled look, so loading the image must change the picture at
    // once.
    EXPECT_EQ(button->getCurrentImage(), "ui/common/btn_gray.png");
    button->setBright(true);
    EXPECT_EQ(button->getCurrentImage(), "ui/common/btn_green.png");
}

// The tint of a disabled button and the opacity of a fading parent reach the picture that is drawn.
TEST_F(ButtonTest, DisabledTintAndAParentsFadeReachThePicture) {
    button->loadTextures("ui/common/btn_green.png", "");
    const auto drawnColour = [&] {
        RecordingContext ctx;
        backdrop->visit(ctx, AffineTransform::IDENTITY, Color4B::WHITE);
        // If nothing was drawn, a transparent colour comes back, so the comparison fails instead
        // of front() being called on an empty list.
        return ctx.draws.empty() ? Color4B(0, 0, 0, 0) : ctx.draws.front().vertices.front().color;
    };
    EXPECT_EQ(drawnColour(), Color4B::WHITE);
    button->setEnabled(false);
    EXPECT_EQ(drawnColour(), Color4B(Button::DEFAULT_DISABLED_TINT, 255));
    button->setEnabled(true);
    backdrop->setOpacity(100);
    // The button's own opacity is untouched; the 100 comes down from the backdrop through visit().
    EXPECT_EQ(drawnColour().a, 100);
}

TEST_F(ButtonTest, ClippingParentLimitsWhereChildrenHit) {
    auto clip = Layout::create();
    clip->setContentSize({100, 100});
    clip->setPosition(0, 0);
    clip->setClippingEnabled(true);
    // The higher z-order puts the clip above the backdrop, so it is asked first.
    scene->addChild(clip, 5);
    auto inner = Button::create();
    inner->setContentSize({200, 50});
    inner->setPosition(100, 25); // spans x 0..200, half of it outside the clip
    clip->addChild(inner);
    Recorder r;
    r.attach(*inner);
    director().injectTap({50, 25});
    EXPECT_EQ(r.clicks, 1);
    // x = 150 is inside the button's 0..200 but beyond the clip's 100, so the count stays at 1.
    director().injectTap({150, 25});
    EXPECT_EQ(r.clicks, 1);
}

TEST_F(ButtonTest, CallbackMayRemoveItsOwnButton) {
    // Watches the button without owning it, to show whether it is really destroyed.
    std::weak_ptr<Button> weak = button;
    button->addClickEventListener([this](Widget* w) {
        // The parent's reference and the fixture's both go while the button is still calling this
        // listener. The dispatch has to survive that, and must hold no reference once the tap is
        // over.
        w->removeFromParent();
        button.reset();
    });
    director().injectTap({375, 667});
    EXPECT_TRUE(weak.expired());
    director().injectTap({375, 667});
    // Only the second tap reaches the backdrop; the button took the first one although it vanished
    // during it.
    EXPECT_EQ(back.clicks, 1);
}
