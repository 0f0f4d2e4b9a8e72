// ActionManager: runs the actions of every node, once per frame (Director::tick, after the timers).
//
// Actions are grouped by target node in order of first use and run in the order they were added.
// A target is held weakly: when it is gone its actions are dropped silently (its destructor drops
// them); while it is paused or not running its actions are held. A node removed from the tree during
// the frame stays alive until the frame ends (keepAlive), so the frame takes no reference of its own
// to each node: no atomic operation per node, whose barrier would queue the memory loads of one
// node behind those of the one before. A finished action is stopped and dropped. An action may stop any
// action (its own included) or remove its node; the rest of that action's frame is cancelled. An
// action added during a frame first steps on the next frame. An action whose step throws is reported
// through ErrorTrap and dropped; the other actions of the frame still run. Frame-loop thread only.
#pragma once

#include <deque>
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

    // Keeps a node that leaves the tree while the actions run alive until their frame ends, so a
    // node is never destroyed under its own running action (the frame holds no reference of its
    // own to each node).
    void keepAlive(std::shared_ptr<Node> node);
    // True when an action will step on the next frame (its node running and not paused).
    bool hasRunningActions() const;

    void update(float dt);

private:
    struct Element {
        const Node* key = nullptr;
        // actions.front(), kept beside the key so that the frame reaches it (and asks for its memory
        // ahead) without waiting for the list's.
        Action* front = nullptr;
        std::vector<std::shared_ptr<Action>> actions;
        bool dead = false;
        bool hasHoles = false;
        void frontChanged() { front = actions.empty() ? nullptr : actions.front().get(); }
    };
    Element* find(const Node* target) const;
    void cancel(Element& e, std::size_t index);
    void dropElement(Element& e);
    void compact();

    // A deque: elements keep their address when one is added during a frame, and neighbours share
    // memory, so the frame walks them in order.
    std::deque<Element> elements_;
    // The elements in the deque's order, so that the frame reaches the i-th one and those ahead of
    // it by plain indexing (a deque index costs a division per element).
    std::vector<Element*> order_;
    std::unordered_map<const Node*, Element*> byTarget_;
    std::vector<std::shared_ptr<Node>> keptAlive_;
    bool updating_ = false;
    bool needsCompact_ = false;
};

} // namespace eng
