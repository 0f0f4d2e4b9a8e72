#include <stdexcept>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/ErrorTrap.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/action/CompositeActions.h"
#include "engine/core/action/InstantActions.h"
#include "engine/core/action/IntervalActions.h"

using namespace eng;

class DirectorTest : public CoreTest {};

TEST_F(DirectorTest, DesignWidthScaledToTheFrame) {
    auto dir = Director::getInstance();
    EXPECT_EQ(dir->getWinSize(), (Size{750.f, 1334.f}));
    dir->setFrameSize(1080.f, 2340.f);
    EXPECT_FLOAT_EQ(dir->getVisibleSize().width, 750.f);
    EXPECT_FLOAT_EQ(dir->getVisibleSize().height, 1625.f);
    EXPECT_FLOAT_EQ(dir->getFrameScale(), 1.44f);
    // Frame pixels are top-left with y down; design points bottom-left with y up.
    EXPECT_TRUE(dir->convertToGL({0.f, 0.f}).fuzzyEquals({0.f, 1625.f}, 1e-3f));
    EXPECT_TRUE(dir->convertToGL({1080.f, 2340.f}).fuzzyEquals({750.f, 0.f}, 1e-3f));
    dir->setFrameSize(0.f, 100.f); // refused
    EXPECT_FLOAT_EQ(dir->getFrameScale(), 1.44f);
}

TEST_F(DirectorTest, ClockSumsTicksAndReplacingASceneCleansTheOldOne) {
    auto dir = Director::getInstance();
    tick(0.25f);
    tick(0.5f);
    EXPECT_DOUBLE_EQ(dir->getTotalTime(), 0.75);
    EXPECT_FLOAT_EQ(dir->getDeltaTime(), 0.5f);
    EXPECT_EQ(dir->getTotalFrames(), 2u);

    std::vector<std::string> events;
    scene->addNodeEventListener([&](const std::string& e) { events.push_back(e); });
    auto n = addNode();
    n->runAction(MoveBy::create(1.f, {10.f, 0.f}));
    auto next = Scene::create();
    dir->runWithScene(next);
    EXPECT_EQ(events, (std::vector<std::string>{"exitTransitionStart", "exit", "cleanup"}));
    EXPECT_EQ(dir->getRunningScene(), next);
    EXPECT_TRUE(next->isRunning());
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

    dir->reset();
    EXPECT_EQ(dir->getRunningScene(), nullptr);
    EXPECT_DOUBLE_EQ(dir->getTotalTime(), 0.0);
    EXPECT_FALSE(next->isRunning());
}

TEST_F(DirectorTest, FrameLoopTicksThenCallsTheFrameHook) {
    FrameLoop loop;
    std::vector<double> seen;
    loop.setFrameCallback([&](float) { seen.push_back(Director::getInstance()->getTotalTime()); });
    loop.runFrame(0.5f);
    EXPECT_EQ(seen, (std::vector<double>{0.5}));
    // The hook may end the real-time loop: one frame, no waiting.
    loop.setFrameCallback([&](float) { loop.stop(); });
    EXPECT_EQ(loop.run(10.0), 1u);
}

// One throwing timer, action or frame callback is reported and stops only itself: every other timer
// and action of the frame still runs, a repeating timer stays scheduled, the throwing action is
// dropped, and the real-time loop keeps running however many frames throw.
TEST_F(DirectorTest, AnErrorInOneCallbackNeverStopsTheFrame) {
    std::vector<std::string> reports;
    ErrorTrap::setHandler([&](const std::string& what) { reports.push_back(what); });
    auto& sched = Director::getInstance()->getScheduler();
    std::vector<std::string> ran;
    const char owner = 0;
    sched.schedule(
        &owner, "a", [&](float) { ran.push_back("a"); }, 0.f);
    sched.schedule(
        &owner, "b", [](float) -> void { throw std::runtime_error("timer b"); }, 0.f);
    sched.schedule(
        &owner, "c", [&](float) { ran.push_back("c"); }, 0.f);
    auto thrower = addNode();
    auto mover = addNode();
    thrower->runAction(Sequence::create(CallFunc::create([] { throw std::logic_error("action"); }),
                                        MoveBy::create(1.f, {100.f, 0.f})));
    mover->runAction(MoveBy::create(1.f, {100.f, 0.f}));

    tick(0.5f);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "c"}));
    EXPECT_FLOAT_EQ(mover->getPositionX(), 50.f) << "actions run after a throwing timer";
    EXPECT_EQ(reports, (std::vector<std::string>{"timer b", "action"}));
    EXPECT_EQ(thrower->getNumberOfRunningActions(), 0u) << "the throwing action is dropped";
    tick(0.5f);
    EXPECT_EQ(ran.size(), 4u);
    EXPECT_EQ(reports.size(), 3u) << "the repeating timer stays and throws again";
    EXPECT_FLOAT_EQ(thrower->getPositionX(), 0.f);

    sched.unscheduleAll();
    FrameLoop loop;
    loop.setFps(1.0e6f);
    int frames = 0;
    loop.setFrameCallback([&](float) {
        if (++frames == 150) {
            loop.stop();
        }
        throw std::runtime_error("frame");
    });
    EXPECT_EQ(loop.run(0.0), 150u) << "150 throwing frames do not end the loop";
    EXPECT_EQ(reports.size(), 153u);
    ErrorTrap::setHandler(nullptr);
}

// The frame holds no reference of its own to each node: a node that an action removes (its own, a
// later one's, or the whole scene replaced) stays alive until the frame ends and its actions stop.
TEST_F(DirectorTest, NodesRemovedByARunningActionLiveUntilTheFrameEnds) {
    auto a = addNode();
    auto b = addNode();
    std::weak_ptr<Node> weakB = b;
    int bSteps = 0;
    a->runAction(CallFunc::create([&] {
        b->removeFromParent(true);
        b.reset(); // the last owner outside the tree
        EXPECT_FALSE(weakB.expired()) << "kept until the frame ends";
    }));
    b->runAction(Sequence::create(CallFunc::create([&] { ++bSteps; }), MoveBy::create(1.f, {10.f, 0.f})));
    auto self = addNode();
    std::weak_ptr<Node> weakSelf = self;
    self->runAction(Sequence::create(RemoveSelf::create(), MoveBy::create(1.f, {10.f, 0.f})));
    self.reset();
    tick(0.1f);
    EXPECT_TRUE(weakB.expired());
    EXPECT_TRUE(weakSelf.expired());
    EXPECT_EQ(bSteps, 0) << "removed with clean-up before its turn in the frame";

    std::weak_ptr<Scene> oldScene = scene;
    auto c = addNode();
    c->runAction(CallFunc::create([&] { Director::getInstance()->runWithScene(Scene::create()); }));
    auto d = addNode();
    d->runAction(MoveBy::create(1.f, {10.f, 0.f}));
    c.reset();
    d.reset();
    scene.reset();
    tick(0.1f);
    EXPECT_TRUE(oldScene.expired());
    tick(0.1f);
}
