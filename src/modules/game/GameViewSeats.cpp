// GameView: seat mapping, entry, sitting down, the desk information row and the dealer button.
#include "modules/game/GameView.h"

#include "modules/game/components/user/User.h"

int GameView::getUserIndex(std::optional<int64_t>) const {
    return -1;
}

int GameView::getRightIndex(int) const {
    return 0;
}

void GameView::updateMeIndex() {}

std::shared_ptr<table::User> GameView::getUser(std::optional<int64_t>) const {
    return nullptr;
}

void GameView::userEnter(int64_t) {}
void GameView::update(int64_t) {}
void GameView::adjustByMyselfStand() {}
void GameView::updateUser(const DeskUser&) {}
void GameView::sitDown(int64_t) {}
void GameView::initDeskCard() {}
void GameView::showSeatDownBtn() {}
void GameView::updateInviteFriendBtn() {}
void GameView::updateDeskTxtInfo() {}
void GameView::setGameLeftTimeLabel(const std::optional<std::string>&) {}

double GameView::updateDealer(bool) {
    return 0;
}

void GameView::startDealerAnimal(double, bool) {}
void GameView::removeLoadding() {}
void GameView::standUp() {}
void GameView::addLoadding() {}
