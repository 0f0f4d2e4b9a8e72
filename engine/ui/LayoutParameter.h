// LayoutParameter: how a widget is placed by a linear Layout or a ListView: its margins and its
// gravity across the layout's direction. A plain value copied with the widget.
#pragma once

namespace eng::ui {

struct Margin {
    float left = 0.f;
    float top = 0.f;
    float right = 0.f;
    float bottom = 0.f;

    constexpr bool operator==(const Margin& o) const = default;
};

enum class LinearGravity { NONE, LEFT, TOP, RIGHT, BOTTOM, CENTER_VERTICAL, CENTER_HORIZONTAL };

struct LayoutParameter {
    Margin margin;
    LinearGravity gravity = LinearGravity::NONE;

    constexpr bool operator==(const LayoutParameter& o) const = default;
};

} // namespace eng::ui
