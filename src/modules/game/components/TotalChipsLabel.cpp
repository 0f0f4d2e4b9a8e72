#include "modules/game/components/TotalChipsLabel.h"

namespace table {

TotalChipsLabel::TotalChipsLabel(std::shared_ptr<eng::Node> node) : node_(std::move(node)) {}

void TotalChipsLabel::setValue(std::optional<int64_t> amount) {
    value_ = amount.value_or(0);
}

} // namespace table
