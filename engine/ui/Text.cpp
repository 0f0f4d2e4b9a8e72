/*
 * Shows a string through one Label and keeps the widget's size and the label's in step. While the
 * set size is ignored, the label is measured and the widget takes its size; otherwise the widget's
 * size is pushed into the label as its text area. Text and font setters end in adaptSize(), which
 * picks the direction.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Utf8.h"

namespace eng::ui {

std::shared_ptr<Text> Text::create(const std::string& text, const std::string& font, float fontSize) {
    auto t = std::make_shared<Text>();
    t->setFontName(font);
    t->setFontSize(fontSize);
    t->setString(text);
    return t;
}

Text::Text() : label_(Label::createWithSystemFont("", "", 24.f)) {
    label_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    addRenderer(label_);
    Widget::ignoreContentAdaptWithSize(true);
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    adaptSize();
}

std::size_t Text::getStringLength() const {
    return utf8::length(getString());
}

void Text::setFontName(const std::string& font) {
    label_->setFontName(font);
    adaptSize();
}

void Text::setFontSize(float size) {
    label_->setFontSize(size);
    adaptSize();
}

void Text::setTextAreaSize(const Size& size) {
    // Widget::setContentSize() also ends the ignore mode, so onSizeChanged() passes this area to
    // the label.
    setContentSize(size);
}

void Text::setTextHorizontalAlignment(TextHAlignment h) {
    label_->setHorizontalAlignment(h);
}

void Text::setTextVerticalAlignment(TextVAlignment v) {
    label_->setVerticalAlignment(v);
}

void Text::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    // The old area must go before adaptSize() measures the label, or the measurement would still
    // be bound by it.
    if (ignore)
        label_->setDimensions(0.f, 0.f);
    adaptSize();
}

void Text::adaptSize() {
    if (isIgnoreContentAdaptWithSize())
        setContentSizeFromRenderer(label_->getContentSize());
    else
        onSizeChanged();
}

void Text::onSizeChanged() {
    const Size& s = getContentSize();
    if (!isIgnoreContentAdaptWithSize())
        label_->setDimensions(s.width, s.height);
    label_->setPosition(s.width * 0.5f, s.height * 0.5f);
}

std::shared_ptr<Widget> Text::createCloneInstance() const {
    return Text::create();
}

void Text::copySpecialProperties(const Widget& model) {
    const auto& m = static_cast<const Text&>(model);
    // These go straight to the label without adaptSize(), since Widget::copyProperties() sets the
    // size mode and the size afterwards.
    label_->setFontName(m.getFontName());
    label_->setFontSize(m.getFontSize());
    label_->setTextColor(m.getTextColor());
    label_->setAlignment(m.getTextHorizontalAlignment(), m.getTextVerticalAlignment());
    label_->setDimensions(m.label_->getDimensions().width, m.label_->getDimensions().height);
    label_->setString(m.getString());
}

} // namespace eng::ui
