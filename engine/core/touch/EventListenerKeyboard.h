// EventListenerKeyboard: key presses and releases (the back key above all), bound to a node held
// weakly. Every enabled listener of a node in the running scene hears a key, front-most first,
// until one calls KeyEvent::stopPropagation(). Frame-loop thread only.
#pragma once

#include <functional>
#include <memory>

namespace eng {

class Node;

enum class KeyCode { Back, Menu, Enter, Escape, Other };

class KeyEvent {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

class EventListenerKeyboard {
public:
    static constexpr const char* TAG = "EventListenerKeyboard";
    static std::shared_ptr<EventListenerKeyboard> create();

    std::function<void(KeyCode, KeyEvent&)> onKeyPressed;
    std::function<void(KeyCode, KeyEvent&)> onKeyReleased;

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    std::shared_ptr<Node> getNode() const { return node_.lock(); }
    bool isRegistered() const { return registered_; }

private:
    friend class TouchDispatcher;
    std::weak_ptr<Node> node_;
    bool enabled_ = true;
    bool registered_ = false;
};

} // namespace eng
