// GameMyBtn: the raise slider.
#include "modules/game/components/button/GameMyBtn.h"

#include "engine/core/touch/Touch.h"

namespace table {

void GameMyBtn::showAddMoneyView() {}
void GameMyBtn::hideAddMoneyView() {}
void GameMyBtn::allInHandler() {}
void GameMyBtn::caculateIsShowDamping() {}

void GameMyBtn::_setProgressBar(double p, bool) {
    progress_ = p;
}

int64_t GameMyBtn::_getBetNum() const {
    return 0;
}

void GameMyBtn::_addBet() {}
void GameMyBtn::_resetPrecentByTouch(const eng::Touch&) {}
void GameMyBtn::_resetImgHelpBg(float) {}

} // namespace table
