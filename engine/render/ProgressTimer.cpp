/*
 * Draws part of a sprite's picture as a textured polygon. visiblePolygon turns the percentage into
 * an outline in node space, and draw maps each outline point into the sprite's frame and splits
 * the outline into triangles. Both work from the content size that setSprite takes from the
 * sprite, so a changed percentage moves the cut, not the picture.
 */
#include "engine/render/ProgressTimer.h"

#include <algorithm>
#include <cmath>

namespace eng {

ProgressTimer::ProgressTimer() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

std::shared_ptr<ProgressTimer> ProgressTimer::create(const std::shared_ptr<Sprite>& sprite) {
    auto p = std::make_shared<ProgressTimer>();
    p->setSprite(sprite);
    return p;
}

void ProgressTimer::setSprite(const std::shared_ptr<Sprite>& sprite) {
    changeDrawn(sprite_, sprite);
    // Without a sprite the size is zero, for which visiblePolygon returns no points.
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setPercentage(float p) {
    // The clamp keeps the sweep within one full turn and the bar within the picture.
    changeDrawn(percentage_, std::clamp(p, 0.f, 100.f));
}

std::vector<Vec2> ProgressTimer::visiblePolygon() const {
    const Size& s = getContentSize();
    std::vector<Vec2> out;
    if (percentage_ <= 0.f || s.width <= 0 || s.height <= 0)
        return out;
    if (type_ == Type::BAR) {
        float w = s.width * percentage_ / 100.f;
        // A reversed bar keeps its right edge fixed: width 200 at 30 % gives w = 60 and x0 = 140.
        float x0 = reverse_ ? s.width - w : 0.f;
        return {{x0, 0}, {x0 + w, 0}, {x0 + w, s.height}, {x0, s.height}};
    }
    const Vec2 c{midpoint_.x * s.width, midpoint_.y * s.height};
    // The boundary walked clockwise from twelve o'clock: the corners with their angles from the top.
    auto angleOf = [&](const Vec2& p) {
        float a = std::atan2(p.x - c.x, p.y - c.y); // 0 at the top, clockwise positive
        return a < 0 ? a + 2.f * static_cast<float>(M_PI) : a;
    };
    const Vec2 corners[4] = {{s.width, s.height}, {s.width, 0}, {0, 0}, {0, s.height}};
    const float twoPi = 2.f * static_cast<float>(M_PI);
    float sweep = twoPi * percentage_ / 100.f;
    // Where a ray from the centre at clockwise angle a meets the rectangle.
    auto edgePoint = [&](float a) {
        float dx = std::sin(a), dy = std::cos(a);
        // Each side the ray heads towards gives a distance, and the smallest is the first one hit.
        // The 1e-6 limits skip sides nearly parallel to the ray, where the division would blow up.
        float t = 1e9f;
        if (dx > 1e-6f)
            t = std::min(t, (s.width - c.x) / dx);
        if (dx < -1e-6f)
            t = std::min(t, -c.x / dx);
        if (dy > 1e-6f)
            t = std::min(t, (s.height - c.y) / dy);
        if (dy < -1e-6f)
            t = std::min(t, -c.y / dy);
        return Vec2{c.x + dx * t, c.y + dy * t};
    };
    // Reverse sweeps anticlockwise: mirror the angles.
    auto mirror = [&](const Vec2& p) { return reverse_ ? Vec2{2 * c.x - p.x, p.y} : p; };
    out.push_back(c);
    out.push_back(mirror(edgePoint(0.f)));
    std::vector<std::pair<float, Vec2>> inside;
    for (const Vec2& k : corners) {
        Vec2 m = mirror(k); // the corner in the unmirrored sweep frame
        float a = angleOf(m);
        // Strict bounds, because the edge points pushed before and after the corners already cover
        // both ends. In a 100 x 100 picture 25 % sweeps to 90 degrees, so only the corner at 45
        // degrees joins: (50,50), (50,100), (100,100), (100,50).
        if (a > 0.f && a < sweep)
            inside.push_back({a, k});
    }
    // The corners are listed clockwise, so a reverse sweep meets them in another order.
    std::sort(inside.begin(), inside.end(), [](auto& x, auto& y) { return x.first < y.first; });
    for (auto& [a, k] : inside)
        out.push_back(k);
    out.push_back(mirror(edgePoint(std::min(sweep, twoPi))));
    return out;
}

void ProgressTimer::draw(DrawContext& ctx, const AffineTransform& world, const Color4B& displayed) {
    if (!sprite_ || !sprite_->getSpriteFrame() || displayed.a == 0)
        return;
    std::vector<Vec2> poly = visiblePolygon();
    // This also keeps a zero width or height out of the divisions below.
    if (poly.size() < 3)
        return;
    const SpriteFrame& f = *sprite_->getSpriteFrame();
    const Size& s = getContentSize();
    float tw = static_cast<float>(f.texture->width()), th = static_cast<float>(f.texture->height());
    Color4B tint = displayed.modulate(Color4B(sprite_->getColor(), sprite_->getOpacity()));
    std::vector<DrawVertex> v;
    for (const Vec2& p : poly) {
        float u = (f.rect.getMinX() + p.x / s.width * f.rect.size.width) / tw;
        // Node y grows upwards but the frame's rows run downwards, so p.y = s.height maps to the
        // frame's top row.
        float vv = (f.rect.getMinY() + (1.f - p.y / s.height) * f.rect.size.height) / th;
        v.push_back({p, {u, vv}, tint});
    }
    std::vector<int> idx;
    if (type_ == Type::BAR) {
        idx = {0, 1, 2, 0, 2, 3};
    } else {
        // Each triangle joins the centre to two neighbouring points, so n points give n - 2
        // triangles.
        for (std::size_t k = 1; k + 1 < v.size(); ++k)
            idx.insert(idx.end(), {0, static_cast<int>(k), static_cast<int>(k + 1)});
    }
    ctx.drawTriangles(f.texture.get(), v.data(), v.size(), idx.data(), idx.size(), world, BlendMode::Normal);
}

} // namespace eng
