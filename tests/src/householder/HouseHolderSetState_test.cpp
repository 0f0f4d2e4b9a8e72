// The owner's settings arithmetic as rows: thumbs a step apart and snapped, the desk's range at
// opening, the offer knob over configured and fixed offers, the confirm check in its order, the
// request's body, and a room without a big blind.
#include "modules/householder/HouseHolderSetState.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr int64_t kBigBlind = 20'000;
constexpr int64_t kSmallBlind = 10'000;

// A desk whose range is lower..upper hundreds of big blinds.
HouseHolderSetState::Opening desk(double lower, double upper, int64_t gold = 1'000'000'000) {
    HouseHolderSetState::Opening d;
    d.bigBlind = kBigBlind;
    d.smallBlind = kSmallBlind;
    d.carryMin = static_cast<int64_t>(lower * 100 * kBigBlind);
    d.carryMax = static_cast<int64_t>(upper * 100 * kBigBlind);
    d.gold = gold;
    return d;
}

DeskDelaySheetRow row(int64_t type, int64_t hours, int64_t multiple) {
    DeskDelaySheetRow r;
    r.delay_type = type;
    r.delay_hours = hours;
    r.multi_small_blind = multiple;
    return r;
}

} // namespace

TEST(HouseHolderSetState, SnappingRoundsHalfAStepDown) {
    const struct {
        double value; // v = p x 7 + 1
        int snapped;
    } rows[] = {
        {2.50, 2}, {2.51, 3}, {2.49, 2}, {2.99, 3}, {1.0, 1}, {8.0, 8}, {7.51, 8}, {7.50, 7},
    };
    for (const auto& r : rows) {
        const double p = (r.value - 1) / 7;
        EXPECT_EQ(HouseHolderSetState::snapValue(p, 7), r.snapped) << r.value;
        EXPECT_DOUBLE_EQ(HouseHolderSetState::snap(p, 7), (r.snapped - 1) / 7.0) << r.value;
    }
    EXPECT_EQ(HouseHolderSetState::snapValue(-2, 7), 1);
    EXPECT_EQ(HouseHolderSetState::snapValue(3, 7), 8);
    EXPECT_EQ(HouseHolderSetState::snapValue(std::numeric_limits<double>::quiet_NaN(), 7), 1);
    // Without a span the single offer is at the end.
    EXPECT_DOUBLE_EQ(HouseHolderSetState::snap(0.3, 0), 1.0);
}

TEST(HouseHolderSetState, TheDesksRangeOpensTheThumbs) {
    const struct {
        double lower, upper;
        int openLower, openUpper;
        bool confirm; // a value that differs from the desk's counts as a change
    } rows[] = {
        {1, 3, 1, 3, false},  {2, 6, 2, 6, false}, // 4,000,000 to 12,000,000 at a big blind of 20,000
        {3, 3, 2, 3, true},                        // equal ends: the lower thumb a step below
        {1, 1, 1, 2, true},   {8, 8, 7, 8, true},  {0, 20, 1, 8, true}, // beyond the scale: held at its ends
        {2.5, 4, 2, 4, true}, // not a whole value: snapped, and not the desk's any more
    };
    for (const auto& r : rows) {
        const HouseHolderSetState s(desk(r.lower, r.upper));
        EXPECT_EQ(s.lower(), r.openLower) << r.lower << "-" << r.upper;
        EXPECT_EQ(s.upper(), r.openUpper) << r.lower << "-" << r.upper;
        EXPECT_EQ(s.canConfirm(), r.confirm) << r.lower << "-" << r.upper;
    }
    const HouseHolderSetState s(desk(2, 6));
    EXPECT_DOUBLE_EQ(s.lowerFraction(), 1 / 7.0);
    EXPECT_DOUBLE_EQ(s.upperFraction(), 5 / 7.0);
}

TEST(HouseHolderSetState, ThumbsStayAStepApartAndSnapOnRelease) {
    HouseHolderSetState s(desk(1, 3));
    EXPECT_FALSE(s.canConfirm());
    // The upper thumb to 4 enables confirm, back to 3 disables it.
    EXPECT_TRUE(s.moveUpper(3 / 7.0));
    EXPECT_EQ(s.upper(), 4);
    EXPECT_TRUE(s.canConfirm());
    EXPECT_TRUE(s.moveUpper(2 / 7.0));
    EXPECT_FALSE(s.canConfirm());

    // Dragged, the thumb follows the finger and its value is snapped; released, it jumps to its value.
    EXPECT_TRUE(s.moveUpper(4.6 / 7));
    EXPECT_DOUBLE_EQ(s.upperFraction(), 4.6 / 7);
    EXPECT_EQ(s.upper(), 6);
    s.releaseUpper();
    EXPECT_DOUBLE_EQ(s.upperFraction(), 5 / 7.0);
    EXPECT_TRUE(s.moveUpper(4.4 / 7)) << "5.4 snaps to 5";
    EXPECT_FALSE(s.moveUpper(4.3 / 7)) << "still 5: no redraw";
}

TEST(HouseHolderSetState, DraggingTowardTheOtherThumbStopsAStepAway) {
    HouseHolderSetState s(desk(2, 5));
    s.moveLower(0.9);
    EXPECT_EQ(s.lower(), 4);
    EXPECT_DOUBLE_EQ(s.lowerFraction(), 3 / 7.0);
    s.moveLower(-1);
    EXPECT_EQ(s.lower(), 1);
    s.moveLower(1 / 7.0);
    s.moveUpper(0);
    EXPECT_EQ(s.upper(), 3);
    s.moveUpper(5);
    EXPECT_EQ(s.upper(), 8);
    EXPECT_DOUBLE_EQ(s.upperFraction(), 1.0);
}

TEST(HouseHolderSetState, ATapMovesTheNearerOuterThumbOnly) {
    HouseHolderSetState s(desk(3, 5));
    using T = HouseHolderSetState::Thumb;
    EXPECT_EQ(s.tapRange(3 / 7.0), T::None) << "between the thumbs";
    EXPECT_EQ(s.lower(), 3);
    EXPECT_EQ(s.upper(), 5);
    EXPECT_EQ(s.tapRange(0.9 / 7), T::Lower);
    EXPECT_EQ(s.lower(), 2);
    EXPECT_DOUBLE_EQ(s.lowerFraction(), 1 / 7.0) << "the snapped fraction";
    EXPECT_EQ(s.tapRange(6.2 / 7), T::Upper);
    EXPECT_EQ(s.upper(), 7);
    EXPECT_DOUBLE_EQ(s.upperFraction(), 6 / 7.0);
}

TEST(HouseHolderSetState, ConfiguredOffersArePricedFromTheSheet) {
    auto d = desk(1, 3);
    d.sheet = {row(1, 2, 0), row(5, 4, 10), row(9, 8, 30)};
    HouseHolderSetState s(d);
    ASSERT_TRUE(s.configuredOffers());
    ASSERT_EQ(s.offers().size(), 3u);
    EXPECT_EQ(s.offers()[0].label, "2h");
    EXPECT_EQ(s.offers()[1].label, "4h");
    EXPECT_EQ(s.offers()[2].label, "8h");
    EXPECT_EQ(s.offer(), 1);
    EXPECT_FALSE(s.canConfirm()) << "the first offer alone is no change";
    // Start, middle, end of the knob's track.
    EXPECT_TRUE(s.chooseOffer(0.5));
    EXPECT_EQ(s.offer(), 2);
    EXPECT_TRUE(s.canConfirm());
    const auto body = s.request();
    EXPECT_EQ(body["buy_type"], 5);
    EXPECT_EQ(body["buy_gold"], 10 * kSmallBlind);
    EXPECT_TRUE(s.chooseOffer(1));
    EXPECT_EQ(s.offer(), 3);
    // Exactly half-way between two offers snaps to the lower one.
    EXPECT_TRUE(s.chooseOffer(0.25));
    EXPECT_EQ(s.offer(), 1);
    EXPECT_FALSE(s.tapOffer(0.2));
    EXPECT_TRUE(s.tapOffer(0.8));
    EXPECT_EQ(s.offer(), 3);
    EXPECT_DOUBLE_EQ(s.offerFraction(), 1.0);

    // A single configured offer stands at the end and a tap does nothing.
    d.sheet = {row(1, 2, 0)};
    HouseHolderSetState one(d);
    EXPECT_DOUBLE_EQ(one.offerFraction(), 1.0);
    EXPECT_FALSE(one.tapOffer(0.1));
    EXPECT_EQ(one.offer(), 1);
}

TEST(HouseHolderSetState, FixedOffersAndAPriceAboveTheGold) {
    HouseHolderSetState s(desk(1, 3, 2'000 * kSmallBlind));
    ASSERT_FALSE(s.configuredOffers());
    ASSERT_EQ(s.offers().size(), 7u);
    EXPECT_TRUE(s.chooseOffer(3 / 6.0));
    EXPECT_EQ(s.offer(), 4);
    EXPECT_EQ(s.chosen().price, 2'000 * kSmallBlind);
    EXPECT_FALSE(s.overGold()) << "exactly the gold";
    EXPECT_TRUE(s.canConfirm());
    EXPECT_EQ(s.request()["buy_type"], 4);
    EXPECT_EQ(s.request()["buy_gold"], 2'000 * kSmallBlind);

    // Offer 5 costs more than the gold: disabled, whatever else changed.
    s.chooseOffer(4 / 6.0);
    s.moveUpper(5 / 7.0);
    s.setEnter(1);
    EXPECT_TRUE(s.overGold());
    EXPECT_FALSE(s.canConfirm());

    // A small blind that would overflow the price stops at the largest amount.
    auto d = desk(1, 3);
    d.smallBlind = std::numeric_limits<int64_t>::max() / 100;
    const HouseHolderSetState big(d);
    EXPECT_EQ(big.offers()[6].price, std::numeric_limits<int64_t>::max());
}

TEST(HouseHolderSetState, ConfirmFollowsEachChangeInItsOrder) {
    auto d = desk(1, 3);
    d.needEnterAuthority = 1;
    HouseHolderSetState s(d);
    EXPECT_FALSE(s.canConfirm());
    s.setEnter(0);
    EXPECT_TRUE(s.canConfirm());
    s.setEnter(1);
    s.setBuyin(1);
    EXPECT_TRUE(s.canConfirm());
    s.setBuyin(0);
    EXPECT_FALSE(s.canConfirm());
    s.setEnter(0);
    s.setBuyin(1);
    EXPECT_EQ(s.request(), (nlohmann::json{{"carry_min_multi", 1},
                                           {"carry_max_multi", 3},
                                           {"buy_type", 1},
                                           {"buy_gold", 0},
                                           {"need_buyin_authority", 1},
                                           {"need_enter_authority", 0}}));
}

TEST(HouseHolderSetState, ARoomWithoutABigBlindHasNoRange) {
    auto d = desk(1, 3);
    d.bigBlind = 0;
    HouseHolderSetState s(d);
    EXPECT_FALSE(s.rangeEnabled());
    EXPECT_EQ(s.lower(), 1);
    EXPECT_EQ(s.upper(), 8);
    EXPECT_FALSE(s.moveUpper(0.5));
    EXPECT_EQ(s.tapRange(0.9), HouseHolderSetState::Thumb::None);
    EXPECT_FALSE(s.canConfirm());
    s.setBuyin(1);
    EXPECT_TRUE(s.canConfirm());
    const auto body = s.request();
    EXPECT_FALSE(body.contains("carry_min_multi"));
    EXPECT_FALSE(body.contains("carry_max_multi"));
}
