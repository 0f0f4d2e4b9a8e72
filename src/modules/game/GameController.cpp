#include "modules/game/GameController.h"

#include "framework/log/Log.h"

void GameController::initGlobalEvent() {
    logd("table controller made", TAG);
}

std::shared_ptr<View> GameController::initView(const Args&) {
    logw("the table view is not available in this build", TAG);
    return nullptr;
}
