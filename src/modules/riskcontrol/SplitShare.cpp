/*
 * Brings both kinds of input, a track fraction and a whole per cent, to integer units of a
 * hundred-millionth, and leaves limits, rounding and the two amounts to ofUnits(), so both follow
 * the same rules.
 */
#include "modules/riskcontrol/SplitShare.h"

#include <algorithm>
#include <cmath>

namespace risk {

namespace {

__extension__ typedef __int128 Wide;

// Hundred-millionths: the places a fraction keeps.
constexpr int64_t kUnits = 100'000'000;
constexpr int64_t kPerCent = kUnits / 100;

} // namespace

SplitShare SplitShare::ofUnits(int64_t units, int64_t pot) {
    SplitShare s;
    if (pot <= 0) {
        return s;
    }
    units = std::clamp<int64_t>(units, kLeast * kPerCent, kMost * kPerCent);
    // Rounds up: 0.123 is 12,300,000 units and gives 13. With a pot of 1001 the leader gets 13013
    // / 100 rounded up, 131, and the other 870, so the two always add up to the pot.
    s.share = static_cast<int>((units + kPerCent - 1) / kPerCent);
    const Wide product = Wide(s.share) * pot;
    s.leader = static_cast<int64_t>(std::min<Wide>((product + 99) / 100, pot));
    s.other = pot - s.leader;
    return s;
}

SplitShare SplitShare::ofFraction(double fraction, int64_t pot) {
    if (!std::isfinite(fraction) || fraction <= 0) {
        return ofUnits(0, pot);
    }
    if (fraction >= 1) {
        return ofUnits(kUnits, pot);
    }
    return ofUnits(std::llround(fraction * kUnits), pot);
}

SplitShare SplitShare::ofPercent(std::optional<int64_t> percent, int64_t pot) {
    const int64_t p = percent.value_or(0);
    // The range is tested before multiplying, so no input can overflow the product.
    return ofUnits(p < 0 || p > 100 ? 0 : p * kPerCent, pot);
}

int64_t SplitShare::potAtStake(const std::vector<int64_t>& potChips) {
    return potChips.empty() ? 0 : std::max<int64_t>(0, potChips.back());
}

int SplitShare::shown(std::optional<int64_t> percent) {
    return static_cast<int>(std::clamp<int64_t>(percent.value_or(0), 0, 100));
}

} // namespace risk
