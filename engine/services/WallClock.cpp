/*
 * Reads the injected source when one is set, else the system clock. The methods share one static
 * function, and an empty one selects the system clock.
 */
#include "engine/services/WallClock.h"

#include <chrono>

namespace eng {

WallClock::Source& WallClock::source() {
    static Source s;
    return s;
}

double WallClock::now() {
    if (const auto& s = source()) {
        return s();
    }
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void WallClock::setSource(Source s) {
    source() = std::move(s);
}

void WallClock::resetSource() {
    source() = nullptr;
}

} // namespace eng
