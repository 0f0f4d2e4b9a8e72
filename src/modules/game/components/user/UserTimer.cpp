// User: the turn countdown, the kept seat, the chat and voice pops.
#include "modules/game/components/user/User.h"

#include "cache/DeskRecords.h"

namespace table {

void User::addTimer(std::optional<double>) {}
void User::removeTimer() {}

bool User::existTimer() const {
    return timerHandler != nullptr;
}

void User::resetRemainTime(std::optional<double>) {}
void User::occupyLeave(const DeskUser&) {}
void User::hideOccupyLeave() {}
void User::removeOccupyTimer() {}
void User::showPopChat(const ChatPop&) {}
void User::onPlayingVoice(const nlohmann::json&) {}
void User::removePlayingVoice() {}

} // namespace table
