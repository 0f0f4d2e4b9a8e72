// Random: the process's one random generator (std::mt19937_64), seeded once. seedOnce takes the seed
// the first time it is called and ignores every later call (a reload of the framework seeds again
// and must not restart the sequence); a draw before any seed seeds from the wall clock. reseed is
// for tests that need a known sequence. Frame-loop thread only.
#pragma once

#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    static constexpr const char* TAG = "Random";

    // True when this call seeded the generator.
    static bool seedOnce(uint64_t seed);
    static void reseed(uint64_t seed);
    // A whole number in [lo, hi] (the bounds are swapped when hi < lo).
    static int64_t between(int64_t lo, int64_t hi);
    // A number in [0, 1).
    static double uniform();
    static std::mt19937_64& generator();

private:
    static bool& seeded();
};

} // namespace eng
