/*
 * Computes the sheet's positions and tap test without any state; stepY combines k with home, whose
 * height is its ceiling.
 */
#include "modules/game/oxacomponents/FaceSteps.h"

#include <algorithm>
#include <cmath>

eng::Vec2 FaceSteps::home(int n) {
    const int column = (n - 1) % kPerRow;
    return {75.0f + 100.0f * static_cast<float>(column), n <= kPerRow ? 170.0f : 50.0f};
}

int FaceSteps::k(float distance) {
    // floor matters below 50: a distance of 45 gives -1 + 1 = 0, where a plain cast would give 1.
    return static_cast<int>(std::floor((distance - 50) / 10)) + 1;
}

float FaceSteps::stepY(int n, float y, float distance) {
    const float moved = y + 10.0f * static_cast<float>(k(distance) - n);
    return std::min(moved, home(n).y);
}

bool FaceSteps::isTap(eng::Vec2 began, eng::Vec2 ended) {
    return std::abs(ended.x - began.x) < kTapSlop && std::abs(ended.y - began.y) < kTapSlop;
}
