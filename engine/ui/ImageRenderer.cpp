/*
 * Holds at most one child, a plain sprite or a nine-slice, and rebuilds it when the name, mode or
 * insets change. The size given to fit is stored as this node's content size, which lets rebuild
 * apply it to the new child without asking the owner.
 */
#include "engine/ui/ImageRenderer.h"

#include "engine/render/DrawContext.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"

namespace eng::ui {

std::shared_ptr<ImageRenderer> ImageRenderer::create() {
    auto r = std::make_shared<ImageRenderer>();
    r->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // The picture takes the widget's colour and opacity (a disabled button's tint, a fading popup).
    r->setCascadeColorEnabled(true);
    r->setCascadeOpacityEnabled(true);
    return r;
}

void ImageRenderer::load(const std::string& image) {
    // Widgets reload on state changes, so an unchanged name keeps its sprite.
    if (image == image_ && (sprite_ || nine_ || image.empty()))
        return;
    image_ = image;
    rebuild();
}

void ImageRenderer::setScale9(bool on, const Rect& capInsets) {
    if (on == scale9_ && capInsets == insets_)
        return;
    scale9_ = on;
    insets_ = capInsets;
    rebuild();
}

void ImageRenderer::rebuild() {
    Size keep = getContentSize();
    removeAllChildren();
    sprite_.reset();
    nine_.reset();
    if (image_.empty())
        return;
    if (scale9_) {
        nine_ = Scale9Sprite::createWithSpriteFrameName(image_, insets_);
        nine_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        addChild(nine_);
    } else {
        sprite_ = Sprite::createWithSpriteFrameName(image_);
        sprite_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        addChild(sprite_);
    }
    // Before the first fit the size is zero, and the child is left unscaled until the owner fits
    // it.
    if (keep.width > 0.f || keep.height > 0.f)
        fit(keep, getPosition());
}

Size ImageRenderer::getNaturalSize() const {
    if (sprite_)
        return sprite_->getContentSize();
    // fit changes the preferred size, so the original size is what stays independent of
    // stretching.
    if (nine_)
        return nine_->getOriginalSize();
    return Size::ZERO;
}

void ImageRenderer::fit(const Size& size, const Vec2& centre) {
    setContentSize(size);
    setPosition(centre);
    Vec2 mid{size.width * 0.5f, size.height * 0.5f};
    if (nine_) {
        nine_->setPreferredSize(size);
        nine_->setPosition(mid);
    } else if (sprite_) {
        Size n = sprite_->getContentSize();
        // The scale is computed from the image's own size, so repeated fits do not add up: 50x20
        // fitted to 100x20 gives (2, 1). A zero side gets scale 1 to avoid dividing by zero.
        sprite_->setScale(n.width > 0.f ? size.width / n.width : 1.f,
                          n.height > 0.f ? size.height / n.height : 1.f);
        sprite_->setPosition(mid);
    }
}

void ImageRenderer::visitClipped(DrawContext& ctx, const AffineTransform& widgetWorld,
                                 const Color4B& displayed, const Rect& visible) {
    if (visible.size.width <= 0.f || visible.size.height <= 0.f)
        return;
    // The rectangle is in widget space, so the widget's transform takes it to the world. The pop
    // must match this push, or later drawing stays clipped.
    ctx.pushClip(widgetWorld.apply(visible));
    visit(ctx, widgetWorld, displayed);
    ctx.popClip();
}

} // namespace eng::ui
