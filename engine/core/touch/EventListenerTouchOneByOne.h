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

#include "engine/core/touch/Touch.h"

namespace eng {

class Node;

class EventListenerTouchOneByOne {
public:
    static constexpr const char* TAG = "EventListenerTouchOneByOne";
    static std::shared_ptr<EventListenerTouchOneByOne> create();

    std::function<bool(const Touch&)> onTouchBegan;
    std::function<void(const Touch&)> onTouchMoved;
    std::function<void(const Touch&)> onTouchEnded;
    std::function<void(const Touch&)> onTouchCancelled;

    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // The node this listener is bound to (null once the node is gone).
    std::shared_ptr<Node> getNode() const { return node_.lock(); }
    bool isRegistered() const { return registered_; }

private:
    friend class TouchDispatcher;
    std::weak_ptr<Node> node_;
    bool swallow_ = false;
    bool enabled_ = true;
    bool registered_ = false;
};

} // namespace eng
