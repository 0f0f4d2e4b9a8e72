// SeatGeometry: the table's seat numbering and seat points, pure state apart from any drawing. The
// server numbers seats 0 to seat_limit - 1 (`seatid`); the screen numbers them 1 to seat_limit
// clockwise from the bottom (`index`); `meIndex` is the server seat drawn at screen index 1, and each
// screen seat uses one of the nine fixed design points (`hashIndex`): 9 seats use all, 6 seats
// 1, 2, 3, 7, 8, 9, 2 seats 1 and 9, any other seat limit none (only the own seat widget exists).
//   index = (seatid - meIndex + n) mod n + 1;  seatid = (index - 1 + meIndex) mod n
// meIndex rule over the seated list, in list order: start from the current value (-1 when absent);
// the own record sets it to its seatid and ends the scan; another user on the seat held so far sets
// it to -1; a -1 at the end becomes 0. So a seated player is at the bottom; after standing up the
// table keeps its turn until another user takes that seat, and then seat 0 is at the bottom.
// Design points are in 750 x 1334 units, scaled by window width / 750 and height / 1334.
// No engine nodes, no model; every operation is a function of its state and arguments.
#pragma once

#include "engine/core/math/Size.h"
#include "engine/core/math/Vec2.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class SeatGeometry {
public:
    static constexpr const char* TAG = "SeatGeometry";
    static constexpr int DEFAULT_SEAT_LIMIT = 9;
    static constexpr float DEV_WIDTH = 750;
    static constexpr float DEV_HEIGHT = 1334;

    // The nine seat points by hashIndex (1 = bottom centre, the own seat; then clockwise). The own
    // seat stands 70 higher and the top row 30 lower than the designs of the phone's art put them:
    // our own cards (134 x 178 at the own scale) would run off the bottom edge with the hand name
    // under them (and a WIN frame round both would leave the screen), and the top seats' rising
    // result amounts off the top edge.
    static constexpr std::array<eng::Vec2, 9> UserPoint = {{{310, 100},
                                                            {0, 345},
                                                            {0, 660},
                                                            {0, 980},
                                                            {220, 1100},
                                                            {410, 1100},
                                                            {620, 980},
                                                            {620, 660},
                                                            {620, 345}}};

    // One seat point in use (an entry of the view's `SelectePoint`).
    struct Point {
        eng::Vec2 pos;     // design units
        int index = 0;     // screen index, 1 to n
        int hashIndex = 0; // seat point, 1 to 9
        bool flag = false; // hashIndex above 5: the right-hand seat template
    };
    // A seated user as the meIndex scan reads it.
    struct Seated {
        std::optional<int64_t> uin;
        std::optional<int64_t> seatid;
    };

    // The points in use for a seat limit, in screen-index order (empty for limits other than 2, 6, 9).
    static std::vector<Point> pointsInUse(int seatLimit);
    // The desk's seat_limit, 9 when absent (or not positive).
    static int seatLimitOf(std::optional<int64_t> deskSeatLimit);
    // The meIndex after a scan of the seated list.
    static int scanMeIndex(std::optional<int> current, const std::vector<Seated>& seated,
                           std::optional<int64_t> myUin);
    // The screen indices the invite button tries, in order: m, 2, m - 1, 3, m - 2, ... (never 1).
    static std::vector<int> inviteSearchOrder(int seatCount);
    // A design point scaled to the window.
    static eng::Vec2 scaled(const eng::Vec2& design, const eng::Size& window);

    void setSeatLimit(int n) { seatLimit_ = n; }
    int seatLimit() const { return seatLimit_; }
    void setMeIndex(int meIndex) { meIndex_ = meIndex; }
    int meIndex() const { return meIndex_; }
    // -1 when meIndex is -1, the seat limit is not positive or the seat is absent or outside 0 to
    // seat limit - 1.
    int getUserIndex(std::optional<int64_t> seatid) const;
    int getRightIndex(int index) const;

private:
    int seatLimit_ = DEFAULT_SEAT_LIMIT;
    int meIndex_ = -1;
};
