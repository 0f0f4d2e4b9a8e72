// Instant actions: each does its one thing on its first step (or when a Sequence reaches it).
//   Show / Hide       set the node visible / invisible
//   CallFunc          calls a function (capture the node weakly; it may stop actions or remove it)
//   RemoveSelf        removes the node from its parent, with clean-up by default
#pragma once

#include <functional>
#include <memory>

#include "engine/core/action/Action.h"
#include "engine/core/action/ActionPool.h"

namespace eng {

class Show : public ActionInstant {
public:
    static std::shared_ptr<Show> create() { return makeAction<Show>(); }
    std::shared_ptr<Action> clone() const override { return create(); }
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static std::shared_ptr<Hide> create() { return makeAction<Hide>(); }
    std::shared_ptr<Action> clone() const override { return create(); }
    void update(float t) override;
};

class CallFunc : public ActionInstant {
public:
    static std::shared_ptr<CallFunc> create(std::function<void()> fn);
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::shared_ptr<Action> clone() const override { return create(fn_); }
    void update(float t) override;

private:
    std::function<void()> fn_;
};

class RemoveSelf : public ActionInstant {
public:
    static std::shared_ptr<RemoveSelf> create(bool cleanup = true) { return makeAction<RemoveSelf>(cleanup); }
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    std::shared_ptr<Action> clone() const override { return create(cleanup_); }
    void update(float t) override;

private:
    bool cleanup_;
};

} // namespace eng
