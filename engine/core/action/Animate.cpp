/*
 * Turns the action's progress into a count of frames over all loops and shows the matching frame
 * name on the node.
 */
#include "engine/core/action/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace eng {

Animate::Animate(std::shared_ptr<Animation> animation)
    : ActionInterval(animation ? animation->getDuration() : 0.f), animation_(std::move(animation)) {}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    original_ = target->getDisplayFrameName();
    // No unit is -1, so the first update sets a frame even when it is unit 0.
    shown_ = -1;
}

void Animate::stop() {
    // Runs before the base stop, while target_ is still at hand. An empty original name is not
    // restored.
    if (target_ != nullptr && animation_ && animation_->getRestoreOriginalFrame() && !original_.empty()) {
        target_->setDisplayFrameByName(original_);
    }
    ActionInterval::stop();
}

void Animate::update(float t) {
    if (!animation_ || animation_->getFrames().empty() || animation_->getLoops() == 0) {
        return;
    }
    const auto& frames = animation_->getFrames();
    const long total = static_cast<long>(frames.size()) * static_cast<long>(animation_->getLoops());
    // Frame k shows from k * delay on; a hair of float error must not skip a frame's start.
    long unit = static_cast<long>(std::floor(std::clamp(t, 0.f, 1.f) * static_cast<double>(total) + 1e-4));
    // With 3 frames and 2 loops, t = 0.5 gives unit 3, which is frame 0 again; t = 1 gives 6, held
    // to 5, the last frame.
    unit = std::min(unit, total - 1);
    if (unit != shown_) {
        shown_ = unit;
        target_->setDisplayFrameByName(frames[static_cast<std::size_t>(unit) % frames.size()]);
    }
}

} // namespace eng
