// Wake: how the threads of the platform layer wake a sleeping frame loop. A worker that queues
// something for the frame loop (a socket report, an HTTP answer) calls notify(); the frame loop,
// with nothing to draw and nothing due, sleeps in waitFor() until a notify or its time-out. A notify
// that comes while the loop is awake is kept for its next wait, so none is lost between the frame's
// drain and the sleep.
//
// Threads: notify() from any thread; waitFor() and setHook() on the frame loop. The hook (set by a
// window backend whose own event wait must return too) runs inside notify(), on the notifying
// thread, and must be thread-safe itself.
#pragma once

#include <functional>

namespace eng {

class Wake {
public:
    static constexpr const char* TAG = "Wake";

    static void notify();
    // Sleeps until notified or `seconds` have passed; true when notified (the notice is consumed).
    static bool waitFor(double seconds);
    // Consumes a notice without sleeping; true when there was one.
    static bool take();
    static void setHook(std::function<void()> hook);
};

} // namespace eng
