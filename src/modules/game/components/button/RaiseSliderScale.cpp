/*
 * Turns a slider position into a raise, and a raise into a height on the track. compute fixes the
 * rates and the marks from the stack figures, and valueAt and heightOf then read those fields, so
 * a change of stack, pot raise or minimum needs a new compute.
 */
#include "modules/game/components/button/RaiseSliderScale.h"

#include "modules/game/components/button/ActionBarAmounts.h"

#include <algorithm>
#include <cmath>

namespace table {

RaiseSliderScale RaiseSliderScale::compute(int64_t S, int64_t R, int64_t Q, int64_t minRaise) {
    RaiseSliderScale s;
    s.totalChips = ActionBarAmounts::sum(S, R);
    s.minRaise = minRaise;
    s.Q = Q;
    if (S >= ActionBarAmounts::times(2, Q)) {
        s.isShowDamping = true;
        // With Q = 100 and minRaise = 75 this is (150 - 75) / 75 = 1 chip per percent.
        s.onePercentNum = (1.5 * static_cast<double>(Q) - static_cast<double>(minRaise)) / DAMPING_START;
        s.dampingPercentNum =
            static_cast<double>(ActionBarAmounts::difference(s.totalChips, Q)) / (100 - DAMPING_START);
        s.marks = Marks::All;
    } else {
        s.onePercentNum = static_cast<double>(ActionBarAmounts::difference(s.totalChips, minRaise)) / 100;
        s.marks = S > Q ? Marks::All : (S == Q ? Marks::AllInOnly : Marks::None);
    }
    return s;
}

int64_t RaiseSliderScale::valueAt(double p) const {
    if (p >= 100) {
        return totalChips;
    }
    // A step in chips, kept within what 64 bits hold (a rate from the largest amounts may not be).
    const auto chips = [](double amount) {
        constexpr double kBound = 9.2e18;
        // Converting a double outside the int64_t range is undefined, so the clamp has to come
        // before the cast; a part of a chip rounds up.
        return static_cast<int64_t>(std::clamp(std::ceil(amount), -kBound, kBound));
    };
    const auto lower = [&](double at) { return ActionBarAmounts::sum(chips(at * onePercentNum), minRaise); };
    int64_t value = 0;
    if (isShowDamping && p >= DAMPING_START) {
        // A straight line from the end of the lower part to T over the top quarter.
        const int64_t base = lower(DAMPING_START);
        // With that rate and totalChips = 1000, p = 87.5 gives a share of 0.5 and the value 150 +
        // 425 = 575.
        const double share = (p - DAMPING_START) / (100 - DAMPING_START);
        value = ActionBarAmounts::sum(
            base, chips(share * static_cast<double>(ActionBarAmounts::difference(totalChips, base))));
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
    return static_cast<double>(ActionBarAmounts::difference(amount, minRaise)) / onePercentNum * L / 100;
}

} // namespace table
