// The stepped clock of the tests: no time passes unless a test steps it, in frames of a length the
// fixture chooses. One rule: run(seconds, dt) plays as many frames as it takes for `seconds` to have
// passed (a millionth of a frame of slack, for sums of binary fractions such as 0.05), and each frame
// ticks the engine (its actions, timers and scheduler) and then, when the fixture has a socket
// library, hands that the same time (its events, its request time-outs).
#pragma once

#include "engine/core/Director.h"
#include "native/ferry/ScriptFerry.h"

#include <cmath>

namespace support {

inline int framesFor(double seconds, double dt) {
    return seconds > 0 && dt > 0 ? static_cast<int>(std::ceil(seconds / dt - 1e-6)) : 0;
}

inline void runClock(double seconds, double dt, ferry::ScriptFerry* ferry = nullptr) {
    for (int i = 0, frames = framesFor(seconds, dt); i < frames; ++i) {
        eng::Director::getInstance()->tick(static_cast<float>(dt));
        if (ferry) {
            ferry->update(static_cast<float>(dt));
        }
    }
}

inline double engineTime() {
    return eng::Director::getInstance()->getTotalTime();
}

} // namespace support
