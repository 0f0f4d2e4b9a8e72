/*
 * Runs the panel on which the leader picks outs and a premium, and the watch copy that mirrors it.
 * Taps, the checkbox, the slider and the amount buttons change amounts_, then drawAmounts writes
 * its values to the labels and sendLiveChoice passes the choice on. A watch copy takes the
 * opposite path: showInsuranceAction reads the choice stored on the desk and redraws without
 * sending. The vectors outs_, cards_ and chosen_ share one index, so they must stay equal in
 * length and order.
 */
#include "modules/riskcontrol/RiskBuyInsurance.h"

#include "cache/Cache.h"
#include "cache/Config.h"
#include "cache/Desk.h"
#include "common/Util.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "modules/game/DeskModel.h"
#include "modules/game/components/Card.h"
#include "modules/riskcontrol/RiskEvents.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr eng::Color3B kWhite{255, 255, 255};
// The same five buttons that wireButtons connects; a watch copy hides them and never wires them.
constexpr const char* kLeaderButtons[] = {"btn_baoben", "btn_dengli", "btn_othermethod", "btn_zhijiefapai",
                                          "btn_goumaibaoxian"};

} // namespace

std::shared_ptr<RiskPanel> RiskBuyInsurance::create(const nlohmann::json& params) {
    // Building is a separate step after construction. If the layout fails to load, build stops
    // early and the caller still gets a panel, without contents.
    auto panel = std::make_shared<RiskBuyInsurance>(params);
    panel->build();
    return panel;
}

RiskBuyInsurance::RiskBuyInsurance(nlohmann::json params)
    : RiskDecisionPanel(RiskPanelName::riskBuyInsurance, std::move(params), risk::Alarm{}) {}

void RiskBuyInsurance::build() {
    if (!loadLayout("risk_BuyInsuranceJson")) {
        return;
    }
    const auto* o = order();
    // The order may be absent, so every read of it here falls back to 0 or false.
    buyAllOuts_ = o && o->buy_all_outs.value_or(0) == 1;
    // 1. The look of the copy or of the leader's panel.
    if (isWatchCopy()) {
        watchCopyLook("lbl_wait", GameTxt::text("risk_waittingbuyinsurance"));
        for (const char* name : kLeaderButtons) {
            if (const auto w = widget<eng::ui::Widget>(name)) {
                w->setVisible(false);
            }
        }
    } else {
        if (const auto wait = widget<eng::ui::Widget>("lbl_wait")) {
            wait->setVisible(false);
        }
        initTimeBank();
        // Either flag alone is enough to open the other method.
        const bool otherWay = o && (o->can_divide.value_or(0) == 1 || o->can_multi_card.value_or(0) == 1);
        if (const auto other = widget<eng::ui::Widget>("btn_othermethod")) {
            other->setTouchEnabled(otherWay);
            other->setColor(otherWay ? kWhite : OTHERWAYOFF);
        }
    }
    // 2. The amounts.
    readOuts();
    const Desk* desk = &deskModel();
    const auto& config = Cache::instance().Config;
    // Needs outs_ filled already, since its size becomes the number of outs. It must also come
    // before buildOuts, which ends by calling choose on these amounts. The pot is the last entry
    // of the list, or 0 for an empty one.
    amounts_.open(InsuranceAmounts::terms(
        o && !o->pot_chips_list.empty() ? o->pot_chips_list.back() : 0, o ? o->bet_chips.value_or(0) : 0,
        o ? o->min_buy_gold.value_or(0) : 0, o ? o->max_buy_gold.value_or(0) : 0,
        o ? o->baoben_buy_gold.value_or(0) : 0, o ? o->dengli_buy_gold.value_or(0) : 0,
        desk ? static_cast<int>(desk->getShareCards().size()) : 0, outs_.size(), buyAllOuts_,
        config ? config->insurance_sheets : std::vector<InsuranceSheetRow>{}));
    if (const auto knob = widget<eng::ui::Widget>("btn_slider")) {
        // For the leader, buildOuts sets this again through afterChoice; for a watch copy this
        // setting stands.
        knob->setTouchEnabled(!isWatchCopy() && amounts_.carryOff() > 0);
    }
    if (const auto stake = widget<eng::ui::Text>("lbl_touru1")) {
        // A negative stake is shown as 0, matching how the amounts count it.
        stake->setString(std::to_string(std::max<int64_t>(0, o ? o->bet_chips.value_or(0) : 0)));
    }
    // 3. The grid, every out chosen.
    buildOuts();
    // 4. Hands, board, countdown.
    fillPot();
    fillHands(GameTxt::text("risk_buyinsurancetxt"));
    fillBoard();
    initCountdown();
    // 5. Buttons.
    if (!isWatchCopy()) {
        wireButtons();
    }
    // Wired for the leader and watch copies alike: the panel gives way to the tips layer, and no
    // purchase request is sent from here.
    wireBackground([this] {
        RiskEvents::showLayer(RiskPanelName::riskTips, {{"type", 1}, {"lbltype", "insurance"}});
        closeSelf();
    });
    // 6. Every out must be bought.
    if (buyAllOuts_) {
        // Comes after buildOuts so that its colours and its waiting line are the last ones
        // written.
        lockForBuyAllOuts();
    }
    // 7. The leader's last live choice.
    showInsuranceAction();
}

void RiskBuyInsurance::buildOuts() {
    cards_ = fillOuts();
    // Sized by the cards just made, giving each card its own flag.
    chosen_.assign(cards_.size(), DEFAULTALLCHOSE);
    const std::string markImage = GameRes::path("risk_dangercardbg");
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        const auto& card = cards_[i];
        auto mark = eng::Sprite::create(markImage);
        // The tag is how afterChoice and showInsuranceAction find the mark again among the card's
        // children.
        mark->setTag(CARDTAG);
        const eng::Size size = card->getContentSize();
        mark->setPosition(size.width / 2, size.height / 2);
        mark->setVisible(chosen_[i]);
        card->addChild(mark);
        if (!isWatchCopy() && !buyAllOuts_) {
            // The index is captured by value and stays right because cards_ is not reordered after
            // this.
            card->addTouchListener([this, i](table::Card&, const eng::Vec2&) { toggle(i); });
        }
    }
    if (const auto box = widget<eng::ui::CheckBox>("checkbox")) {
        box->setSelected(DEFAULTALLCHOSE);
        // When every out must be bought, neither the cards nor the checkbox react, so the full
        // choice cannot be changed by touch.
        box->setTouchEnabled(!isWatchCopy() && !buyAllOuts_);
        box->addEventListener([this](eng::ui::CheckBox* sender, eng::ui::CheckBox::EventType) {
            chooseAll(sender->isSelected());
        });
    }
    // Brings marks, buttons and labels in line with the initial choice without sending a request
    // for it.
    afterChoice(false);
}

void RiskBuyInsurance::wireButtons() {
    // A button missing from the layout is skipped, so the others still get their handlers.
    const auto click = [this](const char* name, std::function<void()> f) {
        if (const auto w = widget<eng::ui::Widget>(name)) {
            w->addClickEventListener([f = std::move(f)](eng::ui::Widget*) { f(); });
        }
    };
    click("btn_baoben", [this] {
        // Uses the break-even amount as last computed for the current outs. The knob moves with
        // it, because drawAmounts places it from the resulting fraction.
        amounts_.chooseAmount(amounts_.coin_BaoBen());
        drawAmounts();
        sendLiveChoice();
    });
    click("btn_dengli", [this] {
        amounts_.chooseAmount(amounts_.coin_DengLi());
        drawAmounts();
        sendLiveChoice();
    });
    click("btn_goumaibaoxian", [this] { buy(true); });
    click("btn_zhijiefapai", [this] { buy(false); });
    click("btn_othermethod", [] {
        const auto* o = order();
        send(CMD::CMD_USER_INSURANCE_MAIN_REQ, {{"order_id", o ? o->order_id.value_or("") : std::string()}});
    });
    wireKnob([this](double fraction, bool released) { slide(fraction, released); });
}

void RiskBuyInsurance::lockForBuyAllOuts() {
    for (const char* name : {"btn_othermethod", "btn_zhijiefapai"}) {
        if (const auto w = widget<eng::ui::Widget>(name)) {
            w->setTouchEnabled(false);
            w->setColor(GRAYCOLOR);
        }
    }
    if (const auto line = widget<eng::ui::Text>("lbl_leftoutsnums")) {
        // Stays in place because drawAmounts leaves this label alone while buyAllOuts_ is set.
        line->setString(GameTxt::text("risk_buyalloutsandwaitting"));
        line->setVisible(true);
    }
}

// ---------------------------------------------------------------------------------------------
// Choosing outs

std::vector<int> RiskBuyInsurance::chosenCards() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < chosen_.size(); ++i) {
        if (chosen_[i]) {
            // Cards come out in the order of outs_, not in the order they were tapped. With outs
            // 5, 18, 31 and flags on, off, on the result is 5, 31.
            out.push_back(outs_[i]);
        }
    }
    return out;
}

void RiskBuyInsurance::toggle(std::size_t index) {
    chosen_[index] = !chosen_[index];
    afterChoice(true);
}

void RiskBuyInsurance::chooseAll(bool all) {
    // Clearing the box drops every out, which locks the purchase until one is chosen again.
    chosen_.assign(cards_.size(), all);
    afterChoice(true);
}

// The common end of every local change to chosen_. It counts the flags, hands the count to
// amounts_, and only then reads locked() and the amounts, which would otherwise belong to the
// previous choice. With sendChoice false the update stays on this screen.
void RiskBuyInsurance::afterChoice(bool sendChoice) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        if (const auto mark = cards_[i]->getChildByTag(CARDTAG)) {
            mark->setVisible(chosen_[i]);
        }
        n += chosen_[i] ? 1 : 0;
    }
    amounts_.choose(n);
    if (const auto box = widget<eng::ui::CheckBox>("checkbox")) {
        // Ticked only when all outs are chosen: 3 of 4 clears it, and so does an empty grid, where
        // 0 equals 0.
        box->setSelected(n == cards_.size() && n > 0);
    }
    if (!isWatchCopy()) {
        const bool open = !amounts_.locked();
        if (const auto buyButton = widget<eng::ui::Widget>("btn_goumaibaoxian")) {
            buyButton->setTouchEnabled(open);
            buyButton->setColor(open ? kWhite : LOCKCOLOR);
        }
        if (const auto knob = widget<eng::ui::Widget>("btn_slider")) {
            // Measured against the opening cap, not the cap of the current choice, so the knob can
            // stay touchable even when the present choice leaves no range.
            knob->setTouchEnabled(open && amounts_.maxValue() - amounts_.carryMin() > 0);
        }
    }
    drawAmounts();
    if (sendChoice) {
        sendLiveChoice();
    }
}

// ---------------------------------------------------------------------------------------------
// The slider

float RiskBuyInsurance::knobX() const {
    const auto knob = widget<eng::ui::Widget>("btn_slider");
    return knob ? knob->getPositionX() : 0;
}

void RiskBuyInsurance::slide(double fraction, bool released) {
    amounts_.setFraction(InsuranceMath::fractionUnits(fraction));
    // Snapping has to happen before drawing and sending, so that the knob, the labels and the
    // request all show the final fraction. While the finger still moves, only the labels follow
    // and nothing is sent.
    if (released) {
        amounts_.release();
    }
    drawAmounts();
    if (released) {
        sendLiveChoice();
    }
}

// ---------------------------------------------------------------------------------------------
// Labels

void RiskBuyInsurance::drawAmounts() {
    if (const auto premium = widget<eng::ui::Text>("lbl_toubao2")) {
        setAmount(premium, amounts_.chipSelected(), 75, 25);
    }
    if (const auto payout = widget<eng::ui::Text>("lbl_peifu2")) {
        setAmount(payout, amounts_.payout(), 120, 25);
    }
    if (const auto odds = widget<eng::ui::Text>("lbl_peilv")) {
        bool fractional = false;
        const std::string text = InsuranceAmounts::oddsText(amounts_.oddsNum(), &fractional);
        // Whole and fractional odds use different texts, chosen after rounding: 2.96 is written
        // "3" and takes the whole one.
        odds->setString(GameTxt::format(fractional ? "risk_oddsnumstxt1" : "risk_oddsnumstxt2", {text}));
    }
    if (const auto count = widget<eng::ui::Text>("lbl_chosednums")) {
        const std::size_t n = amounts_.outsNum();
        count->setString(GameTxt::format("risk_chosedcardnumstxt", {std::to_string(n)}) + (n > 1 ? "s" : ""));
    }
    // Left out when every out must be bought, since the label then carries the waiting text.
    if (const auto line = widget<eng::ui::Text>("lbl_leftoutsnums"); line && !buyAllOuts_) {
        const std::size_t u = amounts_.unchosen();
        line->setVisible(u > 0);
        line->setString(GameTxt::format(
            "risk_leftcardshowtxt", {std::to_string(u), InsuranceAmounts::oddsText(amounts_.unchosenOdds()),
                                     std::to_string(amounts_.autoBuy())}));
    }
    // percent() runs from 0 to 100 and the knob takes 0 to 1: a fraction of 25,000,000 units is 25
    // percent and places it at 0.25.
    placeKnob(amounts_.percent() / 100);
}

// ---------------------------------------------------------------------------------------------
// Requests

void RiskBuyInsurance::sendLiveChoice() const {
    // Only the leader's own panel reports; a viewer who does not lead would otherwise send a
    // choice that is not theirs.
    if (isWatchCopy() || !viewerLeads()) {
        return;
    }
    const auto* o = order();
    // Here order_gold carries the slider fraction, not the premium: the middle of the slider sends
    // 50,000,000. showInsuranceAction feeds the same field to setFraction, so both ends must keep
    // this unit. In buy's request the field of that name is the premium itself.
    send(CMD::CMD_USER_INSURANCE_ACTION_REQ, {{"bought", 0},
                                              {"order_id", o ? o->order_id.value_or("") : std::string()},
                                              {"order_gold", amounts_.m_percent()},
                                              {"buy_cards", chosenCards()}});
}

void RiskBuyInsurance::buy(bool bought) {
    const auto* o = order();
    // Declining sends the same request with bought at 0. The panel closes right after sending,
    // without waiting for an answer.
    send(CMD::CMD_BUY_INSURANCE,
         amounts_.purchase(o ? o->order_id.value_or("") : std::string(), bought, chosenCards()));
    closeSelf();
}

// ---------------------------------------------------------------------------------------------
// The controller's calls

void RiskBuyInsurance::chanageTimeLabel(int seconds, bool silent) {
    showSeconds(seconds, silent);
}

void RiskBuyInsurance::timeOutHandler() {
    if (!isWatchCopy() && viewerLeads()) {
        // When time runs out, the leader's panel answers by itself: it buys at the current premium
        // if all outs are compulsory, and declines otherwise. Any other viewer just closes the
        // panel.
        buy(buyAllOuts_);
        return;
    }
    closeSelf();
}

void RiskBuyInsurance::showInsuranceAction() {
    const Desk* desk = &deskModel();
    const auto& choice = desk ? desk->insuranceActionInfo : std::nullopt;
    // The viewer's own choice is ignored, so a stored copy of it cannot overwrite what is on the
    // panel. A choice without a uin is applied.
    if (!choice || (choice->uin && choice->uin == Desk::myUin()) || cards_.empty()) {
        return;
    }
    for (std::size_t i = 0; i < outs_.size(); ++i) {
        // Matched by card value, not position. A listed card that is not among the outs has no
        // effect, and an out missing from the list is cleared.
        chosen_[i] =
            std::find(choice->cardlist.begin(), choice->cardlist.end(), outs_[i]) != choice->cardlist.end();
    }
    std::size_t n = 0;
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        if (const auto mark = cards_[i]->getChildByTag(CARDTAG)) {
            mark->setVisible(chosen_[i]);
        }
        n += chosen_[i] ? 1 : 0;
    }
    // The count goes in first because it sets the cap; the fraction is then turned into a premium
    // under that cap. In the reverse order the first premium would be computed for the old choice.
    amounts_.choose(n);
    amounts_.setFraction(choice->order_gold.value_or(0));
    if (const auto box = widget<eng::ui::CheckBox>("checkbox")) {
        // No test for zero is needed here, as an empty grid has already returned above.
        box->setSelected(n == cards_.size());
    }
    // Only redraws. Going through afterChoice(true) instead would lead back to sendLiveChoice for
    // a choice that was merely received.
    drawAmounts();
}
