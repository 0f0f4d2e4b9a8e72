// Touch: one finger's contact, in world (design) points with y up. A plain value kept by the
// TouchDispatcher from began to ended/cancelled.
#pragma once

#include "engine/core/math/Vec2.h"

namespace eng {

struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;

    const Vec2& getLocation() const { return location; }
    const Vec2& getPreviousLocation() const { return previousLocation; }
    const Vec2& getStartLocation() const { return startLocation; }
    Vec2 getDelta() const { return location - previousLocation; }
};

} // namespace eng
