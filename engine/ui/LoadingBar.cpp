/*
 * Fits the image to the whole widget and shows part of it by clipping, so the picture is uncovered
 * and not squeezed as the percent changes. A new image or size leads to a refit; percent and
 * direction matter only in draw.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>

namespace eng::ui {

std::shared_ptr<LoadingBar> LoadingBar::create(const std::string& image, float percent) {
    auto b = std::make_shared<LoadingBar>();
    b->loadTexture(image);
    b->setPercent(percent);
    return b;
}

// The bar is drawn by draw() itself (clipped), not as a plain renderer.
LoadingBar::LoadingBar() : bar_(ImageRenderer::create()) {
    Widget::ignoreContentAdaptWithSize(true);
}

void LoadingBar::loadTexture(const std::string& image) {
    bar_->load(image);
    // A size that follows the image is taken anew; a fixed size stays, so the new image is fitted
    // to it directly.
    if (isIgnoreContentAdaptWithSize())
        setContentSizeFromRenderer(bar_->getNaturalSize());
    else
        onSizeChanged();
}

void LoadingBar::setScale9Enabled(bool on, const Rect& capInsets) {
    bar_->setScale9(on, capInsets);
    onSizeChanged();
}

void LoadingBar::setPercent(float percent) {
    changeDrawn(percent_, std::clamp(percent, 0.f, 100.f));
}

void LoadingBar::onSizeChanged() {
    const Size& s = getContentSize();
    bar_->fit(s, {s.width * 0.5f, s.height * 0.5f});
}

void LoadingBar::draw(DrawContext& ctx, const AffineTransform& world, const Color4B& displayed) {
    Widget::draw(ctx, world, displayed);
    const Size& s = getContentSize();
    // With a width of 200 at 25 percent, w is 50: LEFT shows 0 to 50, RIGHT shows 150 to 200.
    float w = s.width * percent_ / 100.f;
    float x = direction_ == Direction::LEFT ? 0.f : s.width - w;
    bar_->visitClipped(ctx, world, displayed, Rect(x, 0.f, w, s.height));
}

std::shared_ptr<Widget> LoadingBar::createCloneInstance() const {
    return LoadingBar::create();
}

void LoadingBar::copySpecialProperties(const Widget& model) {
    const auto& m = static_cast<const LoadingBar&>(model);
    bar_->setScale9(m.bar_->isScale9(), m.bar_->getCapInsets());
    bar_->load(m.bar_->getImage());
    percent_ = m.percent_;
    direction_ = m.direction_;
}

} // namespace eng::ui
