/*
 * Builds the invite node around one picture, which fills all three image arguments of the button.
 * The click handler captures nothing: it only raises an event, so it does not depend on the node
 * or its seat.
 */
#include "modules/game/components/user/UserInviteBtn.h"

#include "core/ET.h"
#include "engine/ui/Button.h"
#include "framework/Ko.h"
#include "res/GameRes.h"

namespace table {

std::shared_ptr<UserInviteBtn> UserInviteBtn::create(std::weak_ptr<eng::Node> parent) {
    auto node = std::make_shared<UserInviteBtn>();
    node->setName(TAG);
    node->parent_ = std::move(parent);
    const std::string image = GameRes::path("invite_friend_btn");
    auto button = eng::ui::Button::create(image, image, image);
    const eng::Size size = button->getContentSize();
    // Half of this size is where the button goes: a 120 by 80 picture puts it at (60, 40).
    node->setContentSize(size);
    node->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(size.width / 2, size.height / 2);
    button->addClickEventListener(
        [](eng::ui::Widget*) { ko::event().dispatchEvent(ET::OPEN_VIEW_INVITE_IN_DESK); });
    node->addChild(button);
    node->button_ = button;
    return node;
}

} // namespace table
