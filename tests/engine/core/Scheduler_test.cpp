/*
 * Drives timers with hand-made ticks and checks when they fire, how often, and with what time
 * step. A timer is found by its owner and a key, and can be paused or dropped through either its
 * node or the scheduler itself. The later tests change the schedule from inside a callback, or let
 * the owner die, and check that the running tick copes with it.
 */
#include <vector>

#include "CoreFixture.h"

using namespace eng;

class SchedulerTest : public CoreTest {
protected:
    Scheduler& sched() { return Director::getInstance()->getScheduler(); }
};

// (interval, repeat, delay, frame dt, run time) -> number of fires and the time of each.
TEST_F(SchedulerTest, FiresAtExactDeadlinesAtAnyFrameRate) {
    struct Row {
        float interval;
        unsigned repeat;
        float delay;
        float dt;
        double run;
        std::vector<double> at;
    };
    // Times are those of the tick that reaches the deadline. In the first row the deadlines 0.05,
    // 0.15 and 0.25 fall to the ticks at 0.06, 0.15 and 0.27, and a repeat of 2 means three fires.
    // In the third row one long tick of 0.35 passes 0.1, 0.2 and 0.3, so it fires three times.
    const std::vector<Row> rows = {
        {0.1f, 2, 0.05f, 0.03f, 1.0, {0.06, 0.15, 0.27}},
        {0.25f, Scheduler::REPEAT_FOREVER, 0.f, 0.1f, 1.0, {0.3, 0.5, 0.8, 1.0}},
        {0.1f, Scheduler::REPEAT_FOREVER, 0.f, 0.35f, 0.7, {0.35, 0.35, 0.35, 0.7, 0.7, 0.7, 0.7}},
        {0.f, 0, 0.5f, 0.2f, 2.0, {0.6}},
    };
    for (const auto& r : rows) {
        // The callback records total time, so the clock has to start from zero for each row.
        Director::getInstance()->reset();
        int owner = 0;
        std::vector<double> at;
        double sumDt = 0.0;
        sched().schedule(
            &owner, "k",
            [&](float dt) {
                at.push_back(Director::getInstance()->getTotalTime());
                sumDt += dt;
            },
            r.interval, r.repeat, r.delay);
        tickFor(r.run, r.dt);
        ASSERT_EQ(at.size(), r.at.size()) << r.interval << " " << r.dt;
        for (std::size_t i = 0; i < at.size(); ++i) {
            EXPECT_NEAR(at[i], r.at[i], 1e-4) << i;
        }
        // The first row sums to 0.05 + 2 * 0.1 = 0.25, not to the 0.27 of its last tick. A zero
        // interval has no such sum.
        if (r.interval > 0.f) {
            // Each fire reports the time since the one before: no drift.
            double expected = (r.delay > 0.f ? r.delay : r.interval) + r.interval * (at.size() - 1);
            EXPECT_NEAR(sumDt, expected, 1e-4);
        }
    }
}

TEST_F(SchedulerTest, OncePerFrameAndUnscheduleByKeyOrOwner) {
    int owner = 0, once = 0, frames = 0, other = 0;
    sched().scheduleOnce(
        &owner, "once", [&](float) { ++once; }, 0.f);
    sched().schedulePerFrame(&owner, "frame", [&](float) { ++frames; });
    sched().schedule(
        &owner, "other", [&](float) { ++other; }, 0.1f);
    tick(0.1f);
    tick(0.1f);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(other, 2);
    sched().unschedule(&owner, "frame");
    EXPECT_FALSE(sched().isScheduled(&owner, "frame"));
    tick(0.1f);
    EXPECT_EQ(frames, 2);
    sched().unscheduleAllForOwner(&owner);
    tick(0.1f);
    // The third fire came in the tick after "frame" was dropped, as that call touches one key
    // only; the fourth tick adds nothing.
    EXPECT_EQ(other, 3);
    EXPECT_EQ(sched().size(), 0u);
}

TEST_F(SchedulerTest, PausedAndResumedWithTheNode) {
    auto n = addNode();
    int fires = 0;
    n->schedule([&](float) { ++fires; }, 0.1f, "t");
    tick(0.1f);
    n->pause();
    tick(0.1f);
    // Time spent paused does not count towards the deadline, so the next fire needs a full 0.1 s
    // after resume.
    EXPECT_EQ(fires, 1);
    n->resume();
    tick(0.1f);
    EXPECT_EQ(fires, 2);
    n->removeFromParent(false); // out of the running scene: held
    tick(0.5f);
    EXPECT_EQ(fires, 2);
    scene->addChild(n); // back: resumes where it was
    tick(0.1f);
    // The 0.5 s outside the scene held five intervals, yet none is made up for on return.
    EXPECT_EQ(fires, 3);

    int raw = 0;
    int rawFires = 0;
    sched().schedulePerFrame(&raw, "drain", [&](float) { ++rawFires; });
    sched().pauseOwner(&raw);
    tick(0.1f);
    sched().resumeOwner(&raw);
    tick(0.1f);
    // A per-frame timer misses the paused frame for good.
    EXPECT_EQ(rawFires, 1);
}

TEST_F(SchedulerTest, WeakOwnerIsDroppedWhenGone) {
    auto life = std::make_shared<int>(0);
    int fires = 0;
    sched().schedulePerFrame(std::weak_ptr<void>(life), "w", [&](float) { ++fires; });
    tick(0.1f);
    life.reset();
    tick(0.1f);
    EXPECT_EQ(fires, 1);
    // The tick that finds the owner gone drops the timer without calling it.
    EXPECT_EQ(sched().size(), 0u);
}

// A callback may unschedule or replace itself, remove its node, or schedule more.
TEST_F(SchedulerTest, CallbacksMayChangeTheSchedulerWhileItRuns) {
    int owner = 0;
    std::vector<int> log;
    sched().schedulePerFrame(&owner, "self", [&](float) {
        log.push_back(1);
        // Same owner and key, so this replaces the timer whose callback is running now.
        sched().schedule(
            &owner, "self", [&](float) { log.push_back(2); }, 0.f);
        sched().schedulePerFrame(&owner, "added", [&](float) { log.push_back(3); });
    });
    tick(0.1f);
    // What a callback schedules waits for the next tick, even with a zero interval.
    EXPECT_EQ(log, (std::vector<int>{1}));
    tick(0.1f);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));

    auto n = addNode();
    int after = 0;
    Node* raw = n.get(); // alive whenever its timer runs
    n->scheduleUpdate([raw](float) { raw->removeFromParent(); }, "remove");
    n->scheduleUpdate([&](float) { ++after; }, "later");
    std::weak_ptr<Node> weak = n;
    n.reset();
    tick(0.1f);
    EXPECT_TRUE(weak.expired());
    // The first update removes the node with its timers, so the second is skipped within the same
    // tick.
    EXPECT_EQ(after, 0);
}
