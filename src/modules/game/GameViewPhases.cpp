// GameView: the phase nodes, the end of a hand, the table clears, the pot label and the hand-off to
// the action bar and the pre-action boxes.
#include "modules/game/GameView.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "core/ET.h"
#include "engine/core/Actions.h"
#include "engine/ui/Widget.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "framework/vc/ViewHandle.h"
#include "modules/game/DeskModel.h"
#include "modules/game/GameViewHost.h"
#include "modules/game/components/TotalChipsLabel.h"
#include "modules/game/components/button/GameMyBtn.h"
#include "modules/game/components/button/GameOtherBtn.h"
#include "modules/game/components/chip/GameChipHeaps.h"
#include "modules/game/components/user/MySelfUser.h"
#include "modules/game/components/user/User.h"
#include "modules/game/oxacomponents/InDeskPanel.h"
#include "net/Net.h"
#include "res/config/CMD.h"

#include <limits>

// Puts the delayed work of a hand on child nodes of the view, so that one phase can be cancelled
// without stopping the view's other actions, and clears the table between hands. The delays go
// through runAfter, which queues a wait, with a negative time taken as zero, and then the call;
// without a function it returns null. endDelayClear schedules the end-of-hand clear, which empties
// the table, readies the seats and sends the ready notice; gameClearAll then resets the flags for
// the next hand. Other methods pass amounts and button states to the pot label and action
// controls.
std::shared_ptr<eng::Action> GameView::runAfter(eng::Node& node, double seconds, std::function<void()> fn) {
    if (!fn) {
        return nullptr;
    }
    return node.runAction(
        eng::Sequence::create(eng::DelayTime::create(static_cast<float>(std::max(0.0, seconds))),
                              eng::CallFunc::create(std::move(fn))));
}

std::shared_ptr<GameView::PhaseNode> GameView::PhaseNode::create() {
    return std::make_shared<PhaseNode>();
}

void GameView::PhaseNode::delayRun(double seconds, std::function<void()> fn) {
    runAfter(*this, seconds, std::move(fn));
}

// The slot is taken by reference, so the first call fills the member and adds the node to the
// view, and later calls get the same node until the slot is emptied.
std::shared_ptr<GameView::PhaseNode> GameView::phaseNode(std::shared_ptr<PhaseNode>& slot) {
    if (!slot) {
        slot = PhaseNode::create();
        addChild(slot);
    }
    return slot;
}

std::shared_ptr<GameView::PhaseNode> GameView::getGameStartNode() {
    return phaseNode(nodeGameStart);
}

std::shared_ptr<GameView::PhaseNode> GameView::getGameBilingNode() {
    return phaseNode(nodeGameBiling);
}

std::shared_ptr<GameView::PhaseNode> GameView::getEndDelayNode() {
    return phaseNode(_delayNode);
}

// The member is read directly, because the getter would create a node just to stop it.
void GameView::stopGameStartActionNode() {
    if (nodeGameStart) {
        nodeGameStart->stopAllActions();
    }
}

// This stops the start and biling phases; a pending end-of-hand clear lives on _delayNode and is
// dropped by delEndDelayNode.
void GameView::clearAllActionNode() {
    stopGameStartActionNode();
    if (nodeGameBiling) {
        nodeGameBiling->stopAllActions();
    }
}

void GameView::endNodeDelay(double seconds, std::function<void()> fn, std::optional<int> actionTag) {
    const auto action = runAfter(*getEndDelayNode(), seconds, std::move(fn));
    // The action is null when fn was empty, so there may be nothing to tag.
    if (action && actionTag) {
        action->setTag(*actionTag);
    }
}

// Removing the node takes its waiting calls with it, and emptying the slot makes getEndDelayNode
// build a new one next time.
void GameView::delEndDelayNode() {
    if (_delayNode) {
        _delayNode->removeFromParent();
        _delayNode.reset();
    }
}

void GameView::addTimerDelay(double seconds, const std::shared_ptr<User>& seat, std::function<void()> fn) {
    if (!seat) {
        return;
    }
    // Stopping the node's actions cancels a hand-over still waiting, so the latest call decides
    // whose timer runs. It also makes sure addTimeNode exists before it is used below.
    phaseNode(addTimeNode)->stopAllActions();
    const std::weak_ptr<User> weakSeat = seat;
    auto handOver = [this, weakSeat, fn = std::move(fn)] {
        // The seat is held weakly during the wait; if it is gone by then, the other timers stay
        // untouched and fn is not run.
        const auto s = weakSeat.lock();
        if (!s) {
            return;
        }
        // Timers are taken off the seated seats first, so that a single seat shows a running one.
        for (const auto& [rec, other] : seatedSeats()) {
            other->removeTimer();
        }
        s->addTimer();
        if (fn) {
            fn();
        }
    };
    if (seconds > 0) {
        addTimeNode->delayRun(seconds, std::move(handOver));
    } else {
        // Without a delay the hand-over runs inside this call, so the timer is set when the caller
        // gets control back.
        handOver();
    }
}

void GameView::continueTurn(const std::shared_ptr<User>& seat) {
    if (!seat) {
        return;
    }
    // The elapsed time has to be read before the timers are removed below, as it is what the new
    // timer continues from.
    std::optional<double> gone = seat->turnTimeGone();
    // On the own turn the action bar's clock takes precedence over the seat's, so that both go on
    // from the same moment.
    if (seat.get() == myself.get() && hand.isMyselfOperator && m_panBtnBet) {
        gone = m_panBtnBet->turnTimeGone();
    }
    for (const auto& [rec, other] : seatedSeats()) {
        other->removeTimer();
    }
    seat->addTimer(gone);
}

void GameView::endDelayClear(std::optional<double> clearDelayTime) {
    // Settlement ends for the host right away, while the clearing of the table waits for the
    // delay.
    if (const auto h = host()) {
        h->endSettlement();
    }
    endChainWaitingForLeftCards_ = false;
    // One end-of-hand clear at a time: a later one replaces a pending one.
    delEndDelayNode();
    endNodeDelay(clearDelayTime.value_or(0), ViewHandle<GameView>(*this).guard([](GameView& v) {
        if (v._deskCards) {
            v._deskCards->darkAll();
        }
        v.clearTable();
        v.readySeatsForNewHand();
        // This must follow clearTable, which hides the same waiting notice.
        v.showWaitStartGame(true);
        if (const auto h = v.host()) {
            h->readyForNextRound();
        }
        ko::event().dispatchEvent(ET::REMOVE_RISKCONTROLE_LAYER, nlohmann::json::object());
        v.sendReadyNotice();
    }));
}

void GameView::sendReadyNotice() {
    // The server waits for one notice per hand; a second clear of the same hand sends none.
    if (readyNoticeSent_) {
        logi("the ready notice of this hand was sent already", TAG);
        return;
    }
    // The flag is set before the request goes out, not on the answer, so a second clear while the
    // answer is pending sends nothing.
    readyNoticeSent_ = true;
    const auto net = GameNetPtr();
    if (!net) {
        logw("no network client: the ready notice is not sent", TAG);
        return;
    }
    NetRequest request;
    request.cmd = CMD::CMD_NOTIFY_SERVER_START;
    request.callback =
        ViewHandle<GameView>(*this).guard<const NetResponse&>([](GameView& v, const NetResponse& rsp) {
            // The record panel is requested again after a successful answer if it is already open;
            // a closed one is not popped up.
            if (rsp.ret == 0 && v.m_handlerInDesk.count(InDeskPanelName::record)) {
                ko::event().dispatchEvent(ET::OPEN_VIEW_RECORD_IN_DESK, nlohmann::json::object());
            }
        });
    net->send(std::move(request));
}

void GameView::readySeatsForNewHand() {
    for (const auto& [rec, seat] : seatedSeats()) {
        seat->ready();
        // Seats with no positive round_chips keep whatever number ready() left them with.
        if (rec->round_chips.value_or(0) > 0) {
            seat->updateChipToNumber(rec->round_chips);
        }
    }
}

void GameView::isShowLeftCardBtn(bool visible) {
    if (const auto panel = seek("panel_showleftcards")) {
        panel->setVisible(visible);
    }
}

void GameView::gameClearAll() {
    logd("the table is cleared for a new hand, from " + hand.phase(), TAG);
    if (const auto h = host()) {
        h->clearForNewHand();
    }
    // A clear still waiting from the last hand would otherwise fire into the new one and wipe its
    // cards and pot.
    delEndDelayNode();
    clearAllActionNode();
    hideForcusLight();
    if (_deskCards) {
        _deskCards->darkAll();
    }
    clearTable();
    // If the information row was moved aside for the boards, it comes back here, except during the
    // own turn, which is the rule updateDeskTxtInfo follows too.
    if (infoRowAsideForBoards_ && game_info_panel) {
        game_info_panel->setVisible(!hand.isMyselfOperator);
    }
    infoRowAsideForBoards_ = false;
    readySeatsForNewHand();
    _gameOverRef = 0;
    // From here on sendReadyNotice may send again.
    readyNoticeSent_ = false;
    endChainWaitingForLeftCards_ = false;
    shownClaims_.clear();
    selfCheckNewHand();
}

// Seats are not touched here; the two end-of-hand callers follow up with readySeatsForNewHand.
void GameView::clearTable() {
    if (_deskChipHeaps) {
        _deskChipHeaps->clear();
    }
    if (_deskCards) {
        _deskCards->removeAllCards();
    }
    removeTotalChips();
    hideWaitStartGame();
}

void GameView::setTotalChips() {
    const Desk& desk = deskModel();
    showPotLabel(desk.total_chips.value_or(0));
}

// The label object is built on first use around the layout's widget and then kept. Unlike
// setPoolChipByChipHeap, this also makes the pot panel visible.
void GameView::showPotLabel(int64_t amount) {
    if (panDeskPool) {
        panDeskPool->setVisible(true);
    }
    if (!totalTipsL && lblDeskPoolChip) {
        totalTipsL = std::make_shared<TotalChipsLabel>(lblDeskPoolChip);
    }
    if (totalTipsL) {
        totalTipsL->setValue(amount);
    }
}

// The panel is hidden but the label keeps its last amount until the next setValue.
void GameView::removeTotalChips() {
    if (panDeskPool) {
        panDeskPool->setVisible(false);
    }
}

void GameView::setPoolChipByChipHeap(int64_t amount) {
    if (!totalTipsL && lblDeskPoolChip) {
        totalTipsL = std::make_shared<TotalChipsLabel>(lblDeskPoolChip);
    }
    if (totalTipsL) {
        totalTipsL->setValue(std::max<int64_t>(0, amount));
    }
}

// The counter itself may go below zero while the label stops at 0: 500 less 200 shows 300, and 100
// less 250 stores -150 and shows 0.
void GameView::lowerPoolChips(int64_t paid) {
    int64_t lowered = 0;
    // A result outside 64 bits is held at the nearest limit: the minimum when a positive amount
    // was taken off, the maximum when a negative one was.
    nTotalChipNum =
        __builtin_sub_overflow(nTotalChipNum, paid, &lowered)
            ? (paid > 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max())
            : lowered;
    setPoolChipByChipHeap(nTotalChipNum);
}

void GameView::resetChipHeap() {
    if (_deskChipHeaps) {
        _deskChipHeaps->clear();
    }
}

void GameView::updateMyTurnsButton(int64_t min_bet, int64_t max_bet, int64_t dft_improve_bet,
                                   const DeskUser* own, const MyTurnValues& turn) {
    if (m_panBtnBet) {
        m_panBtnBet->updateMyTurnsButton(min_bet, max_bet, dft_improve_bet, own, turn);
    }
}

void GameView::hideMyTurnsBt() {
    if (m_panBtnBet) {
        m_panBtnBet->hideMyTurnsBt();
    }
}

void GameView::hideAddMoneyView() {
    if (m_panBtnBet) {
        m_panBtnBet->hideAddMoneyView();
    }
}

void GameView::updateOtherButton(int64_t min_bet, int64_t max_bet, int64_t dft_improve_bet,
                                 const DeskUser* own) {
    if (panOtherButton) {
        panOtherButton->updateOtherButton(min_bet, max_bet, dft_improve_bet, own);
    }
}

void GameView::hideOtherTurnsButton() {
    if (panOtherButton) {
        panOtherButton->hideOtherTurnsButton();
    }
}

std::optional<int> GameView::getOnlyCBoxButton() const {
    return panOtherButton ? panOtherButton->getOnlyCBoxButton() : std::nullopt;
}

void GameView::setPreActionBoxesVisible(bool visible) {
    if (panOtherButton && panOtherButton->node()) {
        panOtherButton->node()->setVisible(visible);
    }
}

// Any value other than 1 counts as not active.
void GameView::setOperableCurrentRound(int active) {
    hand.isOperatedCurrentRound = active == 1;
    if (!hand.isOperatedCurrentRound) {
        // Hidden and unticked: a tick is used up with the action it stood for.
        if (panOtherButton) {
            panOtherButton->hideOtherTurnsButton();
        }
    } else if (!hand.isMyselfOperator && !hand.isGivingCard) {
        // The boxes stay back during the own turn and while cards are being dealt; in the second
        // case setIsGivingCard(false) shows them once dealing ends.
        setPreActionBoxesVisible(true);
    }
}

void GameView::setIsGivingCard(bool flag) {
    hand.isGivingCard = flag;
    if (!flag && hand.isOperatedCurrentRound) {
        setPreActionBoxesVisible(true);
    }
}

// potChips is taken over by the view, and the two multi-run flags are set together so that they
// agree.
void GameView::beginResult(std::vector<int64_t> potChips, bool multiRun) {
    total_chips_detail_multicard = std::move(potChips);
    hand.isMultiCardGameType = multiRun;
    hand.is_multi_card = multiRun;
}
