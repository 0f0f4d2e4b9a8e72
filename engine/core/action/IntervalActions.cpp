/*
 * Moves, scales and turns a node by computing each value afresh from a start value and the
 * fraction t, so skipped or uneven steps add up no error. Starting captures the node's current
 * state where the action needs it, and update writes the result back, so start must run first. The
 * absolute forms of move, rotate and Bezier turn their goal into an offset at start and reuse the
 * relative form's update; for scale it is the relative form that builds on the absolute one.
 */
#include "engine/core/action/IntervalActions.h"

#include <cmath>

#include "engine/core/Node.h"

namespace eng {

namespace {
// The four weights sum to 1: at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
float bezier(float a, float b, float c, float d, float t) {
    float u = 1.f - t;
    return u * u * u * a + 3.f * t * u * u * b + 3.f * t * t * u * c + t * t * t * d;
}
} // namespace

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    target_->setPosition(start_ + delta_ * t);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs start_ from the base call above. It is worked out at each start, so a rerun leaves
    // from where the node then is.
    delta_ = end_ - start_;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Replaces the factor the constructor stored as the end value: start 2 and factor 1.5 give 3.
    // byX_ stays untouched, so later runs use the same factor.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    target_->setRotation(start_ + delta_ * t);
}

void RotateTo::startWithTarget(Node* target) {
    RotateBy::startWithTarget(target);
    // fmod leaves a value strictly between -360 and 360, so one correction is enough. From 10 to
    // 350 the difference 340 becomes -20, and the node ends at -10, the same direction as 350.
    // Exactly 180 either way is kept.
    float diff = std::fmod(end_ - start_, 360.f);
    if (diff > 180.f) {
        diff -= 360.f;
    } else if (diff < -180.f) {
        diff += 360.f;
    }
    delta_ = diff;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void BezierBy::update(float t) {
    const BezierConfig& c = config_;
    // The curve's first point is 0 because the configuration is relative to start_, which is added
    // at the end.
    float x = bezier(0.f, c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x, t);
    float y = bezier(0.f, c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y, t);
    target_->setPosition(start_ + Vec2{x, y});
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // absolute_ is kept apart so that each start can derive fresh offsets from it.
    config_ = {absolute_.controlPoint1 - start_, absolute_.controlPoint2 - start_,
               absolute_.endPosition - start_};
}

void FlipY3D::update(float t) {
    // No start value is read: the node takes from_ at t = 0, whatever its turn was before.
    target_->setRotation3DY(from_ + (to_ - from_) * t);
}

} // namespace eng
