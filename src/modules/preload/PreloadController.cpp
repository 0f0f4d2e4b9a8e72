/*
 * Ends the preload module once its layouts are done, or straight away when the layer is already
 * gone. Both ways lead through preloadEnd, which takes down the layer and then the module.
 */
#include "modules/preload/PreloadController.h"

#include "core/ET.h"
#include "core/LayerManager.h"
#include "modules/preload/PreloadView.h"

void PreloadController::initGlobalEvent() {
    listen(ET::PRELOAD_JSON_END, [this] { preloadEnd(); });
}

std::shared_ptr<View> PreloadController::initView(const Args&) {
    ko::event().dispatchEvent(ET::MODULE_SHOW, std::string("preload"));
    if (!LayerManager::get().PreloadLayer) {
        // MODULE_SHOW has already gone out here; preloadEnd calls remove, which sends the matching
        // MODULE_HIDE.
        preloadEnd();
        return nullptr;
    }
    return View::make<PreloadView>();
}

void PreloadController::remove() {
    ko::event().dispatchEvent(ET::MODULE_HIDE, std::string("preload"));
    Controller::remove();
}

void PreloadController::preloadEnd() {
    auto& layers = LayerManager::get();
    if (layers.PreloadLayer) {
        layers.PreloadLayer->removeFromParent(true);
        layers.PreloadLayer.reset();
    }
    remove();
}
