// Util: delayed calls, one-shot timers and the back key.
#include "common/Util.h"

#include "core/LayerManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/touch/EventListenerKeyboard.h"
#include "framework/log/Log.h"

#include <string>

namespace {
// The owner of the one-shot timers: an identity that belongs to no node.
const char runOnceOwner = 0;
// Holds 1 while further back key releases are ignored. Listeners made by registerKeyReleased share
// it, so an answer by one of them holds off the others too.
int clickNum = 0;
} // namespace

// The wait runs as an action on the Global layer and not on a node of the caller, so fn has to
// cope with objects that are gone by then. Without that layer nothing is started and the result is
// null.
std::shared_ptr<eng::Action> Util::delayRun(float seconds, std::function<void()> fn, std::optional<int> tag) {
    const auto global = LayerManager::get().Global;
    if (!global) {
        loge("delayRun without the Global layer", TAG);
        return nullptr;
    }
    std::shared_ptr<eng::Action> action;
    if (fn) {
        action = eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create(std::move(fn)));
    } else {
        action = eng::Sequence::create(eng::DelayTime::create(seconds));
    }
    if (tag) {
        action->setTag(*tag);
    }
    return global->runAction(action);
}

// Reaches only calls that were given this tag in delayRun.
void Util::stopDelayRun(int tag) {
    if (const auto global = LayerManager::get().Global) {
        global->stopActionByTag(tag);
    }
}

int Util::runOnce(float seconds, std::function<void()> fn) {
    static int next = 0;
    // Ids start at 1, and each makes its own key, so timers under the one owner run side by side.
    const int id = ++next;
    const std::string key = "runOnce" + std::to_string(id);
    auto& scheduler = eng::Director::getInstance()->getScheduler();
    scheduler.schedule(
        &runOnceOwner, key,
        [key, fn = std::move(fn)](float) {
            // Taking the entry out on its first firing is what makes the timer one-shot.
            eng::Director::getInstance()->getScheduler().unschedule(&runOnceOwner, key);
            if (fn) {
                fn();
            }
        },
        seconds);
    return id;
}

// The key must be built exactly as in runOnce.
void Util::stopRunOnce(int id) {
    eng::Director::getInstance()->getScheduler().unschedule(&runOnceOwner, "runOnce" + std::to_string(id));
}

void Util::registerKeyReleased(const std::shared_ptr<eng::Node>& node, std::function<void()> cb) {
    if (!node) {
        return;
    }
    clickNum = 0;
    auto listener = eng::EventListenerKeyboard::create();
    listener->onKeyReleased = [cb = std::move(cb)](eng::KeyCode key, eng::KeyEvent&) {
        if (key != eng::KeyCode::Back || clickNum != 0) {
            return;
        }
        if (cb) {
            cb();
        }
        // Set after cb has run; the timer reopens the key 0.2 seconds later.
        clickNum = 1;
        runOnce(0.2f, [] { clickNum = 0; });
    };
    eng::Director::getInstance()->getTouchDispatcher().addListener(listener, node);
}
