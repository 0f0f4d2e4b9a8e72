/*
 * Composites run their children by translating their own progress into each child's. Sequence,
 * Spawn and Repeat receive a fraction of their total duration in update, while RepeatForever
 * receives seconds in step and keeps its own clock. A child is started, updated up to exactly 1,
 * then stopped, and setOuter links it to its composite before it starts. After a child update that
 * may be followed by more work, isCancelled is checked, because a callback may have ended the
 * composite.
 */
#include "engine/core/action/CompositeActions.h"

#include <algorithm>

#include "engine/core/math/Quotient.h"

namespace eng {

namespace {
// Absorbs rounding so that an end is not missed by a frame. It is in seconds in Sequence and
// RepeatForever, in runs in Repeat, and a fraction of the child's duration in Spawn.
constexpr double kSlack = 1e-6;

float clamp01(float t) {
    return std::clamp(t, 0.f, 1.f);
}

// Lets the code below use every list entry without a null check.
FiniteActionList withoutNulls(FiniteActionList v) {
    std::erase(v, nullptr);
    return v;
}

// Children hold the state of their run, so a copy needs children of its own.
FiniteActionList cloneAll(const FiniteActionList& actions) {
    FiniteActionList copies;
    for (const auto& a : actions) {
        copies.push_back(a->cloneFinite());
    }
    return copies;
}
} // namespace

// --- Sequence ---

std::shared_ptr<Sequence> Sequence::create(FiniteActionList actions) {
    return makeAction<Sequence>(std::move(actions));
}

// Durations 1, 0 and 2 give starts 0, 1 and 1 and a total of 3. An empty list leaves last_ at -1,
// which turns update into a no-op.
Sequence::Sequence(FiniteActionList actions)
    : ActionInterval(0.f), actions_(withoutNulls(std::move(actions))) {
    double t = 0.0;
    for (const auto& a : actions_) {
        starts_.push_back(t);
        t += a->getDuration();
    }
    duration_ = static_cast<float>(t);
    last_ = static_cast<int>(actions_.size()) - 1;
}

std::shared_ptr<Action> Sequence::clone() const {
    return create(cloneAll(actions_));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The first child is not started here but in the first update.
    current_ = -1;
    currentStopped_ = true;
}

void Sequence::stop() {
    // Only the current child can be running: earlier ones were stopped when they ended and later
    // ones have not started.
    if (current_ >= 0 && !currentStopped_) {
        actions_[static_cast<std::size_t>(current_)]->stop();
        currentStopped_ = true;
    }
    ActionInterval::stop();
}

// Starting a child only when its turn comes lets it read the values that the one before left on
// the node.
void Sequence::enter(int index) {
    current_ = index;
    const auto i = static_cast<std::size_t>(index);
    running_ = actions_[i].get();
    runningStart_ = starts_[i];
    runningDuration_ = running_->getDuration();
    runningInverse_ = runningDuration_ > 0.0 ? 1.0 / runningDuration_ : 0.0;
    running_->setOuter(this);
    running_->startWithTarget(target_);
}

// With children of 1 and 2 seconds, t = 0.5 is 1.5 seconds in: the first child gets 1 and is
// stopped, the second is entered and gets (1.5 - 1) / 2 = 0.25. One call can pass through several
// children.
void Sequence::update(float t) {
    if (last_ < 0) {
        return;
    }
    const double pos = static_cast<double>(clamp01(t)) * duration_;
    const int last = last_;
    if (current_ < 0) {
        enter(0);
        currentStopped_ = false;
    }
    // The running step's action, start and duration are kept here, so a frame in the middle of a
    // step reads nothing of the lists.
    for (;;) {
        FiniteTimeAction& a = *running_;
        const double d = runningDuration_;
        // The last child never ends here; it gets its 1 below and is stopped by stop().
        if (current_ < last && pos + kSlack >= runningStart_ + d) {
            // This one is over: finish it exactly and hand the rest of the time to the next.
            a.update(1.f);
            // Checked before the stop and the next enter, so a cancelled sequence does not start
            // another child.
            if (isCancelled()) {
                return;
            }
            a.stop();
            enter(current_ + 1);
            continue;
        }
        a.update(d > 0.0 ? clamp01(quotientToFloat(pos - runningStart_, d, runningInverse_)) : 1.f);
        return;
    }
}

// --- Spawn ---

std::shared_ptr<Spawn> Spawn::create(FiniteActionList actions) {
    return makeAction<Spawn>(std::move(actions));
}

// Children of 1 and 3 seconds make a spawn of 3; an empty list leaves 0.
Spawn::Spawn(FiniteActionList actions) : ActionInterval(0.f), actions_(withoutNulls(std::move(actions))) {
    for (const auto& a : actions_) {
        duration_ = std::max(duration_, a->getDuration());
    }
}

std::shared_ptr<Action> Spawn::clone() const {
    return create(cloneAll(actions_));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Reset on each start, so that a spawn run again by a repeat updates all its children again.
    finished_.assign(actions_.size(), false);
    for (const auto& a : actions_) {
        a->setOuter(this);
        a->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // A child that ended during update was stopped there and must not be stopped twice.
        if (!finished_[i]) {
            actions_[i]->stop();
            finished_[i] = true;
        }
    }
    ActionInterval::stop();
}

// With children of 1 and 3 seconds, t = 0.5 is 1.5 seconds in: the first gets 1 and is stopped,
// the second gets 0.5. A child without duration ends on the first update.
void Spawn::update(float t) {
    const double pos = static_cast<double>(clamp01(t)) * duration_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) {
            continue;
        }
        const double d = actions_[i]->getDuration();
        const double local = d > 0.0 ? std::min(1.0, pos / d) : 1.0;
        const bool ends = local + kSlack >= 1.0;
        actions_[i]->update(ends ? 1.f : static_cast<float>(local));
        if (isCancelled()) {
            return;
        }
        if (ends) {
            actions_[i]->stop();
            finished_[i] = true;
        }
    }
}

// --- Repeat ---

Repeat::Repeat(std::shared_ptr<FiniteTimeAction> action, unsigned times)
    : ActionInterval(action ? action->getDuration() * static_cast<float>(times) : 0.f),
      inner_(std::move(action)), times_(inner_ ? times : 0) {}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    if (times_ > 0) {
        inner_->setOuter(this);
        inner_->startWithTarget(target);
    }
}

void Repeat::stop() {
    // While done_ is below times_ the inner action is started; after the last run update has
    // already stopped it.
    if (done_ < times_) {
        inner_->stop();
        done_ = times_;
    }
    ActionInterval::stop();
}

// With times_ 3, t = 0.5 makes runs 1.5: the first run is finished, the inner action restarts and
// gets 0.5.
void Repeat::update(float t) {
    if (done_ >= times_) {
        return;
    }
    // Without a duration t cannot pace the runs, so all of them happen in the first update.
    const bool instant = inner_->getDuration() <= 0.f;
    const double runs = instant ? times_ : static_cast<double>(clamp01(t)) * times_;
    while (done_ < times_ && runs + kSlack >= done_ + 1.0) {
        inner_->update(1.f);
        if (isCancelled()) {
            return;
        }
        inner_->stop();
        // Restarted only if a run is left, so after the last one the inner action stays stopped.
        if (++done_ < times_) {
            inner_->startWithTarget(target_);
        }
    }
    if (done_ < times_) {
        // The slack can count a run as done slightly early, which would make the difference
        // negative.
        inner_->update(static_cast<float>(std::max(0.0, runs - done_)));
    }
}

// --- RepeatForever ---

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    if (inner_) {
        inner_->setOuter(this);
        inner_->startWithTarget(target);
    }
}

void RepeatForever::stop() {
    if (inner_) {
        inner_->stop();
    }
    Action::stop();
}

// Calls the inner action's update, not its step, so elapsed_ is the only clock. With an inner
// duration of 0.5, a dt of 1.2 from a fresh start finishes two runs, keeps 0.2 and updates the
// third with 0.4.
void RepeatForever::step(float dt) {
    if (!inner_) {
        return;
    }
    const double d = inner_->getDuration();
    elapsed_ += dt;
    if (d <= 0.0) {
        // Nothing to spread over time: one run per frame.
        inner_->update(1.f);
        if (isCancelled()) {
            return;
        }
        inner_->stop();
        inner_->startWithTarget(target_);
        return;
    }
    while (elapsed_ + kSlack >= d) {
        inner_->update(1.f);
        if (isCancelled()) {
            return;
        }
        inner_->stop();
        elapsed_ = std::max(0.0, elapsed_ - d);
        inner_->startWithTarget(target_);
    }
    // The reciprocal is computed again only when the inner duration changes. inverseOf_ starts at
    // 0 and d is above 0 here, so the first pass fills it.
    if (d != inverseOf_) {
        inverseOf_ = d;
        inverse_ = 1.0 / d;
    }
    inner_->update(quotientToFloat(elapsed_, d, inverse_));
}

} // namespace eng
