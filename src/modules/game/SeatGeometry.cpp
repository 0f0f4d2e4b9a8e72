#include "modules/game/SeatGeometry.h"

std::vector<SeatGeometry::Point> SeatGeometry::pointsInUse(int) {
    return {};
}

int SeatGeometry::seatLimitOf(std::optional<int64_t>) {
    return DEFAULT_SEAT_LIMIT;
}

int SeatGeometry::scanMeIndex(std::optional<int>, const std::vector<Seated>&, std::optional<int64_t>) {
    return 0;
}

std::vector<int> SeatGeometry::inviteSearchOrder(int) {
    return {};
}

eng::Vec2 SeatGeometry::scaled(const eng::Vec2& design, const eng::Size&) {
    return design;
}

int SeatGeometry::getUserIndex(std::optional<int64_t>) const {
    return -1;
}

int SeatGeometry::getRightIndex(int) const {
    return 0;
}
