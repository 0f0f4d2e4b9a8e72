#include "engine/core/action/ActionManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/ErrorTrap.h"
#include "engine/core/Node.h"
#include "engine/core/action/Action.h"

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
        auto weak = target->weak_from_this();
        if (weak.expired()) {
            std::fprintf(stderr, "[%s] runAction on a node not made by create(): ignored\n", TAG);
            return nullptr;
        }
        auto owned = std::make_unique<Element>();
        owned->key = target;
        owned->target = std::move(weak);
        e = owned.get();
        elements_.push_back(std::move(owned));
        byTarget_[target] = e;
    }
    e->actions.push_back(action);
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
        dropElement(*e);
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
    const std::size_t n = elements_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Element& e = *elements_[i];
        if (e.dead) {
            continue;
        }
        // Holding the node keeps it alive while its actions run, even if one of them removes it.
        std::shared_ptr<Node> node = e.target.lock();
        if (!node) {
            dropElement(e);
            continue;
        }
        if (node->isPaused()) {
            continue;
        }
        const std::size_t m = e.actions.size();
        for (std::size_t j = 0; j < m && !e.dead; ++j) {
            Action* a = e.actions[j].get();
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
}

void ActionManager::compact() {
    for (auto& e : elements_) {
        if (!e->dead && e->hasHoles) {
            std::erase_if(e->actions, [](const auto& a) { return a->isCancelled(); });
            e->hasHoles = false;
            if (e->actions.empty()) {
                auto it = byTarget_.find(e->key);
                if (it != byTarget_.end() && it->second == e.get()) {
                    byTarget_.erase(it);
                }
                e->dead = true;
            }
        }
    }
    std::erase_if(elements_, [](const auto& e) { return e->dead; });
    needsCompact_ = false;
}

} // namespace eng
