/*
 * Stateless checks on gold amounts, all bounds inclusive; a refused top-up comes back as nullopt,
 * which differs from an accepted one of 0.
 */
#include "server/poker/InsurancePool.h"

namespace srv {

bool InsurancePool::mayInsure(std::int64_t gold, std::int64_t bigBlind) {
    // gold >= 5000 x bigBlind, without the product overflowing.
    return bigBlind >= 1 && gold >= 0 && gold / kInsurerBigBlinds >= bigBlind;
}

bool InsurancePool::investFits(std::int64_t investGold, const PoolBounds& bounds) {
    return investGold >= bounds.minGold && investGold <= bounds.maxGold && investGold >= 1;
}

std::optional<std::int64_t> InsurancePool::topUp(std::int64_t supplyGold, std::int64_t poolGold,
                                                 const PoolBounds& bounds) {
    // With a pool of 300 and bounds 100 to 500, a total of 800 moves 500, 801 is refused and 300
    // moves 0.
    if (supplyGold < bounds.minGold || supplyGold < poolGold || bounds.maxGold < 0 ||
        supplyGold - poolGold > bounds.maxGold) {
        return std::nullopt;
    }
    return supplyGold - poolGold;
}

} // namespace srv
