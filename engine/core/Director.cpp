/*
 * Switches scenes, steps the frame and converts coordinates for the whole engine. A switch goes
 * through endScene, which exits and cleans up the old scene before the new one is stored and
 * entered; reset takes the same path with no successor. Each tick moves the clock before timers
 * and actions run, so their callbacks read the new time.
 */
#include "engine/core/Director.h"

#include "engine/core/Redraw.h"
#include "engine/core/Scene.h"

namespace eng {

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still unregister from it.
    static Director* instance = new Director();
    return instance;
}

Director::Director() = default;

void Director::runWithScene(const std::shared_ptr<Scene>& scene) {
    if (scene == scene_) {
        return;
    }
    touch_.cancelAllTouches();
    endScene();
    scene_ = scene;
    Redraw::mark();
    if (scene_) {
        scene_->onEnter();
        scene_->onEnterTransitionDidFinish();
    }
}

void Director::endScene() {
    if (!scene_) {
        return;
    }
    auto old = scene_;
    old->onExitTransitionDidStart();
    old->onExit();
    old->cleanup();
    // An exit callback may have put another scene in place; only the old one is cleared here.
    if (scene_ == old) {
        scene_.reset();
    }
    // Replaced from inside a running action: its nodes stay alive until the actions' frame ends.
    actions_.keepAlive(std::move(old));
}

void Director::tick(float dt) {
    // The negated test also catches NaN, which fails every comparison, and turns it into 0.
    if (!(dt >= 0.f)) {
        dt = 0.f;
    }
    ++frames_;
    deltaTime_ = dt;
    totalTime_ += dt;
    scheduler_.update(dt);
    actions_.update(dt);
}

double Director::secondsUntilDue() const {
    if (actions_.hasRunningActions()) {
        return 0.0;
    }
    return scheduler_.secondsUntilNextFire();
}

void Director::setFrameSize(float width, float height) {
    if (width > 0.f && height > 0.f) {
        frameSize_ = Size{width, height};
    }
}

Size Director::getWinSize() const {
    // A 1500 x 3000 frame gives 750 * 3000 / 1500 = 1500 points of height. setFrameSize ignores
    // sizes that are not positive, so the divisor is not zero.
    return {DESIGN_WIDTH, DESIGN_WIDTH * frameSize_.height / frameSize_.width};
}

Vec2 Director::convertToGL(const Vec2& framePoint) const {
    float s = getFrameScale();
    return {framePoint.x / s, getWinSize().height - framePoint.y / s};
}

bool Director::injectTap(const Vec2& p, int id) {
    bool claimed = touch_.touchBegan(id, p);
    touch_.touchEnded(id, p);
    return claimed;
}

void Director::injectBackKey() {
    touch_.keyPressed(KeyCode::Back);
    touch_.keyReleased(KeyCode::Back);
}

void Director::reset() {
    endScene();
    touch_.removeAllListeners();
    scheduler_.unscheduleAll();
    actions_.removeAllActions();
    totalTime_ = 0.0;
    deltaTime_ = 0.f;
    frames_ = 0;
    frameSize_ = Size{DESIGN_WIDTH, DESIGN_HEIGHT};
}

} // namespace eng
