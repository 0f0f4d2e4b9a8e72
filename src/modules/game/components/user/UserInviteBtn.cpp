#include "modules/game/components/user/UserInviteBtn.h"

namespace table {

std::shared_ptr<UserInviteBtn> UserInviteBtn::create(std::weak_ptr<eng::Node> parent) {
    auto button = std::make_shared<UserInviteBtn>();
    button->parent_ = std::move(parent);
    return button;
}

} // namespace table
