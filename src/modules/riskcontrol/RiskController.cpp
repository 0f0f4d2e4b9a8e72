#include "modules/riskcontrol/RiskController.h"

#include "core/ET.h"
#include "framework/event/Payload.h"
#include "framework/log/Log.h"
#include "modules/game/oxacomponents/PlaceholderLayer.h"
#include "modules/riskcontrol/RiskEvents.h"

#include <string>

namespace {

std::string nameIn(const std::any& p) {
    const auto t = payload::table(p);
    return t.is_object() && t.contains("name") && t["name"].is_string() ? t["name"].get<std::string>()
                                                                        : std::string();
}

} // namespace

void RiskController::initGlobalEvent() {
    for (int id : {ET::BEGIN_RISKCONTROLE_COUNTDOWN, ET::END_RISKCONTROLE_COUNTDOWN,
                   ET::PAUSE_RISKCONTROLE_ACTION, ET::RESUE_RISKCONTROLE_ACTION, ET::REFUSE_PROTOCOL_ACTION,
                   ET::SHOW_REALACTION_BY_TIME, ET::RISK_ADD_DELAY_TIME, ET::RISK_RESET_DATA_TIME}) {
        listen(id, [this, id] {
            if (parent()) {
                logd(std::string("no all-in panels yet: ") + std::string(ET::nameOf(id)), TAG);
            }
        });
    }
    listen(ET::SHOW_RISKCONTROLE_LAYER, [this](const std::any& p) {
        const auto view = parent();
        if (!view) {
            return;
        }
        const std::string name = nameIn(p);
        if (name != RiskPanelName::riskRules) {
            logd("no all-in panels yet: SHOW_RISKCONTROLE_LAYER " + name, TAG);
            return;
        }
        if (!standIn_.expired()) {
            return;
        }
        auto layer = PlaceholderLayer::create(name, ET::REMOVE_RISKCONTROLE_LAYER);
        view->addChild(layer, RISKORDER);
        standIn_ = layer;
    });
    listen(ET::REMOVE_RISKCONTROLE_LAYER, [this](const std::any& p) {
        const std::string name = nameIn(p);
        if (!name.empty() && name != RiskPanelName::riskRules) {
            return;
        }
        if (const auto layer = standIn_.lock()) {
            layer->removeFromParent();
        }
        standIn_.reset();
    });
}

std::shared_ptr<eng::Node> RiskController::openPanel(const std::string& name) const {
    return name == RiskPanelName::riskRules ? standIn_.lock() : nullptr;
}
