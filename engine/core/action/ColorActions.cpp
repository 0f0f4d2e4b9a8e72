#include "engine/core/action/ColorActions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace eng {

namespace {
// Eases may overshoot: keep the channel a byte.
std::uint8_t lerpByte(std::uint8_t a, std::uint8_t b, float t) {
    float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}
} // namespace

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    target_->setOpacity(lerpByte(from_, to_, t));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    target_->setColor(
        {lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
}

} // namespace eng
