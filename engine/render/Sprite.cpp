/*
 * Shows one sprite frame stretched over the node's content size. The factories and the other
 * setters all end in the setSpriteFrame that takes a frame pointer, the one place where the frame
 * changes, and draw later reads that frame together with the flips and blend mode.
 */
#include "engine/render/Sprite.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace eng {

Sprite::Sprite() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

std::shared_ptr<Sprite> Sprite::create() {
    return std::make_shared<Sprite>();
}

std::shared_ptr<Sprite> Sprite::create(const std::string& image) {
    auto s = create();
    s->setTexture(image);
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture> tex) {
    auto s = create();
    s->setTexture(std::move(tex));
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
    auto s = create();
    s->setSpriteFrame(std::move(frame));
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    auto s = create();
    s->setSpriteFrame(name);
    return s;
}

void Sprite::setTexture(const std::string& image) {
    setSpriteFrame(SpriteFrame::wholeTexture(TextureCache::getInstance().addImage(image), image));
}

void Sprite::setTexture(std::shared_ptr<Texture> tex) {
    setSpriteFrame(SpriteFrame::wholeTexture(std::move(tex)));
}

// The comparison has to come before the move, while the old frame is still known. The content size
// is reset even for the same picture, so a custom size must be set afterwards; a null frame makes
// it zero.
void Sprite::setSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
    if (!SpriteFrame::samePicture(frame_, frame))
        Redraw::mark();
    frame_ = std::move(frame);
    setContentSize(frame_ ? frame_->size() : Size::ZERO);
}

void Sprite::setSpriteFrame(const std::string& nameOrImage) {
    setSpriteFrame(SpriteFrameCache::getInstance().frameFor(nameOrImage));
}

void Sprite::setDisplayFrameByName(const std::string& frameName) {
    setSpriteFrame(frameName);
}

void Sprite::draw(DrawContext& ctx, const AffineTransform& world, const Color4B& displayed) {
    if (!frame_ || !frame_->texture || displayed.a == 0)
        return;
    const Size& s = getContentSize();
    ctx.drawQuad(*frame_->texture, frame_->rect, Rect(0, 0, s.width, s.height), world, displayed, flipX_,
                 flipY_, blend_);
}

} // namespace eng
