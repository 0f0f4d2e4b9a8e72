/*
 * Fills the two columns of the split's consent panel from the desk's stored proposal and all-in
 * order. Percentages and pot amounts are worked out once, then the loop over the order's users
 * picks the column by comparing each uin with the proposer's. Loading and answering are left to
 * the base class, which create starts through build once the object is constructed.
 */
#include "modules/riskcontrol/RiskPoolSure.h"

#include "cache/Desk.h"
#include "engine/ui/Text.h"
#include "modules/game/DeskModel.h"
#include "modules/riskcontrol/RiskEvents.h"
#include "modules/riskcontrol/SplitShare.h"
#include "res/GameTxt.h"

#include <algorithm>

namespace {

constexpr float kAmountWidth = 100;
constexpr int kAmountFont = 24;
constexpr int kSplitType = 1;

} // namespace

std::shared_ptr<RiskPanel> RiskPoolSure::create(const nlohmann::json&) {
    auto panel = std::make_shared<RiskPoolSure>();
    panel->build("risk_PoolSureJson");
    return panel;
}

RiskPoolSure::RiskPoolSure() : RiskConsentPanel(RiskPanelName::riskPoolSure, kSplitType) {}

void RiskPoolSure::fill() {
    const Desk& d = deskModel();
    const auto& poll = d.protocolPollInfo;
    const auto& order = d.riskNormalInfo;
    // Both records are needed: the proposal has the amounts and share, the order the users and win
    // rate. Without either, the labels are left as they are.
    if (!poll || !order) {
        return;
    }
    const std::vector<int64_t>& gold = poll->pot_gold;
    const int64_t proposerGold = gold.empty() ? 0 : gold.front();
    // With entries 300, 50 and 200 the proposer gets 300 and the other side 200; a lone entry is
    // not shown twice.
    const int64_t otherGold = gold.size() > 1 ? gold.back() : 0;
    const int share = risk::SplitShare::shown(poll->divide_count);
    const int rate = risk::SplitShare::shown(order->outs_probability);
    for (const DeskRiskUser& u : order->user) {
        // Without an ahead_uin nobody matches, so all users write to column 2 and the last one
        // stays.
        const bool proposer = poll->ahead_uin && u.uin == poll->ahead_uin;
        const std::string n = proposer ? "1" : "2";
        if (const auto nick = widget<eng::ui::Text>("lbl_nick" + n)) {
            nick->setString(u.nick.value_or("") + ":");
        }
        if (const auto label = widget<eng::ui::Text>("lbl_rate" + n)) {
            label->setString("(" + std::to_string(proposer ? share : 100 - share) + "%)");
        }
        setAmount(widget<eng::ui::Text>("lbl_jifenpai" + n), proposer ? proposerGold : otherGold,
                  kAmountWidth, kAmountFont);
        if (const auto win = widget<eng::ui::Text>("lbl_win_rate" + n)) {
            win->setString(GameTxt::format("risk_protocolpool_outs_probability",
                                           {std::to_string(proposer ? rate : 100 - rate)}));
        }
    }
}
