// GameView: construction, layout and the seat points.
#include "modules/game/GameView.h"

#include "core/LayerManager.h"

std::shared_ptr<GameView> GameView::create(const nlohmann::json& showParams,
                                           std::weak_ptr<GameViewHost> host) {
    auto view = View::make<GameView>();
    view->setHost(std::move(host));
    view->ctor(showParams);
    return view;
}

GameView::~GameView() = default;

std::shared_ptr<eng::Node> GameView::getRoot() {
    return LayerManager::get().GameLayer;
}

void GameView::ctor(const nlohmann::json&) {}

void GameView::initUser() {}

void GameView::setLeftPanelBtnVisible(bool, bool) {}

void GameView::initPublicModule() {}
void GameView::init() {}
void GameView::initOtherTurnsButton() {}
void GameView::initMyTurnsBt() {}
void GameView::initDeskPool() {}
void GameView::initLeftCardBtn() {}
void GameView::initAuthorityPos() {}
void GameView::initShowLeftPanelBtn() {}
void GameView::initDeviceStatus() {}
void GameView::initGameChipHeaps() {}
void GameView::initNineUser(int) {}
void GameView::initMySelf(float, float, float, const std::shared_ptr<eng::Node>&) {}
void GameView::initSeatDownBtn() {}
void GameView::initRootTouch() {}
void GameView::forceAdjustMyTurnsButton() {}
void GameView::forceAdjustAddMoney() {}
