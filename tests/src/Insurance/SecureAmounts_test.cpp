// The pool's numbers as rows: the premium slider (ends, snapping, payout at one-decimal odds, the
// break-even band and the tips), the supply ranges of an investment and a top-up, the odds text and the
// gold gate.
#include "modules/Insurance/SecureAmounts.h"

#include <gtest/gtest.h>

#include <limits>

using namespace secure;

// Dragging and letting go are separate steps: apply() maps a fraction of the track linearly onto
// 10 to 1000, and release() then rounds to whole small blinds. Half the track is 10 + 0.5 x 990 =
// 505 until it is let go.
TEST(SecurePremium, SliderSnapsToWholeSmallBlindsAndPaysExactly) {
    SecurePremium p(10, 1000, 200, 400, SecureOdds::tenths(3.1));
    EXPECT_TRUE(p.movable());
    EXPECT_EQ(p.premium(), 10) << "starts at the small blind";
    p.apply(0.5);
    EXPECT_EQ(p.premium(), 505);
    p.release();
    EXPECT_EQ(p.premium(), 500) << "50.5 blinds: the remainder .50 rounds down";
    // 506 is 50.6 blinds, past the half, so it rounds up to 51. The fraction follows the snapped
    // premium, (510 - 10) / 990, not the point where the drag ended.
    p.apply(496.0 / 990);
    EXPECT_EQ(p.premium(), 506);
    p.release();
    EXPECT_EQ(p.premium(), 510);
    EXPECT_NEAR(p.fraction(), 500.0 / 990, 1e-6);
    for (double end : {0.0, 1.0}) {
        p.apply(end);
        const int64_t before = p.premium();
        p.release();
        EXPECT_EQ(p.premium(), before) << "the ends are not snapped";
    }
    // Clamped to the track; unclamped, 1.7 would give 10 + 1.7 x 990 = 1693.
    p.apply(1.7);
    EXPECT_EQ(p.premium(), 1000);

    struct Row {
        double odds;
        int64_t premium, payout;
    };
    // The odds are rounded to tenths before they multiply: 4.56 becomes 46 tenths, so 100 pays 460
    // and not 456.
    for (const Row& r : {Row{3.1, 100, 310}, Row{2.3, 100, 230}, Row{4.56, 100, 460}, Row{0, 100, 0}}) {
        SCOPED_TRACE(r.odds);
        EXPECT_EQ(SecureOdds::payout(SecureOdds::tenths(r.odds), r.premium), r.payout);
    }
}

TEST(SecurePremium, TipsAndTheBreakEvenMark) {
    SecurePremium p(10, 1000, 200, 400, 20);
    // Inverts the track's mapping to land on an exact premium. It does not call release(), so
    // premiums between whole blinds, such as 203, keep their own tip.
    const auto at = [&](int64_t premium) {
        p.apply(static_cast<double>(premium - 10) / 990);
        EXPECT_EQ(p.premium(), premium);
        return p.tip();
    };
    using T = SecurePremium::Tip;
    for (int64_t v = 200; v <= 206; ++v) {
        EXPECT_EQ(at(v), T::BreakEven) << v;
    }
    EXPECT_EQ(at(207), T::LessHalfPot);
    EXPECT_EQ(at(199), T::LessHalfPot);
    EXPECT_EQ(at(410), T::EqualHalfPot);
    EXPECT_EQ(at(413), T::MoreHalfPot);
    EXPECT_EQ(at(1000), T::FullPot);
    EXPECT_NEAR(p.breakEvenMark(), (206.0 - 10) / 990, 1e-9);

    SecurePremium locked(10, 5, 3, 4, 20);
    EXPECT_FALSE(locked.movable());
    EXPECT_EQ(locked.premium(), 5) << "no positive range: the largest premium";
    EXPECT_EQ(locked.breakEvenMark(), 1);
    // The band's upper edge would sit at (206 - 10) / 90, about 2.2 track lengths, hence the clamp
    // to 1.
    SecurePremium past(10, 100, 200, 300, 20);
    EXPECT_EQ(past.breakEvenMark(), 1) << "a band past the track: the mark at its end";
}

TEST(SupplyRange, InvestmentAndTopUps) {
    using C = SupplyRange::Caption;
    const auto invest = SupplyRange::of(false, 1000, 5000, 0);
    EXPECT_EQ(invest.first.caption, C::Minimum);
    EXPECT_EQ(invest.first.amount, 1000);
    EXPECT_EQ(invest.last.caption, C::Maximum);
    EXPECT_EQ(invest.last.amount, 5000);
    EXPECT_FALSE(invest.middle.shown);
    EXPECT_EQ(invest.amount(0.5), 3000);
    EXPECT_EQ(invest.amount(0), 1000);

    struct Row {
        const char* what;
        int64_t p, M, m;
        int64_t start, end;
        bool middle, warning;
        C lastCaption;
    };
    // The end is p + M unless that stays under m: 300 + 500 = 800 misses 1000, so the end becomes
    // 1000 with the warning. With 800 + 500 = 1300 the minimum lies inside the range and gets the
    // middle caption. Note that of() takes m, M, p, the reverse of the columns.
    const Row rows[] = {
        {"short of the minimum", 300, 500, 1000, 300, 1000, false, true, C::Minimum},
        {"below the minimum", 800, 500, 1000, 800, 1300, true, false, C::Maximum},
        {"above the minimum", 2000, 500, 1000, 2000, 2500, false, false, C::Maximum},
        {"at the minimum, small top-ups", 1000, 500, 1000, 1000, 1500, true, false, C::Maximum},
        {"at the minimum, large top-ups", 1000, 1500, 1000, 1000, 2500, false, false, C::Maximum},
        {"no top-up allowed", 2000, 0, 1000, 2000, 2000, false, false, C::Maximum},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const auto s = SupplyRange::of(true, r.m, r.M, r.p);
        EXPECT_EQ(s.first.caption, C::InPool);
        EXPECT_EQ(s.first.amount, r.p);
        EXPECT_EQ(s.start, r.start);
        EXPECT_EQ(s.end, r.end);
        EXPECT_EQ(s.last.amount, r.end);
        EXPECT_EQ(s.last.caption, r.lastCaption);
        EXPECT_EQ(s.middle.shown, r.middle);
        EXPECT_EQ(s.warning, r.warning);
    }
    const auto empty = SupplyRange::of(true, 1000, 0, 2000);
    EXPECT_FALSE(empty.movable());
    EXPECT_EQ(empty.amount(0), 2000) << "the pool itself";
    EXPECT_EQ(empty.held(0), 1.0);
    // Pool plus top-up must saturate at the largest int64_t, as their plain sum overflows.
    const int64_t huge = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(SupplyRange::of(true, 0, huge, huge).end, huge) << "no wrap";
}

TEST(SecureOdds, TextAndGate) {
    EXPECT_EQ(SecureOdds::text(4.0), "4");
    EXPECT_EQ(SecureOdds::text(4.5), "4.5");
    EXPECT_EQ(SecureOdds::text(4.56), "4.6");
    EXPECT_EQ(SecureOdds::text(30), "30");
    EXPECT_EQ(SecureOdds::text(-1), "0");
    // The gate opens at exactly 5000 times the second argument: 5000 x 200 = 1'000'000.
    EXPECT_FALSE(SecureGate::mayInvest(999'999, 200));
    EXPECT_TRUE(SecureGate::mayInvest(1'000'000, 200));
    EXPECT_FALSE(SecureGate::mayInvest(49'999'999, 10'000));
    EXPECT_TRUE(SecureGate::mayInvest(50'000'000, 10'000));
    // Here 5000 times the stake does not fit in int64_t; a product wrapped to a negative number
    // would let the gold pass.
    EXPECT_FALSE(
        SecureGate::mayInvest(std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max()));
}
