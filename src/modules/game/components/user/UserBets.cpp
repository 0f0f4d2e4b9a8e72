// User: the bets and the bet pile, the forced bets, the all-in mark and the results of a hand.
#include "modules/game/components/user/User.h"

#include "cache/Desk.h"
#include "cache/DeskRecords.h"
#include "engine/core/Actions.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Ko.h"
#include "modules/game/components/Card.h"
#include "modules/game/components/chip/Chip.h"
#include "modules/game/components/chip/UserChipHeap.h"
#include "modules/game/components/user/UserAllIn.h"
#include "modules/game/components/user/UserLightCards.h"
#include "music/MusicPlayer.h"
#include "res/GameRes.h"
#include "res/config/GameStatus.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace table {

namespace {
constexpr int SPEND_TAG = 7101;
constexpr int BET_TAG = 7102;
// Seconds: the step is the gap between the starts of two chips, the fly time is one chip's travel.
constexpr double SPEND_STEP = 0.08, SPEND_FLY = 0.3;
constexpr double BET_STEP = 0.04, BET_FLY = 0.2;
constexpr float WIN_WORD_DELAY = 0.8f, WIN_WORD_RISE = 0.5f, WIN_WORD_STAY = 1.5f;
constexpr double WIN_WORD_TIME = 1.3;
// The WIN ribbon's centre in the pop's picture (tools/artgen draws the two to match).
// The WIN frame picture's point on the seat's point (0.5, 0.3): 68 of its 208 points up, so that the
// frame goes round the seat's box; its ribbon under it, centred 15 below its lower edge.
constexpr eng::Vec2 WIN_ANCHOR{0.5f, 68.f / 208.f};
constexpr eng::Vec2 WIN_RIBBON_AT{80, -15};
// Points of the own WIN frame beyond the face-up cards it goes round.
constexpr float WIN_FRAME_MARGIN = 10;
const eng::Color3B WIN_WORD_COLOUR{255, 202, 14};

} // namespace
// Own chips leave from the chip heap. For another seat they leave from the middle of its box, a
// third of the way up.
eng::Vec2 User::chipFlightStart() const {
    if (isMine()) {
        return myChipHeap->getChiHeapPos();
    }
    const eng::Size size = getContentSize();
    return {size.width / 2, size.height / 3};
}
// Splits the amount into chips and sends them to the pile one after another; each adds its value
// only on landing. Returns the seconds until the last one lands: 3 chips with a step of 0.08 and a
// flight of 0.3 give 3 * 0.08 + 0.3 = 0.54. With no chips in the split it returns 0.
double User::flyIntoPile(int64_t amount, double step, double fly, std::optional<int64_t> limit, int tag,
                         const std::shared_ptr<PendingBet>& bet) {
    const auto split = _chip->getHeapTable(amount);
    const eng::Vec2 start = chipFlightStart();
    // The flights hold the seat weakly, so a seat destroyed while chips are in the air is neither
    // kept alive nor touched.
    std::weak_ptr<User> weak = sharedAs<User>();
    double longest = 0;
    for (std::size_t i = 0; i < split.chips.size(); ++i) {
        // Counted from 1: the first chip also waits one step, and the number picks its place in
        // the pile.
        const int k = static_cast<int>(i) + 1;
        const auto& sprite = split.chips[i].sprite;
        sprite->setPosition(start);
        sprite->setTag(tag);
        nodeChipFly->addChild(sprite);
        if (bet) {
            bet->chips.push_back(sprite);
        }
        const double wait = k * step;
        longest = std::max(longest, wait + fly);
        sprite->runAction(
            eng::Sequence::create(eng::DelayTime::create(static_cast<float>(wait)),
                                  eng::MoveTo::create(static_cast<float>(fly), _chip->getNCenterPosition(k)),
                                  eng::CallFunc::create([weak, k, v = split.chips[i].value, limit,
                                                         flight = std::weak_ptr<PendingBet>(bet)] {
                                      const auto self = weak.lock();
                                      if (!self) {
                                          return;
                                      }
                                      // With a limit, a chip that would take the pile past it adds
                                      // nothing: at limit 100 and a pile of 90, a chip of 20 is
                                      // left out. Its sprite is removed all the same.
                                      if (!limit || self->_chip->getNumber() + v <= *limit) {
                                          self->_chip->update(v);
                                          // Only what really entered the pile is counted, so that
                                          // `restoreBetBeforeFly` subtracts exactly that. Once the
                                          // bet has left `pendingBets_` the lock fails and the
                                          // chip still lands, just uncounted.
                                          if (const auto landed = flight.lock()) {
                                              landed->landed += v;
                                          }
                                      }
                                      // The first chip to land reveals the pile's content, even if
                                      // the limit kept its value out.
                                      if (k == 1) {
                                          self->_chip->showContent();
                                      }
                                  }),
                                  eng::RemoveSelf::create()));
    }
    return longest;
}

// Flies a forced bet into the pile. The result is the seconds the flight takes, 0 when there is
// nothing to fly, and no value when the user is not on the desk.
std::optional<double> User::mustSpendBet(const SpendBet& spend) {
    if (!spend.chips || *spend.chips == 0) {
        return 0.0;
    }
    if (!_onDesk) {
        return std::nullopt;
    }
    if (*spend.chips < 0 || *spend.chips > Chip::MAX_AMOUNT) {
        logw("seat " + std::to_string(index) + " asked to spend " + std::to_string(*spend.chips) +
                 ": nothing flies",
             TAG);
        return 0.0;
    }
    MusicPlayer::get().playMyEffect("ADD_CHIPS");
    const DeskUser* record = seatedRecord();
    // The caller's maximum goes first, then the round's chips in the seat's record, then 0. The
    // limit keeps the pile from counting chips twice when it already holds part of the round's
    // amount.
    const int64_t limit = spend.maxChips ? *spend.maxChips : record ? record->round_chips.value_or(0) : 0;
    const double longest = flyIntoPile(*spend.chips, SPEND_STEP, SPEND_FLY, limit, SPEND_TAG);
    if (isMine()) {
        checkAllIn();
    }
    // A forced bet can take the whole stack, so the all-in status is set here as well; the own
    // seat then also hides its chip heap.
    if (record && record->status.value_or(0) == UserStatus::USER_STATE_ALLIN) {
        if (isMine()) {
            myChipHeap->setMySelfChipHeapVisible(false);
        }
        setStatus(GameUserStatus::STATUS_ALLIN);
    }
    return longest;
}

// Flies a voluntary bet without a limit and registers it as pending. The returned id is what
// `restoreBetBeforeFly` needs to take it back. An amount of 0 is passed over silently, while a
// negative or too large one is logged.
User::BetFlight User::flyChipAnimation(int64_t amount) {
    if (amount <= 0 || amount > Chip::MAX_AMOUNT) {
        if (amount != 0) {
            logw("seat " + std::to_string(index) + " asked to fly " + std::to_string(amount) +
                     ": nothing flies",
                 TAG);
        }
        return {};
    }
    auto bet = std::make_shared<PendingBet>();
    bet->id = ++lastBetFlight_;
    // Appended at the end, so the front of the list is the oldest bet; `bet` relies on this order
    // when it confirms one.
    pendingBets_.push_back(bet);
    return {bet->id, flyIntoPile(amount, BET_STEP, BET_FLY, std::nullopt, BET_TAG, bet)};
}

// Takes back one pending bet: its chips still in the air are removed, and what had landed is
// subtracted. If 50 of a bet of 60 had landed on a pile now at 150, the pile goes back to 100. An
// id no longer in the list, such as one already confirmed, changes nothing.
void User::restoreBetBeforeFly(int flight) {
    const auto it = std::find_if(pendingBets_.begin(), pendingBets_.end(),
                                 [flight](const auto& bet) { return bet->id == flight; });
    if (it == pendingBets_.end()) {
        return;
    }
    for (const auto& chip : (*it)->chips) {
        if (const auto sprite = chip.lock()) {
            sprite->removeFromParent();
        }
    }
    // The floor of 0 covers a pile that was lowered after these chips had landed.
    _chip->updateTo(std::max<int64_t>(0, _chip->getNumber() - (*it)->landed));
    pendingBets_.erase(it);
}

// Applies a bet reported for this seat. The timer, the bet type and the money are updated even
// when no chips were bet. The own seat flies nothing here and only confirms its pending flight;
// for another seat this call starts the flight.
void User::bet(const Bet& opUser) {
    if (!_onDesk) {
        return;
    }
    removeTimer();
    updateBaseInfo(opUser.bet_type);
    updateMoneyLable(opUser.chips);
    const int64_t chips = opUser.bet_chips.value_or(0);
    if (chips == 0) {
        return;
    }
    if (isMine()) {
        // The server took the oldest own bet in flight: it is no longer taken back.
        if (!pendingBets_.empty()) {
            pendingBets_.erase(pendingBets_.begin());
        }
        checkAllIn();
    } else {
        flyChipAnimation(chips);
        // Another seat's bet is already final, so its record is dropped at once. The chips fly on,
        // as they need the record only for counting.
        pendingBets_.clear();
    }
}

int64_t User::getBetNumber() const {
    return _chip->getNumber();
}

// Sets the pile to a given amount, with no value or a negative one read as 0. Pending bets are
// forgotten first, or a later take-back would subtract chips that the new amount may not include.
void User::updateChipToNumber(std::optional<int64_t> amount) {
    pendingBets_.clear();
    _chip->updateTo(std::max<int64_t>(0, amount.value_or(0)));
}

// Makes a separate chip stack worth the whole pile, for the caller to move; the seat's pile is not
// reduced here. An empty pile gives no value. Pending bets are dropped, because collected chips
// can no longer be taken back.
std::optional<User::CollectedBet> User::collectBet() {
    const int64_t amount = _chip->getNumber();
    if (amount <= 0) {
        return std::nullopt;
    }
    pendingBets_.clear();
    auto stack = Chip::create({false, false, 1});
    stack->update(amount);
    // The stack is not added to the seat here, so its place is given in world coordinates.
    stack->setPosition(node_->convertToWorldSpace(_chip->getPosition()));
    return CollectedBet{stack, amount};
}

// Brings both all-in marks in line with the seat's record, hiding both when there is no record or
// it is not all-in. Otherwise at most one shows: the other seats' mark, or the own one once no
// chips are left.
void User::checkAllIn() {
    const DeskUser* record = seatedRecord();
    if (!record || record->status.value_or(0) != UserStatus::USER_STATE_ALLIN) {
        imgAllInMy->hide();
        imgAllInOther->hide();
        return;
    }
    if (!isMine()) {
        imgAllInOther->show();
        imgAllInMy->hide();
        return;
    }
    imgAllInOther->hide();
    if (record->chips.value_or(0) > 0) {
        // The visibility test makes repeated calls harmless: a mark already shown is not raised a
        // second time.
        imgAllInMy->hide();
    } else if (!imgAllInMy->isVisible()) {
        imgAllInMy->stopAllActions();
        // The rise is relative, so it has to start from the base; a mark hidden after an earlier
        // rise would otherwise end another 100 points higher.
        imgAllInMy->setPosition(imgAllInMy->basePosition());
        imgAllInMy->show();
        imgAllInMy->runAction(eng::MoveBy::create(0.3f, {0, 100}));
    }
}
// Pops the WIN frame up around the seat, removes it when its animation ends, and lights those hole
// cards that belong to the winning hand.
void User::showVictory(const DeskUser& winner) {
    if (!_onDesk) {
        return;
    }
    if (isMine()) {
        MusicPlayer::get().playMyEffect("GAME_WIN");
    }
    const eng::Size size = getContentSize();
    // The frame goes round the seat; on the own seat it is stretched to go round what the seat shows:
    // the face-up cards, which stand beside and below the seat's place, the own hand name under them,
    // the stack and the chip heap above, and the portrait only while it shows (a hand won by a fold
    // leaves no cards, and the heap stands in for the portrait: no empty box round its place). Its
    // ribbon stands on its top edge. Only the ribbon covers anything. The picture is the frame alone,
    // its point WIN_ANCHOR on the seat's point (0.5, 0.3).
    auto pop = eng::Sprite::create(GameRes::path("pop_win"));
    pop->setName("pop_win");
    pop->setCascadeOpacityEnabled(true);
    pop->setAnchorPoint(WIN_ANCHOR);
    const eng::Size image = pop->getContentSize();
    const eng::Vec2 at{0.5f * size.width, 0.3f * size.height};
    // The picture's own box in the seat's coordinates, with its anchor on the seat's point: at a
    // height of 208 its lower edge lies 68 below that point.
    eng::Rect round(at.x - WIN_ANCHOR.x * image.width, at.y - WIN_ANCHOR.y * image.height, image.width,
                    image.height);
    if (isMine()) {
        const auto handName = eng::ui::Widget::seekByName(node_, "lbl_my_card_type", false);
        // Stays empty until something visible is found; if nothing is, the frame keeps the
        // picture's own box.
        std::optional<eng::Rect> shown;
        if (isHeadIconVisible()) {
            shown = round;
        }
        for (const auto& held :
             {std::static_pointer_cast<eng::Node>(card1), std::static_pointer_cast<eng::Node>(card2),
              std::static_pointer_cast<eng::Node>(handName), std::static_pointer_cast<eng::Node>(lblCardType),
              imgMoneyBg, node_->getChildByName(UserChipHeap::IMAGE_NAME)}) {
            if (held && held->isVisible()) {
                const eng::Rect box = held->getBoundingBox();
                // Each box grows by the margin on every side, so 60 by 80 becomes 80 by 100, and
                // is then joined with those before it.
                const eng::Rect framed(box.getMinX() - WIN_FRAME_MARGIN, box.getMinY() - WIN_FRAME_MARGIN,
                                       box.size.width + 2 * WIN_FRAME_MARGIN,
                                       box.size.height + 2 * WIN_FRAME_MARGIN);
                shown = shown ? shown->unionWithRect(framed) : framed;
            }
        }
        round = shown.value_or(round);
    }
    // The stretch that makes the picture fill the box; a picture without size is left unscaled
    // rather than divided by zero.
    const float sx = image.width > 0 ? round.size.width / image.width : 1.f;
    const float sy = image.height > 0 ? round.size.height / image.height : 1.f;
    auto ribbon = eng::Sprite::create(GameRes::path("pop_win_ribbon"));
    ribbon->setName("pop_win_ribbon");
    // The ribbon is a child of the stretched frame, so its distance is divided by the stretch: a
    // ribbon 40 high with `sy` 2 is put 11 picture points above the edge, which shows as 22.
    ribbon->setPosition(isMine() ? eng::Vec2{0.5f * image.width,
                                             image.height + (0.5f * ribbon->getContentSize().height + 2) / sy}
                                 : WIN_RIBBON_AT);
    // Undoes the frame's stretch, so that the ribbon keeps its proportions.
    ribbon->setScale(1 / sx, 1 / sy);
    pop->addChild(ribbon);
    // Scaling works around the anchor, so the anchor goes to the same fraction of the box; at full
    // scale the picture then covers it exactly.
    pop->setPosition(round.getMinX() + WIN_ANCHOR.x * round.size.width,
                     round.getMinY() + WIN_ANCHOR.y * round.size.height);
    pop->setScale(0.5f * sx, 0.5f * sy);
    pop->setOpacity(100);
    node_->addChild(pop, WIN_POP_Z);
    const auto scale = [sx, sy](float s) { return eng::ScaleTo::create(0.4f, s * sx, s * sy); };
    // Grows in, shrinks to 0.8 while fading out, and comes back, 0.4 seconds each; after 2 seconds
    // more it removes itself, 3.2 in all.
    pop->runAction(eng::Sequence::create(
        eng::EaseSineIn::create(eng::Spawn::create(scale(1), eng::FadeIn::create(0.4f))),
        eng::EaseSineOut::create(eng::Spawn::create(scale(0.8f), eng::FadeOut::create(0.4f))),
        eng::Spawn::create(scale(1), eng::FadeIn::create(0.4f)), eng::DelayTime::create(2),
        eng::RemoveSelf::create()));
    if (!winner.max_cards.empty()) {
        // Both cards are dimmed first and the winning ones lit after, since the reverse order
        // would dim them again. Without a list of winning cards they stay as they are.
        darkCard();
        for (const auto& card : {card1, card2}) {
            if (card && std::find(winner.max_cards.begin(), winner.max_cards.end(), card->getValue()) !=
                            winner.max_cards.end()) {
                card->light();
            }
        }
    }
}

// Fires a burst whose picture, particle count and speed all follow from the amount won. It removes
// itself when finished, so nothing keeps hold of it.
void User::showVictoryPartical(int64_t amount) {
    const eng::Size size = getContentSize();
    auto burst = eng::ParticleSystem::create(GameRes::path("particle_win"));
    const auto par = Chip::getMaxParValueImage(amount);
    burst->setTexture(par.image);
    burst->setTotalParticles(par.particles);
    burst->setSpeed(par.speed);
    burst->setSpeedVar(200);
    burst->setDuration(0.5f);
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(0.5f * size.width, 0.7f * size.height);
    node_->addChild(burst, PARTICLE_Z);
}

namespace {
// The rising amount of a won or lost hand.
// `rise` in seat heights. The own seat stands OWN_SEAT_RAISE points higher than the phone's art put
// it, so its amount rises that much less and stops where it did, under the own bet pile's amount.
double riseWord(User& seat, eng::Node& parent, const std::string& font, int64_t shown, bool coloured,
                float rise) {
    const eng::Size size = seat.getContentSize();
    auto label = eng::Label::createWithCharMap(GameRes::path(font), 17, 25, '.');
    // The font's first cell is '.', so '0' takes the third cell. A minus sign comes before '.' and
    // has no cell, which is why a loss has its sign turned before it gets here.
    label->setString("." + std::to_string(shown));
    if (coloured) {
        label->setColor(WIN_WORD_COLOUR);
    }
    label->setAnchorPoint({0.5f, 0});
    label->setPosition(0.5f * size.width, 0.25f * size.height);
    // Transparent until the delay has passed, then shown at once as the rise begins.
    label->setOpacity(0);
    parent.addChild(label, User::FLY_Z);
    std::weak_ptr<eng::Label> weak = label;
    label->runAction(eng::Sequence::create(
        eng::DelayTime::create(WIN_WORD_DELAY), eng::CallFunc::create([weak] {
            if (const auto l = weak.lock()) {
                l->setOpacity(255);
            }
        }),
        eng::MoveBy::create(WIN_WORD_RISE,
                            {0, rise * size.height - (seat.isMine() ? User::OWN_SEAT_RAISE : 0)}),
        eng::DelayTime::create(WIN_WORD_STAY), eng::RemoveSelf::create()));
    // The time until the rise ends, 0.8 + 0.5 = 1.3 seconds. The label itself stays 1.5 longer.
    return WIN_WORD_TIME;
}
} // namespace

// Accepts results up to the largest amount in either direction, ends included. This also makes it
// sure that `showFailWord` can negate the value without overflow.
bool User::isShowableResult(int64_t chips) const {
    if (chips >= -Chip::MAX_AMOUNT && chips <= Chip::MAX_AMOUNT) {
        return true;
    }
    logw("seat " + std::to_string(index) + " given a result of " + std::to_string(chips) +
             " chips: no amount rises",
         TAG);
    return false;
}

double User::showWinWord(std::optional<int64_t> chips) {
    if (!chips || !isShowableResult(*chips)) {
        // The same time is returned when nothing rises, so a caller's timing does not depend on
        // the amount.
        return WIN_WORD_TIME;
    }
    return riseWord(*this, *node_, "game_win_font", *chips, true, isMine() ? 1.2f : 0.85f);
}

double User::showFailWord(std::optional<int64_t> chips) {
    if (!chips || !isShowableResult(*chips)) {
        return WIN_WORD_TIME;
    }
    float rise = isMine() ? 1.2f : 0.85f;
    // The own all-in mark stands in the way of the usual height, so a loss rises further while it
    // shows: 1.4 seat heights instead of 1.2.
    if (isMine() && imgAllInMy->isVisible()) {
        rise = 1.4f;
    }
    return riseWord(*this, *node_, "game_fail_font", -*chips, false, rise);
}

} // namespace table
