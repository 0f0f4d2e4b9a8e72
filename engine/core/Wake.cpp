#include "engine/core/Wake.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace eng {

namespace {
struct State {
    std::mutex mutex;
    std::condition_variable cv;
    bool notified = false;
    std::function<void()> hook;
};

// Never destroyed: workers may still notify while statics are torn down.
State& state() {
    static State* s = new State();
    return *s;
}
} // namespace

void Wake::notify() {
    State& s = state();
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.notified = true;
        hook = s.hook;
    }
    s.cv.notify_all();
    if (hook) {
        hook();
    }
}

bool Wake::waitFor(double seconds) {
    State& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (seconds > 0) {
        // An hour stands for "until notified" and keeps the clock arithmetic finite.
        const double capped = seconds < 3600.0 ? seconds : 3600.0;
        s.cv.wait_for(lock, std::chrono::duration<double>(capped), [&] { return s.notified; });
    }
    const bool was = s.notified;
    s.notified = false;
    return was;
}

bool Wake::take() {
    return waitFor(0);
}

void Wake::setHook(std::function<void()> hook) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.hook = std::move(hook);
}

} // namespace eng
