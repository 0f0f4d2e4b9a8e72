/*
 * Supplies the wording of the consent panel, with the proposed number of runs placed in both
 * labels by fill(), while the base is given the layout key and the request type. The opening
 * parameters are ignored, because the number comes from the desk model.
 */
#include "modules/riskcontrol/RiskMultipleSure.h"

#include "cache/Desk.h"
#include "engine/ui/Text.h"
#include "modules/game/DeskModel.h"
#include "modules/riskcontrol/RiskEvents.h"
#include "res/GameTxt.h"

namespace {

constexpr int kRunsType = 2;

} // namespace

std::shared_ptr<RiskPanel> RiskMultipleSure::create(const nlohmann::json&) {
    auto panel = std::make_shared<RiskMultipleSure>();
    panel->build("risk_MultipleSureJson");
    return panel;
}

RiskMultipleSure::RiskMultipleSure() : RiskConsentPanel(RiskPanelName::riskMultipleSure, kRunsType) {}

void RiskMultipleSure::fill() {
    const auto& poll = deskModel().protocolPollInfo;
    // Without a poll, or with one that has no count, the texts show 0.
    const std::string count = std::to_string(poll ? poll->multicard_count.value_or(0) : 0);
    for (const auto& [label, key] : {std::pair{"lbl_tips1", "risk_multiplecard_suc_tip1"},
                                     std::pair{"lbl_tips2", "risk_multiplecard_suc_tip2"}}) {
        if (const auto t = widget<eng::ui::Text>(label)) {
            t->setString(GameTxt::format(key, {count}));
        }
    }
}
