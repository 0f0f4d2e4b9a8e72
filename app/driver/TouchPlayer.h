// TouchPlayer: a person's finger on the screen, played through the engine's touch injection one step
// a frame. A tap puts the finger down, holds it for a frame and lifts it at the same point; a drag
// puts it down, moves it in even steps, one a frame, and lifts it at the end. Whatever the scene has
// at that point takes the touch, exactly as for a real finger: a covered button is not pressed. One
// gesture at a time: a new one waits for the one under way. Frame-loop thread only.
#pragma once

#include "engine/core/math/Vec2.h"

#include <deque>

class TouchPlayer {
public:
    static constexpr const char* TAG = "TouchPlayer";

    void tap(const eng::Vec2& at);
    void drag(const eng::Vec2& from, const eng::Vec2& to, int moves);
    // Plays the next step of the gesture under way; once per frame.
    void update();
    bool busy() const { return !steps_.empty(); }
    // Gestures whose touch down something in the scene claimed, and those nothing claimed.
    int claimed() const { return claimed_; }
    int unclaimed() const { return unclaimed_; }

private:
    enum class Phase { Down, Hold, Move, Up };
    struct Step {
        Phase phase;
        eng::Vec2 at;
    };
    std::deque<Step> steps_;
    int claimed_ = 0;
    int unclaimed_ = 0;
};
