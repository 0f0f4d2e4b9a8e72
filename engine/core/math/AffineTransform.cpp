/*
 * Maps rectangles through an affine transform, chains two transforms and inverts one, each
 * returning a new value.
 */
#include "engine/core/math/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace eng {

Rect AffineTransform::apply(const Rect& r) const {
    // All four corners are needed, since under rotation or skew any of them can be the extreme
    // one.
    Vec2 p[4] = {apply(Vec2{r.getMinX(), r.getMinY()}), apply(Vec2{r.getMaxX(), r.getMinY()}),
                 apply(Vec2{r.getMinX(), r.getMaxY()}), apply(Vec2{r.getMaxX(), r.getMaxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    // This map's translation goes through t too: a shift of 10 followed by a scale of 2 becomes
    // 20.
    return {t.a * a + t.c * b, t.b * a + t.d * b,          t.a * c + t.c * d,
            t.b * c + t.d * d, t.a * tx + t.c * ty + t.tx, t.b * tx + t.d * ty + t.ty};
}

AffineTransform AffineTransform::invert() const {
    float det = a * d - b * c;
    // Very small scales count as singular too: 1e-7 on both axes gives 1e-14, so identity is
    // returned.
    if (std::fabs(det) < 1e-12f) {
        return IDENTITY;
    }
    float inv = 1.f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

} // namespace eng
