// RaiseSliderScale: the raise slider's scale for one turn, as pure state: the position p on the track
// (0 to 100 %, fractional) and the raise it stands for, from the minimum raise at 0 % to the all-in
// total T = S + R at 100 %. With S >= 2Q (Q the pot raise) the track has two rates: the lower three
// quarters run from the minimum raise to 1.5 Q, and the top quarter rises from where they end to T, so
// that moving up never lowers the amount. Otherwise one rate (T - min) / 100. Every value is kept
// within the minimum raise and T (T when they cross), and any p >= 100 gives T.
#pragma once

#include <cstdint>

namespace table {

struct RaiseSliderScale {
    static constexpr const char* TAG = "RaiseSliderScale";
    static constexpr double DAMPING_START = 75; // where the top quarter begins, with two rates

    // Which marks beside the track are drawn (mark 4, the all-in total, always is).
    enum class Marks {
        All,       // two rates, or one rate with Q < S < 2Q: marks 1 to 3 placed with the lower rate
        AllInOnly, // S = Q: marks 1 to 3 hidden after being placed
        None,      // S < Q: marks 1 to 3 hidden
    };

    // S the own stack, R the own chips in this round, Q the pot raise, minRaise the minimum raise.
    static RaiseSliderScale compute(int64_t S, int64_t R, int64_t Q, int64_t minRaise);

    // The raise at position p.
    int64_t valueAt(double p) const;
    // The height of an amount above the track's start for a track of length L, with the rate the
    // marks are drawn with (the lower rate when there are two); 0 for a rate of 0 or less.
    double heightOf(int64_t amount, double L) const;

    int64_t totalChips = 0; // T
    int64_t minRaise = 0;
    int64_t Q = 0;
    bool isShowDamping = false;
    double onePercentNum = 0;     // chips per percent (of the lower part with two rates)
    double dampingPercentNum = 0; // (T - Q) / 25, prepared for the top quarter with two rates
    Marks marks = Marks::None;
};

} // namespace table
