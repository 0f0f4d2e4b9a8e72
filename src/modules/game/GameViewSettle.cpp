// GameView: the settlement choreography and its chain steps.
#include "modules/game/GameView.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "common/Util.h"
#include "engine/core/Director.h"
#include "engine/ui/Text.h"
#include "framework/log/Log.h"
#include "framework/vc/ViewHandle.h"
#include "modules/game/DeskModel.h"
#include "modules/game/GameViewHost.h"
#include "modules/game/components/Card.h"
#include "modules/game/components/button/GameOtherBtn.h"
#include "modules/game/components/chip/GameChipHeaps.h"
#include "modules/game/components/user/MySelfUser.h"
#include "modules/game/components/user/User.h"
#include "res/config/CardValue.h"

#include <algorithm>
#include <set>

namespace {

std::optional<int> cardAt(const std::vector<int64_t>& cards, std::size_t i) {
    return i < cards.size() ? std::optional<int>(CardValue::fromWire(cards[i])) : std::nullopt;
}

} // namespace

void GameView::processGameOver(const Reader& result) {
    const Desk& desk = deskModel();
    ++_gameOverRef;
    const bool finalPass = hand.isMultiCardGameType && !hand.is_multi_card;
    if (!finalPass) {
        readyNoticeSent_ = false;
        endChainWaitingForLeftCards_ = false;
    }
    if (const auto h = host()) {
        h->beginSettlement();
    }
    gameOverInfo = result;

    for (const auto& [index, seat] : _rightUsers) {
        if (seat->isOnDesk()) {
            seat->removeTimer();
        }
    }
    if (myself && myself->isOnDesk()) {
        myself->removeTimer();
    }
    hideMyTurnsBt();
    hideOtherTurnsButton();
    hideAddMoneyView();
    clearAllActionNode();
    setLeftPanelBtnVisible(true, true);

    if (!finalPass) {
        nTotalChipNum = desk.total_chips.value_or(0);
    }
    if (hand.is_multi_card) {
        if (_gameOverRef == 1 && _deskCards) {
            _deskCards->setCurBatchNum();
        }
        doMultipleCard(result);
        return;
    }

    // The result does not show the own hole cards, which are known: the player may show them.
    const DeskUser* own = desk.getUserByUin(Desk::myUin());
    if (own && getUser(own->seatid) && own->cards.empty() && desk.play_info.cards.size() >= 2) {
        setShowCardType(2);
    }

    delayAfterCollect = 0.5;
    riverDelay = std::max(turnDelay, riverDelay);
    // A result that follows the board at once (an all-in split agreed on the flop) would offer the
    // rest of a board whose cards are still flying: the offer opens once the last of them is in place.
    leftCardOfferDue_ = false;
    const double dealing =
        _deskCards ? _deskCards->restsAt() - eng::Director::getInstance()->getTotalTime() : 0;
    if (dealing > 0) {
        isShowLeftCardBtn(false);
        leftCardOfferDue_ = true;
        delayRunCb(dealing, ViewHandle<GameView>(*this).guard([](GameView& v) {
            if (v.leftCardOfferDue_) {
                v.leftCardOfferDue_ = false;
                v.showLeftCardOnGameEnd();
            }
        }));
    } else {
        showLeftCardOnGameEnd();
    }
    riskBiling();
}

void GameView::RunCb(const ChainStep& step) {
    if (!step.cb) {
        return;
    }
    if (step.time > 0) {
        delayRunCb(step.time, step.cb);
    } else {
        step.cb();
    }
}

void GameView::delayRunCb(double seconds, std::function<void()> fn) {
    if (fn) {
        getGameBilingNode()->delayRun(seconds, std::move(fn));
    }
}

void GameView::riskBiling() {
    const Desk& desk = deskModel();
    const auto self = ViewHandle<GameView>(*this);
    const ChainStep turnCards{self.guard([](GameView& v) { v.showAndUpdateUser(); }), delayAfterCollect};
    switch (desk.risk_type.value_or(0)) {
    case 3: {
        const double lastPayout = showCoinActions();
        delayRunCb(lastPayout + riverDelay + 0.5, self.guard([turnCards](GameView& v) {
            v.collectChipToDesk({{}, turnCards});
        }));
        break;
    }
    case 1: {
        const ChainStep split{self.guard([](GameView& v) {
            const ChainStep turn{ViewHandle<GameView>(v).guard([](GameView& w) { w.showAndUpdateUser(); })};
            if (v._deskChipHeaps) {
                v._deskChipHeaps->protocolChipsHandler(turn);
            } else {
                v.RunCb(turn);
            }
        })};
        collectChipToDesk({{}, split});
        break;
    }
    default:
        delayRunCb(riverDelay, self.guard([turnCards](GameView& v) {
            v.collectChipToDesk({{}, turnCards});
        }));
    }
}

void GameView::showAndUpdateUser() {
    for (const auto& [rec, seat] : seatedSeats()) {
        if (!rec->cards.empty()) {
            User::ShowCard show;
            show.card1 = cardAt(rec->cards, 0);
            show.card2 = cardAt(rec->cards, 1);
            show.isFaceDown = true;
            show.is_must = true;
            show.nodark = true;
            show.noCardType = false;
            if (hand.isMultiCardGameType && cur_batch_index_old >= 1 &&
                static_cast<std::size_t>(cur_batch_index_old) <= rec->multi_cards.size()) {
                show.mc =
                    rec->multi_cards[static_cast<std::size_t>(cur_batch_index_old - 1)].max_cards_formation;
            }
            seat->showCard(show);
        }
        seat->updateBaseInfo();
    }
    RunCb({ViewHandle<GameView>(*this).guard([](GameView& v) { v.beginBill(); }), timeCollectChip});
}

void GameView::beginBill() {
    const Desk& desk = deskModel();
    BillOptions options;
    options.wlist = desk.getWinnerList();
    // A winner the desk no longer knows still takes his pot (paid without a seat).
    for (std::size_t i = 0; i < options.wlist.size() && i < desk._winners.size(); ++i) {
        if (!options.wlist[i]) {
            options.wlist[i] = DeskUser{};
            options.wlist[i]->uin = desk._winners[i];
        }
    }
    _biling(options);
    delayToHideShowCard(3);
}

void GameView::_biling(const BillOptions& options) {
    if (hand.isMultiCardGameType) {
        const int board = cur_batch_index_old;
        if (board >= 1 && static_cast<std::size_t>(board) <= options.boards.size() &&
            !batchHasBill.count(board)) {
            batchHasBill.insert(board);
            BillOptions one;
            one.wlist = options.boards[static_cast<std::size_t>(board - 1)];
            one.is_multi_card = options.is_multi_card;
            showWinAnimation(one);
        }
    } else {
        showWinAnimation(options);
    }
    if (options.is_multi_card) {
        return;
    }
    const Desk& desk = deskModel();
    for (const DeskSettle& profit : desk.getNetProfit()) {
        if (profit.uin) {
            showWord(*profit.uin, profit.chips.value_or(0));
        }
    }
    _putLeftDeskChipsToUser();
    // The end chain: the rest-of-board offer goes, then the hand ends unless the rest is on its way.
    delayRunCb(2.5, ViewHandle<GameView>(*this).guard([](GameView& v) {
        v.leftCardOfferDue_ = false;
        v.isShowLeftCardBtn(false);
        if (v.hand.isCanShowLeftCard) {
            v.endChainWaitingForLeftCards_ = true;
            return;
        }
        v.delayRunCb(1.5, ViewHandle<GameView>(v).guard([](GameView& w) {
            // The rest of the board may have come in the meantime: the hand then ends after it.
            if (w.hand.isCanShowLeftCard) {
                w.endChainWaitingForLeftCards_ = true;
                return;
            }
            w.endDelayClear(1);
        }));
    }));
}

std::shared_ptr<table::User> GameView::seatShowing(const std::optional<int64_t>& uin) const {
    // Only a seat that draws that very player: a seat another player took since counts as none.
    const auto seat = getUserWidgetByUin(uin);
    return seat && uin && seat->uin == *uin ? seat : nullptr;
}

void GameView::showWinAnimation(const BillOptions& options) {
    for (const auto& winner : options.wlist) {
        if (!winner) {
            continue;
        }
        if (const auto seat = seatShowing(winner->uin)) {
            winAnimation(seat, *winner, options.is_multi_card);
        } else {
            payWithoutSeat(*winner, options.is_multi_card);
        }
    }
}

void GameView::winAnimation(const std::shared_ptr<User>& seat, const DeskUser& winner, bool multiRun) {
    seat->showVictory(winner);
    lightCards(winner);
    const std::weak_ptr<User> weakSeat = seat;
    delayRun(0.3, [this, weakSeat, winner, multiRun] {
        const auto s = weakSeat.lock();
        if (s && _deskChipHeaps) {
            _deskChipHeaps->putDeskChipsToUser(s, winner, multiRun);
        }
    });
}

void GameView::payWithoutSeat(const DeskUser& holder, bool multiRun) {
    // A share whose holder has no seat on the table: the pot pays it (the pot label counts it down and
    // the share leaves its pot's list) with no chips flying anywhere.
    if (!holder.uin) {
        return;
    }
    const int64_t uin = *holder.uin;
    logi("a share of " + std::to_string(uin) + " is paid without a seat on the table", TAG);
    delayRun(0.3, [this, uin, multiRun] {
        const Desk& d = deskModel();
        const auto& pots = d.getResult();
        for (std::size_t p = 0; p < pots.size(); ++p) {
            if (multiRun && static_cast<int>(p) != cur_batch_index_old - 1) {
                continue;
            }
            for (std::size_t e = pots[p].settle.size(); e-- > 0;) {
                const DeskSettle& share = pots[p].settle[e];
                if (share.uin != uin || share.chips.value_or(0) <= 0) {
                    continue;
                }
                lowerPoolChips(*share.chips);
                if (const auto h = host()) {
                    h->removeSettleEntry(p, e);
                }
            }
        }
    });
}

void GameView::showWord(int64_t uin, int64_t chips) {
    const auto seat = seatShowing(uin);
    const Desk& desk = deskModel();
    if (!seat) {
        return;
    }
    const std::weak_ptr<User> weakSeat = seat;
    const double time = desk.getResult().size() == 3 && desk.risk_type.value_or(0) == 1 ? 1 : 0;
    RunCb({[weakSeat, chips] {
               if (const auto s = weakSeat.lock()) {
                   chips < 0 ? s->showFailWord(chips) : s->showWinWord(chips);
               }
           },
           time});
}

void GameView::lightCards(const DeskUser& winner) {
    if (winner.max_cards.empty() || !_deskCards) {
        return;
    }
    _deskCards->darkAll();
    // The row's cards in slot order ("card1", "card2", ...).
    std::vector<std::pair<int, std::shared_ptr<Card>>> row;
    for (const auto& [key, card] : _deskCards->getCards()) {
        row.emplace_back(std::atoi(key.c_str() + std::min<std::size_t>(4, key.size())), card);
    }
    std::sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const int64_t value : winner.max_cards) {
        const auto it = std::find_if(row.begin(), row.end(), [value](const auto& c) {
            return c.second && c.second->getValue() == value;
        });
        if (it != row.end()) {
            it->second->light();
        }
    }
}

void GameView::_putLeftDeskChipsToUser() {
    const Desk& desk = deskModel();
    std::set<int64_t> winners;
    if (!hand.isMultiCardGameType) {
        winners.insert(desk._winners.begin(), desk._winners.end());
    }
    std::set<int64_t> seated;
    for (const DeskUser* rec : desk.getUserList()) {
        if (!rec->uin) {
            continue;
        }
        seated.insert(*rec->uin);
        const auto seat = seatShowing(rec->uin);
        if (winners.count(*rec->uin) || !seat || !_userHasChips(*seat)) {
            continue;
        }
        const std::weak_ptr<User> weakSeat = seat;
        const DeskUser record = *rec;
        delayRun(0.3, [this, weakSeat, record] {
            const auto s = weakSeat.lock();
            if (s && _deskChipHeaps) {
                _deskChipHeaps->putDeskChipsToUser(s, record);
            }
        });
    }
    // Shares of players who are no longer seated are paid without a flight.
    std::set<int64_t> unseated;
    for (const DeskResultPot& pot : desk.getResult()) {
        for (const DeskSettle& share : pot.settle) {
            if (share.uin && !seated.count(*share.uin) && !winners.count(*share.uin)) {
                unseated.insert(*share.uin);
            }
        }
    }
    for (const int64_t uin : unseated) {
        DeskUser holder;
        holder.uin = uin;
        payWithoutSeat(holder, false);
    }
}

bool GameView::_userHasChips(const User& seat) const {
    const Desk& desk = deskModel();
    for (const DeskResultPot& pot : desk.getResult()) {
        for (const DeskSettle& share : pot.settle) {
            if (share.uin && *share.uin == seat.uin) {
                return true;
            }
        }
    }
    return false;
}

void GameView::showLeftCardOnGameEnd() {
    const Desk& desk = deskModel();
    const bool seated = desk.getUserByUin(Desk::myUin());
    if (desk.show_rest_cards.value_or(0) != 1 || !seated) {
        isShowLeftCardBtn(false);
        return;
    }
    hand.isCanShowLeftCard = false;
    isShowLeftCardBtn(true);
    const auto& config = Cache::instance().Config;
    const RoomInfo* room = config && desk.roomid ? config->getRoom(*desk.roomid) : nullptr;
    const auto label = std::dynamic_pointer_cast<eng::ui::Text>(seek("lbl_leftcard"));
    const auto coin = seek("img_leftcardcoin");
    const auto button = seek("btn_leftcards");
    if (label) {
        label->setString(
            Util::getFormatString(static_cast<double>(room ? room->show_rest_card_gold.value_or(0) : 0)));
    }
    if (button) {
        button->setVisible(true);
    }
    if (button && coin && label) {
        const float coinW = coin->getContentSize().width * coin->getScaleX();
        const float labelW = label->getContentSize().width * label->getScaleX();
        const float x = (button->getContentSize().width - coinW - labelW - 25) / 2;
        coin->setPositionX(x + coin->getAnchorPoint().x * coinW);
        label->setPositionX(x + coinW + label->getAnchorPoint().x * labelW);
    }
}

void GameView::delayToHideShowCard(double seconds) {
    delayRun(seconds, [this] { resetShowCardBtn(); });
}

void GameView::showAtChangAllCards(const std::vector<DeskUser>& users) {
    for (const DeskUser& rec : users) {
        // The pushes that turn every hand list the players by uin alone (the board's hand types, the
        // all-in order's players): without a seat number, the seat drawing that player shows them.
        const auto seat = rec.seatid ? getUser(rec.seatid) : seatShowing(rec.uin);
        if (!seat) {
            continue;
        }
        seat->removeStatus("other");
        if (rec.cards.empty()) {
            continue;
        }
        User::ShowCard show;
        show.card1 = cardAt(rec.cards, 0);
        show.card2 = cardAt(rec.cards, 1);
        show.isFaceDown = true;
        show.noCardType = true;
        show.nodark = true;
        seat->showCard(show);
    }
}

bool GameView::_checkHasLeftChips() const {
    const Desk& desk = deskModel();
    for (const DeskResultPot& pot : desk.getResult()) {
        for (const DeskSettle& share : pot.settle) {
            if (share.chips.value_or(0) > 0) {
                return true;
            }
        }
    }
    return false;
}

int64_t GameView::getWinChips(int64_t uin) const {
    int64_t sum = 0;
    const Desk& desk = deskModel();
    for (const DeskResultPot& pot : desk.getResult()) {
        for (const DeskSettle& share : pot.settle) {
            if (share.uin == uin) {
                sum += share.chips.value_or(0);
            }
        }
    }
    return sum;
}

int64_t GameView::getProfitWinChips(int64_t uin) const {
    const Desk& desk = deskModel();
    for (const DeskSettle& profit : desk.getNetProfit()) {
        if (profit.uin == uin) {
            return profit.chips.value_or(0);
        }
    }
    return 0;
}

int64_t GameView::getPotocolWinChips(int64_t uin) const {
    const Desk& desk = deskModel();
    return desk.risk_type.value_or(0) == 1 ? getWinChips(uin) : 0;
}
