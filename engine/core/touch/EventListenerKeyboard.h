// EventListenerKeyboard: key presses and releases (the back key above all), bound to a node held
// weakly. Every enabled listener of a node in the running scene hears a key, front-most first,
// until one calls KeyEvent::stopPropagation(). Frame-loop thread only.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/touch/EventListener.h"

namespace eng {

enum class KeyCode { Back, Menu, Enter, Escape, Other };

class KeyEvent {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static constexpr const char* TAG = "EventListenerKeyboard";
    static std::shared_ptr<EventListenerKeyboard> create();

    std::function<void(KeyCode, KeyEvent&)> onKeyPressed;
    std::function<void(KeyCode, KeyEvent&)> onKeyReleased;
};

} // namespace eng
