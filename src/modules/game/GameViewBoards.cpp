// GameView: the sub-controllers, the owner's approval button, the boards run several times, the rest of
// the board and the per-street reset.
#include "modules/game/GameView.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "core/ET.h"
#include "engine/core/Actions.h"
#include "engine/ui/Widget.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "framework/vc/ViewHandle.h"
#include "modules/Authority/AuthorityController.h"
#include "modules/game/DeskModel.h"
#include "modules/game/GameViewHost.h"
#include "modules/game/components/Card.h"
#include "modules/game/components/chip/GameChipHeaps.h"
#include "modules/game/components/user/User.h"
#include "modules/householder/HouseHolderController.h"
#include "modules/riskcontrol/RiskController.h"
#include "modules/riskcontrol/RiskEvents.h"
#include "res/GameTxt.h"
#include "res/config/CardValue.h"

#include <algorithm>

namespace {

// Both slides of the approval button carry this tag, so starting one can stop the other without
// touching different actions on the same button.
constexpr int kAuthorityMoveTag = 4701;
constexpr float kAuthoritySlide = 0.3f;
// From the moment a board's last card turns: its notice and payout, then the cards slide away.
constexpr double kBoardBill = 1;
// Seconds, run in sequence on each card: 1 + 2 of standing still, 0.4 of sliding, then 1 more. The
// next board therefore starts 4.4 s after the last card turned, well after the payout at 1 s.
constexpr float kBoardRest = 1, kBoardWait = 2, kBoardSlide = 0.4f, kBoardNext = 1;
// Longer than kBoardBill, so the last board is paid out at 1 s before the game over is processed
// at 2 s.
constexpr double kAfterLastBoard = 2;

// An unset card stays unset; only a present value goes through the wire conversion.
std::optional<int> cardValue(const OptInt& v) {
    return v ? std::optional<int>(CardValue::fromWire(*v)) : std::nullopt;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The sub-controllers

void GameView::initAuthority(int flag) {
    // A forgotten controller that is not replaced keeps itself alive and registered (it holds this
    // view weakly); a new one's registrations replace those of any earlier one.
    _Authority.reset();
    // Any flag other than 1 leaves the view without an approval controller.
    if (flag == 1) {
        _Authority = AuthorityController::create(shared_from_this());
    }
}

void GameView::initRiskControl() {
    // The current controller is moved aside rather than destroyed, so it lives on when the desk
    // asks for no new one. A second call in that state finds _RiskControl empty and leaves the
    // kept one as it is.
    if (_RiskControl) {
        keptRiskControl_ = std::move(_RiskControl);
    }
    _RiskControl.reset();
    const Desk& desk = deskModel();
    // One of the three options set to 1 is enough; an unset option counts as 0.
    if (desk.insurance.value_or(0) == 1 || desk.need_protocolpool.value_or(0) == 1 ||
        desk.need_multiplecard.value_or(0) == 1) {
        _RiskControl = Controller::make<RiskController>(shared_from_this());
        // The old controller is let go only once its replacement exists.
        keptRiskControl_.reset();
    }
}

void GameView::initHouseHolder() {
    _HouseHolderControl = Controller::make<HouseHolderController>(shared_from_this());
}

// ---------------------------------------------------------------------------------------------
// The owner's approval button

void GameView::showAuthorityBtn() {
    const auto btn = seek("btn_authority");
    if (!btn) {
        return;
    }
    // This comes before the flag check, so a repeated call still makes the button visible but does
    // not restart the slide.
    btn->setVisible(true);
    if (isShowAuthorityBtn) {
        return;
    }
    isShowAuthorityBtn = true;
    // A hiding slide still under way ends with Hide, which would make the button vanish again
    // after it was shown.
    btn->stopActionByTag(kAuthorityMoveTag);
    auto move = eng::MoveTo::create(kAuthoritySlide, auorityShowPos);
    move->setTag(kAuthorityMoveTag);
    btn->runAction(move);
}

void GameView::hideAuthorityBtn() {
    // The flag is cleared before the lookup, so the state reads as hidden even when the button is
    // not found, and the next show slides it in again.
    isShowAuthorityBtn = false;
    const auto btn = seek("btn_authority");
    if (!btn) {
        return;
    }
    btn->stopActionByTag(kAuthorityMoveTag);
    // Hide runs only after the move has finished, which keeps the button visible while it slides
    // out.
    auto move =
        eng::Sequence::create(eng::MoveTo::create(kAuthoritySlide, auorityHidePos), eng::Hide::create());
    move->setTag(kAuthorityMoveTag);
    btn->runAction(move);
}

// ---------------------------------------------------------------------------------------------
// The boards run several times

void GameView::doMultipleCard(const Reader& result) {
    const Desk& desk = deskModel();
    batchHasBill.clear();
    // Must be filled before giveMultiDeskCard, which takes batch_num from its size; the delayed
    // dealing steps also read the boards from here.
    multi_cards = desk.multi_cards;
    nTotalChipNum = desk.total_chips.value_or(0);
    giveMultiDeskCard(result);
}

double GameView::giveMultiDeskCard(const Reader& result) {
    // Without a valid result the chain of boards is never started. Both ways out return 0.
    if (!result.valid()) {
        return 0;
    }
    collectChipToDesk(CollectOptions{});
    if (_deskChipHeaps) {
        _deskChipHeaps->updateMultiChipHeaps();
    }
    // The flag is raised only when the panel was really showing, so it records that this method
    // hid it.
    if (game_info_panel && game_info_panel->isVisible()) {
        game_info_panel->setVisible(false);
        infoRowAsideForBoards_ = true;
    }
    batch_num = static_cast<int>(multi_cards.size());
    // Counts boards from 1. processBatchResult moves it on, and the delayed steps read it to know
    // which board to deal next.
    cur_batch_index = 1;
    delayRunCb(1,
               ViewHandle<GameView>(*this).guard([](GameView& v) { v.batchMultiDeskCardAnimation(1, 2); }));
    return 0;
}

void GameView::batchMultiDeskCardAnimation(int current, int next) {
    if (_deskCards) {
        _deskCards->cleanCurBatchDeskCards();
    }
    // The hand types shown for the previous board are removed before the new cards are dealt.
    for (const auto& [rec, seat] : seatedSeats()) {
        seat->hideCardType();
    }
    // Board numbers start at 1, so board 1 reads element 0. A number outside the list stops here,
    // after the table has been cleaned.
    if (current < 1 || current > static_cast<int>(multi_cards.size())) {
        return;
    }
    const DeskMultiBoard& board = multi_cards[static_cast<std::size_t>(current - 1)];
    // A board with both cards is dealt with 4 as the first field, one with card1 alone with 5 and
    // no second value. card2 without card1 does not count as a card to deal.
    if (board.card1 && board.card2) {
        _giveMultiDeskCardAnimation({4, cardValue(board.card1), cardValue(board.card2), next});
    } else if (board.card1) {
        _giveMultiDeskCardAnimation({5, cardValue(board.card1), std::nullopt, next});
    } else {
        // A board without a card would never report its end: it is settled at once.
        logw("a board run several times carries no card: settled without dealing", TAG);
        processBatchResult(nullptr);
    }
}

void GameView::_giveMultiDeskCardAnimation(const DeskCards::MultiCard& card) {
    if (_deskCards) {
        _deskCards->_giveMultiDeskCardAnimation(card);
    }
}

// Shows the hand types of the board just dealt, schedules its payout, then either clears the way
// for the next board or ends the hand. The card argument is not read, so null is accepted.
void GameView::processBatchResult(const std::shared_ptr<Card>&) {
    const int board = cur_batch_index;
    const float cardHeight = DeskCards::cardSize().height;
    // Board 1 moves by one card height plus the row gap to a smaller y, board 2 by the same amount
    // to a larger y, and later boards keep the row's y.
    const float targetY = board == 1   ? DESK_CARD_POSY - cardHeight - DeskCards::ROW_DISTANCE_Y
                          : board == 2 ? DESK_CARD_POSY + cardHeight + DeskCards::ROW_DISTANCE_Y
                                       : DESK_CARD_POSY;
    cur_batch_index_old = board;
    ++cur_batch_index;

    for (const auto& [rec, seat] : seatedSeats()) {
        if (rec->multi_cards.empty()) {
            continue;
        }
        // A seat with fewer boards than this one shows no new hand type, but its best-card info is
        // still updated below.
        if (board >= 1 && static_cast<std::size_t>(board) <= rec->multi_cards.size()) {
            seat->showCardType(rec->multi_cards[static_cast<std::size_t>(board - 1)].max_cards_formation);
        }
        seat->updateMaxCardInfo(board);
    }

    const ViewHandle<GameView> self(*this);
    // The board number is captured by value because cur_batch_index has already moved on: board 1
    // is billed as 1 while the index reads 2.
    delayRunCb(kBoardBill, self.guard([board](GameView& v) { v.billBoard(board); }));

    // With three boards, the index is 2 after the first, so dealing goes on; after the third it is
    // 4 and the hand ends below.
    if (cur_batch_index <= batch_num) {
        const auto cards =
            _deskCards ? _deskCards->getCurBatchDeskCards() : std::vector<std::shared_ptr<Card>>{};
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const auto& card = cards[i];
            const eng::Vec2 to{card->getPositionX(), targetY};
            eng::FiniteActionList steps = {
                eng::DelayTime::create(kBoardRest), eng::DelayTime::create(kBoardWait),
                eng::MoveTo::create(kBoardSlide, to), eng::DelayTime::create(kBoardNext)};
            // Only the first card carries the callback. All cards take the same time, and a
            // callback on each would deal the next board once per card.
            if (i == 0) {
                steps.push_back(eng::CallFunc::create(self.guard([](GameView& v) {
                    v.batchMultiDeskCardAnimation(v.cur_batch_index, v.cur_batch_index + 1);
                })));
            }
            card->runAction(eng::Sequence::create(std::move(steps)));
        }
        // With no card to carry the callback, a plain delay of the same 4.4 s keeps the chain
        // going.
        if (cards.empty()) {
            delayRunCb(kBoardRest + kBoardWait + kBoardSlide + kBoardNext, self.guard([](GameView& v) {
                v.batchMultiDeskCardAnimation(v.cur_batch_index, v.cur_batch_index + 1);
            }));
        }
        return;
    }
    delayRunCb(kAfterLastBoard, self.guard([](GameView& v) {
        v.hand.is_multi_card = false;
        v.processGameOver(v.gameOverInfo);
    }));
}

// Runs one second after the board's result. It reads the winners from the desk model at that
// moment, not from a list captured earlier.
void GameView::billBoard(int board) {
    const Desk& desk = deskModel();
    const auto boards = desk.getMultiWinnerList();
    // A named empty list, so that winners can refer to something that lives until the end of the
    // method when the board has no list.
    const std::vector<std::optional<DeskUser>> none;
    const auto& winners = board >= 1 && static_cast<std::size_t>(board) <= boards.size()
                              ? boards[static_cast<std::size_t>(board - 1)]
                              : none;
    std::string nicks;
    int count = 0;
    const DeskUser* lastWinner = nullptr;
    // Empty entries are skipped and not counted, so the share is divided among real winners only.
    // Two winners A and B give "A,B", and lastWinner ends on B.
    for (const auto& w : winners) {
        if (!w) {
            continue;
        }
        nicks += (count ? "," : "") + w->nick.value_or("");
        ++count;
        lastWinner = &*w;
    }
    // The notice needs a total for this board; the payout further down runs either way.
    if (board >= 1 && static_cast<std::size_t>(board) <= total_chips_detail_multicard.size()) {
        int64_t amount = total_chips_detail_multicard[static_cast<std::size_t>(board - 1)];
        const bool tie = count > 1;
        // A pot of 1001 with two winners shows 500. One winner, or none, keeps the full amount, so
        // there is no division by zero.
        if (tie) {
            // Every winner's share: the board's pot divided among them, rounded down.
            amount /= count;
        }
        // The fields starting with "one" describe the last winner in the list and are JSON null
        // when the board has no winner.
        RiskEvents::showLayer(
            RiskPanelName::riskTips,
            {{"lbltype", "multicard"},
             {"type", 6},
             {"nick", nicks},
             {"gold", amount},
             {"givecard_count", board},
             {"onenick", lastWinner ? nlohmann::json(lastWinner->nick.value_or("")) : nlohmann::json()},
             {"oneportrait",
              lastWinner ? nlohmann::json(lastWinner->portrait.value_or("")) : nlohmann::json()},
             {"onesex", lastWinner ? nlohmann::json(lastWinner->sex.value_or(0)) : nlohmann::json()},
             {"winersnum", count},
             {"isequal", tie},
             {"bill_tip", GameTxt::text(tie ? "risk_multiplecard_bill_equal_tip_new"
                                            : "risk_multiplecard_bill_tip_new")}});
    }
    BillOptions options;
    options.is_multi_card = true;
    options.boards = boards;
    options.wlist = winners;
    _biling(options);
}

// ---------------------------------------------------------------------------------------------
// The rest of the board

void GameView::userCheckLeftCards() {
    isShowLeftCardBtn(false);
    // Set before the check for left cards, so it holds even when the method returns early.
    hand.isCanShowLeftCard = true;
    const Desk& desk = deskModel();
    if (!desk.leftCardsInfo) {
        return;
    }
    const DeskLeftCardsInfo& info = *desk.leftCardsInfo;
    // The toast needs a payer known to the desk; the cards are turned whether or not one is found.
    if (const DeskUser* payer = desk.getUserByUin(info.uin)) {
        ko::event().dispatchEvent(ET::GLOBAL_LEFTCARD_TOAST,
                                  nlohmann::json{{"txt", payer->nick.value_or("")}});
    }
    const int n = std::min(static_cast<int>(info.share_cards.size()), GameView::DESK_CARD_SLOTS);
    if (n < static_cast<int>(info.share_cards.size())) {
        logw("the rest of the board brings more cards than the row holds: the first five are shown", TAG);
    }
    // Used as the 1-based slot of the first card still to turn. With first 4 and five shared
    // cards, slots 4 and 5 are filled from elements 3 and 4.
    const int first = getDeskCardNum();
    if (first > n) {
        // Nothing is missing: no card will report the end, so the hand ends from here.
        logw("the rest of the board brings no missing card", TAG);
        afterShowLeftCards();
        return;
    }
    // A push that comes after the end chain asked for the clear (B + 4 to B + 5) would have its cards
    // wiped before they turn: the waiting clear is dropped, and the hand ends after these cards.
    delEndDelayNode();
    for (int i = first, k = 0; i <= n; ++i, ++k) {
        DeskCards::LeftCard card;
        card.index = i;
        // The two delays shift against each other and always add up to 0.8: the first card gets
        // 0.3 and 0.5, the second 0.4 and 0.4.
        card.delay = 0.3 + 0.1 * k;
        card.delay2 = 0.5 - 0.1 * k;
        card.value = CardValue::fromWire(info.share_cards[static_cast<std::size_t>(i - 1)]);
        // True for exactly one card, the last, since the loop runs at least once after the check
        // above.
        card.over = i == n;
        card.first = first;
        _checkLeftCardAnimation(card);
    }
}

void GameView::_checkLeftCardAnimation(const DeskCards::LeftCard& card) {
    if (_deskCards) {
        _deskCards->_checkLeftCardAnimation(card);
    }
}

void GameView::afterShowLeftCards() {
    if (const Desk& desk = deskModel(); desk.leftCardsInfo) {
        for (const DeskLeftCardUser& entry : desk.leftCardsInfo->user_cards) {
            const auto seat = getUser(entry.seatid);
            // Only the last formation in the entry is shown; empty seats and entries without
            // formations are passed over.
            if (seat && !entry.formations.empty()) {
                seat->updateFinalCardType(entry.formations.back().cards_formation);
            }
        }
    }
    if (const auto h = host()) {
        h->clearShowLeftCard();
    }
    // Schedules the clear again, in place of the one userCheckLeftCards dropped before turning the
    // cards.
    endDelayClear(3.5);
}

// ---------------------------------------------------------------------------------------------
// Seats, the per-street reset and the desk reset

void GameView::updateAthorityStatus(int64_t uin) {
    const Desk& desk = deskModel();
    if (const DeskUser* rec = desk.getUserByUin(uin)) {
        updateUser(*rec);
    }
}

// Puts the per-street flags back to false, including isCanShowLeftCard, which userCheckLeftCards
// raises.
void GameView::resetSomeVariable() {
    hand.timeOrGiveUp = false;
    hand.isTip = false;
    hand.isChipDetail = false;
    hand.isCanShowLeftCard = false;
}

void GameView::deskResetNtf() {
    logi("desk reset notice: nothing to redraw", TAG);
}
