#include "modules/game/components/chip/UserChipHeap.h"

#include "modules/game/components/user/User.h"

namespace table {

UserChipHeap::UserChipHeap(const Options& options) : options_(options) {}

void UserChipHeap::readyChipHeap() {}
void UserChipHeap::removeMyselfChipHeap() {}
void UserChipHeap::pushUpMyself() {}
void UserChipHeap::pullDownMyself() {}
void UserChipHeap::stopActionPushAndPull() {}
void UserChipHeap::setMySelfChipHeapVisible(bool) {}

eng::Vec2 UserChipHeap::getChiHeapPos() const {
    return {};
}

} // namespace table
