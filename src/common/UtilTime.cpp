// Util: elapsed times and date texts.
#include "common/Util.h"

#include "engine/services/WallClock.h"
#include "res/GameTxt.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>

// Turns epoch seconds into a text for the time elapsed or for the local date. The elapsed form
// names only the largest unit that fits, rounded down.
std::string Util::formatTimer(double epochSeconds, double now) {
    struct Unit {
        double seconds;
        int item; // index in TimerUnitStr
    };
    static constexpr double kDay = 86400;
    static constexpr std::array<Unit, 6> units = {
        {{365 * kDay, 1}, {30 * kDay, 2}, {7 * kDay, 3}, {kDay, 4}, {3600, 5}, {60, 6}}};
    const double elapsed = std::isfinite(now - epochSeconds) ? now - epochSeconds : 0;
    // Runs from the largest unit to the smallest, since the first fit wins: 90,000 seconds give 1
    // with the day text.
    for (const auto& unit : units) {
        if (elapsed >= unit.seconds) {
            const auto count = static_cast<long long>(std::floor(elapsed / unit.seconds));
            return std::to_string(count) + GameTxt::item("TimerUnitStr", unit.item);
        }
    }
    // Less than a minute, a time still ahead and a difference that is not finite all read as one
    // minute.
    return "1" + GameTxt::item("TimerUnitStr", 6);
}

std::string Util::formatTimer(double epochSeconds) {
    return formatTimer(epochSeconds, eng::WallClock::now());
}

std::string Util::getTimeDescription(double epochSeconds) {
    // Keeps the cast to time_t within range; localtime_r can still fail when the year does not
    // fit.
    if (!std::isfinite(epochSeconds) || std::fabs(epochSeconds) > 1e15) {
        return {};
    }
    const std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) {
        return {};
    }
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min);
    return buf;
}
