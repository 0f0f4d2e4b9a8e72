/*
 * Keeps timers in scheduling order in timers_, which owns them, and indexes the live ones by owner
 * in owners_, which also holds the flag set by pauseOwner(). update() advances each timer that is
 * not held and fires the deadlines it has reached. Unscheduling marks a timer dead and unlinks it
 * from the index, but the object stays in timers_ until compact() runs at the end of an update, so
 * callbacks can change the schedule while the loop is walking it.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/ErrorTrap.h"
#include "engine/core/Node.h"

namespace eng {

namespace {
// Float frame steps that land a hair short of a deadline still fire it.
constexpr double kSlack = 1e-6;
} // namespace

struct Scheduler::Timer {
    const void* owner = nullptr;
    std::string key;
    Callback fn;
    double interval = 0.0; // <= 0: every frame once the delay has passed
    unsigned repeat = 0;   // further fires after the first
    unsigned fired = 0;
    // Seconds on this timer's own clock, which stands still while it is held; nextFire and
    // lastFire are points on that clock.
    double elapsed = 0.0;
    double nextFire = 0.0;
    double lastFire = 0.0;
    bool dead = false;
    bool isNode = false;
    std::weak_ptr<const Node> node;
    bool hasLife = false;
    std::weak_ptr<const void> life;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

TimerOwner::TimerOwner(const Node* node) : id_(node), nodeRaw_(node) {
    if (node != nullptr) {
        node_ = node->weak_from_this();
    }
}

TimerOwner::TimerOwner(const std::weak_ptr<void>& life) : life_(life), hasLife_(true) {
    // An object that is already gone gives a null id, which schedule() refuses.
    id_ = life.lock().get();
}

void Scheduler::schedule(const TimerOwner& owner, const std::string& key, Callback fn, float interval,
                         unsigned repeat, float delay) {
    // This test comes before the replacement below, so a refused call leaves a timer already under
    // that key in place.
    if (owner.id() == nullptr || !fn) {
        return;
    }
    if (Timer* old = find(owner.id(), key)) {
        kill(old);
    }
    auto t = std::make_unique<Timer>();
    t->owner = owner.id();
    t->key = key;
    t->fn = std::move(fn);
    t->interval = std::max(0.f, interval);
    t->repeat = repeat;
    double d = std::max(0.f, delay);
    // Without a delay the first fire comes one interval in: interval 2 fires at 2, 4, 6, and with
    // delay 0.5 at 0.5, 2.5, 4.5.
    t->nextFire = d > 0.0 ? d : t->interval;
    // A node not owned by a shared_ptr cannot be watched: it is kept as a plain identity, and its
    // destructor unschedules it.
    t->isNode = owner.nodeRaw_ != nullptr && !owner.node_.expired();
    t->node = owner.node_;
    t->hasLife = owner.hasLife_;
    t->life = owner.life_;
    owners_[t->owner].timers.push_back(t.get());
    timers_.push_back(std::move(t));
}

void Scheduler::scheduleOnce(const TimerOwner& owner, const std::string& key, Callback fn, float delay) {
    schedule(owner, key, std::move(fn), 0.f, 0, delay);
}

void Scheduler::schedulePerFrame(const TimerOwner& owner, const std::string& key, Callback fn) {
    schedule(owner, key, std::move(fn), 0.f, REPEAT_FOREVER, 0.f);
}

Scheduler::Timer* Scheduler::find(const void* owner, const std::string& key) const {
    auto it = owners_.find(owner);
    if (it == owners_.end()) {
        return nullptr;
    }
    for (Timer* t : it->second.timers) {
        if (t->key == key) {
            return t;
        }
    }
    return nullptr;
}

void Scheduler::kill(Timer* t) {
    if (t->dead) {
        return;
    }
    t->dead = true;
    needsCompact_ = true;
    auto it = owners_.find(t->owner);
    if (it != owners_.end()) {
        std::erase(it->second.timers, t);
        // A paused entry stays even when empty, so timers the owner adds later are held too.
        if (it->second.timers.empty() && !it->second.paused) {
            owners_.erase(it);
        }
    }
    // Outside update no callback is running, so the captures can go now; inside, wait.
    if (!updating_) {
        t->fn = nullptr;
    }
}

void Scheduler::unschedule(const void* owner, const std::string& key) {
    if (Timer* t = find(owner, key)) {
        kill(t);
    }
}

void Scheduler::unscheduleAllForOwner(const void* owner) {
    auto it = owners_.find(owner);
    if (it == owners_.end()) {
        return;
    }
    // A copy, because kill() erases from the entry's list and may erase the entry itself.
    auto timers = it->second.timers;
    for (Timer* t : timers) {
        kill(t);
    }
}

void Scheduler::unscheduleAll() {
    for (auto& t : timers_) {
        kill(t.get());
    }
    owners_.clear();
}

bool Scheduler::isScheduled(const void* owner, const std::string& key) const {
    return find(owner, key) != nullptr;
}

void Scheduler::pauseOwner(const void* owner) {
    owners_[owner].paused = true;
}

void Scheduler::resumeOwner(const void* owner) {
    auto it = owners_.find(owner);
    if (it == owners_.end()) {
        return;
    }
    it->second.paused = false;
    if (it->second.timers.empty()) {
        owners_.erase(it);
    }
}

std::size_t Scheduler::size() const {
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->dead; }));
}

double Scheduler::secondsUntilNextFire() const {
    double next = std::numeric_limits<double>::infinity();
    for (const auto& t : timers_) {
        if (t->dead) {
            continue;
        }
        if (t->isNode) {
            const auto node = t->node.lock();
            if (!node || node->isPaused()) {
                continue;
            }
        } else {
            if (t->hasLife && t->life.expired()) {
                continue;
            }
            auto it = owners_.find(t->owner);
            if (it != owners_.end() && it->second.paused) {
                continue;
            }
        }
        // A per-frame timer past its delay keeps nextFire at or behind elapsed, so it gives 0
        // here.
        const double left = t->nextFire - t->elapsed - kSlack;
        if (left <= 0.0) {
            return 0.0;
        }
        next = std::min(next, left);
    }
    return next;
}

void Scheduler::update(float dt) {
    if (dt < 0.f) {
        dt = 0.f;
    }
    updating_ = true;
    // Timers added by callbacks land past n and wait for the next frame. Adding may reallocate the
    // vector, so the loop goes by index; the Timer objects themselves do not move.
    const std::size_t n = timers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Timer* t = timers_[i].get();
        if (t->dead) {
            continue;
        }
        // Keeps the node alive until this timer's turn ends, even if the callback drops the last
        // other reference.
        std::shared_ptr<const Node> node;
        if (t->isNode) {
            node = t->node.lock();
            if (!node) {
                kill(t);
                continue;
            }
            if (node->isPaused()) {
                continue;
            }
        } else {
            if (t->hasLife && t->life.expired()) {
                kill(t);
                continue;
            }
            auto it = owners_.find(t->owner);
            if (it != owners_.end() && it->second.paused) {
                continue;
            }
        }
        t->elapsed += dt;
        if (t->interval <= 0.0) {
            if (t->elapsed + kSlack < t->nextFire) {
                continue;
            }
            // Tested before fired goes up: with repeat 2 it is false at fired 0 and 1 and true at
            // 2, so three fires in all.
            bool last = t->repeat != REPEAT_FOREVER && t->fired >= t->repeat;
            ++t->fired;
            // The first fire reports the whole wait, later ones the frame step: delay 0.5 with
            // steps of 0.2 fires on the third frame with 0.6, then with 0.2.
            float fireDt = t->fired == 1 ? static_cast<float>(t->elapsed) : dt;
            if (last) {
                // Killed before the callback runs, so inside its last fire the key already counts
                // as unscheduled.
                kill(t);
            }
            fire(*t, fireDt);
            continue;
        }
        // Fire every deadline this frame crossed, so long frames do not make the timer drift.
        while (!t->dead && t->elapsed + kSlack >= t->nextFire) {
            bool last = t->repeat != REPEAT_FOREVER && t->fired >= t->repeat;
            ++t->fired;
            // The callback gets the time between deadlines, not the frame step: interval 0.1 and a
            // first frame of 0.25 fire twice with 0.1 each, and the next deadline is 0.3.
            float fireDt = static_cast<float>(t->nextFire - t->lastFire);
            t->lastFire = t->nextFire;
            t->nextFire += t->interval;
            if (last) {
                kill(t);
            }
            fire(*t, fireDt);
        }
    }
    updating_ = false;
    if (needsCompact_) {
        compact();
    }
}

void Scheduler::fire(Timer& t, float dt) {
    // A timer that throws is reported and stays scheduled; the rest of the frame's timers still run.
    ErrorTrap::run([&] { t.fn(dt); });
}

void Scheduler::compact() {
    std::erase_if(timers_, [](const auto& t) { return t->dead; });
    needsCompact_ = false;
}

} // namespace eng
