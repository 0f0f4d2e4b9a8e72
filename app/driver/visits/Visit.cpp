/*
 * Runs a visit as a queue that moves on by at most one step a frame. step() fills the queue,
 * start() hands over the context, and update() polls the current step's wait, runs its act and
 * advances. The acts reach the screen through tap, tapAt and screenshot; without a finger or a
 * screenshot function these do nothing more, and the step still counts as taken.
 */
#include "app/driver/visits/Visit.h"

#include "app/driver/SceneProbe.h"
#include "engine/core/Node.h"

#include <cstdio>

namespace {

// The popups' root layer, named by the layer manager.
constexpr const char* kPopupLayer = "DialogLayer";

} // namespace

void Visit::start(Context context) {
    context_ = std::move(context);
    std::printf("texas: visit %s\n", name_.c_str());
}

void Visit::step(std::string what, std::function<bool()> ready, std::function<void()> act) {
    steps_.push_back({std::move(what), std::move(ready), std::move(act)});
}

void Visit::update(float dt) {
    now_ += dt;
    // Time spent on a busy finger still counts towards the step's limit, since now_ has already
    // moved on.
    if (failed_ || next_ >= steps_.size() || (context_.finger && context_.finger->busy())) {
        return;
    }
    // This reference points into steps_, so an act must not call step(): a growing vector would
    // move the steps.
    const Step& s = steps_[next_];
    if (!s.ready()) {
        if (now_ - stepAt_ > kGiveUp) {
            std::printf("texas: visit %s stopped: no %s\n", name_.c_str(), s.what.c_str());
            failed_ = true;
        }
        return;
    }
    if (s.act) {
        s.act();
    }
    ++next_;
    // The next step gets its full wait from here: after a step taken at 12 s, it gives up past 42
    // s.
    stepAt_ = now_;
    if (next_ >= steps_.size()) {
        std::printf("texas: visit %s done\n", name_.c_str());
    }
}

// The node must not be null, so a step's wait has to prove it is there first.
eng::Vec2 Visit::tap(const std::shared_ptr<eng::Node>& node) {
    const eng::Vec2 at = SceneProbe::centre(*node);
    if (node->getName().empty()) {
        tapAt(at);
        return at;
    }
    std::printf("texas: visit %s: a touch on %s at (%.0f, %.0f)\n", name_.c_str(), node->getName().c_str(),
                at.x, at.y);
    if (context_.finger) {
        context_.finger->tap(at);
    }
    return at;
}

void Visit::tapAt(const eng::Vec2& at) {
    std::printf("texas: visit %s: a touch at (%.0f, %.0f)\n", name_.c_str(), at.x, at.y);
    if (context_.finger) {
        context_.finger->tap(at);
    }
}

void Visit::screenshot(const std::string& name) {
    if (context_.screenshot) {
        context_.screenshot(name);
    }
}

bool Visit::settled(const std::shared_ptr<eng::Node>& node) {
    if (!node || !node->isRunning() || !node->isVisibleInTree()) {
        return false;
    }
    return node->getNumberOfRunningActions() == 0;
}

// Without the popup layer the list is empty, which reads as no popup open.
std::vector<std::shared_ptr<eng::Node>> Visit::popups() {
    std::vector<std::shared_ptr<eng::Node>> drawn;
    if (const auto layer = SceneProbe::find(kPopupLayer)) {
        for (const auto& popup : layer->getChildren()) {
            if (popup->isVisible()) {
                drawn.push_back(popup);
            }
        }
    }
    return drawn;
}

bool Visit::onTop(const std::shared_ptr<eng::Node>& popup) {
    const auto drawn = popups();
    return popup && !drawn.empty() && drawn.back() == popup;
}
