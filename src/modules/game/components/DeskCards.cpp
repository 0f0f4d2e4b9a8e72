#include "modules/game/components/DeskCards.h"

#include "modules/game/components/Card.h"

namespace table {

std::shared_ptr<DeskCards> DeskCards::create() {
    return std::make_shared<DeskCards>();
}

void DeskCards::setDeskCardHeight(float y) {
    DESK_CARD_POSY = y;
}

void DeskCards::_giveDeskCardAnimation(const DealCard&) {}
void DeskCards::_giveMultiDeskCardAnimation(const MultiCard&) {}
void DeskCards::_checkLeftCardAnimation(const LeftCard&) {}
void DeskCards::updateData() {}
void DeskCards::setValue(const std::vector<int64_t>&, const std::vector<std::vector<int64_t>>&) {}

std::vector<int> DeskCards::getValue() const {
    return {};
}

void DeskCards::darkAll() {}
void DeskCards::removeAllCards() {}

} // namespace table
