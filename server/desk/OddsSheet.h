// The insurance odds sheet: the claim odds paid for a number of outs. The configuration sends it to
// the clients and every desk prices its insurance on it. Fixed table; stateless.
#pragma once

#include <cstdint>
#include <vector>

namespace srv {

struct OddsRow {
    std::int64_t outs_num = 0;
    double claim_odds = 0;
};

// The most outs the sheet pays at 30/k (above them 30/k would pay more than a fair bet).
inline constexpr std::int64_t kLastPaidOuts = 14;

// The rows in the order they are sent.
std::vector<OddsRow> oddsSheet();

} // namespace srv
