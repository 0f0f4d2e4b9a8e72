// TextBMFont: a widget showing a text in a bitmap font: fixed-size glyphs cut from one image,
// character c being glyph c - startChar (the table's digit labels: "." then the digits). Its size
// is the text's. Frame-loop thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Label.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class TextBMFont : public Widget {
public:
    static constexpr const char* TAG = "TextBMFont";
    static std::shared_ptr<TextBMFont> create(const std::string& text = "", const std::string& charMap = "",
                                              int itemWidth = 0, int itemHeight = 0, int startChar = '0');
    TextBMFont();

    void setCharMap(const std::string& image, int itemWidth, int itemHeight, int startChar);
    const std::string& getCharMap() const { return image_; }
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    std::string getDescription() const override { return "TextBMFont"; }

protected:
    std::shared_ptr<Widget> createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;
    void onSizeChanged() override;

private:
    void rebuild();

    std::string text_;
    std::string image_;
    int itemW_ = 0, itemH_ = 0, startChar_ = '0';
    std::shared_ptr<Label> label_;
};

} // namespace eng::ui
