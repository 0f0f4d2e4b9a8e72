// GameView: the voice button and its overlay, the playing marks, the show-card offer, thrown emoticons,
// the spotlight, the waiting label, panel refreshes and the seat lookup by player.
#include "modules/game/GameView.h"

#include "modules/game/components/user/User.h"

void GameView::startRecordVoice() {}
void GameView::stopRecordVoice() {}
void GameView::changeVoiceToRecord() {}
void GameView::changeVoiceToCancel() {}
void GameView::setVoiseCanBeUsed() {}
void GameView::onPlayingVoice(const nlohmann::json&) {}
void GameView::removeAllPlayingVoice() {}
void GameView::setShowCardType(int) {}
void GameView::resetShowCardBtn() {}
void GameView::interactPhizAnimation(int64_t, int64_t, int) {}

std::shared_ptr<eng::Node> GameView::getForcusLight() {
    return nullptr;
}

void GameView::setForcusLightAngle(const std::shared_ptr<User>&) {}
void GameView::hideForcusLight() {}
void GameView::showWaitStartGame(bool) {}
void GameView::hideWaitStartGame() {}
void GameView::updateProfitData() {}
void GameView::updateRightInDesk() {}

std::shared_ptr<table::User> GameView::getUserWidgetByUin(std::optional<int64_t>, bool) const {
    return nullptr;
}

void GameView::pushUpMyself() {}
void GameView::speechToTextStatusChanged(const nlohmann::json&) {}
void GameView::speechToTextVolumeChanged(const nlohmann::json&) {}
void GameView::cleanupView() {}
void GameView::removeVoiceByShort(std::function<void()>) {}
void GameView::setShowCardBtn(const nlohmann::json&) {}
