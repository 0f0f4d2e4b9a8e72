// Action: a change applied to a node over time, run by the ActionManager (Node::runAction).
//
// Life cycle: startWithTarget(node) reads the start values, step(dt) advances, isDone() ends it and
// stop() releases the target. The target is a raw pointer that is valid between start and stop:
// the manager keeps the node alive while it steps it and drops the action when the node is gone.
// Composite actions (Sequence, Spawn, Repeat, eases) drive their inner actions through update(t)
// with t the fraction of the duration; each inner action knows its outer one, so a callback that
// stops the action (or removes the node) cancels the rest of the composite's frame.
//
// ActionInterval keeps the exact elapsed time: its first step already counts, nothing is lost.
// Actions are not shared between running nodes; clone() makes a fresh copy. The engine's create()
// functions make them in the ActionPool. The fields that a frame reads come first, beside the
// vtable pointer.
#pragma once

#include <memory>

namespace eng {

class Node;

class Action {
public:
    static constexpr const char* TAG = "Action";
    static constexpr int INVALID_TAG = -1;

    virtual ~Action() = default;
    virtual std::shared_ptr<Action> clone() const = 0;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const;
    virtual void step(float dt);
    // t in [0, 1] (eases may go beyond).
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Set by the manager or an outer action when this action is stopped from outside.
    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_ || (outer_ != nullptr && outer_->isCancelled()); }
    void setOuter(const Action* outer) { outer_ = outer; }

protected:
    Node* target_ = nullptr;

private:
    const Action* outer_ = nullptr;
    int tag_ = INVALID_TAG;
    bool cancelled_ = false;
};

// An action with a known duration (seconds); the building block of sequences.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    std::shared_ptr<FiniteTimeAction> cloneFinite() const {
        return std::static_pointer_cast<FiniteTimeAction>(clone());
    }

protected:
    float duration_ = 0.f;
};

// Happens at once on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;

private:
    bool done_ = false;
};

// Runs over its duration; update(t) sees elapsed / duration of the exact accumulated time.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    double getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(float duration) { duration_ = duration < 0.f ? 0.f : duration; }

private:
    double elapsed_ = 0.0;
};

} // namespace eng
