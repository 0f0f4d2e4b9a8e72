#include "modules/game/components/user/UserLightCards.h"

#include "modules/game/components/Card.h"
#include "modules/game/components/user/User.h"

namespace table {

UserLightCards::UserLightCards(std::weak_ptr<User> parent) : parent_(std::move(parent)) {}

void UserLightCards::hideAllShowCardEye() {
    kind_ = -1;
}

void UserLightCards::setShowCardType(int kind) {
    kind_ = kind;
}

void UserLightCards::setShowCard(int) {}
void UserLightCards::setOtherShowLeftEye(const std::shared_ptr<Card>&, bool) {}
void UserLightCards::setOtherShowRightEye(const std::shared_ptr<Card>&, bool) {}
void UserLightCards::addLittleEyes(const std::shared_ptr<Card>&, const std::shared_ptr<Card>&) {}

} // namespace table
