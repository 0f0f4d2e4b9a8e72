/*
 * Joins a view to its root layer and routes the node's notifications to the virtual hooks. attach
 * does both, and the base hooks only log, so a derived view overrides just those it needs. The two
 * Coustom hooks have no notification that leads to them.
 */
#include "framework/vc/View.h"

#include "framework/log/Log.h"

std::shared_ptr<eng::Node> View::getRoot() {
    loge("getRoot is not provided by this view", tag());
    return nullptr;
}

// Needs the view to be owned by a shared_ptr already, so it cannot run from a constructor; make
// calls it right after construction.
void View::attach() {
    // The node keeps this listener, so a strong pointer in it would make the view own itself and
    // never be freed.
    std::weak_ptr<View> self = std::static_pointer_cast<View>(shared_from_this());
    addNodeEventListener([self](const std::string& event) {
        // The locked pointer also keeps the view alive until its hook returns.
        const auto v = self.lock();
        if (!v) {
            return;
        }
        if (event == "enter") {
            v->enter();
        } else if (event == "exit") {
            v->exit();
        } else if (event == "enterTransitionFinish") {
            v->enterTransitionFinish();
        } else if (event == "exitTransitionStart") {
            v->exitTransitionStart();
        } else if (event == "cleanup") {
            v->cleanupView();
        }
    });
    // Subscribed first, so the view hears its own "enter" when it joins a running root.
    const auto root = getRoot();
    logd(std::string("view root: ") + (root ? root->getName() : std::string("nil")), tag());
    // Without a root nothing in the scene owns the view, and it dies with the caller's last
    // pointer.
    if (root) {
        root->addChild(shared_from_this());
    }
}

void View::enter() {
    logd("enter", tag());
}
void View::exit() {
    logd("exit", tag());
}
void View::enterTransitionFinish() {
    logd("enterTransitionFinish", tag());
}
void View::exitTransitionStart() {
    logd("exitTransitionStart", tag());
}
void View::cleanupView() {
    logd("cleanup", tag());
}
void View::enterCoustomFinish() {
    logd("enterCoustomFinish", tag());
}
void View::exitCoustomStart() {
    logd("exitCoustomStart", tag());
}
