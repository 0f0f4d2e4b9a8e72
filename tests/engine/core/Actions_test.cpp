/*
 * Drives engine actions with frame times fed by hand and checks what they do to a node's position,
 * opacity, rotation, running-action count and callbacks. The tests share one pattern: put a node
 * in the running scene, hand it an action through runAction, advance the clock with tick or
 * tickFor, then read the node. A node outside the running scene has its actions held, so most
 * tests add it first. The first test is driven by a table of expected values; the later ones cover
 * easing curves, time carried between chained actions, stopping, cloning, node lifetime and frame
 * animation.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/Actions.h"

using namespace eng;

namespace {

// One case of the value table: a fresh action, the total time it runs, and the single node
// property that must then equal the expected number.
struct Row {
    const char* name;
    // A factory rather than an action, because the same row is run once for each frame count and a
    // used action would carry its progress over.
    std::function<std::shared_ptr<Action>()> make;
    float elapsed;
    std::function<float(const Node&)> read;
    float expected;
};

float px(const Node& n) {
    return n.getPositionX();
}
float py(const Node& n) {
    return n.getPositionY();
}

// Every node starts at (10, 20), scale 1, rotation 30, opacity 255, colour white.
std::vector<Row> rows() {
    // Expected values follow from the start state. MoveTo mid is 10 + 0.25 * (110 - 10) = 35;
    // FadeOut mid is 127.5, which as a whole-number opacity becomes 128; TintTo mid is 255 - 0.5 *
    // 180 = 165.
    return {
        {"MoveTo mid",
         [] {
             return MoveTo::create(1.f, {110.f, 20.f});
         },
         0.25f, px, 35.f},
        {"MoveTo end",
         [] {
             return MoveTo::create(1.f, {110.f, 220.f});
         },
         1.f, py, 220.f},
        {"MoveTo past end",
         [] {
             // Three times the duration must still stop at the target; without a clamp x would run
             // on to 310.
             return MoveTo::create(1.f, {110.f, 20.f});
         },
         3.f, px, 110.f},
        {"MoveBy mid",
         [] {
             // Elapsed time counts as a share of the duration: 0.5 s of 2 s is a quarter, so y =
             // 20 - 0.25 * 40 = 10.
             return MoveBy::create(2.f, {0.f, -40.f});
         },
         0.5f, py, 10.f},
        {"ScaleTo mid", [] { return ScaleTo::create(1.f, 3.f); }, 0.5f,
         [](const Node& n) { return n.getScaleY(); }, 2.f},
        {"ScaleBy end", [] { return ScaleBy::create(1.f, 2.f, 4.f); }, 1.f,
         [](const Node& n) { return n.getScaleY(); }, 4.f},
        {"RotateBy mid", [] { return RotateBy::create(1.f, 360.f); }, 0.5f,
         [](const Node& n) { return n.getRotation(); }, 210.f},
        // 30 -> 300 the short way is -90 degrees.
        {"RotateTo short way", [] { return RotateTo::create(1.f, 300.f); }, 1.f,
         [](const Node& n) { return n.getRotation(); }, -60.f},
        {"FadeOut mid", [] { return FadeOut::create(1.f); }, 0.5f,
         [](const Node& n) { return float(n.getOpacity()); }, 128.f},
        {"FadeTo end", [] { return FadeTo::create(0.4f, 70); }, 0.4f,
         [](const Node& n) { return float(n.getOpacity()); }, 70.f},
        {"TintTo mid", [] { return TintTo::create(1.f, 75, 75, 75); }, 0.5f,
         [](const Node& n) { return float(n.getColor().g); }, 165.f},
        {"BezierTo end",
         [] {
             // The last of the three points is the end of the curve, and for BezierTo it is an
             // absolute position, so x ends at 100 and not at 110.
             return BezierTo::create(0.5f, {{0.f, 100.f}, {100.f, 100.f}, {100.f, 0.f}});
         },
         0.5f, px, 100.f},
        // Halfway along a symmetric curve from (10,20): x = 10 + 50, y = 20 + 0.75 * 80.
        {"BezierBy mid",
         [] {
             // Here the points are offsets from the start. At the midpoint the two control points
             // weigh 3/8 each, which gives the 0.75 in the sum.
             return BezierBy::create(1.f, {{0.f, 80.f}, {100.f, 80.f}, {100.f, 0.f}});
         },
         0.5f, py, 80.f},
        {"FlipY3D mid", [] { return FlipY3D::create(0.3f, 0.f, -90.f); }, 0.15f,
         [](const Node& n) { return n.getRotation3DY(); }, -45.f},
        {"Delay keeps", [] { return DelayTime::create(1.f); }, 0.5f, px, 10.f},
        {"Hide", [] { return Hide::create(); }, 0.f, [](const Node& n) { return float(n.isVisible()); }, 0.f},
        {"Sequence second half",
         [] {
             // The first move uses 0.2 s, leaving 0.1 s of the second: half of its 10, so y = 20 +
             // 5.
             return Sequence::create(MoveBy::create(0.2f, {10.f, 0.f}), MoveBy::create(0.2f, {0.f, 10.f}));
         },
         0.3f, py, 25.f},
        {"Spawn longest",
         [] {
             // The move ends at 0.1 s while the fade keeps the spawn running; the finished part
             // must hold its end value of 10 + 10.
             return Spawn::create(MoveBy::create(0.1f, {10.f, 0.f}), FadeTo::create(1.f, 0));
         },
         0.5f, px, 20.f},
        {"Repeat MoveBy",
         [] {
             // 0.25 s is two full runs and half of a third, each starting where the previous one
             // ended: 10 + 10 + 10 + 5 = 35.
             return Repeat::create(MoveBy::create(0.1f, {10.f, 0.f}), 3);
         },
         0.25f, px, 35.f},
        {"Ease in end",
         [] {
             return EaseExponentialIn::create(MoveTo::create(1.f, {110.f, 20.f}));
         },
         1.f, px, 110.f},
    };
}

// Sets position and rotation only; scale, opacity and colour in the table rely on a new node's
// defaults.
std::shared_ptr<Node> startNode(CoreTest&, const std::shared_ptr<Scene>& scene) {
    auto n = Node::create();
    n->setPosition(10.f, 20.f);
    n->setRotation(30.f);
    scene->addChild(n);
    return n;
}

} // namespace

// Adds nothing to CoreTest; it gives these tests their own suite name.
class ActionsTest : public CoreTest {};

// The value after a given elapsed time is the same in one frame or in many odd-sized frames.
TEST_F(ActionsTest, ValueAfterElapsedTimeInAnyFrameSizes) {
    for (const Row& row : rows()) {
        for (int frames : {1, 7, 13}) {
            auto n = startNode(*this, scene);
            n->runAction(row.make());
            // An instant action still needs a frame to run in, so a row with no elapsed time gets
            // one frame of zero length.
            if (row.elapsed == 0.f) {
                tick(0.f);
            } else {
                for (int i = 0; i < frames; ++i) {
                    tick(row.elapsed / static_cast<float>(frames));
                }
            }
            // The tolerance absorbs the rounding from adding up 7 or 13 fractional frame times.
            EXPECT_NEAR(row.read(*n), row.expected, 0.02f) << row.name << " in " << frames << " frames";
            n->removeFromParent();
        }
    }
}

// The distance of 1000 magnifies any error at the ends. A plain exponential curve 2^(10(t - 1))
// gives about 0.00098 at t = 0, which would already shift the node by almost one unit.
TEST_F(ActionsTest, EasesHitTheirEndPointsExactly) {
    using Make = std::function<std::shared_ptr<ActionInterval>(std::shared_ptr<ActionInterval>)>;
    std::vector<std::pair<const char*, Make>> eases = {
        {"SineIn", [](auto a) { return EaseSineIn::create(a); }},
        {"SineOut", [](auto a) { return EaseSineOut::create(a); }},
        {"SineInOut", [](auto a) { return EaseSineInOut::create(a); }},
        {"ExpoIn", [](auto a) { return EaseExponentialIn::create(a); }},
        {"ExpoOut", [](auto a) { return EaseExponentialOut::create(a); }},
        {"ExpoInOut", [](auto a) { return EaseExponentialInOut::create(a); }},
        {"BackIn", [](auto a) { return EaseBackIn::create(a); }},
        {"BackOut", [](auto a) { return EaseBackOut::create(a); }},
        {"BackInOut", [](auto a) { return EaseBackInOut::create(a); }},
        {"ElasticIn", [](auto a) { return EaseElasticIn::create(a); }},
        {"ElasticOut", [](auto a) { return EaseElasticOut::create(a, 0.4f); }},
        {"ElasticInOut", [](auto a) { return EaseElasticInOut::create(a); }},
    };
    for (auto& [name, make] : eases) {
        auto n = addNode();
        // The factories return the general ActionInterval, so the cast is needed to call ease()
        // directly before the same object is run.
        auto ease = std::static_pointer_cast<ActionEase>(make(MoveTo::create(1.f, {1000.f, 0.f})));
        EXPECT_FLOAT_EQ(ease->ease(0.f), 0.f) << name;
        EXPECT_FLOAT_EQ(ease->ease(1.f), 1.f) << name;
        n->runAction(ease);
        // A zero-length frame applies the curve at its start, which must leave the node where it
        // was.
        tick(0.f);
        EXPECT_FLOAT_EQ(n->getPositionX(), 0.f) << name;
        tickFor(1.0, 1.f / 60.f);
        EXPECT_FLOAT_EQ(n->getPositionX(), 1000.f) << name;
        // Reaching the target is not enough: the finished action must also have left the node.
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << name;
    }
}

TEST_F(ActionsTest, EaseShapesBetweenTheEnds) {
    auto probe = [](std::shared_ptr<ActionEase> e, float t) { return e->ease(t); };
    auto move = [] { return MoveTo::create(1.f, {1.f, 0.f}); };
    EXPECT_NEAR(probe(EaseSineOut::create(move()), 0.5f), std::sin(3.14159265f / 4.f), 1e-5f);
    // With the usual curve the halfway value is 2^-5, about 0.031, and EaseExponentialOut mirrors
    // it at about 0.969; the bounds leave a little room around both.
    EXPECT_LT(probe(EaseExponentialIn::create(move()), 0.5f), 0.05f);
    EXPECT_GT(probe(EaseExponentialOut::create(move()), 0.5f), 0.95f);
    EXPECT_NEAR(probe(EaseExponentialInOut::create(move()), 0.5f), 0.5f, 1e-5f);
    EXPECT_LT(probe(EaseBackIn::create(move()), 0.2f), 0.f);  // pulls back first
    EXPECT_GT(probe(EaseBackOut::create(move()), 0.8f), 1.f); // overshoots
    float maxOut = 0.f;
    // Samples the whole curve in steps of 0.01, so the check does not depend on where the peak
    // lies.
    for (float t = 0.f; t <= 1.f; t += 0.01f) {
        maxOut = std::max(maxOut, probe(EaseElasticOut::create(move()), t));
    }
    EXPECT_GT(maxOut, 1.1f); // springs past the end
}

// A chain of moves lands on the same values whatever the frame rate, with callbacks fired once.
TEST_F(ActionsTest, SequenceHandsLeftOverTimeOnWithoutDrift) {
    // The steps run from fine to coarse. At 0.25 s a single frame crosses the end of the first
    // move at 0.3 s, so the remainder has to go to the second.
    for (float dt : {1.f / 60.f, 1.f / 7.f, 0.25f, 1.f / 33.f}) {
        auto n = addNode();
        int calls = 0;
        n->runAction(Sequence::create(MoveTo::create(0.3f, {30.f, 0.f}), MoveTo::create(0.3f, {30.f, 30.f}),
                                      CallFunc::create([&] { ++calls; }), DelayTime::create(0.2f),
                                      MoveBy::create(0.2f, {-30.f, 0.f})));
        tickFor(0.45, dt);
        // 0.45 s is 0.15 s into the second move, half of its 30. The callback is not due until 0.6
        // s.
        EXPECT_NEAR(n->getPositionY(), 15.f, 1e-3f) << dt;
        EXPECT_EQ(calls, 0);
        tickFor(0.55, dt);
        // The parts add up to 0.3 + 0.3 + 0.2 + 0.2 = 1 s, exactly the time given in the two
        // calls; the last move takes x from 30 back to 0.
        EXPECT_TRUE(n->getPosition().fuzzyEquals({0.f, 30.f}, 1e-3f)) << dt;
        EXPECT_EQ(calls, 1) << dt;
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        n->removeFromParent();
    }
}

TEST_F(ActionsTest, RepeatAndRepeatForeverCarryTimeAcrossRuns) {
    auto n = addNode();
    int runs = 0;
    n->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.1f, {10.f, 0.f}), CallFunc::create([&] { ++runs; })), 5));
    auto m = addNode();
    int loops = 0;
    m->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.1f, {1.f, 0.f}), CallFunc::create([&] { ++loops; }))));
    // 1.05 s lies halfway between two run ends, so rounding in the frame sum cannot change the
    // count of 10 loops. The five-run Repeat is over after 0.5 s and must stay at 50.
    tickFor(1.05, 1.f / 30.f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 50.f);
    EXPECT_EQ(runs, 5);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(loops, 10);
    EXPECT_NEAR(m->getPositionX(), 10.5f, 1e-3f);
    EXPECT_EQ(m->getNumberOfRunningActions(), 1u);
    // A long frame crosses several runs at once.
    tick(0.5f);
    // The total is now 1.55 s, so five more callbacks must fire within one frame, none merged or
    // lost.
    EXPECT_EQ(loops, 15);
}

TEST_F(ActionsTest, InstantsInsideSpawnAndRepeatFireOncePerRun) {
    auto n = addNode();
    int calls = 0;
    n->runAction(Spawn::create(CallFunc::create([&] { ++calls; }), MoveBy::create(0.5f, {5.f, 0.f}),
                               Repeat::create(CallFunc::create([&] { calls += 10; }), 3)));
    tickFor(1.0, 0.1f);
    // The plain callback adds 1 and the repeated one adds 10 three times, so 31 shows which of
    // them fired and how often. The spawn lasts several frames, yet neither may fire again.
    EXPECT_EQ(calls, 31);
    EXPECT_FLOAT_EQ(n->getPositionX(), 5.f);
}

TEST_F(ActionsTest, TagsStopAndLookup) {
    auto n = addNode();
    auto move = MoveBy::create(1.f, {100.f, 0.f});
    move->setTag(7);
    EXPECT_EQ(n->runAction(move), move);
    n->runAction(FadeOut::create(1.f));
    EXPECT_EQ(n->getActionByTag(7), move);
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
    tick(0.5f);
    n->stopActionByTag(7);
    EXPECT_EQ(n->getActionByTag(7), nullptr);
    tick(0.25f);
    // Stopping leaves the node where the action had brought it, at half of 100, with no jump to
    // the end.
    EXPECT_FLOAT_EQ(n->getPositionX(), 50.f);
    // The fade is untouched by stopping the tagged move: 255 * 0.25 = 63.75, stored as 64.
    EXPECT_EQ(n->getOpacity(), 64);
}

// A callback may stop its own node's actions: nothing after it in that frame runs.
TEST_F(ActionsTest, CallbackStoppingItsOwnActionsCancelsTheRest) {
    auto n = addNode();
    int after = 0;
    n->runAction(Sequence::create(CallFunc::create([&] { n->stopAllActions(); }),
                                  MoveTo::create(0.1f, {50.f, 0.f}), CallFunc::create([&] { ++after; })));
    n->runAction(MoveBy::create(1.f, {0.f, 10.f}));
    // The frame is long enough to finish both actions, so any that survived the stop would show in
    // the position. The second action, started separately on the same node, is cancelled as well.
    tick(1.f);
    EXPECT_EQ(n->getPosition(), Vec2::ZERO);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

// RemoveSelf (with clean-up) ends the node's actions; the node is freed once the frame lets go of it.
TEST_F(ActionsTest, RemoveSelfCleansUpAndFreesTheNode) {
    // Only a weak pointer outlives the block below, so the test itself does not keep the node
    // alive when the action removes it.
    std::weak_ptr<Node> weak;
    int after = 0, timer = 0;
    {
        auto n = addNode();
        weak = n;
        auto child = addNode(n);
        // The child has an endless action and a timer, neither of which ends by itself; cleaning
        // up the parent has to reach them.
        child->runAction(RepeatForever::create(MoveBy::create(0.1f, {1.f, 0.f})));
        child->schedule([&](float) { ++timer; }, 0.05f, "t");
        n->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                      CallFunc::create([&] { ++after; })));
    }
    tick(0.3f);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(after, 0);
    int timerBefore = timer;
    tick(1.f);
    EXPECT_EQ(timer, timerBefore);
    // An empty scheduler shows that the child's timer was dropped and not merely left silent.
    EXPECT_EQ(Director::getInstance()->getScheduler().size(), 0u);
}

TEST_F(ActionsTest, ActionOfAGoneNodeIsDroppedAndOfAStoppedNodeHeld) {
    int calls = 0;
    {
        auto orphan = Node::create();
        orphan->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })));
    }
    // The orphan was freed at the end of its block, so its pending action neither keeps it alive
    // nor fires the callback.
    tick(1.f);
    EXPECT_EQ(calls, 0);

    // Not yet in the running scene: held; start values were read at runAction.
    auto n = Node::create();
    n->runAction(MoveBy::create(1.f, {10.f, 0.f}));
    tick(0.5f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 0.f);
    scene->addChild(n);
    tick(0.5f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 5.f);
    n->pause();
    tick(0.25f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 5.f);
    n->resume();
    tick(0.25f);
    // Only time in the scene and unpaused counts: 0.5 s + 0.25 s of a 1 s move by 10. The held and
    // the paused time are not made up later.
    EXPECT_FLOAT_EQ(n->getPositionX(), 7.5f);
}

TEST_F(ActionsTest, ActionStartedDuringAFrameStepsFromTheNext) {
    auto n = addNode();
    n->runAction(CallFunc::create([&] { n->runAction(MoveBy::create(1.f, {10.f, 0.f})); }));
    // The new move must not receive the time of the frame that created it; otherwise x would be 5
    // here and 10 after the next frame.
    tick(0.5f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 0.f);
    tick(0.5f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 5.f);
}

TEST_F(ActionsTest, CloneRunsIndependently) {
    auto a = Sequence::create(MoveBy::create(0.2f, {10.f, 0.f}), ScaleTo::create(0.2f, 2.f));
    auto n = addNode();
    auto m = addNode();
    n->runAction(a);
    // Cloned after the original was started; both are then stepped in the same frame, each moving
    // its own node.
    m->runAction(a->clone());
    tick(0.3f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10.f);
    EXPECT_FLOAT_EQ(m->getPositionX(), 10.f);
    // 0.3 s is halfway through the second part, so the scale is midway between 1 and 2.
    EXPECT_FLOAT_EQ(m->getScale(), 1.5f);
}

namespace {
// Records frame names instead of drawing them, so the animation tests can check both the current
// frame and the order of changes.
class FrameNode : public Node {
public:
    static std::shared_ptr<FrameNode> create() { return std::make_shared<FrameNode>(); }
    void setDisplayFrameByName(const std::string& f) override {
        frame = f;
        shown.push_back(f);
    }
    std::string getDisplayFrameName() const override { return frame; }
    std::string frame = "base";
    // Each name set, in order, repeats included; the initial "base" is not in it until something
    // sets it again.
    std::vector<std::string> shown;
};
} // namespace

TEST_F(ActionsTest, AnimateShowsEachFrameForItsDelay) {
    auto n = FrameNode::create();
    scene->addChild(n);
    auto anim = Animation::create({"f1", "f2", "f3"}, 0.06f);
    anim->setRestoreOriginalFrame(true);
    n->runAction(Animate::create(anim));
    tick(0.f);
    EXPECT_EQ(n->frame, "f1");
    // The frames change at 0.06 s and 0.12 s. The ticks bring the time to 0.07, 0.13 and then 0.18
    // s, where the animation ends and puts "base" back.
    tick(0.07f);
    EXPECT_EQ(n->frame, "f2");
    tick(0.06f);
    EXPECT_EQ(n->frame, "f3");
    tick(0.05f);
    EXPECT_EQ((std::vector<std::string>{"f1", "f2", "f3", "base"}), n->shown);

    auto m = FrameNode::create();
    scene->addChild(m);
    // Two loops of two 0.1 s frames last 0.4 s. At 0.35 s the second loop is 0.15 s in, which is
    // "b"; the single entry in shown proves the skipped frames were not set on the way.
    m->runAction(Animate::create(Animation::create({"a", "b"}, 0.1f, 2)));
    tick(0.35f); // one big frame skips straight to the frame of its time
    EXPECT_EQ(m->frame, "b");
    EXPECT_EQ(m->shown.size(), 1u);
}

// Restarting the running action from its own callback runs a fresh copy, not the one mid-step.
TEST_F(ActionsTest, RerunningARunningActionRunsAClone) {
    auto n = addNode();
    // Captured by reference, so the callback always stops and restarts the copy that is running
    // now.
    std::shared_ptr<Action> seq;
    int runs = 0;
    seq = Sequence::create(MoveBy::create(0.1f, {10.f, 0.f}), CallFunc::create([&] {
                               if (++runs < 3) {
                                   n->stopAction(seq);
                                   // The action is still inside its own step here, so runAction
                                   // starts a clone and returns it; the result must be kept, or
                                   // the next stopAction would name the old object.
                                   seq = n->runAction(seq);
                               }
                           }));
    auto first = n->runAction(seq);
    EXPECT_EQ(first, seq);
    tickFor(1.0, 0.05f);
    EXPECT_EQ(runs, 3);
    EXPECT_NE(seq, first);
    // Three runs of 10 each: every copy starts from where the node stands, and no move is applied
    // twice.
    EXPECT_FLOAT_EQ(n->getPositionX(), 30.f);
}
