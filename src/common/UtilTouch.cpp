// Util: a touch listener bound to a node.
#include "common/Util.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/touch/EventListenerTouchOneByOne.h"

// Builds a listener whose touches start only inside the node, registers it for that node and
// returns it, so that the caller can keep hold of it. A null node registers nothing and gives a
// null result, which callers have to expect.
std::shared_ptr<eng::EventListenerTouchOneByOne>
Util::addTouchListener(const std::shared_ptr<eng::Node>& node, TouchHandlers handlers, bool swallow) {
    if (!node) {
        return nullptr;
    }
    auto listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    // The callback is stored in the listener, so a shared pointer captured here would keep the
    // node alive for as long as the listener exists. With the weak one, a touch that comes after
    // the node has gone is refused.
    std::weak_ptr<eng::Node> weak = node;
    // Each handler is moved out of the by-value parameter exactly once: began into this closure,
    // the other three into the listener below.
    listener->onTouchBegan = [weak, began = std::move(handlers.began)](const eng::Touch& touch) {
        const auto n = weak.lock();
        if (!n) {
            return false;
        }
        // The size is read on each touch, so a node resized after registration is tested with its
        // current size.
        const auto size = n->getContentSize();
        const eng::Rect area(0, 0, size.width, size.height);
        // The touch is converted to the node's own space, so the area starts at 0,0 wherever the
        // node stands. For a node of 100 by 40, a local point of 30,20 goes on to the handler and
        // 120,20 is refused.
        if (!area.containsPoint(n->convertToNodeSpace(touch.getLocation()))) {
            return false;
        }
        // Without a began handler a touch inside the area is still accepted; a handler can refuse
        // it by returning false.
        return began ? began(touch) : true;
    };
    // These three get no area test, so they can be called with points outside the node, as when a
    // finger slides off it.
    listener->onTouchMoved = std::move(handlers.moved);
    listener->onTouchEnded = std::move(handlers.ended);
    listener->onTouchCancelled = std::move(handlers.cancelled);
    // Registered last, when the swallow flag and the callbacks are already in place.
    eng::Director::getInstance()->getTouchDispatcher().addListener(listener, node);
    return listener;
}
