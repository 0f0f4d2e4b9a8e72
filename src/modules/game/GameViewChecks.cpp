// GameView: seat keeping, the table self-check, record mode, the own hand type and the older chat
// layer.
#include "modules/game/GameView.h"

#include "modules/game/components/user/MySelfUser.h"

void GameView::notifyOccupySeat(const Reader&) {}

int GameView::getDeskCardsFanPaiIndex() const {
    return 0;
}

int GameView::getDeskCardNum() const {
    return 1;
}

void GameView::initUICheck() {}
void GameView::doUICheck(const std::vector<int>&, std::string_view) {}
void GameView::setGameReBackFlag(bool) {}

bool GameView::getGameReBackFlag() const {
    return false;
}

void GameView::updateDeskCardFormation(int) {}

std::shared_ptr<table::MySelfUser> GameView::getMySelf() const {
    return nullptr;
}

void GameView::initChat() {}
void GameView::showChat() {}
void GameView::hideChat() {}
void GameView::showOrNotChatBtn() {}
