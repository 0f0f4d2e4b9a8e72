// DrawContext: what a node draws into. Node kinds describe their pictures as textured triangles in
// node space plus the node's world transform (design points, y up); a backend maps them to pixels.
// The clip stack holds world-space rectangles, each intersected with the one below it.
// Implementations: SdlDrawContext (SDL renderer: window, offscreen, render textures) and, in tests,
// recording contexts. One frame at a time, frame-loop thread only.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/math/AffineTransform.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vec2.h"

namespace eng {

class Texture;

// pos in node space (points, y up); uv in the texture, 0..1 with v = 0 at the image's top row.
struct DrawVertex {
    Vec2 pos;
    Vec2 uv;
    Color4B color;
};

enum class BlendMode { Normal, Additive };

class DrawContext {
public:
    virtual ~DrawContext() = default;

    // The one primitive: indexed triangles, textured when tex is given, else flat-coloured.
    virtual void drawTriangles(const Texture* tex, const DrawVertex* v, std::size_t nv, const int* idx,
                               std::size_t ni, const AffineTransform& world, BlendMode blend) = 0;

    // A sub-rectangle of a texture (pixels, origin top-left) over a node-space rectangle.
    void drawQuad(const Texture& tex, const Rect& srcPixels, const Rect& dst, const AffineTransform& world,
                  const Color4B& color, bool flipX = false, bool flipY = false,
                  BlendMode blend = BlendMode::Normal);
    void fillRect(const Rect& r, const AffineTransform& world, const Color4B& color);

    void pushClip(const Rect& worldRect);
    void popClip();
    // The current clip in world space, or none.
    std::optional<Rect> currentClip() const;

    std::size_t drawCalls() const { return drawCalls_; }
    std::size_t triangles() const { return triangles_; }
    void resetCounters() { drawCalls_ = triangles_ = 0; }

protected:
    // Called whenever the clip stack changes.
    virtual void applyClip(const std::optional<Rect>& worldRect) = 0;
    void count(std::size_t indices) {
        ++drawCalls_;
        triangles_ += indices / 3;
    }

private:
    std::vector<Rect> clips_;
    std::size_t drawCalls_ = 0;
    std::size_t triangles_ = 0;
};

// The intersection of two rectangles (empty size when they do not overlap).
Rect intersectRects(const Rect& a, const Rect& b);

} // namespace eng
