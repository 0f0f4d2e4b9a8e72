// Director: the engine's singleton. Owns the running scene, the Scheduler, the ActionManager and
// the TouchDispatcher, and the logical clock.
//
// tick(dt) is one frame: timers first, then actions. Tests call it with the step they want; the
// real-time FrameLoop calls it with measured wall time. Design size 750 x 1334 scaled to the frame
// width: the visible size is 750 wide and as tall as the frame's aspect gives. Frame-loop thread
// only. reset() returns it to its first state (for tests): the scene exits and is cleaned up, and
// every timer, action and listener is dropped.
#pragma once

#include <memory>

#include "engine/core/Scheduler.h"
#include "engine/core/action/ActionManager.h"
#include "engine/core/math/Size.h"
#include "engine/core/math/Vec2.h"
#include "engine/core/touch/TouchDispatcher.h"

namespace eng {

class Scene;

class Director {
public:
    static constexpr const char* TAG = "Director";
    static constexpr float DESIGN_WIDTH = 750.f;
    static constexpr float DESIGN_HEIGHT = 1334.f;

    static Director* getInstance();

    // Runs `scene` now (enter and enter-transition-finished); a scene already running exits and is
    // cleaned up first.
    void runWithScene(const std::shared_ptr<Scene>& scene);
    void replaceScene(const std::shared_ptr<Scene>& scene) { runWithScene(scene); }
    const std::shared_ptr<Scene>& getRunningScene() const { return scene_; }

    void tick(float dt);
    // Seconds of the clock until a tick has work: 0 while an action runs or a timer fires on the
    // next frame, the time to the next timer otherwise, infinity when nothing is scheduled at all.
    double secondsUntilDue() const;
    double getTotalTime() const { return totalTime_; }
    float getDeltaTime() const { return deltaTime_; }
    unsigned long long getTotalFrames() const { return frames_; }

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    // Frame pixels per design point.
    float getFrameScale() const { return frameSize_.width / DESIGN_WIDTH; }
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    // A frame pixel (origin top-left, y down) to a design point (origin bottom-left, y up).
    Vec2 convertToGL(const Vec2& framePoint) const;

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }
    TouchDispatcher& getTouchDispatcher() { return touch_; }

    // Test conveniences: forward to the TouchDispatcher with design points.
    bool injectTouchBegan(const Vec2& p, int id = 0) { return touch_.touchBegan(id, p); }
    void injectTouchMoved(const Vec2& p, int id = 0) { touch_.touchMoved(id, p); }
    void injectTouchEnded(const Vec2& p, int id = 0) { touch_.touchEnded(id, p); }
    void injectTouchCancelled(int id = 0) { touch_.touchCancelled(id); }
    // A tap: began, then ended at the same point. Returns whether it was claimed.
    bool injectTap(const Vec2& p, int id = 0);
    void injectBackKey();

    void reset();

private:
    Director();
    void endScene();

    std::shared_ptr<Scene> scene_;
    Scheduler scheduler_;
    ActionManager actions_;
    TouchDispatcher touch_;
    double totalTime_ = 0.0;
    float deltaTime_ = 0.f;
    unsigned long long frames_ = 0;
    Size frameSize_{DESIGN_WIDTH, DESIGN_HEIGHT};
};

} // namespace eng
