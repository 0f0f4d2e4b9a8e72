#include "modules/game/components/button/ActionBarAmounts.h"

#include <algorithm>
#include <limits>

namespace table {

namespace {

constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
constexpr int64_t kLeast = std::numeric_limits<int64_t>::min();

} // namespace

int64_t ActionBarAmounts::sum(int64_t a, int64_t b) {
    int64_t out = 0;
    return __builtin_add_overflow(a, b, &out) ? (b > 0 ? kMost : kLeast) : out;
}

int64_t ActionBarAmounts::difference(int64_t a, int64_t b) {
    int64_t out = 0;
    return __builtin_sub_overflow(a, b, &out) ? (b < 0 ? kMost : kLeast) : out;
}

int64_t ActionBarAmounts::times(int64_t k, int64_t a) {
    int64_t out = 0;
    return __builtin_mul_overflow(k, a, &out) ? ((k < 0) == (a < 0) ? kMost : kLeast) : out;
}

ActionBarAmounts ActionBarAmounts::compute(const Input& in) {
    ActionBarAmounts a;
    a.in = in;
    const int64_t m = in.m;
    a.twoJiaZhu = sum(times(2, m), in.R);
    a.threeJiaZhu = sum(times(3, m), in.R);
    // Whole chips: the halves and thirds are rounded down before m is added (m is whole). A third is
    // taken before the doubling, with the remainder's share, so that 2/3 of the largest pot fits.
    const int64_t Pm = sum(in.P, m);
    a.oneTwoDiChi = sum(Pm / 2, m);
    a.twoThreeDiChi = sum(sum(times(2, Pm / 3), (Pm % 3) * 2 / 3), m);
    a.oneTimeDiChi = sum(in.P, times(2, m));
    a.twoTimeDiChi = times(2, a.oneTimeDiChi);
    a.threeBigBlinds = times(3, in.bb);
    a.fourBigBlinds = times(4, in.bb);
    if (m == 0) {
        a.minReasBetNum = in.boardDealt ? in.bb : times(2, in.bb);
    } else {
        a.minReasBetNum = a.twoJiaZhu;
    }

    const bool raised = sum(in.B, m) > in.bb;
    if (in.boardDealt && m == 0) {
        a.sets = {SET_HALF_POT, SET_TWO_THIRDS_POT, SET_POT};
    } else if (in.boardDealt || raised) {
        a.sets = {SET_2X, SET_3X, SET_POT};
    } else {
        a.sets = {SET_3BB, SET_4BB, SET_POT};
    }

    a.allInMode = in.S <= m;
    // The server refuses a raise beyond max_bet (a stack larger than any other left, or only players
    // all in against it), so the raise, its slider included, stops there.
    a.raiseTop = std::min(in.S, in.maxBet);
    a.raiseEnabled = !a.allInMode && in.maxBet > m;
    a.showCall = a.allInMode || m > 0;
    a.callAmount = a.allInMode ? in.S : m;
    a.quickRefreshed = !a.allInMode && in.S >= in.dft;
    for (std::size_t i = 0; i < a.sets.size(); ++i) {
        const int64_t amount = a.amountOf(a.sets[i]);
        a.quick[i] = amount;
        a.quickEnabled[i] =
            a.quickRefreshed && in.S >= amount && amount <= in.maxBet && amount >= times(2, m);
    }
    return a;
}

int64_t ActionBarAmounts::amountOf(int set) const {
    switch (set) {
    case SET_HALF_POT:
        return oneTwoDiChi;
    case SET_TWO_THIRDS_POT:
        return twoThreeDiChi;
    case SET_3BB:
        return threeBigBlinds;
    case SET_4BB:
        return fourBigBlinds;
    case SET_2X:
        return twoJiaZhu;
    case SET_3X:
        return threeJiaZhu;
    default:
        return oneTimeDiChi;
    }
}

} // namespace table
