/*
 * Keeps the movement, time and flags of one armature and turns passing time into START, COMPLETE
 * and LOOP_COMPLETE calls. Starting a movement sets the state, then has the owner run its timer,
 * and calls back last; that timer feeds update until the animation stops or pauses. Movements are
 * read from the owner's data through a plain pointer.
 */
#include "engine/render/ArmatureAnimation.h"

#include "engine/core/Redraw.h"
#include "engine/render/Armature.h"

namespace eng {

int ArmatureAnimation::getMovementCount() const {
    return static_cast<int>(owner_->getData().movements.size());
}

const ArmatureMovement* ArmatureAnimation::currentMovement() const {
    const auto& mv = owner_->getData().movements;
    return current_ >= 0 && current_ < static_cast<int>(mv.size()) ? &mv[current_] : nullptr;
}

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    static const std::string none;
    const ArmatureMovement* m = currentMovement();
    return m ? m->name : none;
}

bool ArmatureAnimation::play(const std::string& movementName, int loop) {
    const auto& mv = owner_->getData().movements;
    for (std::size_t i = 0; i < mv.size(); ++i)
        if (mv[i].name == movementName)
            return playWithIndex(static_cast<int>(i), loop);
    return false;
}

bool ArmatureAnimation::playWithIndex(int index, int loop) {
    const auto& mv = owner_->getData().movements;
    if (index < 0 || index >= static_cast<int>(mv.size()))
        return false;
    current_ = index;
    loop_ = loop < 0 ? mv[index].loop : loop > 0;
    time_ = 0.f;
    playing_ = true;
    paused_ = false;
    Redraw::mark();
    owner_->keepTicking();
    if (callback_)
        callback_(owner_, MovementEventType::START, mv[index].name);
    return true;
}

void ArmatureAnimation::resume() {
    // After stop() this starts nothing, since playing_ is still false and keepTicking returns.
    paused_ = false;
    owner_->keepTicking();
}

void ArmatureAnimation::update(float dt) {
    const ArmatureMovement* m = currentMovement();
    if (!m || !playing_ || paused_ || dt <= 0)
        return;
    time_ += dt * speed_;
    // Copied so that the name, like the duration below, no longer depends on m once a callback has
    // run.
    std::string id = m->name;
    if (time_ < m->duration)
        return;
    if (!loop_) {
        // The state is settled before the callback, so a handler may start another movement from
        // COMPLETE and nothing here overwrites it.
        time_ = m->duration;
        playing_ = false;
        if (callback_)
            callback_(owner_, MovementEventType::COMPLETE, id);
        return;
    }
    // One report per cycle crossed; the callback may stop the animation or remove its armature.
    // A cycle of no length (data registered by hand) ends once a frame rather than spinning.
    float duration = m->duration;
    if (duration <= 0.f) {
        time_ = 0.f;
        if (callback_)
            callback_(owner_, MovementEventType::LOOP_COMPLETE, id);
        return;
    }
    // After a long frame, time 2.0 with duration 0.8 gives two reports and leaves 0.4, so the
    // leftover time carries into the next cycle.
    while (time_ >= duration && playing_) {
        time_ -= duration;
        if (callback_)
            callback_(owner_, MovementEventType::LOOP_COMPLETE, id);
    }
}

} // namespace eng
