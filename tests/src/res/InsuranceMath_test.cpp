/*
 * Pins the integer arithmetic of an insurance purchase with worked numbers. Odds are held in
 * millionths and slider fractions in hundred-millionths, so results are exact where doubles drift.
 * The odds found in a sheet go into Terms, which yields a cap; a fraction between the minimum and
 * that cap gives the premium, and payout and refund follow from it. Caps round down, while
 * refunds, break-even and equal profit round up.
 */
#include "res/config/InsuranceMath.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

using namespace InsuranceMath;

namespace {

// lookupOdds accepts this local type, so a sheet row needs just these two members, and either may
// be absent.
struct Row {
    std::optional<int64_t> outs_num;
    std::optional<double> claim_odds;
};

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// Pot 1000, minimum 10, maximum 500, three board cards and odds of 4 for the full set of outs.
Terms flop() {
    return Terms{1000, 10, 500, 3, Odds::whole(4)};
}

} // namespace

TEST(InsuranceMath, LookupFollowsTheSheetThenTheManyOutsRule) {
    EXPECT_EQ(lookupOdds(std::vector<Row>{}, 5), std::nullopt) << "no sheet: no odds, before the outs rule";
    EXPECT_EQ(lookupOdds(std::vector<Row>{}, 0), std::nullopt);
    const std::vector<Row> sheet = {{3, 16}, {20, 1}, {7, 30.0 / 7}, {8, std::nullopt}};
    struct Case {
        std::optional<int64_t> outs;
        int64_t micros;
    };
    // A row for 20 wins over the many-outs rule, which gives 21 its 0.5. A small count without a
    // row, a missing count and a row without odds all give zero.
    for (const Case& c : {Case{3, 16'000'000}, Case{20, 1'000'000}, Case{21, 500'000}, Case{4, 0},
                          Case{-1, 0}, Case{std::nullopt, 0}, Case{7, 4'285'714}, Case{8, 0}}) {
        EXPECT_EQ(lookupOdds(sheet, c.outs), Odds{c.micros}) << c.outs.value_or(-999);
    }
    EXPECT_EQ(Odds::fromDouble(-2).micros, 0);
    EXPECT_EQ(Odds::fromDouble(std::numeric_limits<double>::quiet_NaN()).micros, 0);
}

TEST(InsuranceMath, CapsPremiumAndPayoutOfAFullPotOrder) {
    const Terms t = flop();
    EXPECT_EQ(t.streetBound(), 333);
    EXPECT_EQ(t.openingCap(), 250) << "min(500, 1000 / 4, 1000 / 3)";
    EXPECT_EQ(t.premium(50'000'000, t.openingCap()), 130) << "floor(0.5 x 240 + 10)";
    EXPECT_EQ(payout(130, t.totalOdds), 520);
    EXPECT_EQ(t.premium(0, 250), 10) << "the slider starts at the minimum";
    EXPECT_EQ(t.premium(kFractionUnits, 250), 250);

    Terms turn = t;
    turn.boardSize = 4;
    EXPECT_EQ(turn.streetBound(), 960) << "1000 - floor(10 x 4)";
    EXPECT_EQ(turn.openingCap(), 250);

    // With five cards the street bound is absent rather than zero, so it cannot pull the cap down.
    Terms river = t;
    river.boardSize = 5;
    EXPECT_EQ(river.streetBound(), std::nullopt);

    // Four of the eight outs chosen at O(4) = 8: a lower cap, and the other four bought back.
    const Odds four = Odds::whole(8);
    // The pot over the chosen odds, 1000 / 8, is now the smallest of the limits.
    EXPECT_EQ(t.cap(four), 125);
    const int64_t premium = t.premium(50'000'000, t.cap(four));
    EXPECT_EQ(premium, 67) << "floor(0.5 x 115 + 10)";
    EXPECT_EQ(refund(premium, 4, four, false), 9) << "ceil(67 / 8)";
    EXPECT_EQ(refund(premium, 4, four, true), 0) << "every out bought: no refund";
    EXPECT_EQ(refund(premium, 0, four, false), 0);
    EXPECT_EQ(refund(premium, 21, Odds{kOddsScale / 2}, false), 134) << "even odds at 1/2: twice the premium";
    EXPECT_EQ(refund(premium, 15, Odds{}, false), 0) << "an unpaid count refunds nothing";

    EXPECT_EQ(t.cap(Odds{}), 250) << "no out chosen: the opening cap";
    EXPECT_EQ(payout(130, Odds{}), 0);
}

TEST(InsuranceMath, WholeStepsRoundAtPointFiftyOneAndTheMinimumWinsOverALowCap) {
    const Terms t{100, 2, 500, 3, Odds::whole(4)};
    struct Case {
        int64_t fraction, cap, premium;
    };
    // Cap 7 over minimum 2: 0.302 gives 2 + 0.302 x 5 = 3.51 and rounds up, one unit less stays at
    // 3. Cap 11 is past the whole-step range, so 2 + 0.3 x 9 = 4.7 is floored to 4.
    for (const Case& c : {Case{30'000'000, 7, 3}, Case{31'000'000, 7, 4}, Case{30'200'000, 7, 4},
                          Case{30'199'999, 7, 3}, Case{30'000'000, 11, 4}, Case{99'999'999, 7, 7}}) {
        EXPECT_EQ(t.premium(c.fraction, c.cap), c.premium) << c.fraction << " at cap " << c.cap;
    }
    const Terms low{100, 10, 500, 3, Odds::whole(4)};
    for (int64_t f : {int64_t{0}, int64_t{50'000'000}, kFractionUnits}) {
        EXPECT_EQ(low.premium(f, 5), 10) << f;
    }
    // Every whole step is reached exactly from its own fraction, whatever the range.
    for (int64_t cap = 3; cap <= kWholeStepCap; ++cap) {
        for (int64_t w = t.minBuy; w <= cap; ++w) {
            EXPECT_EQ(t.premium(t.wholeStepFraction(w, cap), cap), w) << w << " of cap " << cap;
        }
    }
    EXPECT_EQ(low.wholeStepFraction(10, 5), kFractionUnits);
}

TEST(InsuranceMath, BreakEvenEqualProfitAndTheirFractions) {
    const Terms t = flop();
    EXPECT_EQ(t.breakEven(500, Odds::whole(4), 250), 125) << "ceil(500 / 4)";
    EXPECT_EQ(t.breakEven(2000, Odds::whole(4), 250), 250) << "held at the cap";
    // At 200 the payout of 800 equals the pot less the premium.
    EXPECT_EQ(t.equalProfit(Odds::whole(4), 250), 200) << "ceil(1000 / 5)";
    EXPECT_EQ(t.breakEven(500, Odds{}, 250), std::nullopt) << "no odds: the last values stay";
    EXPECT_EQ(t.equalProfit(Odds{}, 250), std::nullopt);

    // Rounding up makes the trip back exact: 47,916,666 would give just under 125, which floors to
    // 124.
    EXPECT_EQ(t.amountFraction(125, 250), 47'916'667) << "(125 - 10) / 240 rounded up";
    EXPECT_EQ(t.premium(t.amountFraction(125, 250), 250), 125);
    EXPECT_EQ(t.amountFraction(5, 250), 0);
    EXPECT_EQ(t.amountFraction(50, 10), 0) << "no range";
    EXPECT_EQ(t.held(400, 250), 250);
    EXPECT_EQ(t.held(4, 250), 10);
}

TEST(InsuranceMath, ExactWhereDoublesMissAndStopsAtTheLargestAmount) {
    const Odds odds = Odds::fromDouble(1.1);
    EXPECT_EQ(odds.micros, 1'100'000);
    EXPECT_EQ(payout(100, odds), 110) << "a double makes ceil(100 x 1.1) 111";
    // The huge maximum and board size 0 leave the pot over the odds as the deciding limit.
    const Terms t{990, 1, kMax, 0, odds};
    EXPECT_EQ(t.openingCap(), 900) << "a double makes floor(990 / 1.1) 899";
    EXPECT_EQ(coverOf(110, odds), 100);

    // Results too large for 64 bits stop at the maximum instead of wrapping.
    EXPECT_EQ(payout(kMax, Odds::whole(2)), kMax);
    EXPECT_EQ(coverOf(kMax, Odds{1}), kMax);
    const Terms huge{kMax, 0, kMax, 4, Odds::whole(3)};
    EXPECT_EQ(huge.openingCap(), kMax / 3);
    // The range times the fraction units exceeds 64 bits here, so the intermediate product must
    // not wrap either.
    EXPECT_EQ(huge.premium(kFractionUnits, huge.openingCap()), kMax / 3);
}

TEST(InsuranceMath, FractionsOnTheWire) {
    // 0.3 has no exact double, yet must not land one unit low; digits past the eighth place are
    // cut, as 0.123456789 shows.
    EXPECT_EQ(fractionUnits(0.3), 30'000'000);
    EXPECT_EQ(fractionUnits(0.5), 50'000'000);
    EXPECT_EQ(fractionUnits(0.123456789), 12'345'678);
    EXPECT_EQ(fractionUnits(-0.2), 0);
    EXPECT_EQ(fractionUnits(1.7), kFractionUnits);
    EXPECT_EQ(fractionUnits(std::numeric_limits<double>::quiet_NaN()), 0);
    // A watch copy given the mirrored 50,000,000 shows the leader's premium.
    EXPECT_EQ(flop().premium(50'000'000, 250), 130);
}
