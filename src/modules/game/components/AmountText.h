// AmountText: writes a chip amount on a layout text the way the table's labels show amounts: the
// digits grouped (or the unit form from 100,000 up) with the font sized to fit a width, no larger than
// a given size (Util::rightSizeByNumbers). Optionally inside a text format ("Pot: %s"). Stateless;
// nothing happens without a text. Frame-loop thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace eng::ui {
class Text;
}

namespace table {

class AmountText {
public:
    static constexpr const char* TAG = "AmountText";

    static void set(const std::shared_ptr<eng::ui::Text>& text, int64_t amount, double width,
                    int maxFontSize);
    // The format's "%s" takes the amount's text.
    static void setFormatted(const std::shared_ptr<eng::ui::Text>& text, const std::string& format,
                             int64_t amount, double width, int maxFontSize);
};

} // namespace table
