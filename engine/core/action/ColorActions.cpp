#include "engine/core/action/ColorActions.h"

#include "engine/core/Node.h"

namespace eng {

namespace {
// Eases may overshoot: keep the channel a byte. Rounds half away from zero, as lround does (in
// double, where v + 0.5 is exact), without the library call; NaN gives 0.
std::uint8_t lerpByte(std::uint8_t a, std::uint8_t b, float t) {
    const float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    if (!(v > 0.f)) {
        return 0;
    }
    if (v >= 255.f) {
        return 255;
    }
    return static_cast<std::uint8_t>(static_cast<double>(v) + 0.5);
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
