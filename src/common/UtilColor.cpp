// Util: the countdown colour.
#include "common/Util.h"

#include <algorithm>
#include <cmath>

eng::Color3B Util::getGradualValue(double p) {
    // NaN is handled apart because clamp would pass it on. Fractions of a channel are dropped:
    // 0.25 gives red 127, 0.75 gives green 127.
    p = std::isnan(p) ? 0.0 : std::clamp(p, 0.0, 1.0);
    const auto channel = [](double v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0)); };
    if (p < 0.5) {
        return {channel(2 * p * 255), 255, 0};
    }
    if (p == 0.5) {
        return {255, 255, 0};
    }
    return {255, channel((1 - p) * 2 * 255), 0};
}
