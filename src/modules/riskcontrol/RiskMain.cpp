/*
 * Builds the panel once at creation, after which a tap on an active button or the end of the
 * countdown leads to pick(), which sends one request and asks for the panel to be closed. The desk
 * and the order are read while building, so a later change in them does not alter which buttons
 * are active.
 */
#include "modules/riskcontrol/RiskMain.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "engine/ui/Text.h"
#include "modules/game/DeskModel.h"
#include "modules/riskcontrol/RiskEvents.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"

std::shared_ptr<RiskPanel> RiskMain::create(const nlohmann::json& params) {
    auto panel = std::make_shared<RiskMain>(params);
    panel->build();
    return panel;
}

// viewerLeads() is static, so it can be called before the base is constructed; whether the alarm
// rings is fixed here for the panel's life.
RiskMain::RiskMain(nlohmann::json params)
    : RiskDecisionPanel(RiskPanelName::riskMain, std::move(params), risk::Alarm{viewerLeads(), false}) {}

// A missing flag counts as 0 and only exactly 1 switches a way on. With insurance 1,
// need_protocolpool 1, can_divide 0 and need_multiplecard unset, the result is {true, false,
// false, true}.
std::array<bool, 4> RiskMain::activeWays(const Desk* desk, const DeskRiskNormalInfo* order) {
    const auto on = [](const std::optional<int64_t>& v) { return v.value_or(0) == 1; };
    return {desk && on(desk->insurance),
            desk && on(desk->need_protocolpool) && order && on(order->can_divide),
            desk && on(desk->need_multiplecard) && order && on(order->can_multi_card), true};
}

void RiskMain::build() {
    if (!loadLayout("risk_MainJson")) {
        return;
    }
    initTimeBank();
    const auto active = activeWays(&deskModel(), order());
    // The index pairs WAYS with the result of activeWays(), so reordering one without the other
    // would enable the wrong buttons.
    for (std::size_t i = 0; i < WAYS.size(); ++i) {
        const Way& way = WAYS[i];
        if (const auto button = widget<eng::ui::Widget>(way.active)) {
            button->setVisible(active[i]);
            button->setTouchEnabled(active[i]);
            if (active[i]) {
                button->addClickEventListener([this, code = way.code](eng::ui::Widget*) { pick(code); });
            }
        }
        if (const auto greyed = widget<eng::ui::Widget>(way.greyed)) {
            greyed->setVisible(!active[i]);
            greyed->setTouchEnabled(false);
        }
    }
    fillPot();
    fillHands(GameTxt::text("risk_linxianzhongtxt"));
    initCountdown();
    const auto* o = order();
    const Desk* desk = &deskModel();
    // Counts what usable() returns for the order's list, the community cards and the order's user,
    // not the raw length of the list; without an order the label shows 0.
    const std::size_t outs =
        o ? risk::OutsGrid::usable(o->outs_cards_list, desk ? desk->getShareCards() : std::vector<int64_t>{},
                                   o->user)
                .size()
          : 0;
    if (const auto label = widget<eng::ui::Text>("lbl_totalouts")) {
        label->setString(GameTxt::format("risk_totalouts", {std::to_string(outs)}));
    }
    fillBoard();
}

void RiskMain::chanageTimeLabel(int seconds, bool silent) {
    showSeconds(seconds, silent);
}

void RiskMain::timeOutHandler() {
    pick(WayCode::ZHIJIEFAPAI);
}

void RiskMain::pick(WayCode code) {
    const auto* o = order();
    // The order is read again at this moment; if it or its id is missing, an empty order_id is
    // sent.
    send(CMD::CMD_USER_INSURANCE_TYPE_REQ,
         {{"type", static_cast<int>(code)}, {"order_id", o ? o->order_id.value_or("") : std::string()}});
    // Kept last because the close event is dispatched synchronously, so the panel may already be
    // gone when this returns.
    closeSelf();
}
