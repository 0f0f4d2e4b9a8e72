// The checks of the desk's insurance pool, which one player of the desk runs as its insurer: who may
// become the insurer, what he may put in to open the pool, and what a top-up may bring it to. The
// pool's bounds are its record's `min_buy_gold` (the least it must hold) and `max_buy_gold` (the most
// one investment or top-up may bring). Pure computation: the caller moves the gold between the
// account and the pool.
#pragma once

#include <cstdint>
#include <optional>

namespace srv {

struct PoolBounds {
    std::int64_t minGold = 0; // min_buy_gold
    std::int64_t maxGold = 0; // max_buy_gold
};

class InsurancePool {
public:
    static constexpr const char* TAG = "InsurancePool";
    // The least gold an insurer holds, in big blinds of the desk.
    static constexpr std::int64_t kInsurerBigBlinds = 5000;

    // Whether a player with `gold` may become the insurer at big blind `bigBlind` (at least 5000
    // big blinds; never at a big blind below 1).
    static bool mayInsure(std::int64_t gold, std::int64_t bigBlind);
    // Whether `investGold` opens the pool: within [min, max].
    static bool investFits(std::int64_t investGold, const PoolBounds& bounds);
    // The gold a top-up moves into a pool holding `poolGold`, `supplyGold` read as the pool's new
    // total: none when the total lies below the pool's minimum, below what the pool holds or above
    // the pool plus the maximum.
    static std::optional<std::int64_t> topUp(std::int64_t supplyGold, std::int64_t poolGold,
                                             const PoolBounds& bounds);
};

} // namespace srv
