// Size: a width and a height in points. A plain value.
#pragma once

namespace eng {

struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size& o) const = default;

    static const Size ZERO;
};

inline constexpr Size Size::ZERO{0.f, 0.f};

} // namespace eng
