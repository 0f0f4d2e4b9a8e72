/*
 * Limits repeated notices with one flag each, set on acceptance and cleared by a one-shot timer.
 */
#include "platform/NoticeGuards.h"

#include "engine/core/Director.h"

namespace {
eng::Scheduler& scheduler() {
    return eng::Director::getInstance()->getScheduler();
}
} // namespace

NoticeGuards::~NoticeGuards() {
    // Both timers capture this object, so they must be gone before it is.
    scheduler().unscheduleAllForOwner(this);
}

bool NoticeGuards::acceptError(std::function<void()> send) {
    if (errorPending_) {
        return false;
    }
    errorPending_ = true;
    scheduler().scheduleOnce(
        this, "error",
        [this, send = std::move(send)](float) {
            // Cleared before sending, so that a failure raised inside send is not refused by the
            // flag.
            errorPending_ = false;
            send();
        },
        ERROR_DELAY);
    return true;
}

bool NoticeGuards::acceptExit() {
    if (exitGuard_) {
        return false;
    }
    exitGuard_ = true;
    scheduler().scheduleOnce(
        this, "exit", [this](float) { exitGuard_ = false; }, EXIT_GUARD);
    return true;
}
