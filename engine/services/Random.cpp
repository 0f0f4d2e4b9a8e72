/*
 * Draws from one process-wide Mersenne Twister, seeded explicitly or else from the wall clock at
 * the first draw. Either way sets the shared flag, so seedOnce has no effect after a draw.
 */
#include "engine/services/Random.h"

#include "engine/services/WallClock.h"

#include <utility>

namespace eng {

bool& Random::seeded() {
    static bool s = false;
    return s;
}

std::mt19937_64& Random::generator() {
    static std::mt19937_64 gen;
    if (!seeded()) {
        seeded() = true;
        gen.seed(static_cast<uint64_t>(WallClock::now() * 1000.0));
    }
    return gen;
}

bool Random::seedOnce(uint64_t seed) {
    if (seeded()) {
        return false;
    }
    reseed(seed);
    return true;
}

void Random::reseed(uint64_t seed) {
    // Set first so that generator() does not seed from the clock beforehand.
    seeded() = true;
    generator().seed(seed);
}

int64_t Random::between(int64_t lo, int64_t hi) {
    if (hi < lo) {
        std::swap(lo, hi);
    }
    // Both ends are included.
    return std::uniform_int_distribution<int64_t>(lo, hi)(generator());
}

double Random::uniform() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator());
}

} // namespace eng
