// GameView: the sub-controllers, the owner's approval button, the boards run several times, the rest of
// the board and the per-street reset.
#include "modules/game/GameView.h"

#include "modules/Authority/AuthorityController.h"
#include "modules/game/components/Card.h"

void GameView::initAuthority(int flag) {
    _Authority.reset();
    if (flag == 1) {
        _Authority = AuthorityController::create(std::static_pointer_cast<eng::Node>(shared_from_this()));
    }
}
void GameView::initRiskControl() {}
void GameView::initHouseHolder() {}
void GameView::showAuthorityBtn() {}
void GameView::hideAuthorityBtn() {}
void GameView::doMultipleCard(const Reader&) {}

double GameView::giveMultiDeskCard(const Reader&) {
    return 0;
}

void GameView::batchMultiDeskCardAnimation(int, int) {}
void GameView::_giveMultiDeskCardAnimation(const DeskCards::MultiCard&) {}
void GameView::processBatchResult(const std::shared_ptr<Card>&) {}
void GameView::userCheckLeftCards() {}
void GameView::_checkLeftCardAnimation(const DeskCards::LeftCard&) {}
void GameView::afterShowLeftCards() {}
void GameView::updateAthorityStatus(int64_t) {}
void GameView::resetSomeVariable() {}
void GameView::deskResetNtf() {}
