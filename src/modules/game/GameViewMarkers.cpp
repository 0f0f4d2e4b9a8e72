// GameView: the dealer and blind markers, the time-bank button, the insurance notices and the claim
// payouts.
#include "modules/game/GameView.h"

#include "modules/game/components/user/User.h"

void GameView::initDAndSAndBWidget() {}

std::optional<GameView::MarkerPoint> GameView::getDOrSOrBWidgetPosBySeatId(std::optional<int64_t>) const {
    return std::nullopt;
}

void GameView::updateAndVisibleSAndBWidget(bool, bool) {}
void GameView::initCallTime() {}
void GameView::updateCallTimeStatus() {}
void GameView::setCallTimeVisible() {}
void GameView::updateCallTimeWithUsed(int64_t, int64_t, int64_t) {}

int GameView::getOperatorRemainTime() const {
    return 0;
}

void GameView::notifyInsurance() {}

double GameView::showCoinActions(const ChainStep&) {
    return 0;
}

void GameView::flyChipsAfterWinInsurance(const std::shared_ptr<User>&, int64_t) {}
