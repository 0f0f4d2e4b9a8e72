// UserInviteBtn: the invite-friends button on an empty seat, a node holding one button centred on it.
// The table view makes it at each own entry, puts it on the first free seat of its search and keeps
// in `_index` the screen seat it stands on (-1 while hidden). A press raises OPEN_VIEW_INVITE_IN_DESK
// (no payload). Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <memory>

namespace eng::ui {
class Button;
}

namespace table {

class UserInviteBtn : public eng::Node {
public:
    static constexpr const char* TAG = "UserInviteBtn";

    static std::shared_ptr<UserInviteBtn> create(std::weak_ptr<eng::Node> parent);

    int _index = -1;
    const std::shared_ptr<eng::ui::Button>& getButton() const { return button_; }

private:
    std::weak_ptr<eng::Node> parent_;
    std::shared_ptr<eng::ui::Button> button_;
};

} // namespace table
