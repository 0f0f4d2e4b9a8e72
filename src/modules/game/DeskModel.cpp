/*
 * Finds the current desk model and the host of the shown table by asking the cache and the layer
 * manager on each call, so no result is remembered between calls.
 */
#include "modules/game/DeskModel.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "core/LayerManager.h"
#include "modules/game/GameView.h"

const Desk& deskModel() {
    static const Desk empty;
    const auto& desk = Cache::instance().desk;
    return desk ? *desk : empty;
}

std::weak_ptr<const Desk> deskModelIdentity() {
    return Cache::instance().desk;
}

std::shared_ptr<GameViewHost> tableHost() {
    const auto& layer = LayerManager::get().GameLayer;
    if (!layer) {
        return nullptr;
    }
    for (const auto& child : layer->getChildren()) {
        // A cleaned-up view can still be a child of the layer, so it is passed over.
        if (const auto view = std::dynamic_pointer_cast<GameView>(child); view && !view->isCleanedUp()) {
            return view->host();
        }
    }
    return nullptr;
}
