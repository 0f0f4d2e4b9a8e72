// EventListener: what every listener of the touch dispatcher has, the node it is bound to (held
// weakly), whether it is on and whether the dispatcher holds it. The dispatcher alone binds and
// unbinds it. Frame-loop thread only.
#pragma once

#include <memory>

namespace eng {

class Node;

class EventListener {
public:
    static constexpr const char* TAG = "EventListener";

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // The node this listener is bound to (null once the node is gone).
    std::shared_ptr<Node> getNode() const { return node_.lock(); }
    bool isRegistered() const { return registered_; }

private:
    friend class TouchDispatcher;
    std::weak_ptr<Node> node_;
    bool enabled_ = true;
    bool registered_ = false;
};

} // namespace eng
