/*
 * Holds the behaviour shared by the leader's proposal panels and their watch copies. A subclass
 * fills the header, then picks leaderLook or copyLook and wires the buttons for a leader; taps and
 * the end of the countdown both lead to dealDirectly. Order data is read from the desk's current
 * order when needed, not kept here, so a missing order shows as zeros and an empty id.
 */
#include "modules/riskcontrol/RiskProposalPanel.h"

#include "cache/Desk.h"
#include "core/ET.h"
#include "engine/ui/Text.h"
#include "framework/Ko.h"
#include "modules/game/DeskModel.h"
#include "res/config/CMD.h"

#include <algorithm>

namespace {

constexpr eng::Color3B kWhite{255, 255, 255};
constexpr const char* kLeaderButtons[] = {"btn_othermethod", "btn_zhijiefapai", "btn_goumaibaoxian"};

risk::Alarm proposalAlarm(const nlohmann::json& params) {
    // The object test comes first because value() throws on other JSON types, and the parameters
    // may be empty.
    const bool copy = params.is_object() && params.value("isInVisible", false);
    return risk::Alarm{!copy, true};
}

} // namespace

// params is copied into the base, not moved, because proposalAlarm reads it in the same argument
// list and the order of evaluation is unspecified.
RiskProposalPanel::RiskProposalPanel(std::string name, nlohmann::json params)
    : RiskDecisionPanel(std::move(name), params, proposalAlarm(params)) {}

std::string RiskProposalPanel::orderId() {
    const auto* o = order();
    return o ? o->order_id.value_or("") : std::string();
}

void RiskProposalPanel::toast(const std::string& txt) {
    ko::event().dispatchEvent(ET::GLOBAL_TOAST, nlohmann::json{{"txt", txt}});
}

void RiskProposalPanel::fillHeader() {
    const auto* o = order();
    // A missing order or probability counts as 0, so the header then reads 0% against 100%.
    const int64_t rate = std::clamp<int64_t>(o ? o->outs_probability.value_or(0) : 0, 0, 100);
    const auto percent = [](int64_t v) { return std::to_string(v) + "%"; };
    if (const auto mine = widget<eng::ui::Text>("lbl_myshenglv")) {
        mine->setString(percent(rate));
    }
    if (const auto other = widget<eng::ui::Text>("lbl_othershenglv")) {
        other->setString(percent(100 - rate));
    }
    // The conditional yields a temporary list that lives for the whole loop; without an order it
    // is empty and o is not dereferenced inside.
    for (const DeskRiskUser& u : o ? o->user : std::vector<DeskRiskUser>{}) {
        const bool leader = o->ahead_uid && u.uin == o->ahead_uid;
        if (const auto nick = widget<eng::ui::Text>(leader ? "lbl_mynick" : "lbl_othernick")) {
            nick->setString(u.nick.value_or(""));
        }
    }
    if (const auto stake = widget<eng::ui::Text>("lbl_touru1")) {
        stake->setString(std::to_string(std::max<int64_t>(0, o ? o->bet_chips.value_or(0) : 0)));
    }
}

void RiskProposalPanel::leaderLook() {
    initTimeBank();
    const Desk& d = deskModel();
    int on = 0, off = 0;
    for (const auto& option : {d.insurance, d.need_protocolpool, d.need_multiplecard}) {
        // An absent option counts as off. Values 1, 0, 0 disable the button and 1, 1, 0 leave it
        // enabled; a value other than 0 or 1 adds to neither count, so 1, 0, 2 also leaves it
        // enabled.
        on += option.value_or(0) == 1;
        off += option.value_or(0) == 0;
    }
    const bool oneWay = on == 1 && off == 2;
    if (const auto other = widget<eng::ui::Widget>("btn_othermethod")) {
        other->setTouchEnabled(!oneWay);
        other->setColor(oneWay ? OTHERWAYOFF : kWhite);
    }
}

void RiskProposalPanel::copyLook(const std::string& waitLabel, const std::string& text,
                                 std::initializer_list<const char*> extra) {
    watchCopyLook(waitLabel, text);
    // The design's x, taken through the layout root (the design scaled to the screen) into each
    // label's parent.
    const auto moveTo = [this](const char* name, float designX) {
        const auto w = widget<eng::ui::Widget>(name);
        // A label without a parent, or a panel without a layout, has no space to convert through,
        // so the label keeps its place.
        if (!w || !w->getParent() || !root()) {
            return;
        }
        // World space is the common ground between the scaled layout and the label's own parent;
        // setting the design's x directly would be wrong for a parent that is offset or scaled.
        const eng::Vec2 world = root()->convertToWorldSpace({designX, 0});
        w->setPositionX(w->getParent()->convertToNodeSpace(world).x);
    };
    moveTo("label_countdown", COPY_CAPTION_X);
    moveTo("label_counttime", COPY_SECONDS_X);
    showLeaderButtons(false);
    for (const char* name : extra) {
        if (const auto w = widget<eng::ui::Widget>(name)) {
            w->setVisible(false);
        }
    }
}

void RiskProposalPanel::wireWays() {
    if (const auto other = widget<eng::ui::Widget>("btn_othermethod")) {
        // Needs no capture, since send and orderId are static; the id is read at the tap, not when
        // the button is wired.
        other->addClickEventListener([](eng::ui::Widget*) {
            send(CMD::CMD_USER_INSURANCE_MAIN_REQ, {{"order_id", orderId()}});
        });
    }
    if (const auto deal = widget<eng::ui::Widget>("btn_zhijiefapai")) {
        deal->addClickEventListener([this](eng::ui::Widget*) { dealDirectly(); });
    }
}

void RiskProposalPanel::dealDirectly() {
    // The request goes out before the panel asks to be closed, as closing can release it; nothing
    // after closeSelf may use its members.
    send(CMD::CMD_USER_INSURANCE_TYPE_REQ, {{"type", 0}, {"order_id", orderId()}});
    closeSelf();
}

void RiskProposalPanel::showLeaderButtons(bool shown) {
    for (const char* name : kLeaderButtons) {
        if (const auto w = widget<eng::ui::Widget>(name)) {
            w->setVisible(shown);
        }
    }
}

void RiskProposalPanel::chanageTimeLabel(int seconds, bool silent) {
    showSeconds(seconds, silent);
}

void RiskProposalPanel::timeOutHandler() {
    // Both tests matter: a watch copy, or a viewer who does not lead, must not decide for the
    // order when time runs out, so the panel just closes.
    if (!isWatchCopy() && viewerLeads()) {
        dealDirectly();
        return;
    }
    closeSelf();
}
