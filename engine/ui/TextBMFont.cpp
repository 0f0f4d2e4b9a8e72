/*
 * Shows a string through a Label cut from a glyph image, and builds a new label whenever the image
 * or glyph measures are set. The text and the measures are kept here because there is no label
 * while the image name is empty.
 */
#include "engine/ui/TextBMFont.h"

namespace eng::ui {

std::shared_ptr<TextBMFont> TextBMFont::create(const std::string& text, const std::string& charMap,
                                               int itemWidth, int itemHeight, int startChar) {
    auto t = std::make_shared<TextBMFont>();
    // Stored directly so that the rebuild in setCharMap() creates the label with its text already
    // known.
    t->text_ = text;
    t->setCharMap(charMap, itemWidth, itemHeight, startChar);
    return t;
}

TextBMFont::TextBMFont() {
    Widget::ignoreContentAdaptWithSize(true);
}

void TextBMFont::setCharMap(const std::string& image, int itemWidth, int itemHeight, int startChar) {
    image_ = image;
    itemW_ = itemWidth;
    itemH_ = itemHeight;
    startChar_ = startChar;
    rebuild();
}

void TextBMFont::setString(const std::string& text) {
    text_ = text;
    if (label_)
        label_->setString(text);
    onSizeChanged();
}

void TextBMFont::rebuild() {
    if (label_)
        removeRenderer(label_);
    label_.reset();
    if (!image_.empty()) {
        label_ = Label::createWithCharMap(image_, itemW_, itemH_, startChar_);
        label_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        label_->setString(text_);
        addRenderer(label_);
    }
    onSizeChanged();
}

void TextBMFont::onSizeChanged() {
    if (!label_)
        return;
    // setContentSizeFromRenderer() calls back into this method, and the size comparison ends that
    // recursion. A 60 by 20 label in an empty widget first sets the size, then the nested call
    // centres it at (30, 10).
    if (isIgnoreContentAdaptWithSize() && getContentSize() != label_->getContentSize()) {
        setContentSizeFromRenderer(label_->getContentSize());
        return;
    }
    const Size& s = getContentSize();
    label_->setPosition(s.width * 0.5f, s.height * 0.5f);
}

std::shared_ptr<Widget> TextBMFont::createCloneInstance() const {
    return TextBMFont::create();
}

void TextBMFont::copySpecialProperties(const Widget& model) {
    const auto& m = static_cast<const TextBMFont&>(model);
    text_ = m.text_;
    setCharMap(m.image_, m.itemW_, m.itemH_, m.startChar_);
}

} // namespace eng::ui
