// GameView: leaving and standing up, dealing, community cards and collecting the bets.
#include "modules/game/GameView.h"

#include "modules/game/components/user/User.h"

void GameView::userExit(int64_t) {}
void GameView::userStandUp(std::optional<int64_t>) {}
void GameView::userGiveUp(int64_t) {}

bool GameView::checkMySelfHasCard() const {
    return true;
}

double GameView::giveUser2Card(bool) {
    return 0;
}

double GameView::giveDeskCard(const std::vector<int64_t>&, std::function<void(int)>, double) {
    return 0;
}

double GameView::collectChipToDesk() {
    return collectChipToDesk(CollectOptions{});
}

double GameView::collectChipToDesk(const CollectOptions&) {
    return 0;
}

bool GameView::_userChipToDesk(const std::shared_ptr<User>&, double, std::function<void()>, bool) {
    return false;
}

void GameView::_giveDeskCardAnimation(const DeskCards::DealCard&) {}
