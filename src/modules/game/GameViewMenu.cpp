// GameView: the in-game menu, the pull gestures, the chat buttons, the sit-down check, the invite
// button on a seat and the view's own delayed call.
#include "modules/game/GameView.h"

void GameView::delayRun(double, std::function<void()>) {}
void GameView::enter() {}
void GameView::initMenu() {}
void GameView::showMenu() {}
void GameView::hideMenu() {}
void GameView::initTouchEvent() {}
void GameView::initBtn() {}
void GameView::setAudioBtnVisible(bool) {}
void GameView::checkChipToSetDown(const Reader&) {}

bool GameView::showInviteFriendBtn(int) {
    return false;
}

void GameView::release() {}
void GameView::closeAllPopupWindow() {}
void GameView::slideViewByTouchOffset(float) {}
