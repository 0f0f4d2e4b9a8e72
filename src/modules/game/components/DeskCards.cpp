/*
 * Runs the board as chains of timed actions on the cards. A deal makes a hidden card that already
 * holds its value, keys it in the map and queues its flight; a closure at the end of the flight
 * starts the flip, and in the normal and grey deals a second closure runs once the flip has
 * settled. Drawing without animation skips the chain but fills the same map, so reading, dimming
 * and clearing work alike on both. Normal and grey deals key a card by its slot, the others by map
 * size plus one.
 */
#include "modules/game/components/DeskCards.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "core/ET.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "framework/Ko.h"
#include "modules/game/DeskModel.h"
#include "modules/game/components/Card.h"
#include "music/MusicPlayer.h"
#include "res/config/CardValue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace table {

namespace {
constexpr int SLOTS = 5;
constexpr float FLY_TIME = 0.2f;
constexpr float DEALT_SCALE = 0.3f;
constexpr float FLIP_SETTLE = 0.5f; // from the start of the 3D flip to the card counting as turned
constexpr float RUN_WAIT = 0.5f;
constexpr float SLIDE_STEP = 0.17f;
constexpr float LEFT_SLIDE_STEP = 0.1f;

// Skips the four letters of "card", so "card12" gives 12; `std::stoi` throws on a key without a
// number there.
int keyNumber(const std::string& key) {
    return std::stoi(key.substr(4));
}

bool alive(const std::shared_ptr<Card>& card) {
    return card && card->getParent() != nullptr && !card->isCleanedUp();
}

void playDealSound() {
    MusicPlayer::get().playMyEffect("FAPAI");
}
} // namespace

std::shared_ptr<DeskCards> DeskCards::create() {
    return std::make_shared<DeskCards>();
}

void DeskCards::setDeskCardHeight(float y) {
    DESK_CARD_POSY = y;
}

// With a window 1280 wide and cards 100 wide, slot 1 lies at (1 - 3) x 100 + 640 = 440 and slot 5
// at 840.
eng::Vec2 DeskCards::slotPosition(int slot) const {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    return {static_cast<float>(slot - 3) * cardSize().width + win.width / 2, DESK_CARD_POSY};
}

eng::Size DeskCards::cardSize() {
    const auto back = eng::TextureCache::getInstance().addImage(Card::backImage());
    return {static_cast<float>(back->width()), static_cast<float>(back->height())};
}

std::shared_ptr<Card> DeskCards::makeDealtCard(std::optional<int> v) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    auto card = Card::create();
    // The value is stored while the back is showing: the flip reads it from the card later, and
    // `getValue` reports it even during the flight.
    card->value = v.value_or(CardValue::kFaceDown);
    card->setPosition(win.width / 2, win.height);
    card->setScale(DEALT_SCALE);
    card->setVisible(false);
    addChild(card, MOVEING_Z);
    ++_deskCardNumber;
    return card;
}

void DeskCards::place(const std::string& key, const std::shared_ptr<Card>& card) {
    if (const auto old = _deskCard.find(key);
        old != _deskCard.end() && old->second != card && alive(old->second)) {
        old->second->removeFromParent();
    }
    _deskCard[key] = card;
}

void DeskCards::_giveDeskCardAnimation(const DealCard& deal) {
    if (deal.index < 1 || deal.index > SLOTS) {
        logw("board card for slot " + std::to_string(deal.index) + " ignored", TAG);
        return;
    }
    const int index = deal.index;
    const eng::Vec2 target = slotPosition(index);
    // An opening flop lands as a stack: with `first`, cards 2 and 3 fly to slot 1 and slide out
    // after turning. Slots 4 and 5 are flown to directly.
    const eng::Vec2 landing = slotPosition(deal.first && index < 4 ? 1 : index);
    auto card = makeDealtCard(deal.value);
    place("card" + std::to_string(index), card);
    const bool slides = std::fabs(landing.x - target.x) > 0.1f || std::fabs(landing.y - target.y) > 0.1f;
    // On an opening flop, slot 2 slides for 0.17 s and slot 3 for 0.17 x 2 + 0.02 = 0.36 s; slot 1
    // is already in place and gets 0.
    const float slide = slides ? SLIDE_STEP * static_cast<float>(index - 1) + (index > 2 ? 0.02f : 0.f) : 0.f;
    // Keeps the latest end among the cards dealt so far. Opening slot 3 without delays rests 0.2 +
    // 0.5 + 0.36 = 1.06 s from now.
    restsAt_ = std::max(restsAt_, eng::Director::getInstance()->getTotalTime() + deal.delay + FLY_TIME +
                                      deal.delay2 + FLIP_SETTLE + slide);

    // The closures sit in actions run by the card, so a strong card pointer would form a cycle
    // while they are pending. Weak ones also let a step stop when row or card is gone.
    std::weak_ptr<DeskCards> weakRow = sharedAs<DeskCards>();
    std::weak_ptr<Card> weakCard = card;
    auto settled = [weakRow, weakCard, index, target, slides, slide, callback = deal.callback] {
        const auto row = weakRow.lock();
        const auto c = weakCard.lock();
        if (!row || !c) {
            return;
        }
        row->_fanpaiIndex = index;
        auto done = [callback, index] {
            // The flop reports once, through its third card, and the turn through slot 4; slots 1,
            // 2 and 5 report nothing.
            if (callback && (index == 3 || index == 4)) {
                callback(index);
            }
        };
        if (slides) {
            c->runAction(
                eng::Sequence::create(eng::MoveTo::create(slide, target), eng::CallFunc::create(done)));
        } else {
            done();
        }
    };
    auto turn = [weakRow, weakCard, index, settled] {
        const auto row = weakRow.lock();
        const auto c = weakCard.lock();
        if (!row || !c) {
            return;
        }
        playDealSound();
        c->setLocalZOrder(DESK_CARD_Z);
        c->reverseSelfShare(settled, c->value);
        ko::event().dispatchEvent(ET::DESKCARD_FORMATION_NOTIFY, nlohmann::json{{"index", index}});
    };
    card->runAction(eng::Sequence::create(
        eng::DelayTime::create(static_cast<float>(deal.delay)), eng::Show::create(),
        eng::Spawn::create(eng::ScaleTo::create(FLY_TIME, 1), eng::MoveTo::create(FLY_TIME, landing)),
        eng::DelayTime::create(static_cast<float>(deal.delay2)), eng::CallFunc::create(turn)));
}

void DeskCards::_giveMultiDeskCardAnimation(const MultiCard& deal) {
    if (!deal.value) {
        return;
    }
    if (deal.index != 4 && deal.index != 5) {
        logw("run card for slot " + std::to_string(deal.index) + " ignored", TAG);
        return;
    }
    // The first card of a batch seeds the counter with its slot, and each turning card takes the
    // next number. Two runs from slot 4 report 4, 5, 6 and 7, though the slots are 4, 5, 4 and 5.
    // The counter runs on until `setCurBatchNum` changes it.
    if (!curBatchNum) {
        curBatchNum = deal.index;
    }
    auto card = makeDealtCard(deal.value);
    // Slots repeat between runs, so a slot key would push the previous run's card off the table.
    // After a flop and one run of two, the next card becomes "card6".
    place("card" + std::to_string(_deskCard.size() + 1), card);
    _curBatchDeskCards.push_back(card);

    std::weak_ptr<DeskCards> weakRow = sharedAs<DeskCards>();
    std::weak_ptr<Card> weakCard = card;
    auto turn = [weakRow, weakCard, deal] {
        const auto row = weakRow.lock();
        const auto c = weakCard.lock();
        if (!row || !c) {
            return;
        }
        playDealSound();
        c->setLocalZOrder(DESK_CARD_Z);
        c->reverseSelfShare({}, c->value);
        // The counter may have been cleared while the card was flying; the slot then stands in.
        const int formation = row->curBatchNum.value_or(deal.index);
        row->curBatchNum = formation + 1;
        ko::event().dispatchEvent(ET::DESKCARD_FORMATION_NOTIFY, nlohmann::json{{"index", formation}});
        // The follow-up carries no next value of its own, so the chain ends with it and that card
        // raises the result event.
        if (deal.next_value) {
            row->_giveMultiDeskCardAnimation({5, deal.next_value, std::nullopt, deal.next_batch});
        } else {
            ko::event().dispatchEvent(ET::MUTIDESK_BATCH_RESULT_NOTIFY, c);
        }
    };
    // The flip starts 0.5 + 0.2 + 0.5 = 1.2 s after the deal. A second card is dealt at that
    // moment, so it turns 2.4 s after the first was dealt.
    card->runAction(eng::Sequence::create(
        eng::DelayTime::create(RUN_WAIT), eng::CallFunc::create([] {
            ko::event().dispatchEvent(ET::REMOVE_RISKCONTROLE_LAYER, nlohmann::json::object());
        }),
        eng::Show::create(),
        eng::Spawn::create(eng::ScaleTo::create(FLY_TIME, 1),
                           eng::MoveTo::create(FLY_TIME, slotPosition(deal.index))),
        eng::DelayTime::create(RUN_WAIT), eng::CallFunc::create(turn)));
}

void DeskCards::_checkLeftCardAnimation(const LeftCard& deal) {
    if (deal.index < 1 || deal.index > SLOTS || deal.first < 1 || deal.first > SLOTS) {
        logw("rest-of-board card for slot " + std::to_string(deal.index) + " ignored", TAG);
        return;
    }
    const int index = deal.index;
    const eng::Vec2 target = slotPosition(index);
    auto card = makeDealtCard(deal.value);
    place("card" + std::to_string(index), card);

    std::weak_ptr<Card> weakCard = card;
    const bool over = deal.over;
    auto settled = [weakCard, index, target, over] {
        const auto c = weakCard.lock();
        if (!c) {
            return;
        }
        c->setColor(Card::GREY_COLOR);
        // The time grows with the slot, not the distance: slot 5 takes 0.4 s even when it landed
        // on slot 4.
        c->runAction(eng::MoveTo::create(LEFT_SLIDE_STEP * static_cast<float>(index - 1), target));
        if (over) {
            ko::event().dispatchEvent(ET::MUTIDESK_AFTERSHOW_LEFTCARDS_NOTIFY, nlohmann::json::object());
        }
    };
    auto turn = [weakCard, settled] {
        const auto c = weakCard.lock();
        if (!c) {
            return;
        }
        playDealSound();
        c->setLocalZOrder(DESK_CARD_Z);
        c->reverseSelfShare(settled, c->value, nullptr, true);
    };
    card->runAction(eng::Sequence::create(
        eng::DelayTime::create(static_cast<float>(deal.delay)), eng::Show::create(),
        eng::CallFunc::create([weakCard] {
            if (const auto c = weakCard.lock()) {
                c->setColor(Card::GREY_COLOR);
            }
        }),
        eng::Spawn::create(eng::ScaleTo::create(FLY_TIME, 1),
                           eng::MoveTo::create(FLY_TIME, slotPosition(deal.first))),
        eng::DelayTime::create(static_cast<float>(deal.delay2)), eng::CallFunc::create(turn)));
}

void DeskCards::drawStatic(const std::vector<int64_t>& shareCards,
                           const std::vector<std::vector<int64_t>>& runs) {
    // Numbers each card by the current map size, so keys follow drawing order, the board first and
    // then the runs. The self-check compares values in that same order.
    auto put = [this](int64_t v, int slot, float dy) {
        auto card = Card::create({CardValue::fromWire(v), Card::Method::Sprite});
        const eng::Vec2 at = slotPosition(slot);
        card->setPosition(at.x, at.y + dy);
        addChild(card, DESK_CARD_Z);
        place("card" + std::to_string(_deskCard.size() + 1), card);
        ++_deskCardNumber;
    };
    if (shareCards.size() > SLOTS) {
        logw("board of " + std::to_string(shareCards.size()) + " cards: the first five drawn", TAG);
    }
    const int shown = static_cast<int>(std::min<std::size_t>(shareCards.size(), SLOTS));
    for (int p = 1; p <= shown; ++p) {
        put(shareCards[static_cast<std::size_t>(p - 1)], p, 0);
        _fanpaiIndex = p;
    }
    const std::size_t count = runs.size();
    const float away = cardSize().height + ROW_DISTANCE_Y;
    for (std::size_t k = 1; k <= count; ++k) {
        // One run lies above the row. Of two, the first lies below and the second on the row; of
        // three, the order is below, above, on the row. Four or more are all put above.
        float dy = away; // above the row
        if ((count == 2 || count == 3) && k == 1) {
            dy = -away;
        } else if (k == count && (count == 2 || count == 3)) {
            dy = 0;
        }
        const auto& run = runs[k - 1];
        if (run.size() > 2) {
            logw("board run of " + std::to_string(run.size()) + " cards: the first two drawn", TAG);
        }
        if (run.size() >= 2) {
            put(run[0], 4, dy);
            put(run[1], 5, dy);
        } else if (run.size() == 1) {
            put(run[0], 5, dy);
        }
    }
}

void DeskCards::updateData() {
    const Desk& desk = deskModel();
    // Forgets the cards without taking them off the table, so this expects a row that holds none
    // yet; `setValue` removes them first.
    _deskCard.clear();
    std::vector<std::vector<int64_t>> runs;
    if (!desk.getNotOverMultiShareCards().empty()) {
        runs.push_back(desk.getNotOverMultiShareCards());
    }
    drawStatic(desk.getShareCards(), runs);
}

void DeskCards::setValue(const std::vector<int64_t>& shareCards,
                         const std::vector<std::vector<int64_t>>& runs) {
    removeAllCards();
    drawStatic(shareCards, runs);
}

std::vector<std::pair<int, std::shared_ptr<Card>>> DeskCards::liveCardsInKeyOrder() const {
    std::vector<std::pair<int, std::shared_ptr<Card>>> live;
    for (const auto& [key, card] : _deskCard) {
        if (alive(card)) {
            live.emplace_back(keyNumber(key), card);
        }
    }
    // The map sorts keys as text, which would put "card10" before "card2".
    std::sort(live.begin(), live.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return live;
}

std::vector<int> DeskCards::getValue() const {
    std::vector<int> values;
    for (const auto& entry : liveCardsInKeyOrder()) {
        values.push_back(entry.second->getValue());
    }
    return values;
}

void DeskCards::darkAll() {
    for (const auto& entry : liveCardsInKeyOrder()) {
        entry.second->dark();
    }
}

void DeskCards::removeAllCards() {
    // The list is a copy, so the loop doesn't depend on the map. Cards in the batch list stay
    // referenced until `cleanCurBatchDeskCards`.
    for (const auto& entry : liveCardsInKeyOrder()) {
        entry.second->removeFromParent();
    }
    _deskCard.clear();
    _deskCardNumber = 1;
    _fanpaiIndex = 0;
}

} // namespace table
