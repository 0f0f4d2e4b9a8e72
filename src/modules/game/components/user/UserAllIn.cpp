/*
 * Creates a seat's all-in picture, places it and switches its visibility. `create` only stores the
 * options and sets the texture; `addAllIn` must follow, since it computes the base place and
 * attaches the mark to the seat.
 */
#include "modules/game/components/user/UserAllIn.h"

#include "modules/game/components/chip/Chip.h"
#include "modules/game/components/user/User.h"

#include <algorithm>
#include <array>

namespace table {

namespace {
// The offset from the bet pile by seat point 1 to 9.
constexpr std::array<eng::Vec2, 9> OFFSETS = {
    {{0, 0}, {-5, 10}, {-5, 10}, {-5, 10}, {0, 0}, {0, 0}, {5, 10}, {5, 10}, {5, 10}}};
} // namespace

std::shared_ptr<UserAllIn> UserAllIn::create(const Options& options) {
    auto mark = std::make_shared<UserAllIn>();
    mark->setName(TAG);
    mark->options_ = options;
    mark->setTexture(options.res);
    return mark;
}

void UserAllIn::addAllIn(std::optional<bool> visible) {
    const auto seat = options_.parent.lock();
    if (!seat) {
        return;
    }
    const eng::Vec2 pile = seat->_chip ? seat->_chip->getPosition() : eng::Vec2{};
    // Clamping keeps the index inside the table: a `hashIndex` of 0 reads the first entry, 12 the
    // ninth.
    const eng::Vec2 offset = OFFSETS[static_cast<std::size_t>(std::clamp(seat->hashIndex, 1, 9) - 1)];
    base_ = {pile.x + offset.x, pile.y + offset.y - (options_.ismy ? OWN_DROP : 0)};
    setPosition(base_);
    // A repeated call only moves the mark; it is not added twice.
    if (!getParent()) {
        seat->getSeatNode()->addChild(shared_from_this(), Z);
    }
    setVisible(visible.value_or(false));
}

void UserAllIn::show() {
    setVisible(true);
}

void UserAllIn::hide() {
    setVisible(false);
}

} // namespace table
