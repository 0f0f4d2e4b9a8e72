// The split's share and amounts as rows: exact per cents from slider fractions and presets, the
// amounts rounded up for the leader, the track's ends, a pot of 0 and untrusted values.
#include "modules/riskcontrol/SplitShare.h"

#include <gtest/gtest.h>

#include <limits>

using risk::SplitShare;

// A fraction becomes a whole per cent by rounding up, held to 1..99. The leader's amount is
// rounded up too and the other player takes the rest, so the two always add up to the pot.
TEST(SplitShare, FractionsGiveExactWholePerCentsAndTheirAmounts) {
    struct Row {
        double fraction;
        int64_t pot;
        int share;
        int64_t leader, other;
    };
    // 0.55 * 100 comes out slightly above 55 in binary, so a bare round-up would give 56, while
    // 0.57 and 0.29 come out slightly below. 0.995 rounds up to 100 and is then held to 99. A pot
    // of 0 or less gives 0 throughout.
    const Row rows[] = {
        {0.123, 1000, 13, 130, 870}, {0.55, 1000, 55, 550, 450}, {0.57, 1000, 57, 570, 430},
        {0.5, 999, 50, 500, 499},    {0.29, 100, 29, 29, 71},    {1.7, 1000, 99, 990, 10},
        {-0.4, 1000, 1, 10, 990},    {0.0, 1000, 1, 10, 990},    {0.995, 1000, 99, 990, 10},
        {0.6, 0, 0, 0, 0},           {0.6, -50, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.fraction << " of " << r.pot);
        const SplitShare s = SplitShare::ofFraction(r.fraction, r.pot);
        EXPECT_EQ(s.share, r.share);
        EXPECT_EQ(s.leader, r.leader);
        EXPECT_EQ(s.other, r.other);
    }
    // NaN fails every comparison, so a plain range check could let it through to the integer
    // conversion.
    const auto nan = SplitShare::ofFraction(std::numeric_limits<double>::quiet_NaN(), 1000);
    EXPECT_EQ(nan.share, 1);
    const int64_t huge = std::numeric_limits<int64_t>::max();
    // Multiplying this pot by 99 before dividing would overflow int64_t.
    const auto big = SplitShare::ofFraction(0.99, huge);
    EXPECT_EQ(big.leader + big.other, huge) << "a pot of any size never wraps";
    EXPECT_GT(big.leader, big.other);
}

TEST(SplitShare, PresetsProposeTheWinRateItself) {
    for (int rate = 1; rate <= 99; ++rate) {
        EXPECT_EQ(SplitShare::ofPercent(rate, 1000).share, rate);
    }
    EXPECT_EQ(SplitShare::ofPercent(100, 1000).share, 99);
    EXPECT_EQ(SplitShare::ofPercent(0, 1000).share, 1);
    // Too high is not held to 99, as exactly 100 is.
    EXPECT_EQ(SplitShare::ofPercent(101, 1000).share, 1) << "above 100 counts as 0";
    EXPECT_EQ(SplitShare::ofPercent(-5, 1000).share, 1);
    EXPECT_EQ(SplitShare::ofPercent(std::nullopt, 1000).share, 1);
    EXPECT_EQ(SplitShare::ofPercent(50, 0).share, 0) << "a pot of 0 gives 0";
}

// Echoed shares are held to 0..100, wider than the 1..99 of a proposal.
TEST(SplitShare, PotAtStakeAndEchoedShares) {
    EXPECT_EQ(SplitShare::potAtStake({}), 0);
    EXPECT_EQ(SplitShare::potAtStake({300, 1200}), 1200);
    EXPECT_EQ(SplitShare::potAtStake({-7}), 0);
    EXPECT_EQ(SplitShare::shown(70), 70);
    EXPECT_EQ(SplitShare::shown(250), 100);
    EXPECT_EQ(SplitShare::shown(-3), 0);
    EXPECT_EQ(SplitShare::shown(std::nullopt), 0);
}
