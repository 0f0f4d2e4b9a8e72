#include "modules/game/components/chip/Chip.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

namespace table {

std::shared_ptr<Chip> Chip::create() {
    return create(Options{});
}

std::shared_ptr<Chip> Chip::create(const Options& options) {
    auto chip = std::make_shared<Chip>();
    chip->options_ = options;
    return chip;
}

void Chip::update(int64_t) {}
void Chip::updateTo(int64_t) {}
void Chip::showContent() {}
void Chip::hideContent() {}

Chip::HeapTable Chip::getHeapTable(int64_t amount) const {
    return {{}, amount};
}

std::shared_ptr<eng::Node> Chip::getHeap(int64_t) const {
    return eng::Node::create();
}

eng::Vec2 Chip::getTopCenterPosition() const {
    return getPosition();
}

eng::Vec2 Chip::getNCenterPosition(int) const {
    return getPosition();
}

Chip::ParValue Chip::getMaxParValueImage(int64_t) {
    return {};
}

float Chip::getMaxWidth() const {
    return 0;
}

} // namespace table
