#include "modules/game/components/button/ActionBarAmounts.h"

namespace table {

ActionBarAmounts ActionBarAmounts::compute(const Input& in) {
    ActionBarAmounts a;
    a.in = in;
    const int64_t m = in.m;
    a.twoJiaZhu = 2 * m + in.R;
    a.threeJiaZhu = 3 * m + in.R;
    // Whole chips: the halves and thirds are rounded down before m is added (m is whole).
    a.oneTwoDiChi = (in.P + m) / 2 + m;
    a.twoThreeDiChi = (in.P + m) * 2 / 3 + m;
    a.oneTimeDiChi = in.P + 2 * m;
    a.twoTimeDiChi = 2 * a.oneTimeDiChi;
    a.threeBigBlinds = 3 * in.bb;
    a.fourBigBlinds = 4 * in.bb;
    if (m == 0) {
        a.minReasBetNum = in.boardDealt ? in.bb : 2 * in.bb;
    } else {
        a.minReasBetNum = 2 * m + in.R;
    }

    const bool raised = in.B + m > in.bb;
    if (in.boardDealt && m == 0) {
        a.sets = {SET_HALF_POT, SET_TWO_THIRDS_POT, SET_POT};
    } else if (in.boardDealt || raised) {
        a.sets = {SET_2X, SET_3X, SET_POT};
    } else {
        a.sets = {SET_3BB, SET_4BB, SET_POT};
    }

    a.allInMode = in.S <= m;
    a.raiseEnabled = !a.allInMode;
    a.showCall = a.allInMode || m > 0;
    a.callAmount = a.allInMode ? in.S : m;
    a.quickRefreshed = !a.allInMode && in.S >= in.dft;
    for (std::size_t i = 0; i < a.sets.size(); ++i) {
        const int64_t amount = a.amountOf(a.sets[i]);
        a.quick[i] = amount;
        a.quickEnabled[i] = a.quickRefreshed && in.S >= amount && amount <= in.maxBet && amount >= 2 * m;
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
