#include "server/desk/OddsSheet.h"

#include "src/res/config/InsuranceMath.h"

namespace srv {

std::vector<OddsRow> oddsSheet() {
    // 30/k pays no more than the fair (44 - k)/k of a heads-up turn up to 14 outs; from 15 outs on it
    // would pay more than the risk is worth, so those counts have no row: they get no odds and cannot
    // be insured. 20 and more outs pay even money.
    std::vector<OddsRow> rows;
    for (std::int64_t outs = 1; outs <= kLastPaidOuts; ++outs) {
        rows.push_back({outs, 30.0 / static_cast<double>(outs)});
    }
    rows.push_back({InsuranceMath::kManyOuts, 1.0});
    return rows;
}

} // namespace srv
