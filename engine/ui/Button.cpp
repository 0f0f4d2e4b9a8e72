/*
 * Keeps three image names but one picture, which refreshLook reloads whenever the names, the press
 * state or the look settings change. The natural size of the normal image is measured once per
 * load and drives the content size while the size adapts to content. onSizeChanged then fits the
 * picture and centres the title, so both follow the same box.
 */
#include "engine/ui/Button.h"

namespace eng::ui {

std::shared_ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                                       const std::string& disabled) {
    auto b = std::make_shared<Button>();
    b->loadTextures(normal, pressed, disabled);
    return b;
}

Button::Button() : image_(ImageRenderer::create()), title_(Label::createWithSystemFont("", "", 24.f)) {
    title_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    addRenderer(image_);
    addRenderer(title_);
    Widget::ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    normal_ = normal;
    pressed_ = pressed;
    disabled_ = disabled;
    // A separate renderer does the measuring because image_ may be showing the pressed or disabled
    // picture at this moment. An empty name measures as zero.
    auto probe = ImageRenderer::create();
    probe->load(normal_);
    normalSize_ = probe->getNaturalSize();
    refreshLook();
}

void Button::loadTextureNormal(const std::string& image) {
    // The unchanged names are references to the fields themselves; loadTextures then assigns them
    // to themselves, which std::string allows.
    loadTextures(image, pressed_, disabled_);
}
void Button::loadTexturePressed(const std::string& image) {
    loadTextures(normal_, image, disabled_);
}
void Button::loadTextureDisabled(const std::string& image) {
    loadTextures(normal_, pressed_, image);
}

void Button::setScale9Enabled(bool on) {
    image_->setScale9(on, image_->getCapInsets());
    refreshLook();
}

void Button::setCapInsets(const Rect& insets) {
    image_->setScale9(image_->isScale9(), insets);
    refreshLook();
}

void Button::setTitleText(const std::string& text) {
    title_->setString(text);
}

void Button::setPressedActionEnabled(bool on) {
    zoomOnPress_ = on;
    refreshLook();
}

void Button::setDisabledTint(const Color3B& tint) {
    disabledTint_ = tint;
    refreshLook();
}

// Not bright wins over pressed, so a disabled button neither zooms nor shows its pressed image. A
// state without an image of its own falls back to the normal one.
void Button::refreshLook() {
    bool disabled = !isBright();
    bool pressed = !disabled && isHighlighted();
    const std::string* img = &normal_;
    if (disabled && !disabled_.empty())
        img = &disabled_;
    else if (pressed && !pressed_.empty())
        img = &pressed_;
    image_->load(*img);
    // White is set explicitly to clear the tint left from an earlier disabled state.
    image_->setColor(disabled && disabled_.empty() ? disabledTint_ : Color3B::WHITE);
    // The zoom scale is an addition to 1: the default 0.1 draws at 1.1.
    float zoom = pressed && zoomOnPress_ ? 1.f + zoomScale_ : 1.f;
    image_->setScale(zoom);
    title_->setScale(zoom);
    // The size follows the normal picture only: pressing must not move the hit area.
    if (isIgnoreContentAdaptWithSize() && normalSize_ != getContentSize()) {
        setContentSizeFromRenderer(normalSize_);
        return;
    }
    onSizeChanged();
}

void Button::onSizeChanged() {
    const Size& s = getContentSize();
    Vec2 mid{s.width * 0.5f, s.height * 0.5f};
    image_->fit(s, mid);
    title_->setPosition(mid);
}

std::shared_ptr<Widget> Button::createCloneInstance() const {
    return Button::create();
}

// The model must be a Button, as the cast is unchecked.
void Button::copySpecialProperties(const Widget& model) {
    const auto& m = static_cast<const Button&>(model);
    image_->setScale9(m.image_->isScale9(), m.image_->getCapInsets());
    title_->setFontName(m.getTitleFontName());
    title_->setFontSize(m.getTitleFontSize());
    title_->setTextColor(m.title_->getTextColor());
    title_->setString(m.getTitleText());
    zoomOnPress_ = m.zoomOnPress_;
    zoomScale_ = m.zoomScale_;
    disabledTint_ = m.disabledTint_;
    // This comes last because it ends in refreshLook, which reads the zoom and tint copied above.
    loadTextures(m.normal_, m.pressed_, m.disabled_);
}

} // namespace eng::ui
