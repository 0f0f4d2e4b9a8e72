// The pieces the all-in panels share, as rows: the countdown label, the alarm rules of each panel,
// the time-bank price and look through an order's uses, the grid of outs and the row of hands.
#include "modules/riskcontrol/RiskPieces.h"

#include <gtest/gtest.h>

#include <limits>

using namespace risk;

namespace {

// Feeds the shared pieces plain values and checks what they return, with no scene, controller or
// panel involved. Most checks are tables of rows that mix ordinary input with edge cases: missing
// or mistyped parameters, negative counts and numbers near the limits of their type. The helper
// builds a player from a number, a count of outs and a hand, which the filter of outs and the row
// of hands take as input. No test keeps state for another, so they can run in any order.
DeskRiskUser user(int64_t uin, int64_t outs, std::vector<int64_t> cards) {
    DeskRiskUser u;
    u.uin = uin;
    u.outs_num = outs;
    u.cards = std::move(cards);
    return u;
}

} // namespace

TEST(RiskPieces, CountdownOpensAtTheGivenSecondsElseTheOrdersElseTwentyFive) {
    struct Row {
        nlohmann::json params;
        std::optional<int64_t> delay;
        int shown;
    };
    // A given 0 is a real value and is kept, while the text "7" is not a number and falls back to
    // the order's 20. Values far out of range are held to kMostSeconds on either side, so the
    // conversion to int cannot overflow.
    const Row rows[] = {
        {{{"leftTime", 7}}, 20, 7},
        {{{"leftTime", 0}}, 20, 0},
        {{{"leftTime", "7"}}, 20, 20},
        {nlohmann::json::object(), 20, 20},
        {nullptr, std::nullopt, 25},
        {{{"leftTime", 1e300}}, 20, Countdown::kMostSeconds},
        {nlohmann::json::object(), std::numeric_limits<int64_t>::min(), -Countdown::kMostSeconds},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Countdown::openingSeconds(r.params, r.delay), r.shown) << r.params.dump();
    }
    EXPECT_EQ(Countdown::text(12), "12s");
    EXPECT_EQ(Countdown::text(0), "0s");
}

TEST(RiskPieces, AlarmRingsAtEightAndFourToOneAsEachPanelHearsIt) {
    const Alarm insurance{true, false}; // choice (leader) and insurance panels
    const Alarm split{true, true};      // split and runs panels
    const Alarm watch{false, true};     // any watch copy, or the choice panel of a non-leader
    // Starts below zero and ends above eight, so that silence is checked around both ringing
    // ranges as well as at 5, 6 and 7.
    for (int s = -2; s <= 10; ++s) {
        const bool value = s == 8 || (s >= 1 && s <= 4);
        EXPECT_EQ(insurance.rings(s, false), value) << s;
        EXPECT_FALSE(insurance.rings(s, true)) << s;
        EXPECT_EQ(split.rings(s, false), value) << s;
        EXPECT_EQ(split.rings(s, true), s == 8) << s;
        EXPECT_FALSE(watch.rings(s, false)) << s;
    }
}

TEST(RiskPieces, TimeBankPriceThroughAnOrdersUses) {
    struct Row {
        const char* what;
        std::optional<int64_t> total, left;
        bool exhausted;
        std::string price;
    };
    // The price is 100 times the uses already granted: three at arrival with one left makes 2 *
    // 100 = 200. In the last row the product would overflow, so it stops at the largest value.
    const Row looks[] = {
        {"three at arrival: the first extension is free", 3, 3, false, ""},
        {"one granted: 100", 3, 2, false, "100"},
        {"two granted: 200", 3, 1, false, "200"},
        {"none left", 3, 0, true, ""},
        {"a negative count", 3, -4, true, ""},
        {"no count at all", std::nullopt, std::nullopt, true, ""},
        {"more left than at arrival: no negative price", 1, 5, false, ""},
        {"huge counts do not wrap", std::numeric_limits<int64_t>::max(), 1, false,
         std::to_string(std::numeric_limits<int64_t>::max())},
    };
    for (const Row& r : looks) {
        const TimeBankLook look = TimeBank::look(r.total, r.left);
        EXPECT_EQ(look.exhausted, r.exhausted) << r.what;
        EXPECT_EQ(look.priceText(), r.price) << r.what;
        EXPECT_EQ(look.coinShown(), !r.price.empty()) << r.what;
    }

    // The returned look is already that of the button after the tap: 3 - 1 leaves two uses, so the
    // next one costs 100.
    const TimeBankTap fromThree = TimeBank::tap(3, 3);
    EXPECT_TRUE(fromThree.send);
    EXPECT_EQ(fromThree.usesLeft, 2);
    EXPECT_EQ(fromThree.look.priceText(), "100");
    const TimeBankTap atOne = TimeBank::tap(3, 1);
    EXPECT_TRUE(atOne.send) << "the last use is still asked for";
    EXPECT_TRUE(atOne.look.exhausted);
    const TimeBankTap atZero = TimeBank::tap(3, 0);
    EXPECT_FALSE(atZero.send) << "an exhausted button sends nothing";
    EXPECT_TRUE(atZero.look.exhausted);
}

TEST(RiskPieces, FifteenOutsMakeTwoPagesOfTwoRowsOfSeven) {
    EXPECT_EQ(OutsGrid::pages(0), 0u);
    EXPECT_EQ(OutsGrid::pages(14), 1u);
    EXPECT_EQ(OutsGrid::pages(15), 2u);
    struct Row {
        std::size_t index, page, row, column;
    };
    // Seven columns by two rows make fourteen slots a page. Index 13 is the last slot of page 0,
    // and 14 starts page 1 at row 0, column 0.
    for (const Row& r :
         {Row{0, 0, 0, 0}, Row{6, 0, 0, 6}, Row{7, 0, 1, 0}, Row{13, 0, 1, 6}, Row{14, 1, 0, 0}}) {
        const auto slot = OutsGrid::slot(r.index);
        EXPECT_EQ(slot.page, r.page) << r.index;
        EXPECT_EQ(slot.row, r.row) << r.index;
        EXPECT_EQ(slot.column, r.column) << r.index;
    }
}

TEST(RiskPieces, OutsFromTheServerAreDeckCardsNotSeenAndOnce) {
    const std::vector<DeskRiskUser> users = {user(1, 0, {8, 9}), user(2, 3, {20, 21})};
    const std::vector<int64_t> board = {30, 31, 32};
    EXPECT_EQ(OutsGrid::usable({40, 41, 42}, board, users), (std::vector<int>{40, 41, 42}));
    // Deck values run from 4 to 55, so -1, 3 and 56 fall out. The second 40 is a repeat, 30 lies
    // on the board and 9 is in a hand. The low 32 bits of 1 << 40 are zero, so the range has to be
    // tested before the value is narrowed to int.
    EXPECT_EQ(OutsGrid::usable({40, -1, 3, 56, 40, 30, 9, int64_t{1} << 40, 55}, board, users),
              (std::vector<int>{40, 55}));
    std::vector<int64_t> everyCard;
    for (int64_t v = 0; v < 200; ++v) {
        // Values 0 to 59 repeated more than three times cover the deck with duplicates and strays:
        // 52 less 3 board and 4 hand cards leaves 45.
        everyCard.push_back(v % 60);
    }
    EXPECT_EQ(OutsGrid::usable(everyCard, board, users).size(), 52u - 3 - 4)
        << "never more outs than unseen cards";
}

TEST(RiskPieces, HandsRowLeadsWithTheLeaderThenOpponentsWithOuts) {
    const std::vector<DeskRiskUser> users = {user(1, 4, {8, 9}), user(2, 0, {10, 11}), user(3, 0, {12, 13}),
                                             user(4, 2, {}), user(5, 6, {14, 15})};
    // The result holds positions in the list, not player numbers. Player 3 leads from position 2
    // despite having no outs; player 2 is dropped for having none and player 4 for having no
    // cards.
    EXPECT_EQ(HandsRow::order(users, 3), (std::vector<std::size_t>{2, 0, 4}));
    EXPECT_EQ(HandsRow::order(users, std::nullopt), (std::vector<std::size_t>{0, 4}));
    EXPECT_EQ(HandsRow::order(users, 4), (std::vector<std::size_t>{0, 4})) << "a leader without cards";
    EXPECT_TRUE(HandsRow::order({}, 1).empty());
}
