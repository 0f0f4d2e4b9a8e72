/*
 * Passes the fraction t through a curve and hands the result to the wrapped action's update, while
 * start and stop are forwarded to that action as well. The curves are pure functions of t, plus a
 * period for the elastic ones, so an ease keeps no running state of its own here. Start must come
 * before update, because it gives the inner action its target.
 */
#include "engine/core/action/EaseActions.h"

#include <cmath>
#include <numbers>

namespace eng {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
// The in-out form halves each side's output, so a larger constant keeps its overshoot near the 10%
// that kBack gives.
constexpr float kBackInOut = kBack * 1.525f;
} // namespace

// The base is initialised before inner_, so the duration is read before the pointer is moved from.
// A null inner gives duration 0.
ActionEase::ActionEase(std::shared_ptr<ActionInterval> inner)
    : ActionInterval(inner ? inner->getDuration() : 0.f), inner_(std::move(inner)) {}

std::shared_ptr<ActionInterval> ActionEase::cloneInner() const {
    // The cast is unchecked: the inner action's clone() must return an ActionInterval.
    return inner_ ? std::static_pointer_cast<ActionInterval>(inner_->clone()) : nullptr;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) {
        // Set before the inner start, so the link to this ease is already in place when that start
        // runs.
        inner_->setOuter(this);
        inner_->startWithTarget(target);
    }
}

void ActionEase::stop() {
    if (inner_) {
        inner_->stop();
    }
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (inner_) {
        inner_->update(ease(t));
    }
}

float EaseSineIn::ease(float t) const {
    return t >= 1.f ? 1.f : 1.f - std::cos(t * kPi / 2.f);
}

float EaseSineOut::ease(float t) const {
    return std::sin(t * kPi / 2.f);
}

float EaseSineInOut::ease(float t) const {
    return t >= 1.f ? 1.f : -0.5f * (std::cos(kPi * t) - 1.f);
}

// At 0 the formula would give 2^-10, about 0.001, hence the guard; at 1 the exponent is 0 and the
// result exactly 1.
float EaseExponentialIn::ease(float t) const {
    return t <= 0.f ? 0.f : std::pow(2.f, 10.f * (t - 1.f));
}

float EaseExponentialOut::ease(float t) const {
    return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t);
}

float EaseExponentialInOut::ease(float t) const {
    if (t <= 0.f || t >= 1.f) {
        return t <= 0.f ? 0.f : 1.f;
    }
    // u runs from -1 to 1 and both halves meet at 0.5: t = 0.25 gives 0.5 * 2^-5 = 0.0156, t =
    // 0.75 gives 0.9844.
    float u = 2.f * t - 1.f;
    return t < 0.5f ? 0.5f * std::pow(2.f, 10.f * u) : 0.5f * (2.f - std::pow(2.f, -10.f * u));
}

float EaseBackIn::ease(float t) const {
    // Negative until t reaches about 0.63: t = 0.5 gives 0.25 * (1.351 - 1.702) = -0.088, so the
    // inner action first backs away.
    return t * t * ((kBack + 1.f) * t - kBack);
}

float EaseBackOut::ease(float t) const {
    float u = t - 1.f;
    return u * u * ((kBack + 1.f) * u + kBack) + 1.f;
}

float EaseBackInOut::ease(float t) const {
    float u = 2.f * t;
    if (u < 1.f) {
        return 0.5f * u * u * ((kBackInOut + 1.f) * u - kBackInOut);
    }
    u -= 2.f;
    return 0.5f * (u * u * ((kBackInOut + 1.f) * u + kBackInOut) + 2.f);
}

float EaseElasticIn::ease(float t) const {
    if (t <= 0.f || t >= 1.f) {
        return t <= 0.f ? 0.f : 1.f;
    }
    // The quarter-period shift puts the sine at -1 when u = 0, so the curve arrives at 1.
    float s = period_ / 4.f, u = t - 1.f;
    return -std::pow(2.f, 10.f * u) * std::sin((u - s) * 2.f * kPi / period_);
}

float EaseElasticOut::ease(float t) const {
    if (t <= 0.f || t >= 1.f) {
        return t <= 0.f ? 0.f : 1.f;
    }
    float s = period_ / 4.f;
    // With period 0.3, t = 0.15 puts the sine at its peak: 2^-1.5 + 1 = 1.354, the first
    // overshoot.
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * 2.f * kPi / period_) + 1.f;
}

float EaseElasticInOut::ease(float t) const {
    if (t <= 0.f || t >= 1.f) {
        return t <= 0.f ? 0.f : 1.f;
    }
    float s = period_ / 4.f, u = 2.f * t - 1.f;
    float wave = std::sin((u - s) * 2.f * kPi / period_);
    return u < 0.f ? -0.5f * std::pow(2.f, 10.f * u) * wave : 0.5f * std::pow(2.f, -10.f * u) * wave + 1.f;
}

} // namespace eng
