// GameServer: chat and voice beside the desk's own chat rules: the players' upload keys for the web
// host's voice upload, the uploaded clips pushed to their senders' desks, and the bots' clip.
#include "server/game/GameServer.h"

#include "server/net/ServerLog.h"

namespace srv {

void GameServer::keepUploadKey(std::int64_t uin, const std::string& key) {
    if (voiceInbox_) {
        voiceInbox_->setKey(uin, key);
    }
}

void GameServer::takeVoiceUploads() {
    if (!voiceInbox_) {
        return;
    }
    for (const VoiceInbox::Upload& upload : voiceInbox_->take()) {
        Desk* desk = deskOf(upload.uin);
        if (!desk || desk->voiceChat(upload.uin, upload.url) != 0) {
            ServerLog::info(TAG, "a voice clip of uin " + std::to_string(upload.uin) +
                                     " stays unheard: its sender may not chat at a desk");
        }
    }
}

std::string GameServer::botClipUrl() const {
    return "http://127.0.0.1:" + std::to_string(settings_.webPort) + "/" + Settings::kBotClip +
           "?voice_time=" + std::to_string(Settings::kBotClipSeconds);
}

} // namespace srv
