/*
 * Passes image changes to one ImageRenderer and then calls adaptSize, which either takes the
 * image's natural size or fits the image to the size already set. The fit is needed in the second
 * case because a new image does not change the widget's size.
 */
#include "engine/ui/ImageView.h"

namespace eng::ui {

std::shared_ptr<ImageView> ImageView::create(const std::string& image) {
    auto v = std::make_shared<ImageView>();
    v->loadTexture(image);
    return v;
}

ImageView::ImageView() : image_(ImageRenderer::create()) {
    addRenderer(image_);
    // The qualified call bypasses this class's override, which would also adapt the size.
    Widget::ignoreContentAdaptWithSize(true);
}

void ImageView::loadTexture(const std::string& image) {
    image_->load(image);
    adaptSize();
}

void ImageView::setScale9Enabled(bool on) {
    image_->setScale9(on, image_->getCapInsets());
    adaptSize();
}

void ImageView::setCapInsets(const Rect& insets) {
    image_->setScale9(image_->isScale9(), insets);
    adaptSize();
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    adaptSize();
}

void ImageView::adaptSize() {
    if (isIgnoreContentAdaptWithSize())
        setContentSizeFromRenderer(image_->getNaturalSize());
    else
        onSizeChanged();
}

void ImageView::onSizeChanged() {
    const Size& s = getContentSize();
    image_->fit(s, {s.width * 0.5f, s.height * 0.5f});
}

std::shared_ptr<Widget> ImageView::createCloneInstance() const {
    return ImageView::create();
}

void ImageView::copySpecialProperties(const Widget& model) {
    const auto& m = static_cast<const ImageView&>(model);
    // Mode and insets go first: on a fresh clone, which has no image yet, this builds nothing, and
    // load then builds the picture once in the right mode.
    image_->setScale9(m.image_->isScale9(), m.image_->getCapInsets());
    image_->load(m.image_->getImage());
}

} // namespace eng::ui
