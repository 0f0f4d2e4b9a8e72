/*
 * Fills one notice from the opening parameters and the desk model. build() settles the kind and
 * hands over to that kind's code, which calls showBlock() before anything else, because inBlock()
 * and amount() search only inside the block named there. Heads go through setHead(), which draws
 * the portrait and its own nickname label. Only the waiting kind stays active afterwards: its
 * counter is rewritten by chanageTimeLabel() and a tap on its background replaces it with another
 * panel.
 */
#include "modules/riskcontrol/RiskTips.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "common/Util.h"
#include "engine/render/Label.h"
#include "engine/ui/Text.h"
#include "modules/game/DeskModel.h"
#include "modules/riskcontrol/RiskEvents.h"
#include "modules/riskcontrol/RiskPieces.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"

#include <algorithm>

namespace {

constexpr const char* kBlocks[] = {"tip1", "tip2", "tip3", "tip4", "tip5", "tip6", "tip7", "tip8"};
// Tag of the first head's nickname label; the second head's label uses the next number, so the two
// can be told apart even under the same parent.
constexpr int kNickTag = 7001;

// Reads a number as a whole one, cutting off any fraction. The limits lie just inside the 64-bit
// range, since casting a double beyond that range is undefined; NaN fails both comparisons and
// gives the fallback too.
int64_t whole(const nlohmann::json& p, const char* key, int64_t fallback = 0) {
    if (!p.contains(key) || !p[key].is_number()) {
        return fallback;
    }
    const double v = p[key].get<double>();
    return v >= -9.0e18 && v <= 9.0e18 ? static_cast<int64_t>(v) : fallback;
}

// A value of another type counts as absent, so the caller's own default applies: a numeric lbltype
// gives "main".
std::optional<std::string> textIn(const nlohmann::json& p, const char* key) {
    return p.contains(key) && p[key].is_string() ? std::optional<std::string>(p[key].get<std::string>())
                                                 : std::nullopt;
}

const Desk* desk() {
    return &deskModel();
}

// Points into the desk model's optional order and is null while there is none. The pointer is
// fetched anew where it is needed, as in the tap handler of waiting(), because the order may have
// changed or gone since the notice opened.
const DeskRiskNormalInfo* order() {
    const Desk* d = desk();
    return d && d->riskNormalInfo ? &*d->riskNormalInfo : nullptr;
}

} // namespace

std::shared_ptr<RiskPanel> RiskTips::create(const nlohmann::json& params) {
    auto panel = std::make_shared<RiskTips>(params);
    panel->build();
    return panel;
}

RiskTips::RiskTips(nlohmann::json params) : RiskPanel(RiskPanelName::riskTips, std::move(params)) {}

std::string RiskTips::ordinal(int64_t board) {
    // The last two digits are tested first, since 11, 12 and 13 take "th" in spite of their last
    // digit: 21 gives "21st", but 111 leaves 11 here and gives "111th".
    const int64_t tens = board % 100;
    const char* suffix = "th";
    if (tens < 11 || tens > 13) {
        switch (board % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    return std::to_string(board) + suffix;
}

void RiskTips::build() {
    const auto& p = params();
    // Leaving here, or when the layout fails to load, keeps kind_ empty, and chanageTimeLabel()
    // then does nothing.
    if (!p.contains("type") && !p.contains("lbltype")) {
        return;
    }
    if (!loadLayout("risk_TipsJson")) {
        return;
    }
    // Clamped before the cast so that a huge value cannot wrap into a valid kind: 4294967298
    // becomes 99, not 2, and ends in the default branch. With lbltype alone the fallback is
    // HAVETIME.
    kind_ = static_cast<int>(std::clamp<int64_t>(whole(p, "type", HAVETIME), 0, 99));
    // These two widgets serve only as position marks: setHead() writes the nickname into a label
    // of its own at their height, so they stay hidden.
    for (const char* place : {"lbl_mynick", "lbl_othernick"}) {
        if (const auto w = widget<eng::ui::Widget>(place)) {
            w->setVisible(false);
        }
    }
    for (const char* hidden : {"img_otherhead", "img_narow"}) {
        if (const auto w = widget<eng::ui::Widget>(hidden)) {
            w->setVisible(false);
        }
    }
    switch (*kind_) {
    case NOTIME: {
        showBlock("tip2");
        const Desk* d = desk();
        const auto& bought = d ? d->buyInsuranceInfo : std::nullopt;
        // The nickname is written in either case; the portrait is drawn only when the desk model
        // holds a purchase. Without one the three figures below show 0.
        leaderHead(bought.has_value());
        if (const auto outs = inBlock("lbl_numouts")) {
            if (const auto t = std::dynamic_pointer_cast<eng::ui::Text>(outs)) {
                t->setString(std::to_string(bought ? bought->buy_cards.size() : 0));
            }
        }
        amount("lbl_baofei1", bought ? bought->order_gold.value_or(0) : 0, 70, 24);
        amount("lbl_baofei2", bought ? bought->payout_money.value_or(0) : 0, 70, 24);
        break;
    }
    case PEIFU:
        claim();
        break;
    case POROCOL:
        split();
        break;
    case MULTICARD_TIP: {
        showBlock("tip5");
        leaderHead();
        if (const auto content = inBlock("lbl_content")) {
            content->setVisible(false);
        }
        if (const auto t = std::dynamic_pointer_cast<eng::ui::Text>(inBlock("lbl_content_1"))) {
            t->setString(GameTxt::format("risk_multiplecard_suc_tip1",
                                         {std::to_string(whole(p, "multicardcount", DEFAULT_RUNS))}));
        }
        break;
    }
    case MULTICARD_BILL:
        bill();
        break;
    default:
        // An unknown kind is turned into the waiting one. This must come before waiting(), whose
        // call of chanageTimeLabel() is ignored for any other kind.
        kind_ = HAVETIME;
        waiting();
        break;
    }
}

void RiskTips::showBlock(const std::string& name) {
    block_ = name;
    for (const char* b : kBlocks) {
        if (const auto w = widget<eng::ui::Widget>(b)) {
            w->setVisible(name == b);
        }
    }
}

// Searches the current block only, because the blocks reuse names: "lbl_baofei2" is filled in
// tip2, tip3, tip4 and tip8. A search over the whole layout could hit a hidden block's widget.
std::shared_ptr<eng::ui::Widget> RiskTips::inBlock(const std::string& name) const {
    const auto block = widget<eng::ui::Widget>(block_);
    return block ? eng::ui::Widget::seekByName(block, name) : nullptr;
}

void RiskTips::amount(const std::string& name, int64_t value, float width, int font) const {
    setAmount(std::dynamic_pointer_cast<eng::ui::Text>(inBlock(name)), value, width, font);
}

void RiskTips::setHead(bool first, const std::optional<std::string>& nick,
                       const std::optional<std::string>& portrait, std::optional<int64_t> sex,
                       bool drawHead) {
    const auto head = widget<eng::ui::Widget>(first ? "img_myhead" : "img_otherhead");
    const auto place = widget<eng::ui::Widget>(first ? "lbl_mynick" : "lbl_othernick");
    if (!head) {
        return;
    }
    head->setVisible(true);
    if (drawHead) {
        // The old portrait is removed first, so that a repeated call for the same head replaces it
        // and does not stack a second one.
        head->removeChildByTag(Util::HEAD_TAG);
        Util::HeadOptions options;
        options.url = true;
        options.circle = true;
        options.add = true;
        options.scale = HEAD_SIZE;
        Util::updateUserHead(head, portrait, static_cast<int>(sex.value_or(0)), options);
    }
    // The label goes under the parent of the position mark or, if the layout has no mark, under
    // the head's parent, 45 below the head. Its horizontal place follows the head in both cases.
    const auto parent = place ? place->getParent() : head->getParent();
    if (!parent) {
        return;
    }
    // Drops the label of an earlier call for this head. When several users are drawn as the second
    // head, the last one's name is therefore the one that stays.
    if (const auto old = parent->getChildByTag(first ? kNickTag : kNickTag + 1)) {
        old->removeFromParent();
    }
    auto label = eng::Label::createWithSystemFont(nick.value_or(""), GameRes::path("font1"), NICK_FONT,
                                                  {NICK_WIDTH, 0}, eng::TextHAlignment::CENTER);
    label->setPosition(head->getPositionX() + 2, place ? place->getPositionY() : head->getPositionY() - 45);
    parent->addChild(label, 1, first ? kNickTag : kNickTag + 1);
}

void RiskTips::leaderHead(bool drawHead) {
    const auto* o = order();
    setHead(true, o ? o->ahead_mynick : std::nullopt, o ? o->ahead_portrait : std::nullopt,
            o ? o->ahead_sex : std::nullopt, drawHead);
}

// ---------------------------------------------------------------------------------------------
// Kind 1: waiting for the leader

void RiskTips::waiting() {
    showBlock("tip1");
    const auto& p = params();
    // Kept as a member because the tap handler below reads it long after this method has returned.
    lbltype_ = textIn(p, "lbltype").value_or("main");
    if (const auto block = widget<eng::ui::Widget>("tip1")) {
        // The block must not take touches itself, so that a tap on it can reach the background,
        // which carries the handler.
        block->setTouchEnabled(false);
    }
    const auto* o = order();
    // Works only after showBlock(), since the counter label is looked up in the current block. The
    // opening seconds come from the parameters and the order's delay_time.
    chanageTimeLabel(risk::Countdown::openingSeconds(p, o ? o->delay_time : std::nullopt), false);
    leaderHead();
    if (const auto arrow = widget<eng::ui::Widget>("img_narow")) {
        arrow->setVisible(lbltype_ != "main");
    }
    std::string text = GameTxt::text("risk_waittingchoserisktype");
    if (lbltype_ == "insurance") {
        text = GameTxt::text("risk_waittingbuyinsurance");
    } else if (lbltype_ == "multicard") {
        text = GameTxt::text("risk_multiplecard_selecting");
    } else if (lbltype_ == "protocol") {
        text = GameTxt::text("risk_waitingprotocolpool3");
        // Without an order the loop runs over an empty list, so o is never null inside it. Every
        // user who is not the leader goes to the second head; if the leader's id is unset, that is
        // every user.
        for (const auto& u : o ? o->user : std::vector<DeskRiskUser>{}) {
            if (!(o->ahead_uid && u.uin == o->ahead_uid)) {
                setHead(false, u.nick, u.portrait, u.sex);
            }
        }
    }
    if (const auto t = std::dynamic_pointer_cast<eng::ui::Text>(inBlock("lbl_waitbuy"))) {
        t->setString(text);
        if (lbltype_ == "protocol") {
            t->setTextHorizontalAlignment(eng::TextHAlignment::CENTER);
            if (const auto block = widget<eng::ui::Widget>("tip1")) {
                t->setPositionX(block->getContentSize().width / 2);
            }
        }
    }
    auto bg = widget<eng::ui::Widget>("bg");
    if (!bg) {
        return;
    }
    bg->setTouchEnabled(true);
    // Opens the watching copy for the choice being made; with "main" no branch matches and the tap
    // does nothing. Each branch removes this notice before it shows the next panel, and whatever
    // it needs from lbltype_ or the order is read before that removal. Keep that order when adding
    // a branch.
    bg->addClickEventListener([this](eng::ui::Widget*) {
        if (lbltype_ == "insurance") {
            RiskEvents::removeLayer();
            RiskEvents::showLayer(RiskPanelName::riskBuyInsurance,
                                  {{"isClick", true}, {"isInVisible", true}});
        } else if (lbltype_ == "multicard") {
            RiskEvents::removeLayer();
            RiskEvents::showLayer(RiskPanelName::riskMultipleCard,
                                  {{"isClick", true}, {"isInVisible", true}});
        } else if (lbltype_ == "protocol") {
            const auto* current = order();
            bool member = false;
            for (const auto& u : current ? current->user : std::vector<DeskRiskUser>{}) {
                // An unset uin never counts as a match, so a user without an id is not taken for
                // the local player. The result only picks the waiting text: one for a party to the
                // split, another for an onlooker.
                member = member || (u.uin && u.uin == Desk::myUin());
            }
            RiskEvents::removeLayer();
            RiskEvents::showLayer(RiskPanelName::riskPotocolPool,
                                  {{"isClick", true},
                                   {"isInVisible", true},
                                   {"tipscontent", GameTxt::text(member ? "risk_waitingprotocolpool2"
                                                                        : "risk_waitingprotocolpool3")}});
        }
    });
}

// ---------------------------------------------------------------------------------------------
// Kinds 3, 4 and 6

void RiskTips::claim() {
    const auto& p = params();
    const int64_t gold = whole(p, "gold");
    const int64_t round = whole(p, "insurancetype");
    const int64_t deduct = whole(p, "deductgold");
    // Three outcomes. A payout with nothing to deduct, or with insurancetype 0, shows tip3 with
    // the payout alone. No payout and insurancetype 0 shows tip7, which has no figures to fill.
    // All else shows tip8 with two lines: gold 500, insurancetype 1 and deductgold 200 give 200 on
    // the first and 500 on the second.
    if (gold > 0 && (round == 0 || deduct <= 0)) {
        showBlock("tip3");
        amount("lbl_baofei2", gold, 100, 24);
    } else if (round == 0) {
        showBlock("tip7");
    } else {
        showBlock("tip8");
        const auto say = [this](const char* name, const char* key) {
            if (const auto t = std::dynamic_pointer_cast<eng::ui::Text>(inBlock(name))) {
                t->setString(GameTxt::text(key));
            }
        };
        say("lbl_buy1", "risk_insurancegoukubaofeitxt");
        amount("lbl_baofei2", deduct, 100, 24);
        if (gold > 0) {
            say("lbl_buy2", "risk_insurancelosepeifutxt");
            amount("lbl_baofei1", gold, 100, 24);
        } else {
            say("lbl_buy2", "risk_insurancelosedichitxt");
            // With no payout the second line shows potchips in its place, under a different
            // caption.
            amount("lbl_baofei1", whole(p, "potchips"), 100, 24);
        }
    }
    leaderHead();
}

void RiskTips::split() {
    showBlock("tip4");
    const Desk* d = desk();
    const auto* o = order();
    const int64_t leaderShare = std::clamp<int64_t>(
        d && d->protocolPollInfo ? d->protocolPollInfo->divide_count.value_or(0) : 0, 0, 100);
    int64_t shares[2] = {0, 0};
    for (const auto& u : o ? o->user : std::vector<DeskRiskUser>{}) {
        const bool leader = o->ahead_uid && u.uin == o->ahead_uid;
        setHead(leader, u.nick, u.portrait, u.sex);
        // The leader's part goes left and the rest right, whatever the order of the users: a
        // divide_count of 40 shows "40:60". A side that has no user in the order keeps its 0, so
        // an empty order shows "0:0".
        shares[leader ? 0 : 1] = leader ? leaderShare : 100 - leaderShare;
    }
    if (const auto t = std::dynamic_pointer_cast<eng::ui::Text>(inBlock("lbl_baofei2"))) {
        t->setString(std::to_string(shares[0]) + ":" + std::to_string(shares[1]));
    }
}

void RiskTips::bill() {
    showBlock("tip6");
    const auto& p = params();
    const auto coin = std::dynamic_pointer_cast<eng::ui::Text>(inBlock("lbl_coin"));
    const auto first = std::dynamic_pointer_cast<eng::ui::Text>(inBlock("lbl_content_1"));
    const auto third = std::dynamic_pointer_cast<eng::ui::Text>(inBlock("lbl_content_3"));
    // Must come before the layout below, which measures the width of this label to centre the
    // line.
    amount("lbl_coin", whole(p, "gold"), 100, 20);
    const int64_t board = whole(p, "givecard_count");
    // Middle of the strip: 90 + 376 / 2 = 278.
    const float centre = STRIP_X + STRIP_WIDTH / 2;
    // With several winners the two texts are centred one by one and the amount is hidden. A single
    // winner, or a missing count, gets one line made of the board's ordinal and the amount.
    if (whole(p, "winersnum") > 1) {
        if (first) {
            first->setString(
                GameTxt::format("risk_multiplecard_bill_tip_givecard_count2", {std::to_string(board)}));
            first->setAnchorPoint({0.5f, 0.5f});
            first->setPositionX(centre);
        }
        if (third) {
            third->setString(GameTxt::text("risk_multiplecard_equal_dichi"));
            third->setAnchorPoint({0.5f, 0.5f});
            third->setPositionX(centre);
        }
        if (coin) {
            coin->setVisible(false);
        }
    } else {
        if (first) {
            first->setVisible(false);
        }
        if (third && coin) {
            third->setString(GameTxt::format("risk_multiplecard_bill_tip_givecard_count1", {ordinal(board)}));
            const float w3 = third->getContentSize().width;
            const float wc = coin->getContentSize().width;
            // Text and amount are centred as one piece. With widths of 200 and 60 the text starts
            // at 90 + (376 - 260) / 2 = 148 and the amount follows directly at 348; both are
            // anchored at their left edge for this.
            const float start = STRIP_X + (STRIP_WIDTH - w3 - wc) / 2;
            third->setAnchorPoint({0, 0.5f});
            third->setPosition(start, BILL_Y);
            coin->setAnchorPoint({0, 0.5f});
            coin->setPosition(start + w3, BILL_Y);
        }
    }
    const auto nick = textIn(p, "onenick");
    const auto portrait = textIn(p, "oneportrait");
    // The head is set only if nickname, portrait and sex all came with the opening; otherwise
    // setHead() is not called, so no nickname is added.
    if (nick && portrait && p.contains("onesex") && p["onesex"].is_number()) {
        setHead(true, nick, portrait, whole(p, "onesex"));
    }
}

// ---------------------------------------------------------------------------------------------
// The controller's calls

void RiskTips::chanageTimeLabel(int seconds, bool) {
    if (kind_ != HAVETIME) {
        return;
    }
    if (const auto t = std::dynamic_pointer_cast<eng::ui::Text>(inBlock("lbl_time"))) {
        t->setString(risk::Countdown::text(seconds));
    }
}

void RiskTips::timeOutHandler() {
    closeSelf();
}
