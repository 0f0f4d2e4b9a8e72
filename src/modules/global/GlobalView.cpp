#include "modules/global/GlobalView.h"

#include "core/LayerManager.h"
#include "engine/core/Director.h"

GlobalView::GlobalView() {
    setName(TAG);
    setContentSize(eng::Director::getInstance()->getWinSize());
}

std::shared_ptr<eng::Node> GlobalView::getRoot() {
    return LayerManager::get().Global;
}
