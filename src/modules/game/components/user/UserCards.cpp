// User: the hole cards (dealt, shown, dimmed, dropped) and the hand names.
#include "modules/game/components/user/User.h"

#include "cache/Desk.h"
#include "cache/DeskRecords.h"
#include "engine/core/Actions.h"
#include "engine/ui/Text.h"
#include "modules/game/DeskModel.h"
#include "modules/game/components/Card.h"
#include "modules/game/components/chip/UserChipHeap.h"
#include "modules/game/components/user/UserLightCards.h"
#include "music/MusicPlayer.h"
#include "res/GameTxt.h"
#include "res/config/CardValue.h"
#include "res/config/GameStatus.h"

#include <algorithm>
#include <cmath>

namespace table {

namespace {
constexpr float FLY_IN_SCALE = 0.1f;
constexpr float TURN_TIME = 0.3f;
constexpr float OWN_CARD_RAISE = 10;

// The card at a position of the server's list, converted to the client's value; a list too short
// gives no value.
std::optional<int> cardOf(const std::vector<int64_t>& cards, std::size_t i) {
    if (i >= cards.size()) {
        return std::nullopt;
    }
    return CardValue::fromWire(cards[i]);
}

// A pointer alone does not prove a usable card: its node may have been taken off the seat or
// cleaned up while the seat still holds it.
bool alive(const std::shared_ptr<Card>& card) {
    return card && card->getParent() != nullptr && !card->isCleanedUp();
}
} // namespace

// Makes a card and adds it to the seat; the caller must store it in the right slot. Both slots
// take their scale from `c1` when it exists, while the rotation comes from the slot's own
// placeholder.
std::shared_ptr<Card> User::makeHoleCard(int slot, const eng::Vec2& at, std::optional<int> value) {
    auto card = Card::create({value, Card::Method::Sprite});
    const auto& placeholder = c1 ? c1 : c2;
    card->setScale(placeholder ? placeholder->getScale() : SCALE_CARD_OTHER);
    const auto& own = slot == 1 ? c1 : c2;
    card->setRotation(own ? own->getRotation() : 0);
    card->setPosition(at);
    node_->addChild(card, CARD_Z);
    return card;
}

// True from the announcement of a deal on, and while either card has an action running. The kind
// of action is not checked, so a card being turned or folded counts too.
bool User::isBeingDealt() const {
    const auto moving = [](const std::shared_ptr<Card>& card) {
        return card && card->getNumberOfRunningActions() > 0;
    };
    return dealAnnounced_ || moving(card1) || moving(card2);
}

void User::removeCards() {
    dealAnnounced_ = false;
    // The loop goes over addresses, so that the reset empties the members themselves and not
    // copies of them.
    for (auto* card : {&card1, &card2}) {
        if (*card) {
            (*card)->removeFromParent();
            card->reset();
        }
    }
}
// Starts a fresh hand: old cards go, the turn flags are cleared and two cards without a value are
// made. Without animation the seat goes straight to its end state, which is open cards for an
// all-in and the small card mark otherwise.
void User::giveCard(const GiveCard& give) {
    removeCards();
    // Without this reset `showCardByIndex` would take the new cards for already turned ones and
    // not give them their faces.
    is_reverse = is_reverse_one = is_reverse_two = false;
    giveCardSt_ = give.st;
    card1 = makeHoleCard(1, c1p);
    card2 = makeHoleCard(2, c2p);
    if (give.dark) {
        darkCard();
    }
    if (give.noanimation) {
        if (give.isAllIn) {
            giveCardWhenAllIn();
        } else {
            card1->setVisible(false);
            card2->setVisible(false);
            imgDoubleSmallPoker->setVisible(true);
        }
        return;
    }
    // The second card leaves later, but both drop almost together because the first waits longer
    // in `runDealFlight`. With `st` 0.2, and the equal flight time left out, the first drops at
    // 0.06 + 0.55 = 0.61 and the second at 0.23 + 0.4 = 0.63.
    _giveCardAnimation(1, 0.06);
    _giveCardAnimation(2, give.st + 0.03);
}

// Flies one card from the top centre to the first card's place, holds it there, then spreads it to
// its own place and rotation. `atDrop` runs after the hold and `atEnd` after the spread; either
// may be empty. Both are called per slot, so a deal of two cards calls them twice.
void User::runDealFlight(int slot, double delay, std::function<void(Card&)> atDrop,
                         std::function<void()> atEnd) {
    const auto card = getCard(slot);
    if (!card) {
        return;
    }
    const auto& placeholder = slot == 1 ? c1 : c2;
    // The scale is read before the card is shrunk for the start, since it is the size the flight
    // has to grow back to.
    const float scale = card->getScale();
    const float rotation = placeholder ? placeholder->getRotation() : 0;
    const eng::Vec2 rest = slot == 1 ? c1p : c2p;
    card->setPosition(topCentre());
    card->setScale(FLY_IN_SCALE);
    card->setRotation(0);
    // The card stays unseen while it waits for its turn and is shown as the flight starts.
    card->setVisible(false);
    card->setLocalZOrder(FLY_Z);
    std::weak_ptr<Card> weak = card;
    std::weak_ptr<User> seat = sharedAs<User>();
    // Only the first card adds the second one's delay to its hold; the result is kept from going
    // below 0 in the sequence.
    const double wait = slot == 1 ? 0.4 + giveCardSt_ - 0.05 : 0.4;
    card->runAction(eng::Sequence::create(
        eng::DelayTime::create(static_cast<float>(delay)),
        eng::CallFunc::create([] { MusicPlayer::get().playMyEffect("FAPAI3"); }), eng::Show::create(),
        eng::EaseSineIn::create(
            eng::Spawn::create(eng::ScaleTo::create(static_cast<float>(giveCardAnimationTime), scale),
                               eng::MoveTo::create(static_cast<float>(giveCardAnimationTime), c1p))),
        eng::DelayTime::create(static_cast<float>(std::max(0.0, wait))),
        eng::CallFunc::create([weak, atDrop] {
            if (const auto c = weak.lock()) {
                // Back from the flight's layer to the normal layer of the hole cards.
                c->setLocalZOrder(CARD_Z);
                if (atDrop) {
                    atDrop(*c);
                }
            }
        }),
        eng::DelayTime::create(0.1f),
        // The own cards lifted for a turn that began during the deal land at their lifted places,
        // not at rest under the fold tip.
        eng::CallFunc::create([weak, seat, slot, rotation, rest] {
            const auto c = weak.lock();
            const auto s = seat.lock();
            if (!c || !s) {
                return;
            }
            const eng::Vec2 to =
                s->isPushUpMyself && s->myChipHeap ? s->myChipHeap->liftedCardPlace(slot) : rest;
            // The target is known only at this moment, so the spread runs as an action of its own.
            // The outer sequence then waits the same `TURN_TIME`, which keeps `atEnd` from coming
            // before the card has arrived.
            c->runAction(eng::EaseSineIn::create(eng::Spawn::create(
                eng::RotateTo::create(TURN_TIME, rotation), eng::MoveTo::create(TURN_TIME, to))));
        }),
        eng::DelayTime::create(TURN_TIME), eng::CallFunc::create([atEnd] {
            if (atEnd) {
                atEnd();
            }
        })));
}

// Ends the deal by swapping the two cards for the small card mark. Either flight's end does this
// for both cards, and the second time changes nothing.
void User::_giveCardAnimation(int slot, double delay) {
    std::weak_ptr<User> weak = sharedAs<User>();
    runDealFlight(slot, delay, {}, [weak] {
        if (const auto self = weak.lock()) {
            for (const auto& card : {self->card1, self->card2}) {
                if (card) {
                    card->setVisible(false);
                }
            }
            self->imgDoubleSmallPoker->setVisible(true);
        }
    });
}

// Shows the cards known from the seat's record at once, without a turn. `is_reverse` has to be set
// first, because `showCardByIndex` looks at `noAnimation` only when it is true. A slot without a
// known value is left alone.
void User::giveCardWhenAllIn() {
    imgDoubleSmallPoker->setVisible(false);
    is_reverse = true;
    const DeskUser* record = seatedRecord();
    for (int slot = 1; slot <= 2; ++slot) {
        const auto value = record ? cardOf(record->cards, static_cast<std::size_t>(slot - 1)) : std::nullopt;
        if (getCard(slot) && value) {
            (slot == 1 ? is_reverse_one : is_reverse_two) = false;
            showCardByIndex(value, slot, true);
        }
    }
}

// Puts a card at its open place and turns it to its face once per hand; the slot's flag remembers
// that this was done. Later calls only restore place, scale and rotation.
void User::showCardByIndex(std::optional<int> value, int slot, bool noAnimation) {
    const auto card = getCard(slot);
    if (!card) {
        return;
    }
    // A card the server keeps hidden (a hand not shown at the result) turns without a face: it is
    // no value, not a value without an image, which would resynchronise the whole desk.
    if (value == CardValue::kFaceDown) {
        value.reset();
    }
    const eng::Size size = getContentSize();
    const float ax = card->getAnchorPoint().x;
    // With the anchor at 0.5 and a seat 200 wide, the cards stand at x = 80 - 11 = 69 and 160 - 20
    // = 140, overlapping or not as their width has it.
    eng::Vec2 target = slot == 1 ? eng::Vec2{0.4f * size.width * ax / 0.5f - 11, 0.5f * size.height}
                                 : eng::Vec2{0.8f * size.width * ax / 0.5f - 20, 0.5f * size.height};
    if (isMine()) {
        target.y += OWN_CARD_RAISE;
    }
    card->setVisible(true);
    card->setPosition(target);
    bool& turned = slot == 1 ? is_reverse_one : is_reverse_two;
    // The actions of a card that still has to turn, such as its deal, would fight with the new
    // place. A card already turned keeps its running ones.
    if (!turned) {
        card->stopAllActions();
    }
    auto turn = [] {
        return eng::Spawn::create(eng::RotateTo::create(TURN_TIME, 0),
                                  eng::ScaleTo::create(TURN_TIME, SCALE_SHOW_CARD));
    };
    if (value && !turned) {
        // Once the hand counts as open there is no straightening or growing to play: scale and
        // rotation are set directly and only the face changes.
        if (is_reverse) {
            card->setScale(SCALE_SHOW_CARD);
            card->setRotation(0);
            if (noAnimation) {
                card->reverseSelfNoAction(value);
            } else {
                card->reverseSelf({}, value);
            }
        } else if (isMine()) {
            card->reverseSelfForShowCard({}, value, turn());
        } else {
            card->reverseSelf({}, value, turn());
        }
        // Set only when a face was given, so a card opened without a value can still turn when its
        // value comes later.
        turned = true;
    } else if (!turned) {
        // No value: the card straightens and grows, but gets no face.
        card->runAction(turn());
    } else {
        card->setScale(SCALE_SHOW_CARD);
        card->setRotation(0);
    }
    card->setNormal(SCALE_SHOW_CARD, value);
}

// Opens the hand, dims it unless told not to, and names it. Nothing happens unless both cards
// exist.
void User::showCard(const ShowCard& shown) {
    if (!card1 || !card2) {
        return;
    }
    std::optional<int> v1 = shown.card1, v2 = shown.card2;
    // The values may come in the other order than the cards lie; if the first card already holds
    // the second value, they are exchanged so that no card changes its face.
    if (v2 && card1->getValue() == *v2) {
        std::swap(v1, v2);
    }
    card1->setVisible(true);
    card2->setVisible(true);
    imgDoubleSmallPoker->setVisible(false);
    // Read before `keepOpenAndDim` overwrites the flag. While it is set, a new call does not turn
    // the cards again, unless `is_must` asks for it.
    const bool wasOpen = isFaceDown;
    if (!wasOpen) {
        showCardByIndex(v1, 1, false);
        showCardByIndex(v2, 2, false);
        is_reverse = true;
    }
    // A forced update of a hand already open: the slot's flag is cleared so that the face is set
    // anew, without animation. A slot without a value keeps what it shows.
    if (shown.is_must && wasOpen) {
        imgDoubleSmallPoker->setVisible(false);
        is_reverse = true;
        for (int slot = 1; slot <= 2; ++slot) {
            const auto value = slot == 1 ? v1 : v2;
            if (value) {
                (slot == 1 ? is_reverse_one : is_reverse_two) = false;
                showCardByIndex(value, slot, true);
            }
        }
    }
    keepOpenAndDim(shown);
    if (!shown.noCardType && (shown.card1 || shown.card2)) {
        const Desk& desk = deskModel();
        // A formation sent along goes before the one in the record. It is also kept for
        // `updateFinalCardType` while the desk shows left cards, and cleared otherwise.
        if (shown.mc) {
            showCardType(shown.mc);
            leftCardMC = desk.isShowLeftCard ? shown.mc : std::nullopt;
        } else if (const DeskUser* record = seatedRecord()) {
            showCardType(record->max_cards_formation);
        }
    }
}

// Stores the flag that the next `showCard` and `showMyCard` test. Setting it also takes away the
// eye marks.
void User::keepOpenAndDim(const ShowCard& shown) {
    isFaceDown = shown.isFaceDown;
    if (isFaceDown) {
        lightCardEyes->hideAllShowCardEye();
    }
    if (!shown.nodark) {
        darkCard();
    }
}

// Shows the cards a player chose to reveal, one or both. Missing cards are made first, then the
// values are matched to the cards, and the chosen ones are lit after `showCard` has dimmed the
// hand. Nothing happens while `isFaceDown` is set.
void User::showMyCard(const ShowCard& shown) {
    if (isFaceDown) {
        return;
    }
    setNormalStatus();
    if (!card1) {
        card1 = makeHoleCard(1, {c1p.x, c1p.y + 10});
    }
    // A hand cannot hold one card twice, so a second card equal to the first is thrown away and
    // made anew below.
    if (card2 && card2->getValue() == card1->getValue()) {
        card2->removeFromParent();
        card2.reset();
    }
    if (!card2) {
        card2 = makeHoleCard(2, {c2p.x, c2p.y + 10});
        // The new second card was given no value. If the first reports the same one, it is
        // replaced too.
        if (card1->getValue() == card2->getValue()) {
            card1->removeFromParent();
            card1 = makeHoleCard(1, c1p);
        }
    }
    // A copy, since the values may have to change places. With 12 in the first card, a request for
    // 12 as the second value only becomes a request for 12 as the first.
    ShowCard record = shown;
    if (record.card2 && card1->getValue() == *record.card2) {
        std::swap(record.card1, record.card2);
    }
    if (record.card1 && card2->getValue() == *record.card1) {
        std::swap(record.card1, record.card2);
    }
    // Must come before the lighting below, because it dims both cards.
    showCard(record);
    // Finds the card by its value and not by its slot; the result is null when neither holds it.
    auto holding = [this](int v) -> std::shared_ptr<Card> {
        return card1->getValue() == v ? card1 : card2->getValue() == v ? card2 : nullptr;
    };
    if (record.card1) {
        if (const auto c = holding(*record.card1)) {
            c->light();
            c->setListenerEnabled(false);
        }
        lightCardEyes->setOtherShowLeftEye(card1, true);
    }
    if (record.card2) {
        if (const auto c = holding(*record.card2)) {
            c->light();
            c->setListenerEnabled(false);
        }
        lightCardEyes->setOtherShowRightEye(card2, true);
    }
    setStatus(GameUserStatus::STATUS_SHOWCARDS);
    lockStatus = true;
}

void User::darkCard() {
    for (const auto& card : {card1, card2}) {
        if (card) {
            card->dark();
        }
    }
}

// Lights the first card holding the value and returns its slot, 1 or 2, or no value when the seat
// does not hold it.
std::optional<int> User::lightCard(int value) {
    for (int slot = 1; slot <= 2; ++slot) {
        if (const auto card = getCard(slot); card && card->getValue() == value) {
            card->light();
            return slot;
        }
    }
    return std::nullopt;
}

// Folds the hand: the cards fly to the top centre while shrinking to nothing. They are hidden and
// not removed, so the seat still holds their values afterwards.
void User::dropCard() {
    setStatus(GameUserStatus::STATUS_GIVEUP);
    setStopStatus();
    const eng::Vec2 away = topCentre();
    for (const auto& card : {card1, card2}) {
        if (!card) {
            continue;
        }
        // A deal still flying in would end by showing the small mark again: the fold replaces it.
        card->stopAllActions();
        card->setVisible(true);
        std::weak_ptr<Card> weak = card;
        card->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::MoveTo::create(static_cast<float>(dropCardAnimationTime), away),
                               eng::ScaleTo::create(static_cast<float>(dropCardAnimationTime), 0)),
            eng::CallFunc::create([weak] {
                if (const auto c = weak.lock()) {
                    c->dark();
                    // The flight leaves the scale at 0, so it is put back for a later showing. The
                    // place needs no such step, as `showCardByIndex` sets it.
                    c->setScale(SCALE_CARD_OTHER);
                    c->setVisible(false);
                }
            })));
    }
    imgDoubleSmallPoker->setVisible(false);
    removeTimer();
}

// Tests only that the cards exist; folded, hidden ones count as well.
bool User::checkMyselfHasCard() const {
    return card1 && card2;
}

// If either card is gone the whole hand is given anew, since `giveCard` replaces both. The result
// is true in either case.
bool User::repairCards() {
    if (!alive(card1) || !alive(card2)) {
        giveCard({0, true, false, false});
    }
    return true;
}

std::optional<std::pair<int, int>> User::getHandCardsValue() const {
    if (!card1 || !card2) {
        return std::nullopt;
    }
    return std::make_pair(card1->getValue(), card2->getValue());
}
// Formations run from -1 to 9 and the list of names from 0, so -1 takes item 0 and 9 takes item
// 10. Anything else gives an empty text, which the callers take as nothing to show.
std::string User::handName(std::optional<int64_t> formation) const {
    if (!formation || *formation < -1 || *formation > 9) {
        return {};
    }
    return GameTxt::item("string008", static_cast<int>(*formation) + 1);
}

// Names the hand by the cards, in place of the money label, which `hideCardType` can bring back.
// An unknown formation leaves both labels as they are.
void User::showCardType(std::optional<int64_t> formation) {
    const std::string text = handName(formation);
    if (text.empty() || !lblCardType) {
        return;
    }
    setCardTypeText(text);
    lblCardType->setOpacity(255);
    lblCardType->setVisible(true);
    showMoneyLabel(false);
    // The own seat names its hand once: here, by the turned cards, not again at the screen's bottom.
    removeMaxCardInfo();
}

void User::hideCardType() {
    if (lblCardType) {
        lblCardType->setString("");
        lblCardType->setVisible(false);
    }
    if (isMoneyVisible) {
        showMoneyLabel(true);
    }
}

// Updates the hand name wherever it currently shows: by the turned cards if that label is visible,
// otherwise in the own seat's label. In the first case a formation kept by `showCard` goes before
// the given one.
void User::updateFinalCardType(std::optional<int64_t> formation) {
    if (!formation) {
        return;
    }
    if (lblCardType && lblCardType->isVisible()) {
        setCardTypeText(handName(leftCardMC ? leftCardMC : formation));
        lblCardType->setOpacity(255);
    } else {
        updateMaxCardTypeByMc(formation);
    }
}

// Only for the own seat, and only while both cards are visible; during the small card mark no name
// appears.
void User::updateMaxCardTypeByMc(std::optional<int64_t> formation) {
    if (!isMine() || !card1 || !card2 || !card1->isVisible() || !card2->isVisible()) {
        return;
    }
    showMyCardTypeText(handName(formation));
}

// Takes the text by value because it is changed below. The label is looked up on first use and
// kept.
void User::showMyCardTypeText(std::string text) {
    // While the hand-name label by the turned cards names the hand (a showdown, a run's board), the
    // best-hand label would say it a second time.
    if (text.empty() || (lblCardType && lblCardType->isVisible())) {
        return;
    }
    if (!lblMyCardType) {
        lblMyCardType =
            std::dynamic_pointer_cast<eng::ui::Text>(eng::ui::Widget::seekByName(node_, "lbl_my_card_type"));
    }
    if (!lblMyCardType) {
        return;
    }
    // The own label has the width for a hand name on one line, and under the own cards no room for
    // two ("Three of\na kind").
    std::replace(text.begin(), text.end(), '\n', ' ');
    lblMyCardType->setString(text);
    lblMyCardType->setVisible(true);
}

void User::showSelfCardTypeByKey(int openCards) {
    const Desk& desk = deskModel();
    if (!isMine()) {
        return;
    }
    if (const auto formation = desk.getSelfCardTypeByKey(openCards)) {
        updateMaxCardTypeByMc(formation);
    }
}

// Only hides the label; its text stays until the next name is set.
void User::removeMaxCardInfo() {
    if (!lblMyCardType) {
        lblMyCardType = std::dynamic_pointer_cast<eng::ui::Text>(
            eng::ui::Widget::seekByName(node_, "lbl_my_card_type", false));
    }
    if (lblMyCardType) {
        lblMyCardType->setVisible(false);
    }
}

void User::updateMaxCardInfo(int) {}
// Both cards must exist even when one slot is meant. A slot other than 1 or 2, or none, switches
// both.
void User::setCardListnerEnabled(bool on, std::optional<int> slot) {
    if (!card1 || !card2) {
        return;
    }
    if (slot == 1 || slot == 2) {
        getCard(*slot)->setListenerEnabled(on);
        return;
    }
    card1->setListenerEnabled(on);
    card2->setListenerEnabled(on);
}

} // namespace table
