// ActionManager: runs the actions of every node, once per frame (Director::tick, after the timers).
//
// Actions are grouped by target node in order of first use and run in the order they were added.
// A target is held weakly: when it is gone its actions are dropped silently; while it is paused or
// not running its actions are held. A finished action is stopped and dropped. An action may stop any
// action (its own included) or remove its node; the rest of that action's frame is cancelled. An
// action added during a frame first steps on the next frame. An action whose step throws is reported
// through ErrorTrap and dropped; the other actions of the frame still run. Frame-loop thread only.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager {
public:
    static constexpr const char* TAG = "ActionManager";

    // Starts `action` on `target` (its start values are read now) and keeps it until it is done.
    // An action that is still running (here or inside another action) is not restarted under its
    // runner's feet: a clone of it runs instead. Returns the action that runs.
    std::shared_ptr<Action> addAction(const std::shared_ptr<Action>& action, Node* target);
    void removeAction(const Action* action);
    void removeAllActionsFromTarget(const Node* target);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActions();
    std::shared_ptr<Action> getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void update(float dt);

private:
    struct Element {
        const Node* key = nullptr;
        std::weak_ptr<Node> target;
        std::vector<std::shared_ptr<Action>> actions;
        bool dead = false;
        bool hasHoles = false;
    };
    Element* find(const Node* target) const;
    void cancel(Element& e, std::size_t index);
    void dropElement(Element& e);
    void compact();

    std::vector<std::unique_ptr<Element>> elements_;
    std::unordered_map<const Node*, Element*> byTarget_;
    bool updating_ = false;
    bool needsCompact_ = false;
};

} // namespace eng
