#include "modules/game/components/button/GameOtherBtn.h"

#include "modules/game/GameView.h"
#include "modules/game/components/button/CBoxButton.h"

namespace table {

GameOtherBtn::GameOtherBtn(std::shared_ptr<eng::Node> node, std::weak_ptr<GameView> parent)
    : node_(std::move(node)), parent_(std::move(parent)) {}

GameOtherBtn::~GameOtherBtn() = default;

void GameOtherBtn::updateOtherButton(int64_t, int64_t, int64_t, const DeskUser*) {}

std::optional<int> GameOtherBtn::getOnlyCBoxButton() const {
    return std::nullopt;
}

void GameOtherBtn::showOtherTurnsButton() {}
void GameOtherBtn::hideOtherTurnsButton() {}
void GameOtherBtn::mutexCboxButton(int) {}

} // namespace table
