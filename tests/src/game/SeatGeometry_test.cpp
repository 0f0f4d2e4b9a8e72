// Seat geometry as rows: the points of each seat limit, server seat <-> screen index with the own seat
// anywhere, the meIndex scan over a seated list, and the invite button's search order.
#include "modules/game/SeatGeometry.h"

#include <gtest/gtest.h>

namespace {

// One seat limit with the design points it uses. The numbers in hashIndices count from 1 into
// SeatGeometry::UserPoint, and their order is the order of the seats on screen. An empty list
// means the limit has no points.
struct PointRow {
    int limit;
    std::vector<int> hashIndices;
};

} // namespace

TEST(SeatGeometry, PointsInUseBySeatLimit) {
    const std::vector<PointRow> rows = {
        {9, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {6, {1, 2, 3, 7, 8, 9}},
        {2, {1, 9}},
        {3, {}},
        {5, {}},
        {0, {}},
        {10, {}},
    };
    for (const auto& row : rows) {
        const auto points = SeatGeometry::pointsInUse(row.limit);
        // An assertion, since the loop below indexes hashIndices by the size of points; unequal
        // sizes would read past its end.
        ASSERT_EQ(points.size(), row.hashIndices.size()) << "limit " << row.limit;
        for (std::size_t k = 0; k < points.size(); ++k) {
            const auto& p = points[k];
            // index numbers the seats without gaps while hashIndex names the design point. With
            // limit 6 the fourth entry has index 4 but hashIndex 7; with limit 2 the second has
            // index 2 and hashIndex 9.
            EXPECT_EQ(p.index, static_cast<int>(k) + 1) << "limit " << row.limit;
            EXPECT_EQ(p.hashIndex, row.hashIndices[k]) << "limit " << row.limit;
            EXPECT_EQ(p.flag, p.hashIndex > 5) << "right-hand template from point 6";
            const eng::Vec2 design = SeatGeometry::UserPoint[static_cast<std::size_t>(p.hashIndex - 1)];
            EXPECT_EQ(p.pos.x, design.x);
            EXPECT_EQ(p.pos.y, design.y);
        }
    }
    // The nine points, clockwise from the bottom centre.
    const std::vector<std::pair<float, float>> nine = {{310, 100}, {0, 345},    {0, 660},
                                                       {0, 980},   {220, 1100}, {410, 1100},
                                                       {620, 980}, {620, 660},  {620, 345}};
    // Checked against written-out numbers, because the loop above reads its expected positions
    // from UserPoint itself and would pass with a wrong table.
    for (std::size_t k = 0; k < nine.size(); ++k) {
        EXPECT_EQ(SeatGeometry::UserPoint[k].x, nine[k].first);
        EXPECT_EQ(SeatGeometry::UserPoint[k].y, nine[k].second);
    }
}

TEST(SeatGeometry, SeatLimitAbsentOrUnusableIsNine) {
    EXPECT_EQ(SeatGeometry::seatLimitOf(std::nullopt), 9);
    EXPECT_EQ(SeatGeometry::seatLimitOf(0), 9);
    EXPECT_EQ(SeatGeometry::seatLimitOf(-6), 9);
    EXPECT_EQ(SeatGeometry::seatLimitOf(6), 6);
    EXPECT_EQ(SeatGeometry::seatLimitOf(2), 2);
    EXPECT_EQ(SeatGeometry::seatLimitOf(7), 7) << "kept: such a desk has only the own seat widget";
}

namespace {

// One mapping: seat limit, own seat; each server seat's screen index, in server-seat order.
struct MapRow {
    // Server seats and meIndex count from 0, screen indices from 1. The screen vector needs one
    // entry per seat of the limit, since the test indexes it by server seat.
    int limit;
    int meIndex;
    std::vector<int> screen;
};

} // namespace

TEST(SeatGeometry, ServerSeatsTurnSoThatTheOwnSeatIsAtTheBottom) {
    // Each row follows (seat - meIndex + limit) % limit + 1. With 6 seats and own seat 3, seat 0
    // gives 3 + 1 = 4, seat 3 gives 1 and seat 5 gives 3.
    const std::vector<MapRow> rows = {
        {9, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {9, 4, {6, 7, 8, 9, 1, 2, 3, 4, 5}},
        {9, 8, {2, 3, 4, 5, 6, 7, 8, 9, 1}},
        {6, 0, {1, 2, 3, 4, 5, 6}},
        {6, 3, {4, 5, 6, 1, 2, 3}},
        {6, 5, {2, 3, 4, 5, 6, 1}},
        {2, 0, {1, 2}},
        {2, 1, {2, 1}},
    };
    for (const auto& row : rows) {
        SeatGeometry g;
        g.setSeatLimit(row.limit);
        g.setMeIndex(row.meIndex);
        for (int seat = 0; seat < row.limit; ++seat) {
            const int index = row.screen[static_cast<std::size_t>(seat)];
            EXPECT_EQ(g.getUserIndex(seat), index) << row.limit << " seats, own seat " << row.meIndex;
            EXPECT_EQ(g.getRightIndex(index), seat) << "and back";
        }
    }
    SeatGeometry g;
    g.setMeIndex(4);
    EXPECT_EQ(g.getRightIndex(2), 5);
    EXPECT_EQ(g.getUserIndex(std::nullopt), -1) << "no seat";
    // Plain modulo arithmetic would give these seats a place: with own seat 4, seat 13 would land
    // on index 1, the own seat's. The range has to be checked before the turn.
    for (const int64_t outside : {-1, 9, 13}) {
        EXPECT_EQ(g.getUserIndex(outside), -1) << "seat " << outside << " is not on a desk of nine";
    }
    g.setMeIndex(-1);
    EXPECT_EQ(g.getUserIndex(3), -1) << "nothing mapped yet";
}

namespace {

// One scan: the seat held at the bottom so far (no value or -1 when there is none), the seated
// users as uin and server seat, and the seat expected at the bottom next.
struct ScanRow {
    const char* what;
    std::optional<int> current;
    std::vector<SeatGeometry::Seated> seated;
    int expected;
};

} // namespace

TEST(SeatGeometry, MeIndexScanKeepsTheTableTurnedUntilTheOwnSeatIsTaken) {
    const int64_t me = 1001;
    // The rows fix an order of precedence: the own record's seat, then the seat already held if
    // nobody sits on it, then seat 0.
    const std::vector<ScanRow> rows = {
        {"seated: the own seat", -1, {{1002, 1}, {me, 4}, {1003, 6}}, 4},
        {"the own record wins over a user on the seat held", 2, {{1002, 2}, {me, 7}}, 7},
        {"stood up from 3, others elsewhere: kept", 3, {{1002, 1}, {1003, 5}}, 3},
        {"stood up from 3, someone sits at 3: seat 0 at the bottom", 3, {{1002, 1}, {1004, 3}}, 0},
        {"a watcher who never sat", std::nullopt, {{1002, 2}, {1003, 5}}, 0},
        {"empty desk", std::nullopt, {}, 0},
        {"first mapping after construction", -1, {{1002, 0}}, 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(SeatGeometry::scanMeIndex(row.current, row.seated, me), row.expected) << row.what;
    }
}

TEST(SeatGeometry, InviteButtonTriesTheSeatsBesideTheBottomFirst) {
    // The search starts at the last index, goes on to 2, and closes in from both sides until they
    // meet. Index 1, the bottom seat, is left out. With two seats both neighbours are index 2,
    // which is listed once.
    EXPECT_EQ(SeatGeometry::inviteSearchOrder(9), (std::vector<int>{9, 2, 8, 3, 7, 4, 6, 5}));
    EXPECT_EQ(SeatGeometry::inviteSearchOrder(6), (std::vector<int>{6, 2, 5, 3, 4}));
    EXPECT_EQ(SeatGeometry::inviteSearchOrder(2), (std::vector<int>{2}));
    EXPECT_TRUE(SeatGeometry::inviteSearchOrder(0).empty());
}

TEST(SeatGeometry, DesignPointsScaleWithTheWindow) {
    // Both axes halve here, 620 to 310 and 667 to 333.5, which fits a design size of 750 by 1334.
    const auto p = SeatGeometry::scaled({620, 667}, {375, 667});
    EXPECT_FLOAT_EQ(p.x, 310);
    EXPECT_FLOAT_EQ(p.y, 333.5f);
}
