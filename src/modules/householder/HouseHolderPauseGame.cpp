/*
 * Builds a bare layer: the constructor names it to the base class, then create() loads its layout;
 * no touches are bound.
 */
#include "modules/householder/HouseHolderPauseGame.h"

#include "modules/dialog/DialogNames.h"

std::shared_ptr<HouseHolderPauseGame> HouseHolderPauseGame::create(const nlohmann::json&) {
    auto layer = std::make_shared<HouseHolderPauseGame>();
    layer->loadLayout("HouseHolder_PauseGameJson");
    return layer;
}

HouseHolderPauseGame::HouseHolderPauseGame() : HouseHolderView(HouseHolderLayer::houseHolderPauseGame) {}
