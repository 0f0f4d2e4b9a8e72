/*
 * Keeps the pot amount as a number and writes it to its label in the same call, so both change
 * together.
 */
#include "modules/game/components/TotalChipsLabel.h"

#include "engine/ui/Text.h"
#include "modules/game/components/AmountText.h"
#include "res/GameTxt.h"

namespace table {

TotalChipsLabel::TotalChipsLabel(std::shared_ptr<eng::Node> node) : node_(std::move(node)) {}

void TotalChipsLabel::setValue(std::optional<int64_t> amount) {
    chips_num = amount.value_or(0);
    // The cast gives null when the node is missing or not a text.
    AmountText::setFormatted(std::dynamic_pointer_cast<eng::ui::Text>(node_), GameTxt::text("string003"),
                             chips_num, WIDTH, FONT);
}

} // namespace table
