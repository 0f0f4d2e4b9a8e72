// Actions made of actions.
//   Sequence        one after the other; the time left over when one ends goes to the next, so a
//                   chain lands on the same values at any frame rate
//   Spawn           side by side; lasts as long as the longest
//   Repeat          an action a number of times (restarted each time, so a MoveBy moves on)
//   RepeatForever   an interval action again and again, carrying left-over time into the next run
// A callback inside one of them that stops the action, or removes the node, ends the composite's
// frame at once: nothing after it runs.
#pragma once

#include <concepts>
#include <memory>
#include <vector>

#include "engine/core/action/Action.h"
#include "engine/core/action/ActionPool.h"

namespace eng {

using FiniteActionList = std::vector<std::shared_ptr<FiniteTimeAction>>;

// What the list forms of create take: one or more finite-time actions.
template <class... A>
concept FiniteActions = sizeof...(A) > 0 &&
                        (std::convertible_to<A, std::shared_ptr<FiniteTimeAction>> && ...);

class Sequence : public ActionInterval {
public:
    static std::shared_ptr<Sequence> create(FiniteActionList actions);
    template <class... A>
    requires FiniteActions<A...>
    static std::shared_ptr<Sequence> create(A&&... actions) {
        return create(FiniteActionList{std::forward<A>(actions)...});
    }
    explicit Sequence(FiniteActionList actions);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    void enter(int index);

    // The running step's action, start and duration, read by every frame, before the lists.
    FiniteTimeAction* running_ = nullptr; // actions_[current_]
    double runningStart_ = 0.0;
    double runningDuration_ = 0.0;
    double runningInverse_ = 0.0; // 1 / runningDuration_
    int current_ = -1;
    int last_ = -1; // the index of the last action
    bool currentStopped_ = true;
    FiniteActionList actions_;
    std::vector<double> starts_;
};

class Spawn : public ActionInterval {
public:
    static std::shared_ptr<Spawn> create(FiniteActionList actions);
    template <class... A>
    requires FiniteActions<A...>
    static std::shared_ptr<Spawn> create(A&&... actions) {
        return create(FiniteActionList{std::forward<A>(actions)...});
    }
    explicit Spawn(FiniteActionList actions);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    FiniteActionList actions_;
    std::vector<bool> finished_;
};

class Repeat : public ActionInterval {
public:
    static std::shared_ptr<Repeat> create(std::shared_ptr<FiniteTimeAction> action, unsigned times) {
        return makeAction<Repeat>(std::move(action), times);
    }
    Repeat(std::shared_ptr<FiniteTimeAction> action, unsigned times);
    std::shared_ptr<Action> clone() const override { return create(inner_->cloneFinite(), times_); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::shared_ptr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned done_ = 0;
};

class RepeatForever : public Action {
public:
    static std::shared_ptr<RepeatForever> create(std::shared_ptr<ActionInterval> action) {
        return makeAction<RepeatForever>(std::move(action));
    }
    explicit RepeatForever(std::shared_ptr<ActionInterval> action) : inner_(std::move(action)) {}
    std::shared_ptr<Action> clone() const override {
        return create(std::static_pointer_cast<ActionInterval>(inner_->clone()));
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

private:
    std::shared_ptr<ActionInterval> inner_;
    double elapsed_ = 0.0;
    double inverseOf_ = 0.0; // the inner duration whose reciprocal inverse_ is
    double inverse_ = 0.0;
};

} // namespace eng
