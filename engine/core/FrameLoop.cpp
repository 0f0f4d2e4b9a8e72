#include "engine/core/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/ErrorTrap.h"

namespace eng {

void FrameLoop::runFrame(float dt) {
    Director::getInstance()->tick(dt);
    if (onFrame_) {
        ErrorTrap::run([&] { onFrame_(dt); });
    }
}

unsigned long long FrameLoop::run(double seconds) {
    using Clock = std::chrono::steady_clock;
    stopRequested_ = false;
    const auto start = Clock::now();
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps_));
    auto last = start;
    auto nextSlot = start;
    unsigned long long frames = 0;
    while (!stopRequested_) {
        auto now = Clock::now();
        float dt = std::min(std::chrono::duration<float>(now - last).count(), MAX_FRAME_DT);
        last = now;
        runFrame(dt);
        ++frames;
        if (stopRequested_) {
            break;
        }
        if (seconds > 0.0 && std::chrono::duration<double>(Clock::now() - start).count() >= seconds) {
            break;
        }
        nextSlot += period;
        auto after = Clock::now();
        if (nextSlot < after) {
            nextSlot = after; // behind: do not try to catch up with a burst of frames
        }
        std::this_thread::sleep_until(nextSlot);
    }
    return frames;
}

} // namespace eng
