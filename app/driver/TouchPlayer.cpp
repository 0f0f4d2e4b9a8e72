/*
 * Queues gestures as touch steps and plays at most one per update, so a gesture spreads over
 * several frames. Gestures queued back to back run in order, each beginning with its Down.
 */
#include "app/driver/TouchPlayer.h"

#include "engine/core/Director.h"

#include <algorithm>

void TouchPlayer::tap(const eng::Vec2& at) {
    steps_.push_back({Phase::Down, at});
    steps_.push_back({Phase::Hold, at});
    steps_.push_back({Phase::Up, at});
}

void TouchPlayer::drag(const eng::Vec2& from, const eng::Vec2& to, int moves) {
    moves = std::max(moves, 1);
    steps_.push_back({Phase::Down, from});
    for (int i = 1; i <= moves; ++i) {
        // With 4 moves, f runs 0.25, 0.5, 0.75, 1, so the last Move reaches the end point before
        // the Up.
        const float f = static_cast<float>(i) / static_cast<float>(moves);
        steps_.push_back({Phase::Move, from + (to - from) * f});
    }
    steps_.push_back({Phase::Up, to});
}

void TouchPlayer::update() {
    if (steps_.empty()) {
        return;
    }
    const Step step = steps_.front();
    steps_.pop_front();
    auto* director = eng::Director::getInstance();
    switch (step.phase) {
    case Phase::Down:
        if (director->injectTouchBegan(step.at)) {
            ++claimed_;
            return;
        }
        // Nothing took the finger: the rest of this gesture touches nothing either.
        ++unclaimed_;
        // Stopping at the next Down keeps a gesture queued behind this one.
        while (!steps_.empty() && steps_.front().phase != Phase::Down) {
            steps_.pop_front();
        }
        return;
    case Phase::Hold:
        return;
    case Phase::Move:
        director->injectTouchMoved(step.at);
        return;
    case Phase::Up:
        director->injectTouchEnded(step.at);
        return;
    }
}
