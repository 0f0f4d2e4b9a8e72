// quotientToFloat: x / d rounded to float, the same value as static_cast<float>(x / d), from the
// reciprocal of d worked out once: a multiplication in place of the division on a frame's path.
//
// x * (1 / d) lies within two units in the last place of the double quotient, so both round to the
// same float unless they lie beside the midpoint between two floats, or in the float's smallest or
// largest range; there (about one case in 2^24) the quotient is divided out. d must be positive and
// finite, `inverse` 1 / d.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace eng {

inline float quotientToFloat(double x, double d, double inverse) {
    const double q = x * inverse;
    // The 29 bits a double has below a float's last bit: 1 followed by 28 zeros is the midpoint.
    constexpr std::uint64_t kBelowFloat = (std::uint64_t{1} << 29) - 1;
    constexpr std::uint64_t kMidpoint = std::uint64_t{1} << 28;
    constexpr std::uint64_t kNear = 8;
    const std::uint64_t low = std::bit_cast<std::uint64_t>(q) & kBelowFloat;
    const double size = std::fabs(q);
    if (low - (kMidpoint - kNear) > 2 * kNear && size >= 0x1p-125 && size < 0x1p125) {
        return static_cast<float>(q);
    }
    return static_cast<float>(x / d);
}

} // namespace eng
