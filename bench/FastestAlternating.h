// fastestAlternating: times a piece of work and its floor in alternating batches and keeps the
// fastest batch of each, so that other work on a shared machine weighs on both alike (a run of one
// and then a run of the other are slowed by whatever ran at those two moments). Gives the seconds per
// call of each. Header-only, for the benchmark programs; the thread that calls it.
#pragma once

#include <algorithm>
#include <chrono>

namespace bench {

struct Fastest {
    static constexpr const char* TAG = "Fastest";
    double work = 1e300;  // seconds per call
    double floor = 1e300; // seconds per call
    double ratio() const { return floor > 0 ? work / floor : 0.0; }
};

template <class Work, class Floor>
Fastest fastestAlternating(int rounds, int batch, Work&& work, Floor&& floor) {
    using Clock = std::chrono::steady_clock;
    const auto perCall = [batch](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double>(to - from).count() / batch;
    };
    Fastest best;
    for (int round = 0; round < rounds; ++round) {
        const auto t0 = Clock::now();
        for (int i = 0; i < batch; ++i) {
            work();
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < batch; ++i) {
            floor();
        }
        const auto t2 = Clock::now();
        best.work = std::min(best.work, perCall(t0, t1));
        best.floor = std::min(best.floor, perCall(t1, t2));
    }
    return best;
}

} // namespace bench
