// User: the seat, its record, labels and look.
#include "modules/game/components/user/User.h"

#include "cache/DeskRecords.h"
#include "modules/game/components/Card.h"
#include "modules/game/components/chip/Chip.h"
#include "modules/game/components/chip/UserChipHeap.h"
#include "modules/game/components/user/UserAllIn.h"
#include "modules/game/components/user/UserLightCards.h"
#include "modules/game/components/user/UserStatusNode.h"

namespace table {

std::shared_ptr<User> User::create(const Options& options) {
    auto seat = std::make_shared<User>();
    seat->init(options);
    return seat;
}

User::~User() = default;

void User::init(const Options& options) {
    node_ = options.node;
    index = options.index;
    hashIndex = options.hashIndex;
    total = options.total;
}

void User::initChip() {}
void User::adjustElements() {}
void User::update(const DeskUser&) {}
void User::show() {}
void User::hide() {}

bool User::isHeadIconVisible() const {
    return false;
}

void User::ready() {}
void User::setNameString() {}
void User::resetNameString() {}
void User::setStatus(int) {}
void User::removeStatus(const std::string&) {}
void User::updateBaseInfo(std::optional<int64_t>) {}
void User::updateMoneyLable(std::optional<int64_t>) {}
void User::setStopStatus() {}
void User::setNormalStatus() {}

eng::Vec2 User::getCenPos() const {
    return getPosition();
}

eng::Vec2 User::getCenterPosition() const {
    return getPosition();
}

void User::initFoldTipAndMaster() {}
void User::setCardListener() {}
void User::setCardMovedEnabled(bool) {}
void User::setMoveFoldWidgetVisible(bool) {}
void User::myselfReady() {}
void User::moveChipToPosition(int) {}

} // namespace table
