/*
 * Runs the player's own seat: it deals the two hole cards, turns touches on them into a peek or a
 * fold request, and shows the name of the hand. adjustElements sets the resting places c1p and
 * c2p, which giveCard then uses for the new cards and, through readyChipHeap, for the heap's place
 * lists, so it has to come first. During a touch, touchDataCard carries the start point and
 * whether a drag has begun from one callback to the next. A drag only sends the fold request;
 * dropCard plays the fold itself.
 */
#include "modules/game/components/user/MySelfUser.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "cache/DeskRecords.h"
#include "common/Util.h"
#include "core/ET.h"
#include "engine/core/Actions.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "framework/Ko.h"
#include "modules/game/DeskModel.h"
#include "modules/game/components/Card.h"
#include "modules/game/components/chip/Chip.h"
#include "modules/game/components/chip/UserChipHeap.h"
#include "modules/game/components/user/UserLightCards.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"
#include "res/config/CardValue.h"
#include "res/config/GameStatus.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace table {

namespace {
constexpr float SCALE_CARD_MY = 1;
constexpr float OWN_DROP_TIME = 0.3f; // half the fold's 0.6 s
constexpr float RESYNC_DELAY = 0.03f;
constexpr float PILE_ASIDE = 100;

// Takes an index from 0, while the card slots count from 1. Gives nothing while the model holds
// too few cards, which is how giveCard notices that the hand is missing.
std::optional<int> playCard(std::size_t i) {
    const Desk& desk = deskModel();
    if (i >= desk.play_info.cards.size()) {
        return std::nullopt;
    }
    return CardValue::fromWire(desk.play_info.cards[i]);
}
} // namespace

// The options are copied so that index and hashIndex can be forced to 1, whatever the caller
// passed.
std::shared_ptr<MySelfUser> MySelfUser::create(const Options& options) {
    auto seat = std::make_shared<MySelfUser>();
    Options own = options;
    own.index = 1;
    own.hashIndex = 1;
    seat->init(own);
    return seat;
}

void MySelfUser::setHeadVisible(bool on) {
    User::setHeadVisible(on);
    // The own seat shows no name, and while its chip heap stands in for the portrait its stack stands
    // on the heap above it and its cards beside and below it: the box is drawn only round the portrait.
    const auto box = std::dynamic_pointer_cast<eng::ui::Layout>(node_);
    if (!box) {
        return;
    }
    // The image is remembered before it is first replaced; afterwards the box could no longer tell
    // which one to put back.
    if (boxImage_.empty()) {
        boxImage_ = box->getBackGroundImage();
    }
    box->setBackGroundImage(on ? boxImage_ : std::string());
}

// Both nodes start hidden and must exist before ready, a fold or a drag, which use them without a
// null check.
void MySelfUser::initFoldTipAndMaster() {
    const eng::Size size = node_->getContentSize();
    auto tip = eng::Label::createWithTTF(GameTxt::text("push_fold_tip"), GameRes::path("font1"), 20);
    // Under the lifted cards, beside and below the fold button and above the own hand name (our cards
    // and button are larger than the phone's art, which had the tip at the seat's bottom edge).
    tip->setPosition(0.5f * size.width, FOLD_TIP_Y);
    tip->setVisible(false);
    node_->addChild(tip, FOLD_TIP_Z);
    lblFoldTip = tip;
    auto master = eng::Sprite::create(GameRes::path("img_give_up_master"));
    master->setAnchorPoint({0.5f, 0});
    master->setPosition(0.5f * size.width, -30);
    master->setVisible(false);
    node_->addChild(master, FOLD_MASTER_Z);
    imgMoveToFoldMaster = master;
}

// The right edge of lifted card 2 in the coordinates of the seat's parent, hence the seat's scale
// on the local part. Without a heap or placeholder it is just the seat's own x.
float MySelfUser::liftedCardsRight() const {
    if (!myChipHeap || !c2) {
        return getPositionX();
    }
    // Half the width of the card's box, turned by 5 degrees and scaled as when lifted.
    const eng::Size card = c2->getContentSize();
    // For a card of 100 by 140 the turned box is 99.6 + 12.2 = 111.8 wide; at a lifted scale of
    // 1.05 half of that is about 58.7.
    const float turn = 5 * static_cast<float>(M_PI) / 180;
    const float half =
        0.5f * (card.width * std::cos(turn) + card.height * std::sin(turn)) * myChipHeap->liftedCardScale();
    return getPositionX() + getScaleX() * (myChipHeap->liftedCardPlace(2).x + half);
}

void MySelfUser::initChip() {
    User::initChip();
    const eng::Size size = getContentSize();
    _chip->setPosition(0.5f * size.width, OWN_PILE_Y * size.height);
}

void MySelfUser::adjustElements() {
    if (c1) {
        c1->setScale(SCALE_CARD_MY);
        c1->setRotation(-5);
    }
    if (c2) {
        c2->setScale(SCALE_CARD_MY);
        c2->setRotation(5);
    }
    const eng::Vec2 p1 = c1 ? c1->getPosition() : eng::Vec2{};
    const eng::Vec2 p2 = c2 ? c2->getPosition() : eng::Vec2{};
    // With both placeholders at (100, 80), card 1 rests at (115, 60) and card 2 at (145, 60).
    // liftedCardPlace gives (115, 110) and (165, 110), so card 1 rises straight up and card 2 also
    // moves 20 to the right.
    c1p = {p1.x + 15, p1.y - 20};
    c2p = {p2.x + 45, p2.y - 20};
    imgDoubleSmallPoker->setPosition(c1p);
}

void MySelfUser::giveCard(const GiveCard& give) {
    removeCards();
    is_reverse = is_reverse_one = is_reverse_two = false;
    giveCardSt_ = give.st;
    // Without animation the cards get their values at once. Otherwise they are made without one,
    // and the deal flight fills it in.
    const auto v1 = give.noanimation ? playCard(0) : std::nullopt;
    const auto v2 = give.noanimation ? playCard(1) : std::nullopt;
    card1 = makeHoleCard(1, c1p, v1);
    card2 = makeHoleCard(2, c2p, v2);
    if (give.dark) {
        darkCard();
    }
    // A seat in the occupy-leave state gets its cards but no touch, heap or eyes, and its portrait
    // is left as it was.
    if (status != UserStatus::USER_STATE_OCCUPY_LEAVE) {
        setCardListener();
        setHeadVisible(false);
        myChipHeap->readyChipHeap();
        // Has to follow setCardListener, which leaves each new listener switched off.
        setCardListnerEnabled(true);
        lightCardEyes->setShowCardType(1);
    }
    if (give.noanimation) {
        return;
    }
    // An animated deal can start before the model has both cards. The event goes out 0.03 s later,
    // and the lambda captures nothing, so it does not depend on the seat still being there.
    if (!playCard(0) || !playCard(1)) {
        Util::delayRun(RESYNC_DELAY, [] {
            ko::event().dispatchEvent(ET::APPLICATION_ACTIONS_EVENT, nlohmann::json{{"type", "show"}});
        });
    }
    _giveCardAnimation(1, 0.06);
    _giveCardAnimation(2, give.st + 0.03);
}

void MySelfUser::_giveCardAnimation(int slot, double delay) {
    runDealFlight(slot, delay,
                  [slot](Card& card) {
                      // The model is read when the flight calls back, not when it starts, so a
                      // value that arrives in between is still shown. With none, the card is left
                      // as it is.
                      if (const auto v = playCard(static_cast<std::size_t>(slot - 1))) {
                          card.reverseSelfNoAction(v);
                      }
                  },
                  {});
}

// Copies fly to the top centre and shrink away while the real cards keep their places, so the
// player can still see what was folded.
void MySelfUser::dropCard() {
    setStatus(GameUserStatus::STATUS_GIVEUP);
    setStopStatus();
    setMoveFoldWidgetVisible(false);
    const eng::Vec2 away = topCentre();
    for (const auto& card : {card1, card2}) {
        if (!card) {
            continue;
        }
        auto copy = Card::create({card->getValue(), Card::Method::Sprite});
        copy->setRotation(card->getRotation());
        copy->setScale(card->getScale());
        copy->setPosition(card->getPosition());
        node_->addChild(copy, FLY_Z);
        // Held weakly because a new deal may remove the card during the 0.3 s flight.
        std::weak_ptr<Card> weak = card;
        copy->runAction(eng::Sequence::create(eng::Spawn::create(eng::MoveTo::create(OWN_DROP_TIME, away),
                                                                 eng::ScaleTo::create(OWN_DROP_TIME, 0)),
                                              eng::CallFunc::create([weak] {
                                                  if (const auto c = weak.lock()) {
                                                      c->dark();
                                                      // Takes back the extra size of a card that was
                                                      // folded while lifted.
                                                      c->setScale(SCALE_CARD_MY);
                                                  }
                                              }),
                                              eng::RemoveSelf::create()));
    }
    removeTimer();
}

void MySelfUser::updateMaxCardInfo(int board) {
    const Desk& desk = deskModel();
    const DeskUser* record = seatedRecord();
    if (!record) {
        return;
    }
    // A missing status counts as 0. A player who has folded still gets his hand name.
    const auto s = record->status.value_or(0);
    if (s != UserStatus::USER_STATE_INGAME && s != UserStatus::USER_STATE_ALLIN &&
        s != UserStatus::USER_STATE_GIVEUP) {
        return;
    }
    std::optional<int64_t> formation = desk.play_info.max_cards_formation;
    // Boards count from 1: with two entries, board 2 reads multi_cards[1], while board 0 or 3
    // falls back to the formation in play_info.
    if (board >= 1 && static_cast<std::size_t>(board) <= record->multi_cards.size()) {
        formation = record->multi_cards[static_cast<std::size_t>(board - 1)].max_cards_formation;
    }
    showMyCardTypeText(handName(formation));
}

void MySelfUser::ready() {
    User::ready();
    myselfReady();
}

void MySelfUser::showCard(const ShowCard& shown) {
    if (!card1 || !card2) {
        return;
    }
    std::optional<int> v1 = shown.card1, v2 = shown.card2;
    // Keeps each card in its slot when the values come in the other order: with 5 in slot 1 and 9,
    // 5 shown, the swap gives 5, 9.
    if (v2 && card1->getValue() == *v2) {
        std::swap(v1, v2);
    }
    if (!isFaceDown) {
        showCardByIndex(v1, 1, false);
        showCardByIndex(v2, 2, false);
        is_reverse = true;
    }
    keepOpenAndDim(shown);
    // The final card type replaces the running hand name, but only if at least one card was shown.
    // A formation sent along goes before the one in play_info.
    if (!shown.noCardType && (shown.card1 || shown.card2)) {
        const Desk& desk = deskModel();
        const auto formation = shown.mc ? shown.mc : desk.play_info.max_cards_formation;
        showCardType(formation);
        removeMaxCardInfo();
        leftCardMC = desk.isShowLeftCard ? formation : std::nullopt;
    }
}

void MySelfUser::setCardListener() {
    lightCardEyes->addLittleEyes(card1, card2);
    // The seat holds the cards and the cards hold these callbacks, so a strong pointer here would
    // keep both alive for good.
    std::weak_ptr<MySelfUser> weak = sharedAs<MySelfUser>();
    for (int slot = 1; slot <= 2; ++slot) {
        const auto card = getCard(slot);
        if (!card) {
            continue;
        }
        card->addTouchListener(
            [weak, slot](Card&, const eng::Vec2& p) {
                if (const auto self = weak.lock()) {
                    self->onCardEnded(slot, p);
                }
            },
            [weak](Card&, const eng::Vec2& p) {
                if (const auto self = weak.lock()) {
                    // Each touch starts afresh from its own start point, with no drag begun.
                    self->touchDataCard = {p, false};
                }
                return true;
            },
            [weak](Card&, const eng::Vec2& p) {
                if (const auto self = weak.lock()) {
                    self->onCardMoved(p);
                }
            },
            [weak](Card&) {
                if (const auto self = weak.lock()) {
                    self->onCardCancelled();
                }
            },
            slot);
        card->setListenerEnabled(false);
    }
}

void MySelfUser::onCardMoved(const eng::Vec2& p) {
    if (!isPushUpMyself) {
        return;
    }
    const float dx = p.x - touchDataCard.pos.x, dy = p.y - touchDataCard.pos.y;
    // A drag begins once the finger has passed the threshold on both axes. isMoved then stays set
    // until the touch ends, so moving back near the start does not turn it into a tap.
    if (!touchDataCard.isMoved && std::fabs(dx) > MOVE_THRESHOLD && std::fabs(dy) > MOVE_THRESHOLD) {
        touchDataCard.isMoved = true;
        if (isTouchCardMoved) {
            for (const auto& card : {card1, card2}) {
                if (card) {
                    card->setRotation(0);
                }
            }
            imgMoveToFoldMaster->setVisible(true);
        }
    }
    if (isTouchCardMoved && touchDataCard.isMoved) {
        for (int slot = 1; slot <= 2; ++slot) {
            if (const auto card = getCard(slot)) {
                // Both cards follow, whichever was touched. The place is the lifted one plus the
                // whole offset from the start, so no error builds up over many moves.
                const eng::Vec2 lifted = myChipHeap->liftedCardPlace(slot);
                card->setPosition(lifted.x + dx, lifted.y + dy);
            }
        }
    }
}

void MySelfUser::onCardEnded(int slot, const eng::Vec2& p) {
    const float dx = p.x - touchDataCard.pos.x, dy = p.y - touchDataCard.pos.y;
    if (touchDataCard.isMoved) {
        // Only an upward drag folds, measured in a straight line: dx 30 and dy 40 count as 50
        // against FOLD_DRAG_DISTANCE.
        if (dy > 0 && std::hypot(dx, dy) > FOLD_DRAG_DISTANCE) {
            ko::event().dispatchEvent(ET::NET_GIVEUP_REQ);
            ko::event().dispatchEvent(ET::GAME_HIDE_MY_TURNS_BNT);
        }
        if (isPushUpMyself) {
            // Runs after a fold request too: the cards go back to their raised places and tilt.
            myChipHeap->pushUpMyself();
        }
        // A touch past the threshold on one axis only is neither drag nor tap and does nothing.
        imgMoveToFoldMaster->setVisible(false);
    } else if (std::fabs(dx) < MOVE_THRESHOLD && std::fabs(dy) < MOVE_THRESHOLD) {
        lightCardEyes->setShowCard(slot);
    }
    touchDataCard = {};
}

// Puts the cards back as a release does, but never asks for a fold.
void MySelfUser::onCardCancelled() {
    if (isPushUpMyself && isTouchCardMoved && touchDataCard.isMoved) {
        myChipHeap->pushUpMyself();
        imgMoveToFoldMaster->setVisible(false);
    }
    touchDataCard = {};
}

void MySelfUser::setCardMovedEnabled(bool on) {
    isTouchCardMoved = on;
}

void MySelfUser::setMoveFoldWidgetVisible(bool on) {
    imgMoveToFoldMaster->setVisible(on);
    lblFoldTip->setVisible(on);
}

// The chip heap calls this with each lift and lowering, so the tip follows the raised cards.
void MySelfUser::setFoldTipVisible(bool on) {
    lblFoldTip->setVisible(on);
}

void MySelfUser::myselfReady() {
    setMoveFoldWidgetVisible(false);
}

// Only x changes: for a seat 200 wide, place 1 gives 100 and place 2 gives 200. Other values leave
// the pile where it is.
void MySelfUser::moveChipToPosition(int place) {
    const float half = 0.5f * getContentSize().width;
    if (place == 1) {
        _chip->setPositionX(half);
    } else if (place == 2) {
        _chip->setPositionX(half + PILE_ASIDE);
    }
}

} // namespace table
