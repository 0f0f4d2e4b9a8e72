// EventListenerTouchOneByOne: a touch listener bound to a node (held weakly).
//
// onTouchBegan returns true to claim the touch; the claimer alone then receives onTouchMoved,
// onTouchEnded or onTouchCancelled for it. With swallow set, a claimed touch is offered to no one
// behind. Listeners are asked front-most first (the node drawn last first); a disabled listener, or
// one whose node or an ancestor is invisible or not in the running scene, is skipped. A listener
// whose node is gone is dropped. Frame-loop thread only.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/touch/EventListener.h"
#include "engine/core/touch/Touch.h"

namespace eng {

class EventListenerTouchOneByOne : public EventListener {
public:
    static constexpr const char* TAG = "EventListenerTouchOneByOne";
    static std::shared_ptr<EventListenerTouchOneByOne> create();

    std::function<bool(const Touch&)> onTouchBegan;
    std::function<void(const Touch&)> onTouchMoved;
    std::function<void(const Touch&)> onTouchEnded;
    std::function<void(const Touch&)> onTouchCancelled;

    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }

private:
    bool swallow_ = false;
};

} // namespace eng
