// Scheduler: timed callbacks run by the frame loop (Director::tick), keyed by (owner, key).
//
// An owner is an identity (any const void*). A node owner (TimerOwner from a Node) is held weakly: its
// timers are held while the node is paused or not running, and dropped once the node is gone. An
// owner made from a std::weak_ptr is dropped once that object is gone. A raw identity lives until it
// is unscheduled; pauseOwner/resumeOwner hold it (services register per-frame drains this way).
//
// Timing is exact: a repeating timer fires at delay + k * interval of accumulated time, as many
// times as a long frame crosses; interval 0 means every frame. Callbacks run in the order they were
// scheduled. A callback may schedule or unschedule anything, itself included; a timer added during a
// frame first runs on the next frame. A callback that throws is reported through ErrorTrap and the
// frame goes on (a repeating timer stays scheduled). Frame-loop thread only.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace eng {

class Node;

class TimerOwner {
public:
    TimerOwner(const void* id) : id_(id) {}
    TimerOwner(const Node* node);
    template <class T> TimerOwner(const std::shared_ptr<T>& p) : TimerOwner(p.get()) {
        if constexpr (!std::is_base_of_v<Node, T>) {
            life_ = std::weak_ptr<const void>(p);
            hasLife_ = true;
        }
    }
    TimerOwner(const std::weak_ptr<void>& life);

    const void* id() const { return id_; }

private:
    friend class Scheduler;
    const void* id_ = nullptr;
    const Node* nodeRaw_ = nullptr;
    std::weak_ptr<const Node> node_;
    std::weak_ptr<const void> life_;
    bool hasLife_ = false;
};

class Scheduler {
public:
    static constexpr const char* TAG = "Scheduler";
    static constexpr unsigned REPEAT_FOREVER = std::numeric_limits<unsigned>::max();
    using Callback = std::function<void(float dt)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Fires after `delay`, then every `interval`; `repeat` extra times after the first (REPEAT_FOREVER
    // for ever). Replaces a timer with the same owner and key.
    void schedule(const TimerOwner& owner, const std::string& key, Callback fn, float interval,
                  unsigned repeat = REPEAT_FOREVER, float delay = 0.f);
    void scheduleOnce(const TimerOwner& owner, const std::string& key, Callback fn, float delay);
    void schedulePerFrame(const TimerOwner& owner, const std::string& key, Callback fn);

    void unschedule(const void* owner, const std::string& key);
    void unscheduleAllForOwner(const void* owner);
    void unscheduleAll();
    bool isScheduled(const void* owner, const std::string& key) const;
    // For raw and weak owners; node owners follow their node's pause state.
    void pauseOwner(const void* owner);
    void resumeOwner(const void* owner);
    std::size_t size() const;
    // Seconds of the clock until the next timer fires: 0 when one fires on the next frame (a
    // per-frame timer, or one already due), infinity when none is scheduled; held timers (a paused
    // owner, a node not running) do not count.
    double secondsUntilNextFire() const;

    void update(float dt);

private:
    struct Timer;
    struct OwnerEntry {
        std::vector<Timer*> timers;
        bool paused = false;
    };
    Timer* find(const void* owner, const std::string& key) const;
    void kill(Timer* t);
    void fire(Timer& t, float dt);
    void compact();

    std::vector<std::unique_ptr<Timer>> timers_;
    std::unordered_map<const void*, OwnerEntry> owners_;
    bool updating_ = false;
    bool needsCompact_ = false;
};

} // namespace eng
