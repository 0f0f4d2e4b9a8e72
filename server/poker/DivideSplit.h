// The pot split by agreement: the leader of an all-in order takes a whole per cent of the pot at
// stake and the opponent the rest. The leader's part is rounded up, so the odd chip of an even
// split goes to the leader. Pure computation: the caller moves the chips.
#pragma once

#include <cstdint>
#include <optional>

namespace srv {

struct DividedPot {
    std::int64_t leader = 0;   // ceil(share x pot / 100)
    std::int64_t opponent = 0; // the rest of the pot
};

class DivideSplit {
public:
    static constexpr const char* TAG = "DivideSplit";
    static constexpr int kMinShare = 1;
    static constexpr int kMaxShare = 99;

    // The two parts of `pot` at the leader's share `share` (per cent); none for a share outside
    // 1..99 or a pot below 1 chip.
    static std::optional<DividedPot> split(std::int64_t pot, int share);
};

} // namespace srv
