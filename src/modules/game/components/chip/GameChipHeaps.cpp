#include "modules/game/components/chip/GameChipHeaps.h"

#include "cache/DeskRecords.h"
#include "modules/game/components/chip/Chip.h"
#include "modules/game/components/user/User.h"

namespace table {

GameChipHeaps::GameChipHeaps(const Options& options) : root_(options.root), gui_(options.gui) {}

void GameChipHeaps::initSomeData(const Setup& setup) {
    chipHeapZ_ = setup.chip_heap_z;
    winSize_ = setup.winsize;
}

void GameChipHeaps::clear() {}

eng::Vec2 GameChipHeaps::getLastHeapPos() const {
    return {};
}

void GameChipHeaps::updateChipHeap(const Collect&) {}
void GameChipHeaps::updateMultiChipHeaps() {}
void GameChipHeaps::protocolChipsHandler(const ChainStep&) {}
void GameChipHeaps::putDeskChipsToUser(const std::shared_ptr<User>&, const DeskUser&, bool) {}

} // namespace table
