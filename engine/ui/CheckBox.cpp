/*
 * Draws a box and a cross as two pictures and derives both from the selected flag and the widget's
 * state in refreshLook. A tap goes through onTouchEnded, which flips the flag, redraws and then
 * tells the listener. setSelected does the first two steps without the listener, so code can set
 * the state with no event coming back.
 */
#include "engine/ui/CheckBox.h"

namespace eng::ui {

std::shared_ptr<CheckBox> CheckBox::create(const std::string& background, const std::string& cross) {
    auto c = std::make_shared<CheckBox>();
    c->loadTextures(background, "", cross, "", "");
    return c;
}

CheckBox::CheckBox() : box_(ImageRenderer::create()), mark_(ImageRenderer::create()) {
    addRenderer(box_);
    addRenderer(mark_);
    Widget::ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled) {
    bg_ = background;
    bgSelected_ = backgroundSelected;
    cross_ = cross;
    bgDisabled_ = backgroundDisabled;
    crossDisabled_ = crossDisabled;
    refreshLook();
}

void CheckBox::setSelected(bool on) {
    selected_ = on;
    refreshLook();
}

void CheckBox::onTouchEnded(const Touch& touch) {
    // Decide before the base runs the callbacks: the tap counts only when it ended inside.
    bool inside = isHighlighted();
    // A callback may drop the last outside reference to this box; this one keeps the object alive
    // until the method returns.
    auto keep = std::static_pointer_cast<CheckBox>(shared_from_this());
    Widget::onTouchEnded(touch);
    if (!inside)
        return;
    setSelected(!selected_);
    if (eventCallback_) {
        // The copy lets the listener call addEventListener without destroying the function that is
        // running. The flag has already flipped, so isSelected agrees with the reported type.
        auto fn = eventCallback_;
        fn(this, selected_ ? EventType::SELECTED : EventType::UNSELECTED);
    }
}

// The disabled box wins over the selected one, and a pressed box borrows the selected image. An
// empty name falls through to the plain background.
void CheckBox::refreshLook() {
    const std::string* box = &bg_;
    if (!isBright() && !bgDisabled_.empty())
        box = &bgDisabled_;
    else if ((isHighlighted() || selected_) && !bgSelected_.empty())
        box = &bgSelected_;
    box_->load(*box);
    mark_->load(!isBright() && !crossDisabled_.empty() ? crossDisabled_ : cross_);
    mark_->setVisible(selected_);
    // Without a box image the current size is kept instead of shrinking to zero.
    if (isIgnoreContentAdaptWithSize() && box_->hasImage())
        setContentSizeFromRenderer(box_->getNaturalSize());
    else
        onSizeChanged();
}

void CheckBox::onSizeChanged() {
    const Size& s = getContentSize();
    Vec2 mid{s.width * 0.5f, s.height * 0.5f};
    box_->fit(s, mid);
    Size m = mark_->getNaturalSize();
    // While the size follows the image, the cross keeps its own size: a 20x20 cross in a 40x40 box
    // is centred at (20, 20). With a size set, it stretches over the whole box.
    mark_->fit(isIgnoreContentAdaptWithSize() ? m : s, mid);
}

std::shared_ptr<Widget> CheckBox::createCloneInstance() const {
    return CheckBox::create();
}

void CheckBox::copySpecialProperties(const Widget& model) {
    const auto& m = static_cast<const CheckBox&>(model);
    // The flag is set directly because loadTextures redraws with it.
    selected_ = m.selected_;
    loadTextures(m.bg_, m.bgSelected_, m.cross_, m.bgDisabled_, m.crossDisabled_);
}

} // namespace eng::ui
