/*
 * Draws one sprite frame as a four by four grid of vertices whose outer rows and columns hold the
 * caps. The factories and setTexture both lead to setSpriteFrame, which also resets the content
 * size to the frame's own, so a preferred size has to be set after the frame. The insets are only
 * stored; draw works out the grid anew from the frame, the insets and the content size.
 */
#include "engine/render/Scale9Sprite.h"

#include <algorithm>

#include "engine/render/DrawContext.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace eng {

Scale9Sprite::Scale9Sprite() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

std::shared_ptr<Scale9Sprite> Scale9Sprite::create(const std::string& image, const Rect& capInsets) {
    auto s = std::make_shared<Scale9Sprite>();
    s->setTexture(image);
    s->setCapInsets(capInsets);
    return s;
}

std::shared_ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(const std::string& name,
                                                                      const Rect& capInsets) {
    auto s = std::make_shared<Scale9Sprite>();
    s->setSpriteFrame(SpriteFrameCache::getInstance().frameFor(name));
    s->setCapInsets(capInsets);
    return s;
}

void Scale9Sprite::setSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
    if (!SpriteFrame::samePicture(frame_, frame))
        Redraw::mark();
    frame_ = std::move(frame);
    setContentSize(frame_ ? frame_->size() : Size::ZERO);
}

void Scale9Sprite::setTexture(const std::string& image) {
    setSpriteFrame(SpriteFrame::wholeTexture(TextureCache::getInstance().addImage(image), image));
}

void Scale9Sprite::draw(DrawContext& ctx, const AffineTransform& world, const Color4B& displayed) {
    if (!frame_ || !frame_->texture || displayed.a == 0)
        return;
    const Rect& f = frame_->rect;
    Rect in = insets_;
    if (in.size.width <= 0 || in.size.height <= 0)
        in = Rect(f.size.width / 3, f.size.height / 3, f.size.width / 3, f.size.height / 3);
    // Cap sizes in pixels: left, right, top, bottom.
    float l = std::clamp(in.getMinX(), 0.f, f.size.width), r = std::max(0.f, f.size.width - in.getMaxX());
    float t = std::clamp(in.getMinY(), 0.f, f.size.height), b = std::max(0.f, f.size.height - in.getMaxY());
    const Size& s = getContentSize();
    // Caps of 20 and 20 in a width of 30 give 0.75, so each becomes 15 wide and the centre column
    // has no width. The test for a positive sum prevents a division by zero.
    float kx = (l + r > s.width && l + r > 0) ? s.width / (l + r) : 1.f;
    float ky = (t + b > s.height && t + b > 0) ? s.height / (t + b) : 1.f;
    const float xs[4] = {0, l * kx, s.width - r * kx, s.width};
    const float ys[4] = {s.height, s.height - t * ky, b * ky, 0}; // from the top row down
    float tw = static_cast<float>(frame_->texture->width()),
          th = static_cast<float>(frame_->texture->height());
    // The unscaled caps are used here, so a shrunken cap still shows its whole picture, squeezed.
    const float us[4] = {f.getMinX() / tw, (f.getMinX() + l) / tw, (f.getMaxX() - r) / tw, f.getMaxX() / tw};
    const float vs[4] = {f.getMinY() / th, (f.getMinY() + t) / th, (f.getMaxY() - b) / th, f.getMaxY() / th};
    DrawVertex v[16];
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            v[row * 4 + col] = {{xs[col], ys[row]}, {us[col], vs[row]}, displayed};
    int idx[54];
    int n = 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // The cell's top-left vertex: row 1, column 2 gives 6, and its triangles are 6, 7, 11
            // and 6, 11, 10.
            int a = row * 4 + col;
            for (int k : {a, a + 1, a + 5, a, a + 5, a + 4})
                idx[n++] = k;
        }
    ctx.drawTriangles(frame_->texture.get(), v, 16, idx, 54, world, BlendMode::Normal);
}

} // namespace eng
