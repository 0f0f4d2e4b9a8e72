#include "modules/game/components/button/RaiseSliderScale.h"

#include <algorithm>
#include <cmath>

namespace table {

RaiseSliderScale RaiseSliderScale::compute(int64_t S, int64_t R, int64_t Q, int64_t minRaise) {
    RaiseSliderScale s;
    s.totalChips = S + R;
    s.minRaise = minRaise;
    s.Q = Q;
    if (S >= 2 * Q) {
        s.isShowDamping = true;
        s.onePercentNum = (1.5 * static_cast<double>(Q) - static_cast<double>(minRaise)) / DAMPING_START;
        s.dampingPercentNum = static_cast<double>(s.totalChips - Q) / (100 - DAMPING_START);
        s.marks = Marks::All;
    } else {
        s.onePercentNum = static_cast<double>(s.totalChips - minRaise) / 100;
        s.marks = S > Q ? Marks::All : (S == Q ? Marks::AllInOnly : Marks::None);
    }
    return s;
}

int64_t RaiseSliderScale::valueAt(double p) const {
    if (p >= 100) {
        return totalChips;
    }
    const auto lower = [this](double at) {
        return static_cast<int64_t>(std::ceil(at * onePercentNum)) + minRaise;
    };
    int64_t value = 0;
    if (isShowDamping && p >= DAMPING_START) {
        // A straight line from the end of the lower part to T over the top quarter.
        const int64_t base = lower(DAMPING_START);
        const double share = (p - DAMPING_START) / (100 - DAMPING_START);
        value = base + static_cast<int64_t>(std::ceil(share * static_cast<double>(totalChips - base)));
    } else {
        value = lower(std::max(p, 0.0));
    }
    value = std::max(value, minRaise);
    return std::min(value, totalChips);
}

double RaiseSliderScale::heightOf(int64_t amount, double L) const {
    if (onePercentNum <= 0) {
        return 0;
    }
    return static_cast<double>(amount - minRaise) / onePercentNum * L / 100;
}

} // namespace table
