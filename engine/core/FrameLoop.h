// FrameLoop: the real-time loop of the application. Measures wall time between frames, calls
// Director::tick with it, then the frame callback (the render component draws there, and pumps
// window events), then sleeps to the next frame slot. A frame's dt is capped so that a stall (a
// debugger, a slow disk) does not fast-forward every animation. An error thrown by the frame callback
// is reported through ErrorTrap and the loop goes on. Runs on the calling thread, which
// becomes the frame-loop thread.
#pragma once

#include <functional>

namespace eng {

class FrameLoop {
public:
    static constexpr const char* TAG = "FrameLoop";
    static constexpr float MAX_FRAME_DT = 0.25f;
    using FrameCallback = std::function<void(float dt)>;

    // After every tick; may call stop().
    void setFrameCallback(FrameCallback fn) { onFrame_ = std::move(fn); }
    void setFps(float fps) { fps_ = fps > 0.f ? fps : 60.f; }
    float getFps() const { return fps_; }
    // Runs until stop(), or for `seconds` of wall time when seconds > 0. Returns the frames run.
    unsigned long long run(double seconds);
    void stop() { stopRequested_ = true; }
    // One frame with a given dt (no sleeping): tick, then the frame callback.
    void runFrame(float dt);

private:
    FrameCallback onFrame_;
    float fps_ = 60.f;
    bool stopRequested_ = false;
};

} // namespace eng
