/*
 * Start-up is a loop of attempts run under the engine's error trap. Each attempt loads the
 * configuration, then the game module, then enters the scene; an exception or a failed
 * configuration ends it. After a failure the update root in use is given up and the next attempt
 * starts over, until one succeeds or there is nothing left to give up. Errors caught by the trap
 * pass through one handler, which prints them and uploads them through the game module.
 */
#include "TexasApi/TexasApi.h"

#include "TexasApi/TexasConfig.h"
#include "TexasApi/TexasGame.h"
#include "engine/core/Director.h"
#include "engine/core/ErrorTrap.h"
#include "framework/log/Log.h"
#include "native/konative/KoNative.h"
#include "res/config/GameGlobals.h"
#include "update/UpdateRoot.h"

#include <cstdio>
#include <malloc.h>
#include <stdexcept>

namespace {
// The identity owning the memory-collection timer: it belongs to the process, not to a run.
const char collectorOwner = 0;
bool lastRunFellBack = false;
} // namespace

std::string TexasApi::stackTrace() {
    return Log::stackTrace();
}

// The trace is taken once, so the printed text and the uploaded report show the same stack.
// TexasGame::get() makes an instance if none exists, so an error raised before the module is
// loaded can be handled too.
void TexasApi::handleError(const std::string& what) {
    const std::string rule(40, '-');
    const std::string trace = stackTrace();
    std::fprintf(stderr, "%s\nERROR: %s\n\n%s%s\n", rule.c_str(), what.c_str(), trace.c_str(), rule.c_str());
    std::fflush(stderr);
    TexasGame::get().uploadError(what + "\n" + trace);
}

void TexasApi::installErrorHandler() {
    eng::ErrorTrap::setHandler([](const std::string& what) { handleError(what); });
}

bool TexasApi::guard(const std::function<void()>& fn) {
    installErrorHandler();
    return eng::ErrorTrap::run(fn);
}

long TexasApi::collectMemory() {
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    // uordblks counts bytes, so the division gives whole kilobytes, rounded down: 1,048,576 bytes
    // give 1024.
    return static_cast<long>(info.uordblks / 1024);
}

bool TexasApi::collectorRunning() {
    return eng::Director::getInstance()->getScheduler().isScheduled(&collectorOwner, "collect");
}

bool TexasApi::run() {
    const UpdateRoot root(native::KoNative::getInstance().getUpdatePath());
    // Recovery comes before the first attempt, because start() reads its files from the update
    // directory.
    root.recover();
    lastRunFellBack = false;
    for (;;) {
        if (start()) {
            root.confirm();
            return true;
        }
        // Each fall-back takes one update root away, so this ends with the shipped resources at last.
        if (!root.fallBack()) {
            return false;
        }
        // Set only after a root was really taken away, so a run that fails with nothing to fall
        // back to leaves it as it was.
        lastRunFellBack = true;
    }
}

bool TexasApi::fellBack() {
    return lastRunFellBack;
}

bool TexasApi::start() {
    bool ok = false;
    const bool trapped = guard([&] {
        if (!TexasConfig::get().init()) {
            throw std::runtime_error("start-up configuration failed");
        }
        TexasGame::load();
        auto& g = G();
        if (!g.SCHEDULER_COLLECT) {
            g.SCHEDULER_COLLECT = 1;
            eng::Director::getInstance()->getScheduler().schedule(
                &collectorOwner, "collect",
                [](float) { logi("memory in use: " + std::to_string(collectMemory()) + " KB", TAG); },
                COLLECT_SECONDS);
        }
        TexasGame::get().enterScene();
        // Reached only when no step above has thrown, so ok means that the scene was entered.
        ok = true;
    });
    return trapped && ok;
}
