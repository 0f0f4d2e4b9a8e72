// AffineTransform: a 2D affine map  x' = a*x + c*y + tx,  y' = b*x + d*y + ty.
// A plain value. `A.concat(B)` is "first A, then B" (apply A to the point, then B).
#pragma once

#include "engine/core/math/Rect.h"
#include "engine/core/math/Vec2.h"

namespace eng {

struct AffineTransform {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f;
    float tx = 0.f, ty = 0.f;

    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The axis-aligned box around the transformed rectangle.
    Rect apply(const Rect& r) const;
    // First this, then `then`.
    AffineTransform concat(const AffineTransform& then) const;
    // The inverse map; identity when this one cannot be inverted (a zero scale).
    AffineTransform invert() const;

    static constexpr AffineTransform translation(float x, float y) { return {1.f, 0.f, 0.f, 1.f, x, y}; }
    static const AffineTransform IDENTITY;
};

inline constexpr AffineTransform AffineTransform::IDENTITY{};

} // namespace eng
