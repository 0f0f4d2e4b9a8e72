/*
 * Gets both the wording and the font size of an amount from Util and puts them on the text; the
 * plain form is the formatted one with a bare "%s".
 */
#include "modules/game/components/AmountText.h"

#include "common/Util.h"
#include "engine/ui/Text.h"
#include "res/DataTable.h"

namespace table {

void AmountText::set(const std::shared_ptr<eng::ui::Text>& text, int64_t amount, double width,
                     int maxFontSize) {
    setFormatted(text, "%s", amount, width, maxFontSize);
}

void AmountText::setFormatted(const std::shared_ptr<eng::ui::Text>& text, const std::string& format,
                              int64_t amount, double width, int maxFontSize) {
    if (!text) {
        return;
    }
    // Only the amount is measured against the width; words in the format come on top of it.
    const auto size = Util::rightSizeByNumbers(static_cast<double>(amount), width, maxFontSize);
    if (size.fontSize) {
        text->setFontSize(static_cast<float>(*size.fontSize));
    }
    text->setString(formatText(format, {size.text}));
}

} // namespace table
