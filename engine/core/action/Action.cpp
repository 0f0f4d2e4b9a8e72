/*
 * Base behaviour of actions: starting resets their progress, and step() turns frame time into the
 * fraction handed to update().
 */
#include "engine/core/action/Action.h"

#include <algorithm>

namespace eng {

namespace {
// Accumulated float frame steps may land a hair short of the duration; that counts as done.
constexpr double kDoneSlack = 1e-6;
} // namespace

void Action::startWithTarget(Node* target) {
    target_ = target;
    cancelled_ = false;
}

void Action::stop() {
    target_ = nullptr;
}

bool Action::isDone() const {
    return true;
}

void Action::step(float) {}

void Action::update(float) {}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.f);
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
}

bool ActionInterval::isDone() const {
    return elapsed_ + kDoneSlack >= duration_;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    // With dt of zero or more, a zero duration is done at once and never reaches the division; 0.5
    // s into 2 s gives update(0.25), and an overshoot gives exactly 1.
    if (isDone()) {
        update(1.f);
    } else {
        update(static_cast<float>(std::max(0.0, elapsed_ / duration_)));
    }
}

} // namespace eng
