/*
 * Plays a timed celebration over a row of cards when the hand's name holds one of the known words.
 * showSpecialStyle sorts the cards by screen position, notes their places and size, picks the
 * effect and creates a hidden title, then hands title and row to fourOfAKind, fullHouse or flush.
 * Those hang pictures on the cards through decoration and give them actions whose delays all count
 * from the same moment, so the numbers together form one timeline. decoration reads cardSize_,
 * which has to be set before an effect starts. A single delayed action on the parent clears up
 * afterwards.
 */
#include "modules/game/components/SpecialStyle.h"

#include "core/ET.h"
#include "engine/core/Actions.h"
#include "engine/render/Sprite.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "modules/game/components/Card.h"
#include "music/MusicPlayer.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace table {

namespace {

using eng::CallFunc;
using eng::DelayTime;
using eng::EaseSineOut;
using eng::ScaleTo;
using eng::Sequence;
using eng::Show;
using eng::Spawn;

// The ease-out makes the scaling quick at first and slow near the target. The helpers below chain
// it, so their durations add up.
std::shared_ptr<eng::ActionInterval> sineScale(float seconds, float scale) {
    return EaseSineOut::create(ScaleTo::create(seconds, scale));
}

// A title pops: it shows, grows to 1.3 in 0.5 s, shrinks to 0.8 in 0.2 s, then takes its scale in 0.3 s.
std::shared_ptr<eng::Action> pop(float at, float endScale, std::function<void()> onShow = {}) {
    // The callback stands just before Show, so a sound given here starts as the title appears.
    // With `at` 0.5 the title shows at 0.5 s and rests at 1.5 s.
    return Sequence::create(DelayTime::create(at), CallFunc::create(std::move(onShow)), Show::create(),
                            sineScale(0.5f, 1.3f), sineScale(0.2f, 0.8f), sineScale(0.3f, endScale));
}

// Shows at `at` and grows to 1 in 0.3 s.
std::shared_ptr<eng::Action> grow(float at) {
    // Show has to come before the scaling, because decorations are created invisible. grow(0.7) is
    // finished at 1.0 s.
    return Sequence::create(DelayTime::create(at), Show::create(), sineScale(0.3f, 1));
}

// Shows at `at`, grows past its size and settles: 1.05 in 0.5 s, 0.95 in 0.2 s, 1 in 0.3 s.
std::shared_ptr<eng::Action> bloom(float at) {
    // The three scalings take 1 s together, so bloom(1.2) comes to rest at 2.2 s.
    return Sequence::create(DelayTime::create(at), Show::create(), sineScale(0.5f, 1.05f),
                            sineScale(0.2f, 0.95f), sineScale(0.3f, 1));
}

void play(const char* effect) {
    MusicPlayer::get().playMyEffect(effect);
}

} // namespace

const std::map<std::string, std::string>& SpecialStyle::_SPECIAL_STYLE() {
    // Built on the first call and shared from then on. showSpecialStyle reads JG, HL, THS and HJ
    // with at(), which throws if the key is gone.
    static const std::map<std::string, std::string> words = {
        {"JG", "金刚"},          {"HL", "葫芦"}, {"HJ", "皇家"}, {"THS", "同花顺"},
        {"HJTHS", "皇家同花顺"}, {"GP", "高牌"}, {"DZ", "对子"}, {"LD", "两对"},
        {"ST", "三条"},          {"SZ", "顺子"}, {"TH", "同花"},
    };
    return words;
}

// dx and dy are fractions of the card's size, measured from its centre: on a card 100 wide, dx
// -0.3 gives x = 50 - 30 = 20. The result stays invisible until the caller runs an action with
// Show on it.
std::shared_ptr<eng::Node> SpecialStyle::decoration(const std::shared_ptr<Card>& card, const char* key,
                                                    float dx, float dy, float rotation, float scale) {
    auto sprite = eng::Sprite::create(GameRes::path(key));
    sprite->setPosition(cardSize_.width / 2 + dx * cardSize_.width,
                        cardSize_.height / 2 + dy * cardSize_.height);
    sprite->setRotation(rotation);
    sprite->setScale(scale);
    sprite->setVisible(false);
    // An empty slot gives a sprite without a parent. It is not drawn, but callers can still run
    // actions on the result without checking for a missing card.
    if (card) {
        card->addChild(sprite, 10);
    }
    return sprite;
}

void SpecialStyle::showSpecialStyle(std::optional<int> handType,
                                    const std::map<std::string, std::shared_ptr<Card>>& cards,
                                    const std::shared_ptr<eng::Node>& parent, bool ownHand, int game) {
    game_ = game;
    // This return comes before places_ is cleared, so places() still gives the row of the previous
    // call.
    if (!handType) {
        logd("no hand type: no celebration", TAG);
        return;
    }
    // The cards from left to right.
    std::vector<std::shared_ptr<Card>> sorted;
    // Null cards are dropped here because the comparison below dereferences both of its arguments.
    for (const auto& [key, card] : cards) {
        if (card) {
            sorted.push_back(card);
        }
    }
    // The map is ordered by key, not by screen position, while the effects address cards by their
    // place from the left.
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a->getPositionX() < b->getPositionX(); });
    places_.clear();
    for (const auto& card : sorted) {
        places_.push_back({card->getPositionX(), card->getPositionY(), card->getLocalZOrder()});
    }
    // Hand types count from 0 and the item asked for is one higher: type 0 reads item 1, type 9
    // reads item 10.
    const std::string name = GameTxt::item("string008", *handType + 1);
    // "card2" gives the size used for the whole row. Without it, or without a parent, nothing
    // plays, though places_ has already been renewed.
    const auto second = cards.find("card2");
    if (second == cards.end() || !second->second || !parent) {
        return;
    }
    cardSize_ = second->second->getContentSize();
    // The effects index slots 0 to 4 unchecked, so the row is brought to exactly five. Three cards
    // leave slots 3 and 4 null, which decoration accepts.
    sorted.resize(5);

    const auto& words = _SPECIAL_STYLE();
    const auto has = [&](const char* key) { return name.find(words.at(key)) != std::string::npos; };
    enum class Effect { None, FourOfAKind, FullHouse, StraightFlush, RoyalFlush };
    Effect effect = Effect::None;
    if (has("JG")) {
        effect = Effect::FourOfAKind;
    } else if (has("HL")) {
        effect = Effect::FullHouse;
    } else if (has("THS")) {
        // "皇家同花顺" holds both "同花顺" and "皇家" and becomes the royal flush; "同花顺" alone is the
        // straight flush. A plain "同花" lacks the last character and does not get here.
        effect = has("HJ") ? Effect::RoyalFlush : Effect::StraightFlush;
    }

    // The title above the row, over the third, fourth or fifth card from the left.
    auto title = eng::Sprite::create();
    title->setTag(_SPECIAL_CHARACTER_TAG);
    // Anchored at its bottom-left corner, the title starts half a card width left of the chosen
    // card's position and 0.6 of a card height above it.
    title->setAnchorPoint({0, 0});
    title->setVisible(false);
    title->setScale(0.01f);
    const std::size_t over = effect == Effect::FourOfAKind ? 2 : effect == Effect::FullHouse ? 3 : 4;
    // The test uses places_ because sorted has been padded to five by now. With fewer cards than
    // needed the title keeps its default position.
    if (over < places_.size()) {
        title->setPosition(places_[over].x - cardSize_.width / 2, places_[over].y + cardSize_.height * 0.6f);
    }
    parent->addChild(title, TITLE_Z);

    if (effect != Effect::None && ownHand) {
        ko::event().dispatchEvent(ET::SHARE_HIDE, nlohmann::json::object());
    }
    switch (effect) {
    case Effect::FourOfAKind:
        fourOfAKind(title, sorted);
        break;
    case Effect::FullHouse:
        fullHouse(title, sorted);
        break;
    case Effect::StraightFlush:
        flush(title, sorted, false);
        break;
    case Effect::RoyalFlush:
        flush(title, sorted, true);
        break;
    case Effect::None:
        break;
    }
    if (name.empty()) {
        return;
    }
    // The clean-up holds the cards and the title weakly: whatever is gone by then is left alone.
    std::vector<std::weak_ptr<Card>> passed(sorted.begin(), sorted.end());
    std::weak_ptr<eng::Node> weakTitle = title;
    // The action runs on the parent, so it does not depend on the title or a card still being
    // there after the delay.
    parent->runAction(Sequence::create(DelayTime::create(CLEAR_AFTER), CallFunc::create([passed, weakTitle] {
                                           if (const auto t = weakTitle.lock()) {
                                               t->removeFromParent();
                                           }
                                           // Slots padded with null lock to null as well and are
                                           // passed over.
                                           for (const auto& c : passed) {
                                               if (const auto card = c.lock()) {
                                                   card->removeAllChildren();
                                               }
                                           }
                                       })));
}

// All decorations sit on the rightmost card. From 0.5 s a blurred picture slides from the upper
// left to the centre while it grows and fades out. The sharp one fades in from 1.8 s to 2.0 s, and
// the glass shows at 1.82 s, holds for 1 s and then fades.
void SpecialStyle::fourOfAKind(const std::shared_ptr<eng::Node>& title,
                               const std::vector<std::shared_ptr<Card>>& cards) {
    // The cast is unchecked and relies on showSpecialStyle creating the title as a Sprite. The
    // title has no picture until this line sets one.
    std::static_pointer_cast<eng::Sprite>(title)->setTexture(GameRes::path("kingkong_character"));
    title->runAction(
        Sequence::create(DelayTime::create(0.5f), Show::create(), sineScale(0.5f, 1.5f), sineScale(0.2f, 1)));
    const auto& card = cards[4];
    auto fuzzy = decoration(card, "kingkong_fuzzy", -0.6f, 0.6f);
    // The spawned actions run side by side and the step lasts as long as the longest, the 1.7 s
    // fade, so the blurred picture is gone at 2.2 s.
    fuzzy->runAction(Sequence::create(
        DelayTime::create(0.5f), CallFunc::create([] { play("STYLE_KINGKONG"); }), Show::create(),
        Spawn::create(eng::MoveTo::create(1.5f, {cardSize_.width / 2, cardSize_.height / 2}),
                      sineScale(0.5f, 1.69f), eng::FadeOut::create(1.7f))));
    // No scaling follows, so full size is passed in place of the tiny default. Opacity 0 keeps
    // Show from flashing the picture before FadeIn raises it.
    auto clear = decoration(card, "kingkong_clear", 0, 0, 0, 1);
    clear->setOpacity(0);
    clear->runAction(Sequence::create(DelayTime::create(1.8f), Show::create(), eng::FadeIn::create(0.2f)));
    auto glass = decoration(card, "kingkong_glass", 0, 0, 0, 0.8f);
    glass->runAction(Sequence::create(DelayTime::create(1.82f), Show::create(), DelayTime::create(1),
                                      eng::FadeOut::create(1.5f)));
}

// The title and the gourd start at 0.5 s, the buds follow from 0.8 s and the leaves from 1.1 s to
// 1.35 s. The third card from the left carries no decoration.
void SpecialStyle::fullHouse(const std::shared_ptr<eng::Node>& title,
                             const std::vector<std::shared_ptr<Card>>& cards) {
    std::static_pointer_cast<eng::Sprite>(title)->setTexture(GameRes::path("calabash_3"));
    title->runAction(pop(0.5f, 1));
    // The gourd on card 4: it springs in and swings to rest.
    auto shape = decoration(cards[3], "calabash_4", 0, 0.35f);
    shape->setOpacity(0);
    // The resting place is read before the gourd is lifted by 30, since the elastic move below has
    // to bring it back there.
    const eng::Vec2 rest = shape->getPosition();
    shape->setPosition(rest.x, rest.y + 30);
    eng::FiniteActionList swing;
    // Seven turns of 0.25 s take 1.75 s. They start once the 0.3 s entrance is over, so the swing
    // runs from 0.8 s to 2.55 s and ends upright.
    for (float degrees : {10.f, 5.f, 0.f, -5.f, -8.f, -4.f, 0.f}) {
        swing.push_back(eng::RotateTo::create(0.25f, degrees));
    }
    shape->runAction(Sequence::create(
        DelayTime::create(0.5f), CallFunc::create([] { play("STYLE_CALABASH"); }), Show::create(),
        Spawn::create(sineScale(0.3f, 1), eng::EaseElasticOut::create(eng::MoveTo::create(0.3f, rest)),
                      eng::EaseElasticOut::create(eng::FadeIn::create(0.3f))),
        Sequence::create(std::move(swing))));
    // Buds.
    decoration(cards[1], "calabash_5", 0.2f, 0.45f)->runAction(grow(0.8f));
    decoration(cards[1], "calabash_5", -0.25f, 0.4f, 30)->runAction(grow(1.0f));
    decoration(cards[0], "calabash_5", 0.3f, 0.45f, -30)->runAction(grow(1.0f));
    // Leaves, each swaying back to rest; the one on card 5 the other way.
    const auto leaf = [this](const std::shared_ptr<Card>& card, const char* key, float dx, float dy,
                             float rotation, float at, float side) {
        auto node = decoration(card, key, dx, dy, rotation);
        // The four turns take 0.16 + 0.08 + 0.02 + 0.04 = 0.3 s, the same as the last scaling, so
        // both end together. From rotation 40 with side 1 the leaf turns to 44, 42, 41 and back to
        // 40; from 0 with side -1 it goes to -4, -2, -1 and 0.
        node->runAction(Sequence::create(
            DelayTime::create(at), Show::create(), sineScale(0.5f, 1.05f), sineScale(0.2f, 0.95f),
            Spawn::create(sineScale(0.3f, 1),
                          Sequence::create(eng::RotateTo::create(0.16f, rotation + 4 * side),
                                           eng::RotateTo::create(0.08f, rotation + 2 * side),
                                           eng::RotateTo::create(0.02f, rotation + 1 * side),
                                           eng::RotateTo::create(0.04f, rotation)))));
    };
    leaf(cards[1], "calabash_2", 0.35f, 0.3f, 40, 1.1f, 1);
    leaf(cards[4], "calabash_6", -0.3f, 0.45f, 0, 1.15f, -1);
    leaf(cards[0], "calabash_1", -0.3f, 0.45f, 0, 1.3f, 1);
    leaf(cards[0], "calabash_2", 0.1f, 0.5f, 0, 1.35f, 1);
}

// Both flushes share one layout and timeline; royal changes the title picture, the sound and the
// height of the middle decoration. The last pieces start at 1.2 s and rest at 2.2 s, well before
// the clean-up.
void SpecialStyle::flush(const std::shared_ptr<eng::Node>& title,
                         const std::vector<std::shared_ptr<Card>>& cards, bool royal) {
    std::static_pointer_cast<eng::Sprite>(title)->setTexture(
        GameRes::path(royal ? "royalFlush_2" : "flush_character"));
    title->runAction(pop(0.5f, 1.1f, [royal] { play(royal ? "STYLE_ROYALFLUSH" : "STYLE_FLUSH"); }));
    decoration(cards[0], "royalFlush_3", -0.3f, 0.45f, 25)->runAction(grow(0.7f));
    decoration(cards[0], "royalFlush_6", 0.3f, 0.5f, -20)->runAction(grow(0.7f));
    decoration(cards[0], "royalFlush_3", 0.35f, -0.4f)->runAction(grow(0.9f));
    decoration(cards[3], "royalFlush_6", -0.3f, 0.5f, 20)->runAction(grow(0.9f));
    // On a card 100 high the centre of this picture lies at 50 + 60 = 110 for a royal flush, above
    // the card's top edge, and at 95 otherwise.
    decoration(cards[2], "royalFlush_4", 0, royal ? 0.6f : 0.45f)->runAction(bloom(1.05f));
    decoration(cards[0], "royalFlush_1", 0, 0.55f)->runAction(bloom(1.2f));
    decoration(cards[4], "royalFlush_5", 0.3f, 0.45f)->runAction(bloom(1.2f));
}

} // namespace table
