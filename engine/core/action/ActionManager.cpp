#include "engine/core/action/ActionManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/ErrorTrap.h"
#include "engine/core/Node.h"
#include "engine/core/action/Action.h"
#include "engine/core/action/ActionPool.h"

namespace eng {

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

std::shared_ptr<Action> ActionManager::addAction(const std::shared_ptr<Action>& given, Node* target) {
    if (!given || target == nullptr) {
        return nullptr;
    }
    std::shared_ptr<Action> action = given->getTarget() != nullptr ? given->clone() : given;
    Element* e = find(target);
    if (e == nullptr) {
        if (target->weak_from_this().expired()) {
            std::fprintf(stderr, "[%s] runAction on a node not made by create(): ignored\n", TAG);
            return nullptr;
        }
        e = &elements_.emplace_back();
        order_.push_back(e);
        e->key = target;
        byTarget_[target] = e;
    }
    e->actions.push_back(action);
    e->frontChanged();
    action->startWithTarget(target);
    return action;
}

void ActionManager::cancel(Element& e, std::size_t index) {
    e.actions[index]->cancel();
    if (updating_) {
        // The action may be the one running now: drop it after the frame.
        e.hasHoles = true;
        needsCompact_ = true;
    } else {
        e.actions.erase(e.actions.begin() + static_cast<std::ptrdiff_t>(index));
        e.frontChanged();
        if (e.actions.empty()) {
            dropElement(e);
        }
    }
}

void ActionManager::dropElement(Element& e) {
    if (e.dead) {
        return;
    }
    auto it = byTarget_.find(e.key);
    if (it != byTarget_.end() && it->second == &e) {
        byTarget_.erase(it);
    }
    for (auto& a : e.actions) {
        a->cancel();
    }
    e.dead = true;
    needsCompact_ = true;
    // Outside a frame nothing of it is running: release the actions (and what they capture) now;
    // the empty element goes at the next compaction.
    if (!updating_) {
        e.actions.clear();
        e.frontChanged();
    }
}

void ActionManager::removeAction(const Action* action) {
    if (action == nullptr) {
        return;
    }
    Element* e = find(action->getTarget());
    if (e == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i].get() == action && !e->actions[i]->isCancelled()) {
            cancel(*e, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    if (Element* e = find(target)) {
        dropElement(*e);
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    Element* e = find(target);
    if (e == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i]->getTag() == tag && !e->actions[i]->isCancelled()) {
            cancel(*e, i);
            return;
        }
    }
}

void ActionManager::removeAllActions() {
    for (auto& e : elements_) {
        dropElement(e);
    }
}

std::shared_ptr<Action> ActionManager::getActionByTag(int tag, const Node* target) const {
    if (Element* e = find(target)) {
        for (const auto& a : e->actions) {
            if (a->getTag() == tag && !a->isCancelled()) {
                return a;
            }
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    if (e == nullptr) {
        return 0;
    }
    return static_cast<std::size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [](const auto& a) { return !a->isCancelled(); }));
}

void ActionManager::update(float dt) {
    if (dt < 0.f) {
        dt = 0.f;
    }
    updating_ = true;
    const std::size_t n = order_.size();
    // Each element leads through its node and its actions, each a load that waits for the one
    // before. Asking early for those of the elements ahead (the element, then its node and first
    // action, both named by the element itself) lets the loads of many elements overlap instead of
    // queueing one behind the other. The first action is read from the element, not from its list,
    // whose memory the frame then reaches only for a node with more than one action.
    constexpr std::size_t kElementAhead = 16;
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kElementAhead < n) {
            __builtin_prefetch(order_[i + kElementAhead]);
        }
        if (i + kAhead < n) {
            const Element& ahead = *order_[i + kAhead];
            __builtin_prefetch(ahead.key);
            const char* action = reinterpret_cast<const char*>(ahead.front);
            __builtin_prefetch(action);
            // A repeat's or a sequence's fields that a frame reads go on into the next line.
            __builtin_prefetch(action + ActionPool::LINE);
        }
        Element& e = *order_[i];
        if (e.dead) {
            continue;
        }
        // A live element has a live node: the node's destructor drops its element, and a node that
        // leaves the tree during the frame is kept alive until the frame ends.
        Node* node = const_cast<Node*>(e.key);
        if (node->isPaused()) {
            continue;
        }
        const std::size_t m = e.actions.size();
        for (std::size_t j = 0; j < m && !e.dead; ++j) {
            Action* a = j == 0 ? e.front : e.actions[j].get();
            if (a->isCancelled()) {
                continue;
            }
            // An action that throws is left in an unknown state: it is reported and dropped, and
            // the frame goes on with the others.
            if (!ErrorTrap::run([&] { a->step(dt); })) {
                if (!e.dead && !a->isCancelled()) {
                    cancel(e, j);
                }
                continue;
            }
            if (e.dead || a->isCancelled()) {
                continue;
            }
            if (a->isDone()) {
                a->stop();
                cancel(e, j);
            }
        }
    }
    updating_ = false;
    if (needsCompact_) {
        compact();
    }
    // Their destructors drop their elements, now outside the frame.
    auto leaving = std::move(keptAlive_);
    keptAlive_.clear();
    leaving.clear();
}

bool ActionManager::hasRunningActions() const {
    for (const Element& e : elements_) {
        if (e.dead || e.key->isPaused()) {
            continue;
        }
        for (const auto& a : e.actions) {
            if (!a->isCancelled()) {
                return true;
            }
        }
    }
    return false;
}

void ActionManager::keepAlive(std::shared_ptr<Node> node) {
    if (updating_ && node) {
        keptAlive_.push_back(std::move(node));
    }
}

void ActionManager::compact() {
    for (auto& e : elements_) {
        if (!e.dead && e.hasHoles) {
            std::erase_if(e.actions, [](const auto& a) { return a->isCancelled(); });
            e.frontChanged();
            e.hasHoles = false;
            if (e.actions.empty()) {
                e.dead = true;
            }
        }
    }
    // Erasing moves the elements after each dead one: the index is made anew.
    std::erase_if(elements_, [](const Element& e) { return e.dead; });
    byTarget_.clear();
    order_.clear();
    for (auto& e : elements_) {
        byTarget_[e.key] = &e;
        order_.push_back(&e);
    }
    needsCompact_ = false;
}

} // namespace eng
