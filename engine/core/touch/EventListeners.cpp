/*
 * Makes the two kinds of listener as shared objects; neither hears anything until
 * TouchDispatcher::addListener binds it to a node.
 */
#include "engine/core/touch/EventListenerKeyboard.h"
#include "engine/core/touch/EventListenerTouchOneByOne.h"

namespace eng {

std::shared_ptr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
    return std::make_shared<EventListenerTouchOneByOne>();
}

std::shared_ptr<EventListenerKeyboard> EventListenerKeyboard::create() {
    return std::make_shared<EventListenerKeyboard>();
}

} // namespace eng
