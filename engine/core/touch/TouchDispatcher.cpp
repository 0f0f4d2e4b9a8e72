/*
 * Ranks listeners by the draw position of their nodes and offers a began touch from the front
 * backwards. Those that claim it are kept as weak pointers in active_ under the touch id, and its
 * moves and end go to them alone, with no new ranking. Keys are ranked the same way but leave no
 * claimers behind. Dispatch runs over copied lists and checks each listener again just before its
 * call, so handlers can change the lists meanwhile.
 */
#include "engine/core/touch/TouchDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Director.h"
#include "engine/core/ErrorTrap.h"
#include "engine/core/Scene.h"

namespace eng {

namespace {

// Numbers the nodes of the running scene in draw order (children with z < 0, the node, the rest).
void numberInDrawOrder(const Node* node, bool skipInvisible, std::unordered_map<const Node*, int>& order) {
    // An invisible node takes its whole subtree out of the order, so touch listeners there are not
    // asked. Keys pass false here and still reach hidden nodes.
    if (skipInvisible && !node->isVisible()) {
        return;
    }
    const auto& kids = node->getChildren();
    std::size_t i = 0;
    // Relies on the children being sorted by local z: the first one at 0 or above ends this run.
    // Childless children at z -1, 0 and 5 get the numbers 0, 2 and 3, and the node itself 1.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawOrder(kids[i].get(), skipInvisible, order);
    }
    order[node] = static_cast<int>(order.size());
    for (; i < kids.size(); ++i) {
        numberInDrawOrder(kids[i].get(), skipInvisible, order);
    }
}

template <class L> bool live(const std::shared_ptr<L>& l) {
    return l->isRegistered() && l->getNode() != nullptr;
}

} // namespace

template <class L>
void TouchDispatcher::bind(std::vector<std::shared_ptr<L>>& list, const std::shared_ptr<L>& listener,
                           const std::shared_ptr<Node>& node) {
    if (!listener || !node) {
        return;
    }
    // Adding a registered listener again moves it to the new node and to the end of the list
    // instead of listing it twice.
    unbind(list, listener);
    listener->node_ = node;
    listener->registered_ = true;
    list.push_back(listener);
}

template <class L>
void TouchDispatcher::unbind(std::vector<std::shared_ptr<L>>& list, const std::shared_ptr<L>& listener) {
    if (listener && listener->registered_) {
        // The flag matters as much as the list: a dispatch in progress works on its own copy and
        // skips a listener by this flag.
        listener->registered_ = false;
        std::erase(list, listener);
    }
}

void TouchDispatcher::addListener(const std::shared_ptr<EventListenerTouchOneByOne>& listener,
                                  const std::shared_ptr<Node>& node) {
    bind(touchListeners_, listener, node);
}

void TouchDispatcher::addListener(const std::shared_ptr<EventListenerKeyboard>& listener,
                                  const std::shared_ptr<Node>& node) {
    bind(keyListeners_, listener, node);
}

void TouchDispatcher::removeListener(const std::shared_ptr<EventListenerTouchOneByOne>& listener) {
    unbind(touchListeners_, listener);
}

void TouchDispatcher::removeListener(const std::shared_ptr<EventListenerKeyboard>& listener) {
    unbind(keyListeners_, listener);
}

void TouchDispatcher::removeListenersForNode(const Node* node) {
    auto bound = [node](const auto& l) {
        auto n = l->getNode();
        if (n && n.get() == node) {
            l->registered_ = false;
            return true;
        }
        return false;
    };
    std::erase_if(touchListeners_, bound);
    std::erase_if(keyListeners_, bound);
}

void TouchDispatcher::removeAllListeners() {
    for (auto& l : touchListeners_) {
        l->registered_ = false;
    }
    for (auto& l : keyListeners_) {
        l->registered_ = false;
    }
    touchListeners_.clear();
    keyListeners_.clear();
    // Touches in progress are forgotten with no cancelled call; cancelAllTouches has to run before
    // this if the handlers are to hear of it.
    active_.clear();
}

std::size_t TouchDispatcher::touchListenerCount() const {
    return static_cast<std::size_t>(
        std::count_if(touchListeners_.begin(), touchListeners_.end(), [](const auto& l) { return live(l); }));
}

template <class L>
std::vector<std::shared_ptr<L>> TouchDispatcher::inDrawOrder(std::vector<std::shared_ptr<L>>& all) {
    // Listeners of nodes that are gone are dropped here, silently.
    std::erase_if(all, [](const auto& l) {
        if (l->getNode() == nullptr) {
            l->registered_ = false;
            return true;
        }
        return false;
    });
    std::vector<std::shared_ptr<L>> out;
    const auto& scene = Director::getInstance()->getRunningScene();
    if (!scene || all.empty()) {
        return out;
    }
    constexpr bool touch = std::is_same_v<L, EventListenerTouchOneByOne>;
    std::unordered_map<const Node*, int> order;
    numberInDrawOrder(scene.get(), touch, order);
    std::vector<std::pair<int, std::shared_ptr<L>>> ranked;
    for (const auto& l : all) {
        auto n = l->getNode();
        // A node missing from the order is outside the running scene or, for touches, in a hidden
        // subtree.
        auto it = order.find(n.get());
        if (l->isEnabled() && it != order.end()) {
            ranked.emplace_back(it->second, l);
        }
    }
    // Front-most first; listeners of one node in the order they were added.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [rank, l] : ranked) {
        out.push_back(std::move(l));
    }
    return out;
}

bool TouchDispatcher::touchBegan(int id, const Vec2& p) {
    if (active_.count(id) != 0) {
        touchCancelled(id);
    }
    Active act;
    act.touch = Touch{id, p, p, p};
    for (const auto& l : inDrawOrder(touchListeners_)) {
        // An earlier handler may have removed, disabled or hidden this one.
        auto node = l->getNode();
        if (!l->registered_ || !l->enabled_ || !node || !node->isRunning() || !node->isVisibleInTree()) {
            continue;
        }
        // Copied so that the function stays alive while it runs, even if the handler replaces or
        // clears onTouchBegan.
        auto began = l->onTouchBegan;
        // A handler that throws is reported and does not claim the touch; the others are still asked.
        bool claims = false;
        if (began) {
            ErrorTrap::run([&] { claims = began(act.touch); });
        }
        if (claims) {
            act.claimers.push_back(l);
            // Claimers add up until one swallows: if the front listener claims without swallowing
            // and the next one swallows, both get the moves and those behind are not asked.
            if (l->isSwallowTouches()) {
                break;
            }
        }
    }
    bool claimed = !act.claimers.empty();
    if (claimed) {
        active_[id] = std::move(act);
    }
    return claimed;
}

void TouchDispatcher::touchMoved(int id, const Vec2& p) {
    auto it = active_.find(id);
    if (it == active_.end()) {
        return;
    }
    it->second.touch.previousLocation = it->second.touch.location;
    it->second.touch.location = p;
    Touch touch = it->second.touch;
    // Copies, because a handler may end or cancel this touch and so erase the map entry behind the
    // iterator.
    auto claimers = it->second.claimers;
    for (const auto& w : claimers) {
        auto l = w.lock();
        if (l && l->registered_ && l->enabled_ && l->getNode()) {
            auto moved = l->onTouchMoved;
            if (moved) {
                ErrorTrap::run([&] { moved(touch); });
            }
        }
    }
}

void TouchDispatcher::touchEnded(int id, const Vec2& p) {
    finish(id, &p, false);
}

void TouchDispatcher::touchCancelled(int id) {
    finish(id, nullptr, true);
}

void TouchDispatcher::finish(int id, const Vec2* p, bool cancelled) {
    auto it = active_.find(id);
    if (it == active_.end()) {
        return;
    }
    // Taken out of the map before the handlers run, so a nested end or cancel of this id finds
    // nothing and no claimer hears two endings.
    Active act = std::move(it->second);
    active_.erase(it);
    if (p != nullptr) {
        act.touch.previousLocation = act.touch.location;
        act.touch.location = *p;
    }
    for (const auto& w : act.claimers) {
        auto l = w.lock();
        // enabled_ is not asked here, unlike for moves: a listener disabled in mid-touch still
        // gets its ended or cancelled call.
        if (l && l->registered_ && l->getNode()) {
            auto fn = cancelled ? l->onTouchCancelled : l->onTouchEnded;
            if (fn) {
                ErrorTrap::run([&] { fn(act.touch); });
            }
        }
    }
}

void TouchDispatcher::cancelAllTouches() {
    // Collected first, since each cancel erases from active_ and would upset a loop over it.
    std::vector<int> ids;
    for (const auto& [id, act] : active_) {
        ids.push_back(id);
    }
    for (int id : ids) {
        touchCancelled(id);
    }
}

void TouchDispatcher::keyPressed(KeyCode key) {
    dispatchKey(key, true);
}

void TouchDispatcher::keyReleased(KeyCode key) {
    dispatchKey(key, false);
}

void TouchDispatcher::dispatchKey(KeyCode key, bool pressed) {
    // One event goes down the line until it reads as stopped. A release is ranked afresh, so it
    // need not reach the listeners that heard the press.
    KeyEvent ev;
    for (const auto& l : inDrawOrder(keyListeners_)) {
        auto node = l->getNode();
        if (!l->registered_ || !l->enabled_ || !node || !node->isRunning()) {
            continue;
        }
        auto fn = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (fn) {
            ErrorTrap::run([&] { fn(key, ev); });
            if (ev.isStopped()) {
                break;
            }
        }
    }
}

} // namespace eng
