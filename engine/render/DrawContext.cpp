/*
 * Turns rectangles into pairs of triangles for the backend's drawTriangles and keeps the stack of
 * clip rectangles. Both shape helpers end in that one virtual call. Both clip calls end in
 * applyClip, so the backend hears of a push or pop together with the rectangle now in force.
 */
#include "engine/render/DrawContext.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace eng {

Rect intersectRects(const Rect& a, const Rect& b) {
    float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    // A gap between the inputs would give a negative size; the clamp makes it zero, and further
    // intersections then stay empty.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

void DrawContext::drawQuad(const Texture& tex, const Rect& src, const Rect& dst, const AffineTransform& world,
                           const Color4B& color, bool flipX, bool flipY, BlendMode blend) {
    float tw = static_cast<float>(tex.width()), th = static_cast<float>(tex.height());
    float u0 = src.getMinX() / tw, u1 = src.getMaxX() / tw;
    float v0 = src.getMinY() / th, v1 = src.getMaxY() / th;
    // Swapping texture coordinates mirrors the picture while the corners and their winding stay as
    // they are.
    if (flipX)
        std::swap(u0, u1);
    if (flipY)
        std::swap(v0, v1);
    // v grows down the image but y grows up, so the lower corners take v1 and the upper ones v0.
    const DrawVertex v[4] = {{{dst.getMinX(), dst.getMinY()}, {u0, v1}, color},
                             {{dst.getMaxX(), dst.getMinY()}, {u1, v1}, color},
                             {{dst.getMaxX(), dst.getMaxY()}, {u1, v0}, color},
                             {{dst.getMinX(), dst.getMaxY()}, {u0, v0}, color}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(&tex, v, 4, idx, 6, world, blend);
}

void DrawContext::fillRect(const Rect& r, const AffineTransform& world, const Color4B& color) {
    const DrawVertex v[4] = {{{r.getMinX(), r.getMinY()}, {}, color},
                             {{r.getMaxX(), r.getMinY()}, {}, color},
                             {{r.getMaxX(), r.getMaxY()}, {}, color},
                             {{r.getMinX(), r.getMaxY()}, {}, color}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(nullptr, v, 4, idx, 6, world, BlendMode::Normal);
}

void DrawContext::pushClip(const Rect& worldRect) {
    // Each entry is stored already intersected, so popClip can restore the one below without
    // recomputing anything.
    clips_.push_back(clips_.empty() ? worldRect : intersectRects(clips_.back(), worldRect));
    applyClip(clips_.back());
}

void DrawContext::popClip() {
    if (!clips_.empty())
        clips_.pop_back();
    // Once the last entry is gone this passes nullopt, which means no clip.
    applyClip(currentClip());
}

std::optional<Rect> DrawContext::currentClip() const {
    if (clips_.empty())
        return std::nullopt;
    return clips_.back();
}

} // namespace eng
