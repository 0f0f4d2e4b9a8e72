/*
 * Supplies the parts that the leader's decision panels share: countdown label with alarm, time
 * bank, pot, hands, board, outs, slider and the watch copy's look. Each part reads the order
 * afresh from the desk model and finds its widgets by name, doing without those a layout lacks, so
 * a subclass calls the parts its layout has. No timer runs here; the seconds are handed in through
 * showSeconds(). Only the outs are kept, read once so that their order stays fixed.
 */
#include "modules/riskcontrol/RiskDecisionPanel.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "common/KnobTrack.h"
#include "common/Util.h"
#include "core/ET.h"
#include "engine/render/Label.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "modules/game/DeskModel.h"
#include "modules/game/components/Card.h"
#include "music/MusicPlayer.h"
#include "platform/Platform.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"

#include <algorithm>

namespace {

constexpr eng::Color3B kWhite{255, 255, 255};
constexpr eng::Color3B kExhausted{150, 150, 150};
constexpr eng::Color3B kNickColor{175, 175, 175};
constexpr eng::Color3B kLeaderSay{244, 191, 74};
constexpr eng::Color3B kOutsSay{22, 245, 35};
constexpr float kNickWidth = 100;
constexpr float kNickFont = 20;
constexpr float kPotWidth = 120;
constexpr int kPotFont = 26;

const Desk* desk() {
    return &deskModel();
}

void toast(const std::string& txt) {
    ko::event().dispatchEvent(ET::GLOBAL_TOAST, nlohmann::json{{"txt", txt}});
}

} // namespace

RiskDecisionPanel::RiskDecisionPanel(std::string name, nlohmann::json params, risk::Alarm alarm)
    : RiskPanel(std::move(name), std::move(params)), alarm_(alarm) {}

// Points into the desk model, so callers fetch it for each use and do not store it: a replaced
// order would leave an old pointer dangling. Null when there is no order.
const DeskRiskNormalInfo* RiskDecisionPanel::order() {
    const Desk* d = desk();
    return d && d->riskNormalInfo ? &*d->riskNormalInfo : nullptr;
}

bool RiskDecisionPanel::viewerLeads() {
    const auto* o = order();
    const auto me = Desk::myUin();
    // An unknown leader or an unknown viewer counts as not leading.
    return o && o->ahead_uid && me && *o->ahead_uid == *me;
}

bool RiskDecisionPanel::isWatchCopy() const {
    // value() throws on anything but a JSON object, so the parameters must be one even when they
    // hold no flags; a missing flag reads as false.
    return params().value("isInVisible", false);
}

bool RiskDecisionPanel::isClick() const {
    return params().value("isClick", false);
}

// ---------------------------------------------------------------------------------------------
// Countdown and alarm

void RiskDecisionPanel::initCountdown() {
    const auto* o = order();
    // The leftTime that the controller writes into the parameters is passed along with the order's
    // delay_time as the fallback. No alarm is tried here, only in showSeconds().
    seconds_ = risk::Countdown::openingSeconds(params(), o ? o->delay_time : std::nullopt);
    if (const auto label = widget<eng::ui::Text>("label_counttime")) {
        label->setString(risk::Countdown::text(seconds_));
    }
}

// A silent call still moves the label; the flag is passed only to the alarm's decision. The
// controller's restarts after a pause or a time-bank use are silent, its ordinary steps are not.
void RiskDecisionPanel::showSeconds(int seconds, bool silent) {
    seconds_ = seconds;
    if (const auto label = widget<eng::ui::Text>("label_counttime")) {
        label->setString(risk::Countdown::text(seconds));
    }
    if (!alarm_.rings(seconds, silent)) {
        return;
    }
    if (const auto& platform = ko::get().platform) {
        platform->playVibrate(risk::Alarm::kVibrateMs);
    }
    MusicPlayer::get().playMyEffect("G_ALARM");
}

// ---------------------------------------------------------------------------------------------
// The time bank

void RiskDecisionPanel::initTimeBank() {
    const auto* o = order();
    // Without an order both counts go in empty, and the look is still drawn.
    applyTimeBankLook(
        risk::TimeBank::look(o ? o->totalDelayTime : std::nullopt, o ? o->delay_left_count : std::nullopt));
    if (const auto button = widget<eng::ui::Widget>("img_calltime")) {
        button->setTouchEnabled(true);
        button->addClickEventListener([this](eng::ui::Widget*) { onTimeBank(); });
    }
}

void RiskDecisionPanel::applyTimeBankLook(const risk::TimeBankLook& look) {
    const eng::Color3B tint = look.exhausted ? kExhausted : kWhite;
    // All three pieces are tinted on every call, so a look that is no longer exhausted puts white
    // back.
    for (const char* name : {"img_calltime", "img_calltime20s", "img_seconds"}) {
        if (const auto w = widget<eng::ui::Widget>(name)) {
            w->setColor(tint);
        }
    }
    if (const auto price = widget<eng::ui::Text>("label_cointime")) {
        price->setString(look.priceText());
    }
    if (const auto coin = widget<eng::ui::Widget>("img_cointime")) {
        coin->setVisible(look.coinShown());
    }
}

void RiskDecisionPanel::onTimeBank() {
    const auto* o = order();
    // Judged on the counts in the order at the moment of the tap. The look that comes back is
    // drawn at once, without waiting for the server, and the same look picks the toast: exhausted,
    // or the number of uses left.
    const risk::TimeBankTap tap =
        risk::TimeBank::tap(o ? o->totalDelayTime : std::nullopt, o ? o->delay_left_count : std::nullopt);
    if (tap.send) {
        send(CMD::CMD_USER_INSURANCE_DELAY_REQ, {{"order_id", o->order_id.value_or("")}});
    }
    applyTimeBankLook(tap.look);
    if (tap.look.exhausted) {
        toast(GameTxt::text("risk_delaytimetips0"));
    } else {
        toast(GameTxt::format("risk_delaytimetips1", {std::to_string(tap.usesLeft)}));
    }
}

// ---------------------------------------------------------------------------------------------
// Pot, hands, board, outs

void RiskDecisionPanel::fillPot() {
    const auto label = widget<eng::ui::Text>("label_coindichi");
    const auto* o = order();
    if (!label) {
        return;
    }
    // The last entry of the list is the one shown: with 100 and 300 the label gets 300. No order
    // or an empty list shows 0.
    int64_t pot = o && !o->pot_chips_list.empty() ? o->pot_chips_list.back() : 0;
    if (pot < 0) {
        logw("order pot " + std::to_string(pot) + " shown as 0", TAG);
        pot = 0;
    }
    setAmount(label, pot, kPotWidth, kPotFont);
}

// The layout's img_kuang is the template for a row: it is hidden and cloned once per player.
// leaderText goes to the leader's row, the number of outs to the others.
void RiskDecisionPanel::fillHands(const std::string& leaderText) {
    const auto list = widget<eng::ui::ListView>("top_listview");
    const auto model = widget<eng::ui::Widget>("img_kuang");
    const auto* o = order();
    if (!list || !model || !o) {
        return;
    }
    model->setVisible(false);
    if (o->user.empty()) {
        logw("order without players: no row of hands", TAG);
    }
    // These are indexes into o->user in display order, not the players themselves.
    const auto entries = risk::HandsRow::order(o->user, o->ahead_uid);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const DeskRiskUser& u = o->user[entries[k]];
        auto item = model->clone();
        // The template was hidden above, so each clone is made visible explicitly.
        item->setVisible(true);
        // The layout's own text only marks the place; a system-font label with a fixed width is
        // put at its position instead.
        if (const auto place = eng::ui::Widget::seekAs<eng::ui::Text>(item, "lbl_nick")) {
            place->setVisible(false);
            auto nick =
                eng::Label::createWithSystemFont(u.nick.value_or(""), GameRes::path("font1"), kNickFont,
                                                 {kNickWidth, 0}, eng::TextHAlignment::CENTER);
            nick->setColor(kNickColor);
            nick->setPosition(place->getPosition());
            item->addChild(nick);
        }
        if (const auto say = eng::ui::Widget::seekAs<eng::ui::Text>(item, "lbl_say")) {
            // Being first is not enough: without a known leader, or when the first player is
            // someone else, the row shows the outs count like the rest.
            const bool leader = k == 0 && o->ahead_uid && u.uin == o->ahead_uid;
            say->setString(
                leader ? leaderText
                       : GameTxt::format("risk_outnumstxt", {std::to_string(u.outs_num.value_or(0))}));
            say->setColor(leader ? kLeaderSay : kOutsSay);
        }
        const eng::Size size = item->getContentSize();
        // At most two cards are drawn; a player with fewer gets fewer, and none gives a row
        // without cards.
        const std::size_t shown = std::min<std::size_t>(u.cards.size(), 2);
        for (std::size_t c = 0; c < shown; ++c) {
            auto card = table::Card::create({CardValue::fromWire(u.cards[c])});
            card->setScale(HAND_SCALE);
            const float w = card->getContentSize().width * HAND_SCALE;
            // Centres the hand in the row: two cards sit at half a card width left and right of
            // the middle, a single card exactly on it. The width is multiplied by the scale
            // because the content size does not include it.
            card->setPosition(size.width / 2 +
                                  (static_cast<float>(c) - 0.5f * static_cast<float>(shown - 1)) * w,
                              size.height * 0.4f);
            item->addChild(card);
        }
        list->pushBackCustomItem(item);
    }
}

void RiskDecisionPanel::fillBoard() {
    const auto panel = widget<eng::ui::Widget>("panel_publiccard");
    const Desk* d = desk();
    if (!panel || !d) {
        return;
    }
    const auto& cards = d->getShareCards();
    // Five places at most; an earlier street simply fills fewer from the left.
    const std::size_t shown = std::min<std::size_t>(cards.size(), 5);
    const eng::Size size = panel->getContentSize();
    for (std::size_t i = 0; i < shown; ++i) {
        auto card = table::Card::create({CardValue::fromWire(cards[i])});
        card->setScale(BOARD_SCALE_X, BOARD_SCALE_Y);
        const float w = card->getContentSize().width * BOARD_SCALE_X;
        // Card centres, with a gap of 4 between cards: for a scaled width of 50 they fall at 25,
        // 79 and 133.
        card->setPosition(w / 2 + static_cast<float>(i) * (w + 4), size.height / 2);
        panel->addChild(card);
    }
}

// Reads once per panel. The flag is set even when there is no order, so the outs then stay empty,
// and a later change of the order cannot shift the indexes behind cards already drawn.
void RiskDecisionPanel::readOuts() {
    if (outsRead_) {
        return;
    }
    outsRead_ = true;
    const auto* o = order();
    const Desk* d = desk();
    outs_ = o ? risk::OutsGrid::usable(o->outs_cards_list, d ? d->getShareCards() : std::vector<int64_t>{},
                                       o->user)
              : std::vector<int>{};
}

// The returned cards run parallel to outs_: cards[i] shows outs_[i], across all pages. Without the
// list widget the result is empty although outs_ has been read, so the two sizes can differ.
std::vector<std::shared_ptr<table::Card>> RiskDecisionPanel::fillOuts() {
    std::vector<std::shared_ptr<table::Card>> cards;
    const auto list = widget<eng::ui::ListView>("listview");
    readOuts();
    if (!list) {
        return cards;
    }
    const float pitchX = OUTS_PAGE_WIDTH / static_cast<float>(risk::OutsGrid::kPerRow);
    // A page holds two rows, so a row takes half its height.
    const float pitchY = OUTS_PAGE_HEIGHT / 2;
    std::shared_ptr<eng::ui::Widget> page;
    for (std::size_t i = 0; i < outs_.size(); ++i) {
        const auto slot = risk::OutsGrid::slot(i);
        // The first place of a page opens a new one. Index 0 lands there too, so page is set
        // before the first card is added.
        if (slot.row == 0 && slot.column == 0) {
            page = eng::ui::Widget::create();
            page->setContentSize({OUTS_PAGE_WIDTH, OUTS_PAGE_HEIGHT});
            list->pushBackCustomItem(page);
        }
        // The outs go in as they are, without the fromWire() step that the hands and the board
        // need.
        auto card = table::Card::create({outs_[i]});
        card->setScale(OUTS_SCALE_X, OUTS_SCALE_Y);
        // Rows count from the top while y grows upwards, hence the subtraction: row 0 is centred
        // at three quarters of the page height, row 1 at one quarter.
        card->setPosition(pitchX * (static_cast<float>(slot.column) + 0.5f),
                          OUTS_PAGE_HEIGHT - pitchY * (static_cast<float>(slot.row) + 0.5f));
        page->addChild(card);
        cards.push_back(std::move(card));
    }
    return cards;
}

// ---------------------------------------------------------------------------------------------
// Watch copy and background

void RiskDecisionPanel::watchCopyLook(const std::string& waitLabel, const std::string& text) {
    // The time bank's pieces are hidden because the watch copy cannot use them, and the countdown
    // label moves into the place they leave. The hidden button still has its position, which is
    // what the label takes.
    const auto button = widget<eng::ui::Widget>("img_calltime");
    for (const char* name :
         {"img_calltime", "img_calltime20s", "img_seconds", "img_cointime", "label_cointime"}) {
        if (const auto w = widget<eng::ui::Widget>(name)) {
            w->setVisible(false);
        }
    }
    if (const auto label = widget<eng::ui::Widget>("label_counttime"); label && button) {
        // The two widgets may have different parents, so the position goes through world space
        // into the label's parent. If either has no parent, the button's own position is used
        // unchanged.
        const eng::Vec2 at = button->getParent() && label->getParent()
                                 ? label->getParent()->convertToNodeSpace(
                                       button->getParent()->convertToWorldSpace(button->getPosition()))
                                 : button->getPosition();
        label->setPosition(at);
    }
    if (const auto wait = widget<eng::ui::Text>(waitLabel)) {
        wait->setString(text);
        wait->setVisible(true);
    }
}

// Built from the layout's widgets on each call, so the panel keeps no track of its own and
// wireKnob() and placeKnob() work on the same named pieces.
KnobTrack RiskDecisionPanel::knobTrack() const {
    return KnobTrack(widget<eng::ui::Widget>("btn_slider"), widget<eng::ui::Widget>("point_slider_start"),
                     widget<eng::ui::Widget>("point_slider_end"), widget<eng::ui::LoadingBar>("bar_select"));
}

void RiskDecisionPanel::wireKnob(std::function<void(double fraction, bool released)> onSlide) {
    knobTrack().wire(std::move(onSlide));
}

void RiskDecisionPanel::placeKnob(double fraction) {
    knobTrack().place(fraction);
}

void RiskDecisionPanel::wireBackground(std::function<void()> onWatchTap) {
    auto bg = widget<eng::ui::Widget>("bg");
    // A layout without a "bg" widget uses its root for the taps.
    if (!bg) {
        bg = root();
    }
    if (!bg) {
        return;
    }
    bg->setTouchEnabled(true);
    bg->addClickEventListener([this, onWatchTap = std::move(onWatchTap)](eng::ui::Widget* sender) {
        // Checked at the tap, not when wiring, so one listener serves both the leader's panel and
        // the watch copy.
        if (isWatchCopy()) {
            // An empty handler is allowed. Nothing of the panel is used after the call, as the
            // handler may close it.
            if (onWatchTap) {
                onWatchTap();
            }
            return;
        }
        sender->setTouchEnabled(false);
    });
}
