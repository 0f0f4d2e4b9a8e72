// Animation and Animate: frame animation by frame name. An Animation is a list of frame names shown
// for `delayPerUnit` seconds each, `loops` times; Animate plays it on a node through
// Node::setDisplayFrameByName (a sprite resolves the name to a frame; a plain node ignores it).
// With restoreOriginalFrame the node gets its frame back when the action stops.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/action/Action.h"
#include "engine/core/action/ActionPool.h"

namespace eng {

class Animation {
public:
    static std::shared_ptr<Animation> create(std::vector<std::string> frames, float delayPerUnit,
                                             unsigned loops = 1) {
        return std::make_shared<Animation>(std::move(frames), delayPerUnit, loops);
    }
    Animation(std::vector<std::string> frames, float delayPerUnit, unsigned loops)
        : frames_(std::move(frames)), delay_(delayPerUnit > 0.f ? delayPerUnit : 0.f), loops_(loops) {}

    void addFrame(const std::string& name) { frames_.push_back(name); }
    const std::vector<std::string>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    unsigned getLoops() const { return loops_; }
    float getDuration() const {
        return delay_ * static_cast<float>(frames_.size()) * static_cast<float>(loops_);
    }
    void setRestoreOriginalFrame(bool on) { restore_ = on; }
    bool getRestoreOriginalFrame() const { return restore_; }

private:
    std::vector<std::string> frames_;
    float delay_;
    unsigned loops_;
    bool restore_ = false;
};

class Animate : public ActionInterval {
public:
    static std::shared_ptr<Animate> create(std::shared_ptr<Animation> animation) {
        return makeAction<Animate>(std::move(animation));
    }
    explicit Animate(std::shared_ptr<Animation> animation);
    std::shared_ptr<Action> clone() const override { return create(animation_); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    const std::shared_ptr<Animation>& getAnimation() const { return animation_; }

private:
    std::shared_ptr<Animation> animation_;
    std::string original_;
    long shown_ = -1;
};

} // namespace eng
