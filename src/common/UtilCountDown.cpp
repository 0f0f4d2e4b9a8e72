// Util: whole-second countdowns on a node.
#include "common/Util.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"

namespace {
// One fixed key per node, which is how a new countdown replaces the old one and stopCountDown
// finds it.
constexpr const char* kCountDownKey = "Util.countDown";
}

void Util::startCountDown(const std::shared_ptr<eng::Node>& node, int seconds, std::function<void(int)> tick,
                          std::function<void()> done) {
    if (!node) {
        return;
    }
    auto& scheduler = eng::Director::getInstance()->getScheduler();
    // With no time to count, a running countdown is removed and done runs at once, without a tick.
    if (seconds <= 0) {
        scheduler.unschedule(node.get(), kCountDownKey);
        if (done) {
            done();
        }
        return;
    }
    // A plain pointer, used only to name the entry; a shared one in the callback would let the
    // timer keep its node alive.
    const eng::Node* owner = node.get();
    auto left = std::make_shared<int>(seconds);
    // The first call comes after a full second: 3 seconds gives tick 2, 1, 0 and then done. The
    // starting number itself is not reported.
    scheduler.schedule(
        node, kCountDownKey,
        [owner, left, tick = std::move(tick), done = std::move(done)](float) {
            --*left;
            if (*left <= 0) {
                // The scheduler keeps a running callback's captures until the frame ends.
                eng::Director::getInstance()->getScheduler().unschedule(owner, kCountDownKey);
                // The entry is already removed here, so tick or done may start a new countdown on
                // the node without losing it.
                if (tick) {
                    tick(0);
                }
                if (done) {
                    done();
                }
                return;
            }
            if (tick) {
                tick(*left);
            }
        },
        1.f, eng::Scheduler::REPEAT_FOREVER, 1.f);
}

// Ends the countdown without a last tick or done.
void Util::stopCountDown(const std::shared_ptr<eng::Node>& node) {
    if (node) {
        eng::Director::getInstance()->getScheduler().unschedule(node.get(), kCountDownKey);
    }
}
