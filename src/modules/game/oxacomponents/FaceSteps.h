// FaceSteps: the emoji panel's sheet, pure values apart from any drawing. Emoji n (1 to 14) lies at
// its home: two rows of seven, 1 to 7 at y 170 and 8 to 14 at y 50, at x 75, 175, ..., 675 (each drawn
// 1.4 times its size). An appearance step of d points pulled up gives k = floor((d - 50) / 10) + 1 and
// moves emoji i up by 10 (k - i) points from where it stands (down when negative), never above its
// home: during a slow pull the later emoji first sink and then rise back in order. A step of 300 or
// more enables taps. A touch is a tap when it ends less than 5 points from where it began in both
// directions. Any thread.
#pragma once

#include "engine/core/math/Vec2.h"

struct FaceSteps {
    static constexpr const char* TAG = "FaceSteps";
    static constexpr int kCount = 14;
    static constexpr int kPerRow = 7;
    static constexpr float kScale = 1.4f;
    static constexpr float kTapsFrom = 300;
    static constexpr float kTapSlop = 5;

    // The home of emoji n (1 to 14) in the sheet.
    static eng::Vec2 home(int n);
    static int k(float distance);
    // Where emoji n stands after a step of `distance` from height `y`.
    static float stepY(int n, float y, float distance);
    static bool enablesTaps(float distance) { return distance >= kTapsFrom; }
    static bool isTap(eng::Vec2 began, eng::Vec2 ended);
};
