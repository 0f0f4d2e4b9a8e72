// The buy-in slider's arithmetic as rows: snapping to whole steps (half a step rounds down), the
// amount held within the desk's range, the tick row, the checks in their order, the fee, and the
// ranges that would divide by nothing.
#include "modules/dialog/SupplySlider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

SupplySlider::Range range(int64_t min, int64_t max, int64_t step, int64_t bigBlind = 20) {
    SupplySlider::Range r;
    r.carryMin = min;
    r.carryMax = max;
    r.carryLimit = step;
    r.bigBlind = bigBlind;
    r.userGold = 1'000'000'000;
    r.maxSupplement = 1'000'000'000;
    return r;
}

} // namespace

TEST(SupplySlider, RawAmountsSnapToWholeStepsAndHalfAStepRoundsDown) {
    const SupplySlider s(range(2'000, 20'000, 2'000));
    const struct {
        int64_t raw, snapped;
    } rows[] = {
        {7'000, 6'000}, // exactly half a step over 6,000
        {7'019, 6'000}, // 50.95 hundredths: rounded down to 50, not above 50
        {7'020, 8'000}, // 51 hundredths
        {7'040, 8'000}, // 52 hundredths
        {8'000, 8'000}, {2'000, 2'000}, {19'999, 20'000}, {20'000, 20'000},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(s.snapAmount(r.raw), r.snapped) << r.raw;
    }
    // The knob's fraction: raw = carry_min + the fraction of the span, rounded up to a whole chip.
    EXPECT_EQ(s.rawAmount(0.0), 2'000);
    const SupplySlider even(range(2'000, 22'000, 2'000));
    EXPECT_EQ(even.rawAmount(0.25), 7'000);
    EXPECT_EQ(even.amountAt(0.25), 6'000);
    EXPECT_EQ(even.amountAt(0.2520), 8'000) << "raw 7,040";
    EXPECT_EQ(s.amountAt(1.0), 20'000);
    EXPECT_EQ(s.amountAt(7.5), 20'000) << "clamped";
    EXPECT_EQ(s.amountAt(-3), 2'000) << "clamped";
    EXPECT_EQ(s.amountAt(std::nan("")), 2'000);
    EXPECT_DOUBLE_EQ(s.fractionOf(8'000), 6'000.0 / 18'000.0);
}

TEST(SupplySlider, TheAmountStaysASnappedStepWithinTheRange) {
    // A range that is no whole number of steps (a settings push may give one): never above carry_max,
    // never below carry_min.
    const SupplySlider s(range(1'000, 9'500, 2'000));
    EXPECT_EQ(s.amountAt(1.0), 8'000);
    EXPECT_EQ(s.amountAt(0.0), 1'000);
    // 64-bit amounts far beyond 32 bits.
    const int64_t big = 4'000'000'000'000LL;
    const SupplySlider wide(range(big, 3 * big, big, 1'000'000));
    EXPECT_EQ(wide.amountAt(0.5), 2 * big);
    EXPECT_EQ(wide.amountAt(0.74), 2 * big);
    EXPECT_EQ(wide.amountAt(0.76), 3 * big);
    const int64_t top = std::numeric_limits<int64_t>::max();
    const SupplySlider edge(range(top - 10, top, 7));
    EXPECT_LE(edge.amountAt(1.0), top);
    EXPECT_GE(edge.amountAt(1.0), top - 10);
}

TEST(SupplySlider, TicksStandEveryHundredBigBlindsFromTheStartToTheEndOfTheTrack) {
    const SupplySlider s(range(2'000, 6'000, 2'000, 20));
    const auto ticks = s.ticks();
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_EQ(ticks[0].amount, 2'000);
    EXPECT_EQ(ticks[1].amount, 4'000);
    EXPECT_EQ(ticks[2].amount, 6'000);
    EXPECT_DOUBLE_EQ(ticks[1].fraction, 0.5);
    EXPECT_DOUBLE_EQ(ticks[2].fraction, 1.0);
    // A span that is no whole number of tick units: the last tick stands before the end.
    const auto short_ = SupplySlider(range(2'000, 5'000, 1'000, 20)).ticks();
    ASSERT_EQ(short_.size(), 2u);
    EXPECT_DOUBLE_EQ(short_[1].fraction, 2'000.0 / 3'000.0);
    // A span of a million tick units draws a bounded row.
    EXPECT_EQ(SupplySlider(range(100, 100 + 2'000'000'000'000LL, 100, 1)).ticks().size(),
              static_cast<size_t>(SupplySlider::MAX_TICKS));
}

// carry_min equal to carry_max, and the ranges that would divide by nothing: one tick labelled
// carry_min at the start of the track, the knob fixed, the amount carry_min.
TEST(SupplySlider, RangesWithoutSpanStepOrTickUnitGiveOneTickAndAFixedKnob) {
    const struct {
        const char* what;
        SupplySlider::Range r;
        double knob;
    } rows[] = {
        {"carry_min = carry_max", range(4'000, 4'000, 2'000), 1.0},
        {"carry_max below carry_min", range(4'000, 3'000, 2'000), 1.0},
        {"carry_max at the 64-bit floor", range(4'000, std::numeric_limits<int64_t>::min(), 2'000), 1.0},
        {"big blind 0 (no room record)", range(2'000, 8'000, 2'000, 0), 0.0},
        {"carry_limit 0", range(2'000, 8'000, 0), 0.0},
        {"a room with no record at all", range(2'000, 8'000, 0, 0), 0.0},
    };
    for (const auto& row : rows) {
        const SupplySlider s(row.r);
        EXPECT_FALSE(s.movable()) << row.what;
        const auto ticks = s.ticks();
        ASSERT_EQ(ticks.size(), 1u) << row.what;
        EXPECT_EQ(ticks[0].amount, row.r.carryMin) << row.what;
        EXPECT_EQ(ticks[0].fraction, 0.0) << row.what;
        EXPECT_EQ(s.startFraction(), row.knob) << row.what;
        for (double p : {0.0, 0.3, 1.0}) {
            EXPECT_EQ(s.amountAt(p), row.r.carryMin) << row.what << " at " << p;
        }
        EXPECT_EQ(s.fractionOf(s.amountAt(0.3)), row.knob) << row.what;
    }
}

TEST(SupplySlider, GoldForAmountAndFeeIsCheckedBeforeTheMostThePlayerMayBuy) {
    auto r = range(2'000, 20'000, 2'000);
    r.feeRate = 0.05;
    r.userGold = 8'400;
    r.maxSupplement = 6'000;
    const SupplySlider s(r);
    EXPECT_EQ(s.fee(8'000), 400);
    EXPECT_EQ(s.check(2'000), SupplySlider::Warning::None);
    EXPECT_EQ(s.check(6'000), SupplySlider::Warning::None);
    EXPECT_EQ(s.check(8'000), SupplySlider::Warning::MoreThanMax) << "8,400 of gold pays 8,000 and its fee";
    auto poorer = r;
    poorer.userGold = 8'399;
    EXPECT_EQ(SupplySlider(poorer).check(8'000), SupplySlider::Warning::NotEnoughGold)
        << "enough for the amount, not for the amount with its fee: the gold warning comes first";
    auto capped = r;
    capped.maxSupplement = 1'000; // below carry_min: every amount is too much
    for (int64_t a : {2'000, 4'000, 6'000}) {
        EXPECT_EQ(SupplySlider(capped).check(a), SupplySlider::Warning::MoreThanMax) << a;
    }
    EXPECT_FALSE(SupplySlider(capped).canBuy(2'000));
}

TEST(SupplySlider, TheFeeRoundsHalfUpAndABadRateIsNone) {
    const struct {
        double rate;
        int64_t amount, fee;
    } rows[] = {
        {0.05, 2'010, 101}, // 100.5 rounds up
        {0.05, 2'009, 100}, // 100.45
        {0.0, 9'000, 0},    // no custom-room record
        {-0.1, 9'000, 0},
        {std::nan(""), 9'000, 0},
        {std::numeric_limits<double>::infinity(), 9'000, 0},
        {2.0, std::numeric_limits<int64_t>::max() / 2 + 1, std::numeric_limits<int64_t>::max()},
    };
    for (const auto& row : rows) {
        auto r = range(1'000, 10'000, 1'000);
        r.feeRate = row.rate;
        EXPECT_EQ(SupplySlider(r).fee(row.amount), row.fee) << row.rate << " x " << row.amount;
    }
    // No gold at all, and an amount whose fee cannot be paid, never overflow the check.
    auto r = range(1'000, 10'000, 1'000);
    r.feeRate = 2.0;
    r.userGold = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(SupplySlider(r).check(std::numeric_limits<int64_t>::max() / 2 + 1),
              SupplySlider::Warning::NotEnoughGold);
}
