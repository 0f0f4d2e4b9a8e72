/*
 * Checks the clock against the system time and an injected source, and the random draws for
 * repeatable sequences and bounds. Both keep state for the whole process, so the clock test resets
 * its source before it ends.
 */
#include "engine/services/Random.h"
#include "engine/services/WallClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

using eng::Random;
using eng::WallClock;

namespace {

TEST(WallClock, ReadsTheSystemClockWithAFractionUnlessASourceIsInjected) {
    double now = WallClock::now();
    EXPECT_NEAR(now, static_cast<double>(std::time(nullptr)), 2.0);
    // Sub-second: two reads within a busy loop differ by less than a second.
    double later = now;
    // Waits for the clock's next step, which a reading in whole seconds would make a full second
    // long.
    while (later == now) {
        later = WallClock::now();
    }
    EXPECT_LT(later - now, 0.5);

    WallClock::setSource([] { return 1700000000.25; });
    EXPECT_DOUBLE_EQ(WallClock::now(), 1700000000.25);
    WallClock::resetSource();
    EXPECT_NEAR(WallClock::now(), now, 5.0);
}

TEST(Random, SeededOnceAndReproducibleWhenReseeded) {
    Random::seedOnce(1); // seeds unless something drew before
    // False whichever way the call before it went, since the generator is seeded by now.
    EXPECT_FALSE(Random::seedOnce(2));

    Random::reseed(42);
    std::vector<int64_t> first;
    for (int i = 0; i < 20; ++i) {
        first.push_back(Random::between(1, 6));
    }
    Random::reseed(42);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Random::between(1, 6), first[i]);
    }
    for (int i = 0; i < 200; ++i) {
        // The bounds are given in reverse and must still yield 3 to 9.
        int64_t v = Random::between(9, 3);
        EXPECT_GE(v, 3);
        EXPECT_LE(v, 9);
        double u = Random::uniform();
        EXPECT_GE(u, 0.0);
        EXPECT_LT(u, 1.0);
    }
}

} // namespace
