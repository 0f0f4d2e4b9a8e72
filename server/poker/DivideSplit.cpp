/*
 * Rounds the leader's part up and gives the opponent the remainder, so the two parts add up to the
 * pot exactly.
 */
#include "server/poker/DivideSplit.h"

#include <limits>

namespace srv {

std::optional<DividedPot> DivideSplit::split(std::int64_t pot, int share) {
    constexpr std::int64_t kWhole = 100;
    if (share < kMinShare || share > kMaxShare || pot < 1 ||
        pot > std::numeric_limits<std::int64_t>::max() / kWhole) {
        return std::nullopt;
    }
    DividedPot out;
    // Adding 99 before the division rounds up: 101 chips at 50 per cent give 5149 / 100 = 51,
    // leaving 50.
    out.leader = (pot * share + kWhole - 1) / kWhole;
    out.opponent = pot - out.leader;
    return out;
}

} // namespace srv
