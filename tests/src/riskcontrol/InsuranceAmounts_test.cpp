// The amounts of an insurance purchase as rows: the caps by street and by choice, the premium from the
// slider fraction (whole steps at a small cap), payout, break-even and equal profit, the refund for the
// outs left out, the purchase fields, the mirrored fraction, and an order without an odds sheet.
#include "modules/riskcontrol/InsuranceAmounts.h"

#include "cache/Config.h"

#include <gtest/gtest.h>

namespace {

using InsuranceMath::kFractionUnits;

// The sheet of the rows: O(4) = 8, O(8) = 4, O(1) = 30 and the counts of 20 and more without a row.
std::vector<InsuranceSheetRow> sheet() {
    return {{1, 30}, {2, 16}, {3, 10}, {4, 8}, {5, 6}, {6, 5}, {7, 4.5}, {8, 4}, {12, 2}, {14, 1.1}};
}

InsuranceAmounts opened(int64_t pot, int64_t minBuy, int64_t maxBuy, int board, std::size_t outs,
                        bool buyAll = false, std::vector<InsuranceSheetRow> rows = sheet()) {
    InsuranceAmounts a;
    a.open(InsuranceAmounts::terms(pot, 500, minBuy, maxBuy, 111, 222, board, outs, buyAll, rows));
    return a;
}

int64_t units(double f) {
    return InsuranceMath::fractionUnits(f);
}

} // namespace

TEST(InsuranceAmounts, CapsPremiumAndPayoutOfTheOrdersRows) {
    // P 1,000, eight outs at O(8) = 4 on the flop: min(500, 250, 333) = 250.
    auto flop = opened(1000, 10, 500, 3, 8);
    EXPECT_EQ(flop.maxValue(), 250);
    EXPECT_EQ(flop.carryMax(), 250);
    EXPECT_EQ(flop.chipSelected(), 10) << "the premium opens at the minimum";
    EXPECT_EQ(flop.outsNum(), 8u);
    EXPECT_EQ(flop.autoBuy(), 0) << "every out chosen: no refund";
    flop.setFraction(units(0.5));
    EXPECT_EQ(flop.chipSelected(), 130);
    EXPECT_EQ(flop.payout(), 520);

    // The turn's bound is P - floor(min x O(N)) = 960: the cap stays 250.
    EXPECT_EQ(opened(1000, 10, 500, 4, 8).maxValue(), 250);
    EXPECT_EQ(opened(1000, 10, 2000, 4, 8).maxValue(), 250);
    EXPECT_EQ(opened(100000, 10, 100000, 4, 8).maxValue(), 25000);
    EXPECT_EQ(opened(1000, 10, 5000, 5, 1).maxValue(), 1000 / 30) << "no street bound on another board";

    // Four of eight at O(4) = 8: cap min(500, 125, 333) = 125; the other four are bought back at
    // ceil(premium / 8), the fraction kept.
    flop.choose(4);
    EXPECT_EQ(flop.carryMax(), 125);
    EXPECT_EQ(flop.m_percent(), units(0.5));
    EXPECT_EQ(flop.chipSelected(), 67) << "floor(0.5 x 115 + 10)";
    EXPECT_EQ(flop.payout(), 67 * 8);
    EXPECT_EQ(flop.autoBuy(), 9) << "ceil(67 / 8)";
    EXPECT_EQ(flop.coin_BaoBen(), 63) << "ceil(500 / 8)";
    EXPECT_EQ(flop.coin_DengLi(), 112) << "ceil(1000 / 9)";

    // No out chosen: no payout, nothing bought, break-even and equal profit keep their last values.
    flop.choose(0);
    EXPECT_EQ(flop.payout(), 0);
    EXPECT_TRUE(flop.locked());
    EXPECT_EQ(flop.carryMax(), 250) << "back to the opening cap";
    EXPECT_EQ(flop.coin_BaoBen(), 63);
    EXPECT_EQ(flop.purchase("o", true, {})["bought"], 0);
}

TEST(InsuranceAmounts, WholeStepsAtASmallCapAndTheMinimumOverACapBelowIt) {
    // Cap 7 over a minimum of 2: v = 3.5 stays 3, v = 3.55 rounds up to 4.
    auto small = opened(1000, 2, 7, 3, 8);
    ASSERT_EQ(small.carryMax(), 7);
    struct Row {
        double f;
        int64_t premium;
    };
    for (const Row& r : {Row{0.3, 3}, Row{0.31, 4}, Row{0, 2}, Row{1, 7}, Row{-3, 2}, Row{9, 7}}) {
        small.setFraction(units(r.f));
        EXPECT_EQ(small.chipSelected(), r.premium) << r.f;
    }
    // Let go at 0.31: the knob snaps to the step of 4, (4 - 2) / 5 = 0.4.
    small.setFraction(units(0.31));
    small.release();
    EXPECT_EQ(small.m_percent(), units(0.4));
    EXPECT_EQ(small.chipSelected(), 4);

    // A cap below the minimum (cap 5, min 10): every fraction gives 10.
    auto under = opened(1000, 10, 5, 3, 8);
    for (double f : {0.0, 0.3, 0.7, 1.0}) {
        under.setFraction(units(f));
        EXPECT_EQ(under.chipSelected(), 10) << f;
    }
}

TEST(InsuranceAmounts, ChosenAmountsRefundsAndTheMirroredFraction) {
    // Break-even above the cap: the premium is the cap and the knob at the end of the track.
    auto a = opened(1000, 10, 500, 3, 8);
    a.choose(1); // O(1) = 30: cap floor(1000 / 30) = 33, break-even ceil(500 / 30) = 17
    EXPECT_EQ(a.carryMax(), 33);
    EXPECT_EQ(a.coin_BaoBen(), 17);
    a.chooseAmount(a.coin_BaoBen());
    EXPECT_EQ(a.chipSelected(), 17);
    EXPECT_EQ(a.m_percent(), (7 * kFractionUnits + 22) / 23) << "(17 - 10) / 23 rounded up to eight places";
    a.chooseAmount(5000);
    EXPECT_EQ(a.chipSelected(), 33);
    EXPECT_EQ(a.m_percent(), kFractionUnits);
    EXPECT_EQ(a.payout(), 990);

    // Twenty unchosen outs without a row: O(20) = 0.5, the refund twice the premium.
    auto many = opened(100000, 10, 100000, 3, 21);
    many.choose(1);
    many.setFraction(units(0.25));
    EXPECT_EQ(many.unchosen(), 20u);
    EXPECT_EQ(many.autoBuy(), 2 * many.chipSelected());
    // Buy-all-outs: never a refund.
    auto all = opened(100000, 10, 100000, 3, 21, true);
    all.choose(1);
    EXPECT_EQ(all.autoBuy(), 0);

    // The live choice carries the fraction in hundred-millionths: 50,000,000 is 0.5 on a watch copy.
    auto watch = opened(1000, 10, 500, 3, 8);
    watch.setFraction(50'000'000);
    EXPECT_DOUBLE_EQ(watch.percent(), 50);
    EXPECT_EQ(watch.chipSelected(), 130);
    const auto buy = watch.purchase("order-1", true, {8, 9});
    EXPECT_EQ(buy, (nlohmann::json{{"order_id", "order-1"},
                                   {"order_gold", 130},
                                   {"claim_gold", 520},
                                   {"bought", 1},
                                   {"buy_cards", {8, 9}},
                                   {"system_back", 0}}));
    EXPECT_EQ(watch.purchase("order-1", false, {8, 9})["bought"], 0);
}

TEST(InsuranceAmounts, ExactWhereDoublesFail) {
    // O(14) = 1.1: a premium of 100 pays 110 (a double gives 111); P 990 caps at 900 (a double 899).
    auto a = opened(990, 10, 5000, 5, 14);
    EXPECT_EQ(a.maxValue(), 900);
    a.chooseAmount(100);
    EXPECT_EQ(a.payout(), 110);
    EXPECT_EQ(InsuranceAmounts::oddsText(InsuranceMath::Odds::fromDouble(1.1)), "1.1");
    EXPECT_EQ(InsuranceAmounts::oddsText(InsuranceMath::Odds::fromDouble(1.75)), "1.8");
    EXPECT_EQ(InsuranceAmounts::oddsText(InsuranceMath::Odds::fromDouble(1.45)), "1.5");
    EXPECT_EQ(InsuranceAmounts::oddsText(InsuranceMath::Odds::fromDouble(3.0)), "3");
    EXPECT_EQ(InsuranceAmounts::oddsText(InsuranceMath::Odds::fromDouble(2.96)), "3");
}

TEST(InsuranceAmounts, WithoutAnOddsSheetNothingCanBeBought) {
    auto a = opened(1000, 10, 500, 3, 8, false, {});
    EXPECT_TRUE(a.locked());
    EXPECT_FALSE(a.oddsNum().positive());
    a.setFraction(units(0.7));
    EXPECT_EQ(a.chipSelected(), 0);
    EXPECT_EQ(a.payout(), 0);
    EXPECT_EQ(a.autoBuy(), 0);
    EXPECT_EQ(a.purchase("o", true, {8})["bought"], 0);

    // Untrusted terms: a negative pot counts as 0 and a huge one does not wrap.
    auto negative = opened(-1000, -5, 500, 3, 8);
    EXPECT_EQ(negative.inputs().pot, 0);
    EXPECT_EQ(negative.chipSelected(), 0);
    auto huge = opened(std::numeric_limits<int64_t>::max(), 10, std::numeric_limits<int64_t>::max(), 3, 8);
    huge.setFraction(kFractionUnits);
    EXPECT_EQ(huge.chipSelected(), std::numeric_limits<int64_t>::max() / 4);
    EXPECT_EQ(huge.payout(), std::numeric_limits<int64_t>::max() / 4 * 4);
}
