// GameView: leaving and standing up, dealing, community cards and collecting the bets.
#include "modules/game/GameView.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "common/GameConstants.h"
#include "core/ET.h"
#include "engine/core/Actions.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "framework/vc/ViewHandle.h"
#include "modules/game/DeskModel.h"
#include "modules/game/GameViewHost.h"
#include "modules/game/components/chip/Chip.h"
#include "modules/game/components/chip/GameChipHeaps.h"
#include "modules/game/components/user/MySelfUser.h"
#include "modules/game/components/user/User.h"
#include "music/MusicPlayer.h"
#include "res/config/CardValue.h"
#include "res/config/GameStatus.h"

#include <algorithm>

namespace {

void playEffect(const char* name) {
    MusicPlayer::get().playMyEffect(name);
}

} // namespace

// Finds the seat through the user's desk record, sends the bet lying there to the pot, then hides
// the seat and has the host drop the user. The total is refreshed even when no record or seat
// turns up; all later steps need a seat.
void GameView::userExit(int64_t uin) {
    setTotalChips();
    const Desk& desk = deskModel();
    const DeskUser* record = desk.getUserWithUinInAll(uin);
    const auto seat = record ? getUser(record->seatid) : nullptr;
    if (!seat) {
        logw("a user left whose record or seat is not on the table: " + std::to_string(uin), TAG);
        return;
    }
    // The last argument asks for the chip sound even when an earlier collection has already set
    // playAllChipSound.
    _userChipToDesk(seat, 0.5, {}, true);
    seat->hide();
    showSeatDownBtn();
    if (const auto h = host()) {
        h->removeExitUser(uin);
    }
    doUICheck({GameConstants::CHECKUI_USERS}, "userExit");
    playEffect("OUT");
}

// Two separate questions are asked here: whether the emptied seat is the own widget, and whether
// the desk names the own player as the operator. The first decides which seats are hidden, the
// second which own controls go away, so one test cannot replace the other.
void GameView::userStandUp(std::optional<int64_t> seatid) {
    setTotalChips();
    const Desk& desk = deskModel();
    const auto seat = getUser(seatid);
    if (!seat) {
        return;
    }
    _userChipToDesk(seat, 0.5, {}, true);
    if (seat == myself) {
        if (const auto h = host()) {
            h->setSelectedToSetDown(getUserIndex(seatid));
        }
        for (const auto& [index, other] : _rightUsers) {
            if (!other->isVisible()) {
                other->hide();
            }
        }
        myself->hide();
    }
    seat->hide();
    showSeatDownBtn();
    doUICheck({GameConstants::CHECKUI_USERS}, "userStandUp");
    const auto me = Desk::myUin();
    if (me && desk.op_uin == me) {
        hideMyTurnsBt();
        hideOtherTurnsButton();
        hideAddMoneyView();
        adjustByMyselfStand();
        resetShowCardBtn();
        setAudioBtnVisible(false);
        updateCallTimeStatus();
    }
    // The first test keeps an unset operator from matching an unset dealer.
    if (desk.op_uin && desk.op_uin == desk.dealer) {
        updateDealer();
    }
    playEffect("OUT");
}

void GameView::userGiveUp(int64_t uin) {
    if (uin == Desk::myUin()) {
        updateCallTimeStatus();
    }
}

// Answers true when the own player has no seat widget, so a caller cannot read true as proof that
// cards are held.
bool GameView::checkMySelfHasCard() const {
    const auto seat = getUserWidgetByUin(Desk::myUin());
    return !seat || seat->checkMyselfHasCard();
}

// Decides whether a user takes part in the deal: the seat must exist and be on the desk, and the
// status must be in game or all in. A missing status counts as 0. giveUser2Card asks twice, when
// planning the deal and again when each turn comes.
bool GameView::dealtIn(const DeskUser& record, const std::shared_ptr<User>& seat) {
    if (!seat) {
        return false;
    }
    if (!seat->isOnDesk()) {
        logw("a seated user whose seat is off the table gets no cards: " +
                 std::to_string(record.uin.value_or(0)),
             TAG);
        return false;
    }
    const auto status = record.status.value_or(0);
    return status == UserStatus::USER_STATE_INGAME || status == UserStatus::USER_STATE_ALLIN;
}

// Plans one delayed deal per participating user, 0.1 apart, and returns the time the whole deal
// takes. With six seated and four dealt in, st is 0.6, the last deal starts at 0.3 and the result
// is 0.3 + 0.8 + 0.6 = 1.7. With nobody dealt in it is 0.
double GameView::giveUser2Card(bool noanimation) {
    const Desk& desk = deskModel();
    updateAndVisibleSAndBWidget(false);
    const int seated = desk.getUserNumber();
    const double st = seated * 0.1;
    int dealt = 0;
    for (const DeskUser* rec : desk.getUserList()) {
        const auto seat = getUser(rec->seatid);
        if (!dealtIn(*rec, seat)) {
            continue;
        }
        const int64_t uin = rec->uin.value_or(0);
        seat->announceDeal(true);
        std::weak_ptr<User> announced = seat;
        delayRun(dealt * 0.1, [this, uin, st, noanimation, announced] {
            // The mark is taken off the seat that received it, before the second look, so it also
            // goes when the user has folded or changed seats.
            if (const auto s = announced.lock()) {
                s->announceDeal(false);
            }
            // Looked at again: the user may have left or folded meanwhile.
            const Desk& d = deskModel();
            // The record is looked up anew by uin because the pointer from the loop may no longer
            // be valid when the delay ends.
            const DeskUser* now = d.getUserByUin(uin);
            const auto seatNow = now ? getUser(now->seatid) : nullptr;
            if (now && dealtIn(*now, seatNow)) {
                seatNow->giveCard({st, noanimation});
            }
        });
        // Only users who are dealt in use up a time slot, so skipped seats leave no gap.
        ++dealt;
    }
    updateDealer();
    return dealt ? (dealt - 1) * 0.1 + 0.8 + st : 0;
}

// Takes the whole board, not just the new cards, and deals those beyond what the row already
// shows. The result is the time until the deal is over, without collectDelay. A board with nothing
// new still collects the bets and returns base + 0.4.
double GameView::giveDeskCard(const std::vector<int64_t>& cards, std::function<void(int slot)> callback,
                              double collectDelay) {
    const Desk& desk = deskModel();
    if (cards.empty()) {
        return 0;
    }
    // getCardNumber() runs one ahead of the cards on the row, hence the minus one; no row counts
    // as empty.
    const int onRow = _deskCards ? std::max(0, _deskCards->getCardNumber() - 1) : 0;
    const bool first = onRow == 0;
    if (collectDelay > 0) {
        delayRun(collectDelay, [this] { collectChipToDesk(); });
    } else {
        collectChipToDesk();
    }
    const bool turnResult = desk.risk_result_turn_round.value_or(0) > 0;
    const bool riverResult = desk.risk_result_river_round.value_or(0) > 0;
    // Both delays are members, so they are cleared here to keep an earlier deal's values from
    // lingering.
    turnDelay = riverDelay = 0;
    double base = riverResult && onRow == 4 ? 1.8 : 0.8;
    // Cards past the row's last slot have no place on it: they are neither dealt nor waited for.
    const int count = static_cast<int>(std::min<std::size_t>(cards.size(), DESK_CARD_SLOTS));
    if (count < static_cast<int>(cards.size())) {
        logw("a board of " + std::to_string(cards.size()) + " cards: the first five are dealt", TAG);
    }
    // i is the slot on the board, counted from 1; j counts the cards dealt in this call. The
    // branches below need both, since a river dealt alone is timed differently from one that
    // follows other cards.
    int j = 0;
    for (int i = onRow + 1; i <= count; ++i, ++j) {
        if (j > 0 && i == 4) {
            if (turnResult) {
                turnDelay = 1.3;
            }
            // For a full board dealt from empty, j is 3 here: base becomes 3 and the card starts
            // at 3.3, or at 4.6 with the turn delay.
            base = 2 * j - 3 + turnDelay;
        } else if (j > 1 && i == 5) {
            if (turnResult && riverResult) {
                riverDelay = 3.8;
            }
            // In the same full deal j is 4: base is 4.5 and the start 4.9. With both results set,
            // base is 8.3 and the start 8.7.
            base = 2 * j - 3.5 + riverDelay;
        } else if (j == 1 && i == 5) {
            if (riverResult) {
                riverDelay = 2.6;
            }
            base = 2 + riverDelay;
        } else if (j == 0 && i == 5) {
            riverDelay = 1.4;
        }
        // On a flop the shrinking hold offsets the later start: 0.8 + 0.8, 0.9 + 0.7 and 1.0 + 0.6
        // all come to 1.6.
        const double hold = i <= 3 ? (3 - j) * 0.1 + 0.5 : 0.7;
        _giveDeskCardAnimation({i, 0.1 * j + base, hold,
                                CardValue::fromWire(cards[static_cast<std::size_t>(i - 1)]), first,
                                callback});
    }
    // j is now the number of cards dealt: a plain flop gives 0.9 + 0.8 + 0.4 = 2.1.
    return 0.3 * j + base + 0.4;
}

double GameView::collectChipToDesk() {
    return collectChipToDesk(CollectOptions{});
}

// Sweeps each seated user's bet to the pot and returns the time to wait. Clearing playAllChipSound
// first lets the first moving pile play the sound and keeps the others quiet. The callback is
// handed over with each moving pile, not once for the sweep.
double GameView::collectChipToDesk(const CollectOptions& options) {
    playAllChipSound = false;
    int moved = 0;
    const Desk& desk = deskModel();
    for (const DeskUser* rec : desk.getAllUserList()) {
        const auto seat = getUser(rec->seatid);
        if (!seat) {
            continue;
        }
        if (_userChipToDesk(seat, 0.4, options.callback, false)) {
            ++moved;
        }
        seat->resetNameString();
    }
    // With no pile to carry the callback, it is run directly so that the caller's next step is not
    // lost.
    if (moved == 0 && options.callback) {
        options.callback();
    }
    hand.isNeedPotocolAction = moved == 0;
    const double t = moved ? 0.8 : 0.1;
    if (options.step) {
        ko::event().dispatchEvent(ET::REMOVE_RISKCONTROLE_LAYER, nlohmann::json::object());
        // The step waits for the collection plus its own time, with a negative time taken as 0:
        // after moving chips, a step time of 0.5 gives 1.3.
        RunCb({options.step.cb, t + std::max(0.0, options.step.time), options.step.noanimation});
    }
    timeCollectChip = t;
    return t;
}

// Returns true only when a pile was set moving; collectChipToDesk counts these results. The
// "other" status is removed even if there is no bet.
bool GameView::_userChipToDesk(const std::shared_ptr<User>& seat, double seconds,
                               std::function<void()> callback, bool alwaysSound) {
    if (!seat) {
        return false;
    }
    seat->removeStatus("other");
    const auto bet = seat->collectBet();
    if (!bet || !bet->node || bet->chips == 0) {
        return false;
    }
    if (alwaysSound || !playAllChipSound) {
        playAllChipSound = true;
        playEffect("CHIP_TO_POOL");
    }
    const auto pile = bet->node;
    // The position is read before the pile gets its new parent and is taken as a world position,
    // then converted to this view's space so that the pile does not jump.
    const eng::Vec2 world = pile->getPosition();
    addChild(pile, 2);
    pile->setPosition(convertToNodeSpace(world));
    // Without a pot display the pile stays where it is for the duration and is then removed.
    const eng::Vec2 target = _deskChipHeaps ? _deskChipHeaps->getLastHeapPos() : pile->getPosition();
    const int64_t amount = bet->chips;
    // Weak references keep the pending action from prolonging the life of the seat or the pile.
    // The amount is copied, as the bet is local to this call.
    const std::weak_ptr<User> weakSeat = seat;
    pile->runAction(eng::Sequence::create(
        eng::MoveTo::create(static_cast<float>(seconds), target),
        eng::CallFunc::create(ViewHandle<GameView>(*this).guard(
            [pile = std::weak_ptr<eng::Node>(pile), weakSeat, amount, callback](GameView& v) {
                if (const auto p = pile.lock()) {
                    p->removeFromParent();
                }
                if (const auto s = weakSeat.lock()) {
                    s->checkAllIn();
                }
                if (v._deskChipHeaps) {
                    v._deskChipHeaps->updateChipHeap({amount, callback});
                }
            }))));
    if (seat->_chip) {
        seat->_chip->hideContent();
    }
    return true;
}

void GameView::_giveDeskCardAnimation(const DeskCards::DealCard& card) {
    if (_deskCards) {
        _deskCards->_giveDeskCardAnimation(card);
    }
}
