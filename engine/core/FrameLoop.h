// FrameLoop: the real-time loop of the application. Measures wall time between frames, calls
// Director::tick with it, then the frame callback (the render component draws there, and pumps
// window events), then waits for the next frame. A frame's dt is capped so that a stall (a
// debugger, a slow disk) does not fast-forward every animation. An error thrown by the frame callback
// is reported through ErrorTrap and the loop goes on. Runs on the calling thread, which
// becomes the frame-loop thread.
//
// Sleeping: while an action runs, a per-frame timer is scheduled or the picture is out of date
// (Redraw), frames follow each other at the frame rate. Otherwise nothing would change before the
// next timer of the Director or the earliest due time of the wake sources (a socket's request
// deadline, say), so the loop sleeps in the waiter until then, or until the waiter is woken (input,
// or a worker's Wake::notify). The frame after such a sleep gets the whole time slept as its dt, so
// timers keep their time.
#pragma once

#include <functional>
#include <vector>

namespace eng {

class FrameLoop {
public:
    static constexpr const char* TAG = "FrameLoop";
    static constexpr float MAX_FRAME_DT = 0.25f;
    using FrameCallback = std::function<void(float dt)>;
    // Sleeps up to `seconds`, returning early when woken.
    using Waiter = std::function<void(double seconds)>;
    // Seconds until the source has work for the frame loop (0: now; infinity: nothing planned).
    using WakeSource = std::function<double()>;

    // After every tick; may call stop().
    void setFrameCallback(FrameCallback fn) { onFrame_ = std::move(fn); }
    void setFps(float fps) { fps_ = fps > 0.f ? fps : 60.f; }
    float getFps() const { return fps_; }
    // The default waiter is Wake::waitFor; a window backend waits for its input as well.
    void setWaiter(Waiter waiter) { waiter_ = std::move(waiter); }
    void addWakeSource(WakeSource source) { sources_.push_back(std::move(source)); }
    // Runs until stop(), or for `seconds` of wall time when seconds > 0. Returns the frames run.
    unsigned long long run(double seconds);
    void stop() { stopRequested_ = true; }
    // One frame with a given dt (no sleeping): tick, then the frame callback.
    void runFrame(float dt);
    // Seconds until the next frame has work (see Sleeping above).
    double secondsUntilDue() const;

private:
    FrameCallback onFrame_;
    Waiter waiter_;
    std::vector<WakeSource> sources_;
    float fps_ = 60.f;
    bool stopRequested_ = false;
};

} // namespace eng
