// Vec2: a 2D point or vector in points (design units, y up). A plain value, no invariants.
#pragma once

#include <cmath>

namespace eng {

// Serves both as position and as offset; the type doesn't tell them apart.
struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // s must not be zero; there is no check, and the result would be infinite or NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison on both axes, so positions that went through different arithmetic may
    // differ; fuzzyEquals is for those.
    constexpr bool operator==(const Vec2& o) const = default;

    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // The squares can overflow a float when a component passes about 1.8e19, giving infinity.
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    // Equal within eps on both axes: for comparing computed positions.
    bool fuzzyEquals(const Vec2& o, float eps) const {
        // Each axis is tested alone and the limit is included: with eps 1 an offset of (1, 1)
        // passes, though its distance is 1.41.
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }

    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
};

inline constexpr Vec2 Vec2::ZERO{0.f, 0.f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.f, 0.f};

// A free function, since a member operator can't have a float on its left.
inline constexpr Vec2 operator*(float s, const Vec2& v) {
    return v * s;
}

} // namespace eng
