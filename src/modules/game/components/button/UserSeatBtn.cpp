#include "modules/game/components/button/UserSeatBtn.h"

namespace table {

std::shared_ptr<UserSeatBtn> UserSeatBtn::create(int screenIndex) {
    auto button = std::make_shared<UserSeatBtn>();
    button->index_ = screenIndex;
    return button;
}

void UserSeatBtn::addSeatArmature() {}
void UserSeatBtn::updateSeatState(std::optional<bool>) {}

} // namespace table
