// GameView: the phase nodes, the end of a hand, the table clears, the pot label and the hand-off to
// the action bar and the pre-action boxes.
#include "modules/game/GameView.h"

#include "modules/game/components/user/User.h"

std::shared_ptr<GameView::PhaseNode> GameView::PhaseNode::create() {
    return std::make_shared<PhaseNode>();
}

void GameView::PhaseNode::delayRun(double, std::function<void()>) {}

std::shared_ptr<GameView::PhaseNode> GameView::getGameStartNode() {
    return nullptr;
}

std::shared_ptr<GameView::PhaseNode> GameView::getGameBilingNode() {
    return nullptr;
}

std::shared_ptr<GameView::PhaseNode> GameView::getEndDelayNode() {
    return nullptr;
}

void GameView::stopGameStartActionNode() {}
void GameView::clearAllActionNode() {}
void GameView::endNodeDelay(double, std::function<void()>, std::optional<int>) {}
void GameView::delEndDelayNode() {}
void GameView::addTimerDelay(double, const std::shared_ptr<User>&, std::function<void()>) {}
void GameView::endDelayClear(std::optional<double>) {}
void GameView::isShowLeftCardBtn(bool) {}
void GameView::gameClearAll() {}
void GameView::clearTable() {}
void GameView::setTotalChips() {}
void GameView::removeTotalChips() {}
void GameView::setPoolChipByChipHeap(int64_t) {}
void GameView::resetChipHeap() {}
void GameView::updateMyTurnsButton(int64_t, int64_t, int64_t, const DeskUser*, const MyTurnValues&) {}
void GameView::hideMyTurnsBt() {}
void GameView::hideAddMoneyView() {}
void GameView::updateOtherButton(int64_t, int64_t, int64_t, const DeskUser*) {}
void GameView::hideOtherTurnsButton() {}

std::optional<int> GameView::getOnlyCBoxButton() const {
    return std::nullopt;
}

void GameView::setOperableCurrentRound(int) {}
void GameView::setIsGivingCard(bool) {}
