/*
 * Paces the frames in real time. Each pass of the loop measures dt, runs the tick and the frame
 * callback, then either sleeps to the next slot or, when nothing is due within that slot, waits
 * longer. The length planned for such a wait is carried into the next pass, where it raises the
 * cap on dt.
 */
#include "engine/core/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/ErrorTrap.h"
#include "engine/core/Redraw.h"
#include "engine/core/Wake.h"

namespace eng {

namespace {
// Woken a hair after a timer's time, so that the frame finds it due rather than a hair short.
constexpr double kLate = 0.001;
} // namespace

void FrameLoop::runFrame(float dt) {
    Director::getInstance()->tick(dt);
    if (onFrame_) {
        ErrorTrap::run([&] { onFrame_(dt); });
    }
}

double FrameLoop::secondsUntilDue() const {
    if (Redraw::pending()) {
        return 0.0;
    }
    double due = Director::getInstance()->secondsUntilDue();
    for (const auto& source : sources_) {
        // One source with work now settles the answer, so the remaining sources are not asked.
        if (due <= 0.0) {
            break;
        }
        due = std::min(due, source());
    }
    return std::max(0.0, due);
}

unsigned long long FrameLoop::run(double seconds) {
    using Clock = std::chrono::steady_clock;
    using Seconds = std::chrono::duration<double>;
    stopRequested_ = false;
    const auto start = Clock::now();
    const auto period = std::chrono::duration_cast<Clock::duration>(Seconds(1.0 / fps_));
    auto last = start;
    auto nextSlot = start;
    double slept = 0.0; // the sleep planned before this frame, beyond one frame slot
    unsigned long long frames = 0;
    while (!stopRequested_) {
        auto now = Clock::now();
        // After a planned wait of 2 s the cap is 2.25 s, so the timers get the whole sleep; after
        // an ordinary slot it is 0.25 s.
        const float cap = static_cast<float>(MAX_FRAME_DT + slept);
        float dt = std::min(std::chrono::duration<float>(now - last).count(), cap);
        last = now;
        runFrame(dt);
        ++frames;
        if (stopRequested_) {
            break;
        }
        // With no time limit, left is huge, so the test below does not end the loop.
        double left = seconds > 0.0 ? seconds - Seconds(Clock::now() - start).count() : 1e300;
        if (left <= 0.0) {
            break;
        }
        nextSlot += period;
        auto after = Clock::now();
        if (nextSlot < after) {
            nextSlot = after; // behind: do not try to catch up with a burst of frames
        }
        slept = 0.0;
        const double idle = secondsUntilDue();
        const double slot = Seconds(nextSlot - after).count();
        // At 60 fps a slot is at most about 16.7 ms: work due in 5 ms keeps the normal pace, work
        // due in 2 s leads to a wait of 2.001 s.
        if (idle > slot) {
            const double wait = std::min(idle + kLate, left);
            slept = wait;
            if (waiter_) {
                waiter_(wait);
            } else {
                Wake::waitFor(wait);
            }
            // The wait can end at any moment, so the slots are counted afresh from here and the
            // next frame starts at once.
            nextSlot = Clock::now();
            continue;
        }
        std::this_thread::sleep_until(nextSlot);
    }
    return frames;
}

} // namespace eng
