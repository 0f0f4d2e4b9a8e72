/*
 * Keeps the proposed number of runs in multicard_count and the two boxes in step with it. The
 * default at opening, the leader's taps and the mirrored live choice all pass through choose(),
 * and only the taps send a request. propose() sends the held count and switches to the waiting
 * look, which afterClickSureHandler() undoes after a refusal. On a watch copy the buttons are not
 * wired, so after opening the count follows the mirrored choice alone.
 */
#include "modules/riskcontrol/RiskMultipleCard.h"

#include "cache/Desk.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Text.h"
#include "modules/game/DeskModel.h"
#include "modules/riskcontrol/RiskEvents.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"

namespace {

// The runs' request types and the share a runs proposal carries.
constexpr int kRunsType = 2;
constexpr int kWholePot = 100;

} // namespace

std::shared_ptr<RiskPanel> RiskMultipleCard::create(const nlohmann::json& params) {
    auto panel = std::make_shared<RiskMultipleCard>(params);
    panel->build();
    return panel;
}

RiskMultipleCard::RiskMultipleCard(nlohmann::json params)
    : RiskProposalPanel(RiskPanelName::riskMultipleCard, std::move(params)) {}

void RiskMultipleCard::build() {
    if (!loadLayout("risk_MultipleCardJson")) {
        return;
    }
    if (isWatchCopy()) {
        copyLook("lbl_waiting", GameTxt::text("risk_waittingmultiplecardtxt"), {});
        for (const char* name : {"checkbox_twice", "checkbox_third"}) {
            if (const auto box = widget<eng::ui::Widget>(name)) {
                box->setTouchEnabled(false);
            }
        }
    } else {
        if (const auto wait = widget<eng::ui::Widget>("lbl_waiting")) {
            wait->setVisible(false);
        }
        leaderLook();
    }
    // Sets the default of two runs without telling the server. It must come before
    // showInsuranceAction() at the end of build(): in the reverse order a live choice of 3 would
    // be reset to 2.
    choose(kTwice, false);
    fillPot();
    fillHeader();
    fillOuts();
    fillHands(GameTxt::text("risk_multiplecard_head"));
    fillBoard();
    initCountdown();
    if (isWatchCopy()) {
        wireBackground([] {
            // Removal without a name closes this panel too, so the notice has to be opened
            // afterwards or it would be closed with the rest. The lambda captures nothing and so
            // does not depend on the panel still existing.
            RiskEvents::removeLayer();
            RiskEvents::showLayer(RiskPanelName::riskTips, {{"type", 1}, {"lbltype", "multicard"}});
        });
    } else {
        wireButtons();
    }
    showInsuranceAction();
}

void RiskMultipleCard::wireButtons() {
    wireWays();
    const auto box = [this](const char* name, int count) {
        if (const auto b = widget<eng::ui::CheckBox>(name)) {
            // The event type is ignored because selecting and clearing both mean the tapped count.
            // A tap on the twice box while it is already on calls choose(2, true), which selects
            // it again and sends 2 again.
            b->addEventListener(
                [this, count](eng::ui::CheckBox*, eng::ui::CheckBox::EventType) { choose(count, true); });
        }
    };
    box("checkbox_twice", kTwice);
    box("checkbox_third", kThird);
    if (const auto sure = widget<eng::ui::Widget>("btn_goumaibaoxian")) {
        sure->addClickEventListener([this](eng::ui::Widget*) { propose(); });
    }
}

// Expects kTwice or kThird; any other count would leave both boxes clear. The mirror passes
// sendChoice as false, since sending there would answer each received choice with a new one.
void RiskMultipleCard::choose(int count, bool sendChoice) {
    multicard_count = count;
    if (const auto twice = widget<eng::ui::CheckBox>("checkbox_twice")) {
        twice->setSelected(count == kTwice);
    }
    if (const auto third = widget<eng::ui::CheckBox>("checkbox_third")) {
        third->setSelected(count == kThird);
    }
    if (sendChoice) {
        send(CMD::CMD_USER_INSURANCE_ACTION_REQ, {{"order_id", orderId()}, {"multicard_count", count}});
    }
}

void RiskMultipleCard::propose() {
    if (const auto wait = widget<eng::ui::Text>("lbl_waiting")) {
        wait->setString(GameTxt::text("risk_waitingprotocolpool1"));
        wait->setVisible(true);
    }
    showLeaderButtons(false);
    const bool third = multicard_count == kThird;
    // With multicard_count 3 the first row gets chosen = false and is hidden, while the second
    // stays visible and moves to CHOSEN_PLACE. The move needs both label and box, so a layout with
    // only one of them keeps it where it was.
    for (const auto& [label, box, chosen] : {std::tuple{"lbl_twice", "checkbox_twice", !third},
                                             std::tuple{"lbl_third", "checkbox_third", third}}) {
        const auto l = widget<eng::ui::Widget>(label);
        const auto b = widget<eng::ui::Widget>(box);
        for (const auto& w : {l, b}) {
            if (w) {
                w->setVisible(chosen);
            }
        }
        if (chosen && l && b) {
            l->setPositionX(CHOSEN_PLACE.label);
            b->setPositionX(CHOSEN_PLACE.box);
        }
    }
    send(CMD::CMD_USER_DIVIDE_OR_MULTICARD_REQ,
         {{"type", kRunsType},
          {"divide_count", kWholePot},
          {"multicard_count", multicard_count},
          {"order_id", orderId()}},
         [](int ret) {
             // The callback captures nothing of the panel, so an answer that arrives after closing
             // touches no member.
             if (ret != 0) {
                 toast(GameTxt::text("risk_multiplecard_req_fail"));
             }
         });
}

void RiskMultipleCard::afterClickSureHandler() {
    // Only the leader's panel enters the waiting look through propose(). Going on for another
    // viewer would hide the waiting text that a watch copy shows from its opening.
    if (!viewerLeads()) {
        return;
    }
    toast(GameTxt::text("risk_refusemultipletxt"));
    if (const auto wait = widget<eng::ui::Widget>("lbl_waiting")) {
        wait->setVisible(false);
    }
    showLeaderButtons(true);
    // Restores visibility and positions only. multicard_count is left alone, so proposing again
    // without a new tap sends the same count as before.
    for (const auto& [label, box, place] : {std::tuple{"lbl_twice", "checkbox_twice", TWICE_PLACE},
                                            std::tuple{"lbl_third", "checkbox_third", THIRD_PLACE}}) {
        if (const auto l = widget<eng::ui::Widget>(label)) {
            l->setVisible(true);
            l->setPositionX(place.label);
        }
        if (const auto b = widget<eng::ui::Widget>(box)) {
            b->setVisible(true);
            b->setPositionX(place.box);
        }
    }
}

void RiskMultipleCard::showInsuranceAction() {
    const auto& choice = deskModel().insuranceActionInfo;
    // A missing type counts as 0 and is ignored, as is a choice made for another kind of proposal.
    if (!choice || choice->type.value_or(0) != kRunsType) {
        return;
    }
    const int64_t count = choice->multicard_count.value_or(0);
    // The range is checked on the 64-bit value, so the cast to int cannot turn a large number into
    // a valid count.
    if (count == kTwice || count == kThird) {
        choose(static_cast<int>(count), false);
    }
}
