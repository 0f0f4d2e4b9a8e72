// TouchDispatcher: hands touches and key events of the running scene to the listeners (owned by
// the Director). Touches come from the platform (points in design space) or from tests through
// the touch* methods. Priority is scene-graph order, worked out afresh for every began touch.
// Listeners may be added or removed, and nodes removed, from inside a handler: a removed listener
// hears nothing more, one added during a dispatch is asked from the next event on. A handler that
// throws is reported through ErrorTrap (a touch it was asked to claim counts as not claimed) and the
// other listeners of the event still hear it, so one error never loses the rest of a frame's input.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/touch/EventListenerKeyboard.h"
#include "engine/core/touch/EventListenerTouchOneByOne.h"
#include "engine/core/touch/Touch.h"

namespace eng {

class Node;

class TouchDispatcher {
public:
    static constexpr const char* TAG = "TouchDispatcher";

    void addListener(const std::shared_ptr<EventListenerTouchOneByOne>& listener,
                     const std::shared_ptr<Node>& node);
    void addListener(const std::shared_ptr<EventListenerKeyboard>& listener,
                     const std::shared_ptr<Node>& node);
    void removeListener(const std::shared_ptr<EventListenerTouchOneByOne>& listener);
    void removeListener(const std::shared_ptr<EventListenerKeyboard>& listener);
    void removeListenersForNode(const Node* node);
    void removeAllListeners();
    std::size_t touchListenerCount() const;

    // Returns true when some listener claimed the touch.
    bool touchBegan(int id, const Vec2& worldPoint);
    void touchMoved(int id, const Vec2& worldPoint);
    void touchEnded(int id, const Vec2& worldPoint);
    void touchCancelled(int id);
    // Cancels every touch in progress (a scene change, the app going to the background).
    void cancelAllTouches();
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);

private:
    struct Active {
        Touch touch;
        std::vector<std::weak_ptr<EventListenerTouchOneByOne>> claimers;
    };
    template <class L>
    static void bind(std::vector<std::shared_ptr<L>>& list, const std::shared_ptr<L>& listener,
                     const std::shared_ptr<Node>& node);
    template <class L>
    static void unbind(std::vector<std::shared_ptr<L>>& list, const std::shared_ptr<L>& listener);
    template <class L> std::vector<std::shared_ptr<L>> inDrawOrder(std::vector<std::shared_ptr<L>>& all);
    void finish(int id, const Vec2* worldPoint, bool cancelled);
    void dispatchKey(KeyCode key, bool pressed);

    std::vector<std::shared_ptr<EventListenerTouchOneByOne>> touchListeners_;
    std::vector<std::shared_ptr<EventListenerKeyboard>> keyListeners_;
    std::map<int, Active> active_;
};

} // namespace eng
