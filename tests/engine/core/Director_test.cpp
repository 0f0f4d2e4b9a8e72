#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/FrameLoop.h"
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
