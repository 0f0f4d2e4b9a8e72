// GameMyBtn: the action bar and its buttons.
#include "modules/game/components/button/GameMyBtn.h"

#include "modules/game/GameView.h"
#include "modules/game/components/button/BetButton.h"

namespace table {

GameMyBtn::GameMyBtn(std::shared_ptr<eng::Node> node, std::weak_ptr<GameView> parent)
    : node_(std::move(node)), parent_(std::move(parent)) {}

GameMyBtn::~GameMyBtn() = default;

void GameMyBtn::updateMyTurnsButton(int64_t, int64_t, int64_t, const DeskUser*, const MyTurnValues&) {}
void GameMyBtn::hideMyTurnsBt() {}

int GameMyBtn::getRemainTime() const {
    return 0;
}

void GameMyBtn::resetRemainTime(double) {}
void GameMyBtn::hide() {}

std::string GameMyBtn::getRateByBetNum(std::optional<int64_t>) const {
    return {};
}

} // namespace table
