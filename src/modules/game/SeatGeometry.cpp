#include "modules/game/SeatGeometry.h"

namespace {

// The seat points each supported seat limit uses, by hashIndex, in screen-index order.
const std::vector<int>& hashIndicesOf(int seatLimit) {
    static const std::vector<int> nine = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    static const std::vector<int> six = {1, 2, 3, 7, 8, 9};
    static const std::vector<int> two = {1, 9};
    static const std::vector<int> none;
    switch (seatLimit) {
    case 9:
        return nine;
    case 6:
        return six;
    case 2:
        return two;
    default:
        return none;
    }
}

} // namespace

std::vector<SeatGeometry::Point> SeatGeometry::pointsInUse(int seatLimit) {
    std::vector<Point> points;
    int index = 0;
    for (const int hashIndex : hashIndicesOf(seatLimit)) {
        points.push_back(
            {UserPoint[static_cast<std::size_t>(hashIndex - 1)], ++index, hashIndex, hashIndex > 5});
    }
    return points;
}

int SeatGeometry::seatLimitOf(std::optional<int64_t> deskSeatLimit) {
    if (!deskSeatLimit || *deskSeatLimit <= 0 || *deskSeatLimit > INT32_MAX) {
        return DEFAULT_SEAT_LIMIT;
    }
    return static_cast<int>(*deskSeatLimit);
}

int SeatGeometry::scanMeIndex(std::optional<int> current, const std::vector<Seated>& seated,
                              std::optional<int64_t> myUin) {
    int64_t value = current.value_or(-1);
    for (const Seated& s : seated) {
        if (myUin && s.uin == myUin) {
            value = s.seatid.value_or(-1);
            break;
        }
        if (s.seatid && *s.seatid == value) {
            value = -1;
        }
    }
    return value < 0 ? 0 : static_cast<int>(value);
}

std::vector<int> SeatGeometry::inviteSearchOrder(int seatCount) {
    // m, 2, m - 1, 3, m - 2, 4, ...: the seats beside the bottom one first, alternating sides.
    std::vector<int> order;
    for (int high = seatCount, low = 2; low <= high; --high, ++low) {
        order.push_back(high);
        if (low != high) {
            order.push_back(low);
        }
    }
    return order;
}

eng::Vec2 SeatGeometry::scaled(const eng::Vec2& design, const eng::Size& window) {
    return {design.x * window.width / DEV_WIDTH, design.y * window.height / DEV_HEIGHT};
}

int SeatGeometry::getUserIndex(std::optional<int64_t> seatid) const {
    // A seat outside the desk (the server's -1 for "no dealer yet") names no screen seat; wrapped, it
    // would put the dealer button or a player beside another seat.
    if (meIndex_ < 0 || seatLimit_ <= 0 || !seatid || *seatid < 0 || *seatid >= seatLimit_) {
        return -1;
    }
    const int64_t n = seatLimit_;
    return static_cast<int>(((*seatid - meIndex_) % n + n) % n) + 1;
}

int SeatGeometry::getRightIndex(int index) const {
    if (seatLimit_ <= 0) {
        return 0;
    }
    const int n = seatLimit_;
    return ((index - 1 + meIndex_) % n + n) % n;
}
