// A frame is drawn exactly when the picture changed: each drawn property of each node kind, changed
// with the clock stepped, gets a frame from Renderer::renderIfChanged, the same value set again gets
// none, and running actions and particles draw while they run and stop drawing when they end. The
// frame loop's idle time follows the timers, the actions and its wake sources.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Redraw.h"
#include "engine/core/Scene.h"
#include "engine/core/Wake.h"
#include "engine/render/Armature.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"

using namespace eng;

namespace {

// Changes nodes in a running scene and checks, frame by frame, whether renderIfChanged draws. Each
// test first settles the scene, so that a later frame can be put down to the one change made after
// it. Time moves only through tick(), by 1/60 s in frame(), which makes the counts of drawn frames
// repeatable. The idle tests ask FrameLoop how long it may sleep, and the last one checks the kept
// notice in Wake. Redraw and Wake hold state shared by the process, so those tests clear it before
// they measure.
std::shared_ptr<Texture> solid(int w, int h, std::uint8_t r) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < w * h; ++i)
        px.insert(px.end(), {r, 90, 40, 255});
    return Texture::createFromPixels(w, h, px.data());
}

// Gives each test its own small software renderer and an empty running scene. The Director is
// reset first at both ends, so it lets go of the old scene before the fixture drops its own
// pointers.
class RedrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        renderer = Renderer::create({150, 267, true, true});
        ASSERT_NE(renderer, nullptr);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        Director::getInstance()->reset();
        scene.reset();
        renderer.reset();
    }
    // One frame of the loop: the clock stepped, then drawn if the picture changed.
    bool frame() {
        // The tick comes first so that a change made by an action or timer in this step is drawn
        // in the same frame.
        Director::getInstance()->tick(1.f / 60);
        return renderer->renderIfChanged(scene);
    }
    // Draws until the picture is settled (a first frame, a layout).
    void settle() {
        for (int i = 0; i < 3; ++i)
            frame();
        // Three frames are allowed for drawing; the fourth must be quiet. A failure here leaves
        // only settle(), not the test that called it.
        ASSERT_FALSE(frame());
    }

    std::unique_ptr<Renderer> renderer;
    std::shared_ptr<Scene> scene;
};

// The cast is unchecked: T must be the kind that the row's make function built.
template <class T> std::shared_ptr<T> as(const std::shared_ptr<Node>& n) {
    return std::static_pointer_cast<T>(n);
}

} // namespace

TEST_F(RedrawTest, EveryDrawnPropertyOfEachKindDrawsAFrameAndTheSameValueAgainDoesNot) {
    using Make = std::function<std::shared_ptr<Node>()>;
    using Change = std::function<void(Node&)>;
    // Same size and differing only in red, so swapping one for the other changes the picture but
    // not the layout.
    const auto tex = solid(20, 20, 200);
    const auto other = solid(20, 20, 30);
    const Make node = [] { return Node::create(); };
    const Make sprite = [&] { return Sprite::createWithTexture(tex); };
    const Make label = [] { return Label::createWithSystemFont("Pot 100", "Arial", 20); };
    const Make nine = [&] {
        auto n = std::make_shared<Scale9Sprite>();
        n->setSpriteFrame(SpriteFrame::wholeTexture(tex));
        n->setPreferredSize(Size(60, 40));
        return n;
    };
    // The child gives the region something to cut; changing the clip of an empty node would leave
    // the picture as it was.
    const Make clip = [&] {
        auto c = ClippingNode::create(Rect(0, 0, 50, 50));
        c->addChild(Sprite::createWithTexture(tex));
        return c;
    };
    const Make progress = [&] {
        auto p = ProgressTimer::create(Sprite::createWithTexture(tex));
        p->setPercentage(40);
        return p;
    };
    const Make layer = [] { return LayerColor::create(Color4B(10, 20, 30, 255), 40, 40); };
    // A row is a starting node and one change to it. The change must differ from the starting
    // value, or no frame is due, and must set a fixed value and not add to the old one, since it
    // is applied twice.
    const struct Row {
        const char* what;
        Make make;
        Change change;
    } rows[] = {
        {"node position", node, [](Node& n) { n.setPosition(10, 20); }},
        {"node anchor", sprite, [](Node& n) { n.setAnchorPoint(Vec2(0, 0)); }},
        {"node content size", layer, [](Node& n) { n.setContentSize(Size(80, 10)); }},
        {"sprite scale", sprite, [](Node& n) { n.setScale(2.f); }},
        {"sprite scale y", sprite, [](Node& n) { n.setScaleY(0.5f); }},
        {"sprite rotation", sprite, [](Node& n) { n.setRotation(30); }},
        {"sprite 3D turn", sprite, [](Node& n) { n.setRotation3DY(45); }},
        {"sprite opacity", sprite, [](Node& n) { n.setOpacity(100); }},
        {"sprite colour", sprite, [](Node& n) { n.setColor(Color3B(255, 0, 0)); }},
        {"sprite visibility", sprite, [](Node& n) { n.setVisible(false); }},
        {"sprite z order", sprite, [](Node& n) { n.setLocalZOrder(5); }},
        {"node cascade opacity", node, [](Node& n) { n.setCascadeOpacityEnabled(true); }},
        {"sprite texture", sprite, [&](Node& n) { as<Sprite>(n.shared_from_this())->setTexture(other); }},
        {"sprite flip", sprite, [](Node& n) { as<Sprite>(n.shared_from_this())->setFlippedX(true); }},
        {"sprite blend", sprite,
         [](Node& n) { as<Sprite>(n.shared_from_this())->setBlendMode(BlendMode::Additive); }},
        {"label text", label, [](Node& n) { as<Label>(n.shared_from_this())->setString("Pot 200"); }},
        {"label font size", label, [](Node& n) { as<Label>(n.shared_from_this())->setFontSize(30); }},
        {"label font", label,
         [](Node& n) { as<Label>(n.shared_from_this())->setFontName("fonts/none.ttf"); }},
        {"label text colour", label,
         [](Node& n) { as<Label>(n.shared_from_this())->setTextColor(Color4B(255, 0, 0, 255)); }},
        {"label box", label, [](Node& n) { as<Label>(n.shared_from_this())->setDimensions(200, 60); }},
        {"label alignment", label,
         [](Node& n) { as<Label>(n.shared_from_this())->setHorizontalAlignment(TextHAlignment::RIGHT); }},
        {"nine-slice insets", nine,
         [](Node& n) { as<Scale9Sprite>(n.shared_from_this())->setCapInsets(Rect(2, 2, 16, 16)); }},
        {"nine-slice frame", nine,
         [&](Node& n) {
             // The change runs twice and so asks for a frame of the same texture twice; the second
             // one must count as the same value even if it is a separate object.
             as<Scale9Sprite>(n.shared_from_this())->setSpriteFrame(SpriteFrame::wholeTexture(other));
         }},
        {"clipping region", clip,
         [](Node& n) { as<ClippingNode>(n.shared_from_this())->setClippingRegion(Rect(0, 0, 10, 10)); }},
        {"clipping switched off", clip,
         [](Node& n) { as<ClippingNode>(n.shared_from_this())->setClippingEnabled(false); }},
        {"progress percentage", progress,
         [](Node& n) { as<ProgressTimer>(n.shared_from_this())->setPercentage(75); }},
        {"progress direction", progress,
         [](Node& n) { as<ProgressTimer>(n.shared_from_this())->setReverseDirection(true); }},
        {"progress type", progress,
         [](Node& n) { as<ProgressTimer>(n.shared_from_this())->setType(ProgressTimer::Type::BAR); }},
        {"progress sprite colour", progress,
         [](Node& n) { as<ProgressTimer>(n.shared_from_this())->getSprite()->setColor(Color3B(0, 255, 0)); }},
        {"layer colour", layer, [](Node& n) { n.setColor(Color3B(200, 200, 0)); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Drops the previous row's node, so that it cannot cause frames in this one.
        scene->removeAllChildren();
        auto n = row.make();
        // Set before settling, and different from the (10, 20) of the position row, so that row
        // really moves its node.
        n->setPosition(75, 130);
        scene->addChild(n);
        settle();
        row.change(*n);
        EXPECT_TRUE(frame());
        // The frame just drawn must use up the change; a mark left standing would draw forever.
        EXPECT_FALSE(frame());
        row.change(*n); // the same value again
        EXPECT_FALSE(frame());
    }
}

TEST_F(RedrawTest, TheTreeChangingDrawsAFrame) {
    auto parent = Node::create();
    scene->addChild(parent);
    settle();
    auto child = Sprite::createWithTexture(solid(8, 8, 100));
    parent->addChild(child);
    EXPECT_TRUE(frame());
    EXPECT_FALSE(frame());
    child->removeFromParent();
    EXPECT_TRUE(frame());
    // A node off the screen changing costs one spare frame at most, never a missed one.
    child->setPosition(3, 3);
    // The result is ignored on purpose: a spare frame is allowed here, but the one after it must
    // be quiet.
    frame();
    EXPECT_FALSE(frame());
    // A new scene is a new picture.
    auto next = Scene::create();
    Director::getInstance()->runWithScene(next);
    // frame() would draw the fixture's first scene, so the clock and the renderer are driven by
    // hand for the new one.
    Director::getInstance()->tick(1.f / 60);
    EXPECT_TRUE(renderer->renderIfChanged(next));
    EXPECT_FALSE(renderer->renderIfChanged(next));
}

TEST_F(RedrawTest, ActionsParticlesAndArmaturesDrawWhileTheyRunAndStopWhenTheyEnd) {
    auto s = Sprite::createWithTexture(solid(10, 10, 50));
    scene->addChild(s);
    settle();
    s->runAction(MoveBy::create(0.1f, Vec2(30, 0)));
    int drawn = 0;
    // Twelve frames are 0.2 s, twice the action's 0.1 s. The move fills about six of them, and the
    // rest give it time to end so that the next check finds a still picture.
    for (int i = 0; i < 12; ++i)
        drawn += frame() ? 1 : 0;
    EXPECT_GE(drawn, 6);
    EXPECT_FALSE(frame());
    // A pure delay changes nothing on screen.
    s->runAction(DelayTime::create(0.1f));
    EXPECT_FALSE(frame());

    auto burst = ParticleSystem::createWithTotalParticles(5);
    burst->setTexture(solid(4, 4, 255));
    // Zero duration emits all five at once, and with a life of 0.1 s they fade out of the scene
    // within the twelve frames below.
    burst->setDuration(0.f);
    burst->setLife(0.1f);
    burst->setAutoRemoveOnFinish(true);
    scene->addChild(burst);
    drawn = 0;
    for (int i = 0; i < 12; ++i)
        drawn += frame() ? 1 : 0;
    EXPECT_GE(drawn, 6);
    // The finished burst has taken itself out of the tree; the frame after that must find nothing
    // left to draw.
    EXPECT_EQ(burst->getParent(), nullptr);
    EXPECT_FALSE(frame());

    ArmatureDataManager::getInstance().addArmatureData({"blink", Size(20, 20), {{"once", 0.1f, false, {}}}});
    auto a = Armature::create("blink");
    scene->addChild(a);
    settle(); // its placeholder's caption is made on the first draw
    ASSERT_TRUE(a->getAnimation().play("once"));
    drawn = 0;
    for (int i = 0; i < 12; ++i)
        drawn += frame() ? 1 : 0;
    // At least six frames, since the movement lasts 0.1 s at 60 frames a second.
    EXPECT_GE(drawn, 6);
    EXPECT_FALSE(frame());
    // A finished armature holds no per-frame timer: the loop may sleep.
    EXPECT_TRUE(std::isinf(Director::getInstance()->secondsUntilDue()));
}

TEST_F(RedrawTest, TheLoopIsIdleUntilTheNextTimerActionOrWakeSource) {
    FrameLoop loop;
    auto n = Node::create();
    scene->addChild(n);
    // Adding the node marked the picture as changed, and a waiting redraw makes the loop due at
    // once. Taking the mark leaves timers, actions and wake sources as the only reasons to wake.
    Redraw::take();
    EXPECT_TRUE(std::isinf(loop.secondsUntilDue()));
    n->schedule([](float) {}, 1.f, "tick");
    // The tolerance leaves room for float rounding in the timers.
    EXPECT_NEAR(loop.secondsUntilDue(), 1.0, 1e-3);
    Director::getInstance()->tick(0.4f);
    // 0.4 s of the 1 s interval has passed, leaving 0.6.
    EXPECT_NEAR(loop.secondsUntilDue(), 0.6, 1e-3);
    // A paused node's timer is held and does not wake the loop.
    n->pause();
    EXPECT_TRUE(std::isinf(loop.secondsUntilDue()));
    n->resume();
    loop.addWakeSource([] { return 0.25; });
    // The earliest reason wins: the source's 0.25 comes before the timer's 0.6.
    EXPECT_NEAR(loop.secondsUntilDue(), 0.25, 1e-9);
    n->runAction(DelayTime::create(5.f));
    // A running action needs every frame, so the loop may not sleep at all, even for a delay that
    // draws nothing.
    EXPECT_EQ(loop.secondsUntilDue(), 0.0);
    // Each cause is removed before the next is tried; a leftover action would also give 0 and hide
    // a failure of the per-frame update.
    n->stopAllActions();
    n->scheduleUpdate([](float) {});
    EXPECT_EQ(loop.secondsUntilDue(), 0.0);
    // scheduleUpdate keeps its timer under the name "update". With it gone, the mark below is the
    // only thing that can bring the time to 0.
    n->unschedule("update");
    Redraw::mark();
    EXPECT_EQ(loop.secondsUntilDue(), 0.0);
}

TEST(Wake, ANoticeGivenWhileAwakeEndsTheNextWaitAtOnceAndIsConsumed) {
    // Clears a notice that earlier code in the same process may have left, which would make the
    // first wait return true.
    Wake::take();
    EXPECT_FALSE(Wake::waitFor(0));
    Wake::notify();
    EXPECT_TRUE(Wake::waitFor(30)); // returns at once: the notice was kept
    // The wait itself used up the notice, so one notify() ends one wait and not two.
    EXPECT_FALSE(Wake::take());
}
