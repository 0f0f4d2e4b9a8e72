// ArmatureAnimation: the player of one Armature's movements. play by name or index, with loop
// -1 (the movement's own setting), 0 (once) or 1 (loop); a speed scale; pause, resume and stop.
// Time advances by update(dt x speed). A movement that is not looping reports COMPLETE once its
// duration has passed and stops on its last frame; a looping one reports LOOP_COMPLETE at the end
// of every cycle. The callback may remove or destroy its armature. Owned by its Armature; frame-loop
// thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/render/ArmatureDataManager.h"

namespace eng {

class Armature;

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

class ArmatureAnimation {
public:
    static constexpr const char* TAG = "ArmatureAnimation";
    using MovementCallback =
        std::function<void(Armature* armature, MovementEventType type, const std::string& movementID)>;

    explicit ArmatureAnimation(Armature* owner) : owner_(owner) {}

    // False when the armature has no such movement.
    bool play(const std::string& movementName, int loop = -1);
    bool playWithIndex(int index, int loop = -1);
    void stop() { playing_ = false; }
    void pause() { paused_ = true; }
    void resume();
    bool isPlaying() const { return playing_ && !paused_; }
    void setSpeedScale(float s) { speed_ = s < 0 ? 0 : s; }
    float getSpeedScale() const { return speed_; }
    int getMovementCount() const;
    const std::string& getCurrentMovementID() const;
    const ArmatureMovement* currentMovement() const;
    // Seconds into the current movement.
    float getCurrentTime() const { return time_; }
    void setMovementEventCallFunc(MovementCallback fn) { callback_ = std::move(fn); }

    void update(float dt);

private:
    Armature* owner_;
    int current_ = -1;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    float speed_ = 1.f;
    float time_ = 0.f;
    MovementCallback callback_;
};

} // namespace eng
