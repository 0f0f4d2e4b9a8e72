#include "modules/game/GameViewHelper.h"

#include "modules/game/GameView.h"
#include "modules/game/oxacomponents/InDeskPanel.h"

GameView& GameViewHelper::view() {
    return static_cast<GameView&>(*this);
}

std::shared_ptr<InDeskPanel> GameViewHelper::exeOpenViewInDesk(std::string_view, std::optional<eng::Vec2>,
                                                               std::optional<eng::Vec2>,
                                                               std::optional<eng::Vec2>, Arrival) {
    return nullptr;
}

void GameViewHelper::exeRemoveViewInDesk(std::string_view, eng::Vec2, bool) {}

void GameViewHelper::openInviteInDesk() {}
void GameViewHelper::removeInviteInDesk() {}
void GameViewHelper::openCardTypeInDesk() {}
void GameViewHelper::removeCardTypeInDesk() {}
void GameViewHelper::openRightInDesk(const nlohmann::json&) {}
void GameViewHelper::removeRightInDesk() {}
void GameViewHelper::openRecordInDesk(const Reader&) {}
void GameViewHelper::removeRecordInDesk() {}
void GameViewHelper::openProfitInDesk(const nlohmann::json&) {}
void GameViewHelper::removeProfitInDesk() {}
void GameViewHelper::openFaceInDesk(const nlohmann::json&) {}
void GameViewHelper::removeFaceInDesk() {}
void GameViewHelper::openChatInDesk(const nlohmann::json&) {}
void GameViewHelper::removeChatInDesk() {}

void GameViewHelper::openViewInDesk(std::string_view, const nlohmann::json&, const Reader&) {}
void GameViewHelper::removeViewInDesk(std::string_view) {}
void GameViewHelper::removeAllViewInDesk() {}

void GameViewHelper::setIsLoaddingInDesk(bool on) {
    panelState_.setLoading(on);
}

bool GameViewHelper::getIsLoaddingInDesk() const {
    return panelState_.loading();
}
