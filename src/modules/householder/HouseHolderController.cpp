#include "modules/householder/HouseHolderController.h"

#include "core/ET.h"
#include "framework/event/Payload.h"
#include "framework/log/Log.h"
#include "modules/dialog/DialogNames.h"
#include "modules/game/oxacomponents/PlaceholderLayer.h"

#include <string>

namespace {

std::string nameIn(const std::any& p) {
    const auto t = payload::table(p);
    return t.is_object() && t.contains("name") && t["name"].is_string() ? t["name"].get<std::string>()
                                                                        : std::string();
}

} // namespace

void HouseHolderController::initGlobalEvent() {
    for (int id : {ET::HOUSEHOLDER_PAUSE_GAME, ET::HOUSEHOLDER_RESUME_GAME, ET::HOUSEHOLDER_SETTINE_DESK_INFO,
                   ET::HOUSEHOLDER_SET_GAME_LEFTTIME}) {
        listen(id, [this, id] {
            if (parent()) {
                logd(std::string("no room owner layers yet: ") + std::string(ET::nameOf(id)), TAG);
            }
        });
    }
    listen(ET::SHOW_HOUSEHOLDER_LAYER, [this](const std::any& p) {
        const auto view = parent();
        if (!view) {
            return;
        }
        const std::string name = nameIn(p);
        if (name != HouseHolderLayer::houseHolderMain) {
            logd("no room owner layers yet: SHOW_HOUSEHOLDER_LAYER " + name, TAG);
            return;
        }
        if (!standIn_.expired()) {
            return;
        }
        auto layer = PlaceholderLayer::create(name, ET::REMOVE_HOUSEHOLDER_LAYER);
        view->addChild(layer, RISKORDER);
        standIn_ = layer;
    });
    listen(ET::REMOVE_HOUSEHOLDER_LAYER, [this](const std::any& p) {
        const std::string name = nameIn(p);
        if (!name.empty() && name != HouseHolderLayer::houseHolderMain) {
            return;
        }
        if (const auto layer = standIn_.lock()) {
            layer->removeFromParent();
        }
        standIn_.reset();
    });
}

std::shared_ptr<eng::Node> HouseHolderController::openLayer(const std::string& name) const {
    return name == HouseHolderLayer::houseHolderMain ? standIn_.lock() : nullptr;
}
