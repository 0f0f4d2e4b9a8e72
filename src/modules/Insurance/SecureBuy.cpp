/*
 * Shows one insurance offer, lets a knob choose the premium and sends the answer. create
 * constructs the panel, which fixes the premium's range from the offer and the cached small blind,
 * and then build fills the widgets, wires the handlers and starts a one-second countdown. premium_
 * holds the chosen amount: dragging changes it, showPremium writes it to the widgets, and the
 * confirm button sends it. Confirming, tapping the background or running out of time closes the
 * panel.
 */
#include "modules/Insurance/SecureBuy.h"

#include "cache/Cache.h"
#include "cache/Config.h"
#include "cache/Desk.h"
#include "common/Util.h"
#include "engine/core/Actions.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "modules/game/DeskModel.h"
#include "modules/game/components/Card.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"

#include <algorithm>

namespace {

constexpr const char* kTick = "buy_countdown";
constexpr float kSentenceFont = 21;
constexpr float kSentenceWidth = 610;
constexpr float kSentenceRise = 19;
constexpr float kCardHeight = 132;
constexpr float kFirstLineY = 140;
// The second row sits less than a card's height below the first, so the rows overlap.
constexpr float kSecondLineY = kFirstLineY - (SecureBuy::ITEM_HEIGHT / 2.5f + 6);
constexpr float kColumnPitch = 79;
constexpr float kColumnStart = 7;
constexpr int kItemZ = 5;

// Gives 0 when the config, the room or its blind is absent. The slider then starts at 0, and
// release leaves the premium unsnapped.
int64_t smallBlind() {
    const auto& config = Cache::instance().Config;
    const int64_t room = deskModel().roomid.value_or(0);
    if (!config) {
        return 0;
    }
    const auto it = config->_roomList.find(room);
    return it != config->_roomList.end() ? it->second.small_blind.value_or(0) : 0;
}

} // namespace

std::shared_ptr<SecureBuy> SecureBuy::create(const SecureOffer& offer) {
    auto panel = std::make_shared<SecureBuy>(offer);
    panel->build();
    return panel;
}

// premium_ and preset_ read offer_, not the moved-from parameter, so offer_ has to be declared
// before them in the class. More outs than fit on one line select the preset for two rows.
SecureBuy::SecureBuy(SecureOffer offer)
    : SecurePanel("buy"), offer_(std::move(offer)),
      premium_(smallBlind(), offer_.max_buy_gold, offer_.min_buy_gold, offer_.mid_buy_gold,
               secure::SecureOdds::tenths(offer_.claim_odds)),
      preset_(offer_.outs_cards_list.size() > PER_LINE ? MANY_OUTS : FEW_OUTS) {}

const char* SecureBuy::tipKey(secure::SecurePremium::Tip tip) {
    switch (tip) {
    case secure::SecurePremium::Tip::FullPot:
        return "full_pot_txt";
    case secure::SecurePremium::Tip::BreakEven:
        return "baoben_txt";
    case secure::SecurePremium::Tip::EqualHalfPot:
        return "equal_halfpot_txt";
    case secure::SecurePremium::Tip::MoreHalfPot:
        return "more_halfpot_txt";
    case secure::SecurePremium::Tip::LessHalfPot:
        break;
    }
    // Reached for LessHalfPot, and also for a value outside the enum.
    return "less_halfpot_txt";
}

void SecureBuy::build() {
    // Without the layout there is nothing to fill or tap, so no handler is wired and no countdown
    // starts.
    if (!loadLayout("gameSecureBuyJson", "panel_bg", BODY_Y)) {
        return;
    }
    fillData();
    buildOuts();
    // Must be set before apply(0) below, which places the knob through it.
    track_ = KnobTrack(widget<eng::ui::Widget>("btn_slider"), widget<eng::ui::Widget>("slid_begin"),
                       widget<eng::ui::Widget>("slid_end"), widget<eng::ui::LoadingBar>("red_slider"));
    if (const auto mark = widget<eng::ui::Widget>("panel_baoben")) {
        const auto [start, end] = track_.ends();
        // Maps the mark's 0..1 position onto the track: with ends at 50 and 450, a mark of 0.415
        // lands at 216.
        mark->setPositionX(start + static_cast<float>(premium_.breakEvenMark()) * (end - start));
        mark->setVisible(true);
    }
    if (const auto knob = widget<eng::ui::Widget>("btn_slider")) {
        // A range that is not positive leaves one possible premium, so the knob is locked.
        knob->setTouchEnabled(premium_.movable());
    }
    // Replaces the zeros that fillData wrote with the starting premium and its payout.
    apply(0);
    wireEvents();
    // Held to one day either way so that the cast to int cannot overflow. A delay of 0 or less
    // still shows the panel until the first tick, one second later.
    seconds_ = static_cast<int>(std::clamp<int64_t>(offer_.delay_time, -86400, 86400));
    counting_ = true;
    if (const auto sure = widget<eng::ui::Button>("btn_sure")) {
        sure->setTitleText(GameTxt::format("stringbuybx1", {std::to_string(seconds_)}));
    }
    schedule([this](float) { tick(); }, 1.0f, kTick);
}

void SecureBuy::fillData() {
    const auto digits = [this](const char* name, int64_t v) {
        if (const auto t = widget<eng::ui::Text>(name)) {
            t->setString(std::to_string(v));
        }
    };
    digits("insurance_coin", offer_.pool_gold);
    digits("dichi_coin", offer_.bet_chips);
    digits("label_coinbuy", 0);
    digits("label_coinpeifu", 0);
    std::string pots;
    // Pots of 100 and 250 give "100 250 ", with a space after the last one too; the gap below
    // counts that space.
    for (int64_t p : offer_.pot_chips_list) {
        pots += std::to_string(p) + " ";
    }
    if (const auto coin = widget<eng::ui::Text>("lbl_coin")) {
        coin->setString(pots);
    }
    // lbl_note serves as a position marker: it is hidden, and a wrapping label is put beside it
    // under the same parent.
    if (const auto note = widget<eng::ui::Text>("lbl_note"); note && note->getParent()) {
        note->setVisible(false);
        std::string gap;
        // The gap between the two texts grows with the pot list: three spaces per character and
        // three more, so the 8 characters of "100 250 " give 27 spaces.
        for (std::size_t i = 0; i < pots.size() + 1; ++i) {
            gap += "   ";
        }
        auto sentence = eng::Label::createWithSystemFont(
            GameTxt::text("stringbuycard") + gap + GameTxt::text("stringdichi"), GameRes::path("font1"),
            kSentenceFont, {kSentenceWidth, 0}, eng::TextHAlignment::LEFT);
        // Anchored at its top left corner, so further lines extend downward from the note's
        // position.
        sentence->setAnchorPoint({0, 1});
        sentence->setPosition(note->getPositionX(), note->getPositionY() + kSentenceRise);
        note->getParent()->addChild(sentence);
    }
    if (const auto rate = widget<eng::ui::Text>("lbl_rate_num")) {
        rate->setString(std::to_string(offer_.outs_probability) + "%");
    }
    if (const auto odds = widget<eng::ui::Text>("lbl_curatenum")) {
        odds->setString(secure::SecureOdds::text(offer_.claim_odds));
    }
    if (const auto count = widget<eng::ui::Text>("lbl_cardnum")) {
        count->setString(GameTxt::format("danger_num_txt", {std::to_string(offer_.outs_cards_list.size())}));
    }
}

void SecureBuy::buildOuts() {
    const auto bg = widget<eng::ui::Widget>("poker_bg");
    if (!bg) {
        return;
    }
    // The outs start folded: flat and invisible until fold(true) scales the background up.
    bg->setScaleY(0);
    bg->setVisible(false);
    const std::string mask = GameRes::path("img_mask_poker");
    for (std::size_t i = 0; i < offer_.outs_cards_list.size(); ++i) {
        const int column = static_cast<int>(i % PER_LINE) + 1;
        const bool second = i >= PER_LINE;
        auto item = eng::Node::create();
        item->setContentSize({ITEM_WIDTH, ITEM_HEIGHT});
        // Columns count from 1, so the first card stands at x 7 and the second at 86.
        item->setPosition((static_cast<float>(column) - 1) * kColumnPitch + kColumnStart,
                          second ? kSecondLineY : kFirstLineY);
        auto card = table::Card::create({CardValue::fromWire(offer_.outs_cards_list[i])});
        card->setAnchorPoint({0, 1});
        card->setPosition(0, 0);
        // The height is squeezed separately from the width: ITEM_HEIGHT over the card's 132, less
        // the correction of the chosen preset.
        card->setScale(0.75f, ITEM_HEIGHT / kCardHeight - preset_.correction);
        item->addChild(card);
        // Cards in the second row get a mask on top, added after the card so that it draws over
        // it.
        if (second) {
            auto cover = eng::Sprite::create(mask);
            cover->setAnchorPoint({0, 1});
            cover->setPosition(-5, 13);
            cover->setScaleY(0.9f);
            item->addChild(cover);
        }
        bg->addChild(item, kItemZ);
        items_.push_back(item);
    }
}

void SecureBuy::wireEvents() {
    onTap("btn_down", [this] { fold(true); });
    onTap("btn_up", [this] { fold(false); });
    if (const auto up = widget<eng::ui::Widget>("btn_up")) {
        up->setVisible(false);
    }
    // While dragging, the premium follows the finger unsnapped; on release it snaps and is shown
    // again, which moves the knob. With a blind of 10 and a largest premium of 110, fraction 0.47
    // gives 57, and letting go makes it 60 at fraction 0.5.
    track_.wire([this](double fraction, bool released) {
        apply(fraction);
        if (released) {
            premium_.release();
            showPremium();
        }
    });
    onTap("btn_sure", [this] { dealWithSure(); });
    if (const auto bg = widget<eng::ui::Widget>("bg")) {
        bg->setTouchEnabled(true);
        // Tapping the background declines the offer: bought is 0 and so is the gold. The handler
        // copies the order id instead of capturing the panel, so it does not depend on the panel
        // it closes.
        bg->addClickEventListener([order = offer_.order_id](eng::ui::Widget*) {
            send(CMD::CMD_BUY_INSURANCE, {{"bought", 0}, {"order_gold", 0}, {"order_id", order}});
            removeLayer("buy");
        });
    }
}

void SecureBuy::fold(bool open) {
    const auto bg = widget<eng::ui::Widget>("poker_bg");
    const auto bottom = widget<eng::ui::Widget>("panel_buttom");
    const auto image = widget<eng::ui::Widget>("panel_img");
    if (const auto down = widget<eng::ui::Widget>("btn_down")) {
        down->setVisible(!open);
    }
    if (const auto up = widget<eng::ui::Widget>("btn_up")) {
        up->setVisible(open);
    }
    if (bg) {
        // Stops a closing animation still under way; otherwise its final Hide would make the
        // reopened background vanish.
        bg->stopAllActions();
        if (open) {
            bg->setVisible(true);
            bg->setScaleY(0);
            bg->runAction(eng::ScaleTo::create(FOLD_TIME, 1, preset_.backgroundScale));
        } else {
            // Hides the background once it is flat, so it is invisible again as it was before the
            // first opening.
            bg->runAction(eng::Sequence::create(eng::ScaleTo::create(FOLD_TIME, 1, 0), eng::Hide::create()));
        }
    }
    if (bottom) {
        // The move is relative, so opening and closing cancel out as long as they alternate.
        // Showing one of the two fold buttons at a time keeps them alternating.
        bottom->runAction(eng::MoveBy::create(FOLD_TIME, {0, open ? -preset_.move : preset_.move}));
    }
    if (image) {
        image->runAction(eng::ScaleTo::create(FOLD_TIME, 1, open ? preset_.imageScale : 1));
    }
}

void SecureBuy::apply(double fraction) {
    premium_.apply(fraction);
    showPremium();
}

// Amount, payout, knob and tip are all read from premium_, so they agree after a drag as well as
// after a snap. Call it after any change to premium_.
void SecureBuy::showPremium() {
    if (const auto buy = widget<eng::ui::Text>("label_coinbuy")) {
        buy->setString(std::to_string(premium_.premium()));
    }
    if (const auto payout = widget<eng::ui::Text>("label_coinpeifu")) {
        payout->setString(std::to_string(premium_.payout()));
    }
    // Uses the fraction as held by premium_, not the raw one from the touch, so a locked slider
    // stands at its end.
    track_.place(premium_.fraction());
    if (const auto tip = widget<eng::ui::Text>("Label_51")) {
        tip->setString(GameTxt::text(tipKey(premium_.tip())));
    }
}

void SecureBuy::dealWithSure() {
    // Sends the premium as last applied or snapped, the same number that label_coinbuy shows.
    send(CMD::CMD_BUY_INSURANCE,
         {{"bought", 1}, {"order_id", offer_.order_id}, {"order_gold", premium_.premium()}});
    // Stops the countdown first, so that it cannot run out and close a buy layer after this
    // answer.
    unschedule(kTick);
    if (getParent()) {
        removeFromParent(true);
    }
}

void SecureBuy::tick() {
    if (!counting_) {
        return;
    }
    --seconds_;
    leftTime_ = seconds_;
    if (const auto sure = widget<eng::ui::Button>("btn_sure")) {
        sure->setTitleText(GameTxt::format("stringbuybx1", {std::to_string(seconds_)}));
    }
    // Running out of time closes the panel without sending an answer from here. A delay of 3 shows
    // 3, 2, 1 and 0, and closes in the tick that writes 0.
    if (seconds_ <= 0) {
        counting_ = false;
        // The timer is stopped before removeLayer, which may take this panel down; nothing touches
        // the panel after that call.
        unschedule(kTick);
        removeLayer("buy");
    }
}
