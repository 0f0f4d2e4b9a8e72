/*
 * Makes, shows, hides and removes a module's view, keeping its module events registered for as
 * long as the view counts as made. show and getView both go through makeView when no live view
 * exists. haveView_ remembers a made view even after the weak pointer has died, which is how
 * remove knows that events are still to be unregistered.
 */
#include "framework/vc/Controller.h"

#include "framework/log/Log.h"

void Controller::initGlobalEvent() {
    loge("initGlobalEvent is not provided by this controller", tag());
}
void Controller::initModuleEvent() {
    logw("initModuleEvent: no module events", tag());
}
void Controller::removeModuleEvent() {
    logw("removeModuleEvent: no module events", tag());
}

std::shared_ptr<View> Controller::initView(const Args&) {
    loge("initView is not provided by this controller", tag());
    return nullptr;
}

std::shared_ptr<View> Controller::view() const {
    auto v = view_.lock();
    // A view taken out with clean-up may still be held by someone, so a successful lock alone does
    // not prove it live.
    if (v && v->isCleanedUp()) {
        return nullptr;
    }
    return v;
}

bool Controller::makeView(const Args& args) {
    if (haveView_) {
        // The engine destroyed the view behind our back: its module events are still registered.
        remove();
    }
    const auto v = initView(args);
    if (!v) {
        loge("initView made no view", tag());
        return false;
    }
    // Stored before initModuleEvent, so that an override can already reach the new view through
    // view().
    view_ = v;
    haveView_ = true;
    initModuleEvent();
    return true;
}

void Controller::show(const Args& args) {
    if (const auto v = view()) {
        // A live view is only made visible again; the args are ignored.
        v->setVisible(true);
        return;
    }
    makeView(args);
}

std::shared_ptr<View> Controller::getView(const Args& args) {
    if (!view()) {
        makeView(args);
    }
    // Looked up again, so a failed makeView gives null.
    return view();
}

void Controller::hide() {
    if (const auto v = view()) {
        v->setVisible(false);
    }
}

void Controller::remove() {
    // Makes a second remove harmless: removeModuleEvent runs once for each view made.
    if (!haveView_) {
        return;
    }
    if (const auto v = view()) {
        v->removeFromParent(true);
    }
    view_.reset();
    haveView_ = false;
    removeModuleEvent();
}
