// Armature: the skeletal-animation node stand-in. Made by name from the ArmatureDataManager; a name
// that is not registered gives a placeholder armature (one 1 s movement, logged once) so callers
// that wait for completion still get it. It draws the current movement's frame where the movement
// has frames, else a labelled placeholder box. Mirror it with setScaleX(-1). Its animation advances
// on the node's per-frame timer while it plays in the scene (a stopped or paused one holds no timer,
// so an idle screen can sleep); the animation object lives as long as
// the node. Frame-loop thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/render/ArmatureAnimation.h"
#include "engine/render/ArmatureDataManager.h"

namespace eng {

class Label;

class Armature : public Node {
public:
    static constexpr const char* TAG = "Armature";
    static std::shared_ptr<Armature> create(const std::string& name);
    explicit Armature(ArmatureData data, bool placeholder);

    ArmatureAnimation& getAnimation() { return animation_; }
    const ArmatureData& getData() const { return data_; }
    bool isPlaceholder() const { return placeholder_; }

    void onEnter() override;
    void onExit() override;
    void draw(DrawContext& ctx, const AffineTransform& world, const Color4B& displayed) override;

private:
    friend class ArmatureAnimation;
    // Runs the animation on the per-frame timer while it plays in the scene (called when it starts
    // or resumes; the timer ends itself once the animation stops or pauses).
    void keepTicking();

    ArmatureData data_;
    bool placeholder_;
    ArmatureAnimation animation_;
    std::shared_ptr<Label> caption_;
};

} // namespace eng
