// GameView: the settlement choreography and its chain steps.
#include "modules/game/GameView.h"

#include "modules/game/components/user/User.h"

void GameView::processGameOver(const Reader&) {}
void GameView::RunCb(const ChainStep&) {}
void GameView::delayRunCb(double, std::function<void()>) {}
void GameView::riskBiling() {}
void GameView::showAndUpdateUser() {}
void GameView::beginBill() {}
void GameView::_biling(const BillOptions&) {}
void GameView::showWinAnimation(const BillOptions&) {}
void GameView::winAnimation(const std::shared_ptr<User>&, const DeskUser&, bool) {}
void GameView::showWord(int64_t, int64_t) {}
void GameView::lightCards(const DeskUser&) {}
void GameView::_putLeftDeskChipsToUser() {}

bool GameView::_userHasChips(const User&) const {
    return false;
}

void GameView::showLeftCardOnGameEnd() {}
void GameView::delayToHideShowCard(double) {}
void GameView::showAtChangAllCards(const std::vector<DeskUser>&) {}

bool GameView::_checkHasLeftChips() const {
    return false;
}

int64_t GameView::getWinChips(int64_t) const {
    return 0;
}

int64_t GameView::getProfitWinChips(int64_t) const {
    return 0;
}

int64_t GameView::getPotocolWinChips(int64_t) const {
    return 0;
}
