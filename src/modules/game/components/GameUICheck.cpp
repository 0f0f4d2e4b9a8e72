#include "modules/game/components/GameUICheck.h"

#include "modules/game/GameView.h"

namespace table {

GameUICheck::GameUICheck(std::weak_ptr<GameView> view, std::vector<std::string> components)
    : view_(std::move(view)), components_(std::move(components)) {}

bool GameUICheck::checkUI(int) {
    return false;
}

} // namespace table
