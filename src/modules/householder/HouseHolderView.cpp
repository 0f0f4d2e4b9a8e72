/*
 * Gives the room owner's layers their screen-sized node, centred layout and way of closing. A
 * derived layer calls loadLayout first, since closeOnBackdrop does nothing until root_ is set. A
 * tap then only dispatches an event carrying the layer's name; the node leaves its parent when
 * remove is called.
 */
#include "modules/householder/HouseHolderView.h"

#include "core/ET.h"
#include "engine/core/Director.h"
#include "engine/ui/LayoutLoader.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "res/GameRes.h"

#include <nlohmann/json.hpp>

HouseHolderView::HouseHolderView(const std::string& layerName) {
    setName(layerName);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    setContentSize(win);
}

void HouseHolderView::remove() {
    // The parent check turns a second call into a no-op.
    if (getParent()) {
        removeFromParent(true);
    }
}

bool HouseHolderView::loadLayout(const std::string& resKey) {
    const std::string file = GameRes::path(resKey);
    root_ = file.empty() ? nullptr : eng::ui::LayoutLoader::load(file);
    if (!root_) {
        loge("layer " + layerName() + ": no layout for " + resKey, TAG);
        return false;
    }
    const eng::Size win = getContentSize();
    const eng::Size own = root_->getContentSize();
    // A layout larger than the screen gets a negative offset, so it overhangs equally on both
    // sides.
    root_->setPosition((win.width - own.width) / 2, (win.height - own.height) / 2);
    addChild(root_);
    return true;
}

void HouseHolderView::closeOnBackdrop() {
    if (!root_) {
        return;
    }
    root_->setTouchEnabled(true);
    root_->addClickEventListener([this](eng::ui::Widget*) { requestClose(); });
}

void HouseHolderView::requestClose() const {
    ko::event().dispatchEvent(ET::REMOVE_HOUSEHOLDER_LAYER, nlohmann::json{{"name", layerName()}});
}
