#include "modules/global/GlobalController.h"

#include "framework/log/Log.h"
#include "modules/global/GlobalView.h"

void GlobalController::initGlobalEvent() {
    logd("overlay controller made", TAG);
}

std::shared_ptr<View> GlobalController::initView(const Args&) {
    return View::make<GlobalView>();
}

void GlobalController::removeExistView() {
    logd("removeExistView", TAG);
}
