// The social side of the desk: the in-desk panels (with the requests some need first), the hand
// records, the desk statistics, the chat push (history, bubbles, voice clips), voice recording and its
// upload, playing marks and thrown emoticons.
#include "cache/Cache.h"
#include "cache/Desk.h"
#include "cache/FriendInfo.h"
#include "cache/Profit.h"
#include "common/Util.h"
#include "core/ET.h"
#include "engine/services/FileUtils.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "modules/game/GameController.h"
#include "modules/game/GameView.h"
#include "modules/game/VoiceClip.h"
#include "modules/game/components/user/User.h"
#include "modules/game/oxacomponents/InDeskPanel.h"
#include "modules/game/oxacomponents/VoiceManager.h"
#include "music/MusicPlayer.h"
#include "native/konative/KoNative.h"
#include "platform/Platform.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"
#include "res/config/GameGlobals.h"

#include <cmath>

using Seat = table::User;

namespace {

// The recording limit handed to the platform, then the pauses before a clip enters the voice
// queue: shorter for the player's own recording, longer for a downloaded one.
constexpr int kLongestRecording = 60;
constexpr float kOwnClipDelay = 0.5f;
constexpr float kOtherClipDelay = 1.0f;
constexpr double kFriendsToastTime = 2.0;

bool onIos() {
    return ko::device().platform == "ios";
}

// Clock time with the fraction cut off, for example 12.9 gives "12", so the voice file names built
// from it hold no decimal point.
std::string wholeSeconds() {
    return std::to_string(static_cast<long long>(std::floor(ko::getTime())));
}

// The toast key of a recorder's error code, or nothing.
std::optional<std::string> recordErrorKey(int64_t error, bool atStop) {
    switch (error) {
    case 0:
        return std::nullopt;
    case -100:
        return "voice_error_tips100";
    case -103:
        return "voice_error_tips103";
    case -104:
        return "voice_error_tips104";
    case -106:
        return "voice_error_tips106";
    // -107 is passed over silently when starting but gets the general error text when stopping;
    // atStop tells the two apart.
    case -107:
        return atStop ? std::optional<std::string>("voice_error_tips300") : std::nullopt;
    // Also catches -1, the value callers use when the answer has no readable error field.
    default:
        return "voice_error_tips300";
    }
}

// Reads a number from the bridge's answer without throwing. A non-object, a missing key or a value
// that is not a number gives the fallback; a floating value is cut toward zero, so -103.0 becomes
// -103 and still matches its case in recordErrorKey.
int64_t whole(const nlohmann::json& t, const char* key, int64_t fallback) {
    if (!t.is_object() || !t.contains(key) || !t[key].is_number()) {
        return fallback;
    }
    return t[key].is_number_integer() ? t[key].get<int64_t>() : static_cast<int64_t>(t[key].get<double>());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Panels

void GameController::openPanel(const char* name, const nlohmann::json& data) {
    if (const auto v = gameView()) {
        v->openViewInDesk(name, data);
    }
}

void GameController::removePanel(const char* name) {
    if (const auto v = gameView()) {
        v->removeViewInDesk(name);
    }
}

// Asks for the online friends first and opens the panel from the answer, so the friend cache is
// fresh when the panel appears. On failure the panel stays closed, and a toast is shown if the
// error code has a text.
void GameController::openInviteInDesk() {
    request(
        CMD::FRIEND_ONLINE, std::nullopt,
        [this](const NetResponse& rsp) {
            if (rsp.ret != 0) {
                if (const auto text = errorText(rsp.ret)) {
                    toast(*text, kFriendsToastTime);
                }
                return;
            }
            if (const auto& friends = Cache::instance().FriendInfo) {
                friends->updateOnLineFriendList(rsp.model);
            }
            openPanel(InDeskPanelName::invite);
        },
        std::nullopt, true, GameTxt::text("main001"));
}

void GameController::openRightInDesk(const nlohmann::json& payload) {
    const auto v = gameView();
    if (!v) {
        return;
    }
    v->setLeftPanelBtnVisible(false);
    v->openViewInDesk(InDeskPanelName::right, payload);
    // The object check must come first, because value() throws on a JSON value that is not an
    // object. Without norecord the flag keeps its present state; openRecordInDesk is where it is
    // set to true.
    if (payload.is_object() && payload.value("norecord", false)) {
        setGameReBackFlag(false);
    }
}

// Requests one hand record and opens the panel with the answer. If no valid round is selected, the
// request goes out without a body.
void GameController::openRecordInDesk() {
    const Desk& d = desk();
    std::optional<nlohmann::json> body;
    // recordChipSelected counts from 1, so both ends are checked before 1 is taken off: with three
    // rounds, 3 reads index 2, while 0 and 4 leave the body empty.
    if (d.recordChipSelected && d.recordRoundID && *d.recordChipSelected >= 1 &&
        *d.recordChipSelected <= static_cast<int>(d.recordRoundID->size())) {
        if (const auto id = (*d.recordRoundID)[static_cast<size_t>(*d.recordChipSelected - 1)].round_id) {
            body = nlohmann::json{{"round_id", *id}};
        }
    }
    request(CMD::CMD_GAME_LAST_RECORD, body, [this](const NetResponse& rsp) {
        if (rsp.ret != 0) {
            return;
        }
        if (const auto v = gameView()) {
            v->openViewInDesk(InDeskPanelName::record, nullptr, rsp.model);
        }
    });
    // Set when the request is sent, not when the answer arrives, so it holds even if the request
    // fails.
    setGameReBackFlag(true);
}

// ---------------------------------------------------------------------------------------------
// Desk statistics

void GameController::handleRequestProfit() {
    // Without a profit cache the uuid is sent as JSON null, so the key is present in either case.
    const auto& profit = Cache::instance().profit;
    request(CMD::PERIOD_STAT, nlohmann::json{{"uuid", profit ? profit->getUUID() : nlohmann::json()}},
            nullptr);
}

void GameController::handleRspProfit(const NetResponse& rsp) {
    if (rsp.ret != 0) {
        toastError(rsp.ret);
        return;
    }
    // The cache is filled before the view is told to update, and it is filled even when no view is
    // open.
    if (const auto& profit = Cache::instance().profit) {
        profit->updateWithData(rsp.model);
    }
    if (const auto v = gameView()) {
        v->updateProfitData();
    }
}

// ---------------------------------------------------------------------------------------------
// Chat

void GameController::processGameChatEvt(const NetResponse& rsp) {
    // Turns one chat push into a history entry, a bubble and possibly a voice clip. Content type 0
    // shows its content as it came, 1 is a voice clip and 2 is text run through the emoji filter.
    // The entry is built completely before it is stored, and a clip's file path is added later
    // when the download ends.
    const auto v = gameView();
    if (!v || !rsp.hasModel()) {
        return;
    }
    const auto& m = rsp.model;
    const auto opUin = m.getInt("op_uin");
    const int64_t type = m.getInt("content_type").value_or(-1);
    const std::string content = m.getString("content").value_or("");
    const DeskUser* sender = desk().getUserByUin(opUin);
    const bool voiceOff = MusicPlayer::get().getChatEffectsEnabled();

    nlohmann::json message = {{"content_type", type}, {"content", content}};
    if (opUin) {
        message["op_uin"] = *opUin;
    }
    if (const auto nick = m.getString("nick")) {
        message["nick"] = *nick;
    }
    if (const auto portrait = m.getString("portrait")) {
        message["portrait"] = *portrait;
    }
    // The gender in the push wins; without it the seated player's sex is used, and 0 if the sender
    // is not at the desk.
    message["sex"] = m.getInt("gender").value_or(sender ? sender->sex.value_or(0) : 0);

    // entry and clip are set together, and only for a voice message that parses. The download
    // below therefore depends on entry alone and can still read clip.
    std::optional<nlohmann::json> entry;
    std::optional<VoiceClip> clip;
    std::string text;
    if (type == 1 && !voiceOff) {
        clip = VoiceClip::parse(content);
        if (clip) {
            entry = nlohmann::json{{"broadcasting", true},
                                   {"uin", opUin ? nlohmann::json(*opUin) : nlohmann::json()},
                                   {"duration", clip->duration},
                                   {"uuid", content}};
            // Two versions of the clip exist: the one meant for the voice queue has broadcasting
            // true, the one in the history false. The address in content doubles as the uuid by
            // which the download finds the history entry again.
            nlohmann::json copy = *entry;
            copy["broadcasting"] = false;
            message["content"] = copy;
        } else {
            logw("a voice message whose address is not an http(s) clip with its length: kept as text", TAG);
        }
    } else if (type == 2) {
        text = Util::filterEmoji(content, onIos());
        // A text with nothing left after the filter is dropped entirely, with no history entry and
        // no bubble.
        if (text.empty()) {
            return;
        }
        message["content"] = text;
    }
    auto& history = Cache::instance().chat;
    history.push_back(message);
    // The position is remembered, not a reference, because the history can grow or be emptied
    // during the download and a reference into it could dangle.
    const size_t at = history.size() - 1;
    // The panel is refreshed only if it has been opened; this happens before the download, so a
    // new clip is listed at first without its file.
    const auto chatPanel = v->m_handlerInDesk.find(InDeskPanelName::chat);
    if (chatPanel != v->m_handlerInDesk.end() && chatPanel->second) {
        chatPanel->second->refreshRecord();
    }
    const auto seat = seatOf(opUin);
    if (type == 0 && seat) {
        seat->showPopChat({0, content});
    }
    if (entry) {
        // The player's own clip is not queued again after the download, since finishRecording
        // already inserts the local recording. Its file path is still stored in the history.
        const bool mine = opUin == me();
        Util::downloadFile(
            clip->url,
            [entry = *entry, at, uuid = content, mine](const std::string& path) mutable {
                entry["file"] = path;
                auto& chat = Cache::instance().chat;
                // The history may have been emptied for another desk meanwhile.
                if (at < chat.size() && chat[at]["content"].is_object() &&
                    chat[at]["content"].value("uuid", "") == uuid) {
                    chat[at]["content"]["file"] = path;
                }
                if (!mine) {
                    // The entry is captured by value, so the clip can still be queued even if its
                    // history entry has gone by then.
                    Util::delayRun(kOtherClipDelay, [entry] { VoiceManager::get().addVoice(entry); });
                }
            },
            [] { logw("a voice clip could not be downloaded", TAG); },
            [] { logw("a voice clip download timed out", TAG); }, nlohmann::json{{"ext", "amr"}});
    }
    if (type == 2 && seat) {
        seat->showPopChat({2, text});
    }
}

// ---------------------------------------------------------------------------------------------
// Voice recording

void GameController::startRecordVoice() {
    // Starts a recording in two stages: the sound is silenced and the flags are set here, then the
    // bridge's answer either confirms the recording in the view or undoes the preparation. After a
    // confirmed start, effects stay muted until finishRecording runs.
    const auto v = gameView();
    auto& music = MusicPlayer::get();
    const auto& platform = ko::get().platform;
    // Refuses a new start while an earlier one waits for its answer or while the audio engine is
    // being torn down, as the two would work on the same audio state.
    if (startVoiceCallBacking || music.destroyInstancing || !v || !platform) {
        return;
    }
    const std::string filePath = G().DIRECTORY_VOICE_CACHE + "voice" + wholeSeconds();
    // Set before the platform call and cleared in its answer, which closes the gap in which a
    // second press could start again. The code -1 stands in the view until the real one arrives.
    startVoiceCallBacking = true;
    v->setRecorderCode(-1);
    music.setEffectMute(true);
    VoiceManager::get().stopPlaying();
    VoiceManager::get().setIsRecordingVoice(true);
    v->removeAllPlayingVoice();
    std::weak_ptr<Controller> weak = weak_from_this();
    platform->startRecordVoice(filePath, kLongestRecording, [weak](const nlohmann::json& answer) {
        const auto self = std::static_pointer_cast<GameController>(weak.lock());
        if (!self) {
            return;
        }
        self->startVoiceCallBacking = false;
        // An answer without a readable error is taken as a failure, not as a successful start.
        const int64_t error = whole(answer, "error", -1);
        const auto alive = self->gameView();
        if (alive) {
            alive->setRecorderCode(static_cast<int>(error));
        }
        if (error == 0) {
            if (alive) {
                alive->startRecordVoice();
            }
            return;
        }
        if (const auto key = recordErrorKey(error, false)) {
            toast(GameTxt::text(*key));
        }
        auto& player = MusicPlayer::get();
        if (onIos()) {
            // On iOS the engine ends through callbacks, so destroyInstancing stays true meanwhile
            // and blocks new recordings. The first callback destroys the player, and the second
            // restores the sound and clears the flag. Other platforms do both steps directly
            // below.
            player.destroyInstancing = true;
            if (const auto& p = ko::get().platform) {
                p->simpleAudioEngineEnd([] { MusicPlayer::get().destroyInstance(); },
                                        [weak] {
                                            if (const auto s =
                                                    std::static_pointer_cast<GameController>(weak.lock())) {
                                                s->restoreAudioAfterRecording();
                                            }
                                        });
            }
            return;
        }
        player.destroyInstance();
        self->restoreAudioAfterRecording();
    });
}

// Undoes what startRecordVoice prepared after a failed start. The recording flag is cleared before
// playNext, so the voice queue goes on with recording already marked as over.
void GameController::restoreAudioAfterRecording() {
    auto& music = MusicPlayer::get();
    music.destroyInstancing = false;
    music.setEffectMute(false);
    VoiceManager::get().setIsRecordingVoice(false);
    if (const auto v = gameView()) {
        v->stopRecordVoice();
    }
    VoiceManager::get().playNext();
}

// Asks the platform to stop and leaves the result to finishRecording. On iOS the audio engine is
// ended first and finishRecording follows from its second callback; elsewhere it runs directly in
// the answer.
void GameController::stopRecordVoice() {
    const auto& platform = ko::get().platform;
    if (!platform) {
        return;
    }
    if (const auto v = gameView()) {
        v->setRecorderCode(-1);
    }
    std::weak_ptr<Controller> weak = weak_from_this();
    platform->stopRecordVoice([weak](const nlohmann::json& answer) {
        const auto self = std::static_pointer_cast<GameController>(weak.lock());
        if (!self) {
            return;
        }
        if (!onIos()) {
            self->finishRecording(answer);
            return;
        }
        MusicPlayer::get().destroyInstancing = true;
        if (const auto& p = ko::get().platform) {
            p->simpleAudioEngineEnd([] { MusicPlayer::get().destroyInstance(); },
                                    [weak, answer] {
                                        if (const auto s =
                                                std::static_pointer_cast<GameController>(weak.lock())) {
                                            s->finishRecording(answer);
                                        }
                                    });
        }
    });
    // The view leaves its recording state right away, without waiting for the recorded file.
    if (const auto v = gameView()) {
        v->stopRecordVoice();
    }
}

// Reads the recorder's answer, queues the clip for local playback and then uploads it. Flags and
// muting are reset first, so the early exits for errors and short clips leave the sound restored
// and let the queue go on.
void GameController::finishRecording(const nlohmann::json& answer) {
    auto& music = MusicPlayer::get();
    auto& voices = VoiceManager::get();
    music.destroyInstancing = false;
    voices.setIsRecordingVoice(false);
    music.setEffectMute(false);
    const int64_t error = whole(answer, "error", -1);
    if (error != 0) {
        if (const auto key = recordErrorKey(error, true)) {
            toast(GameTxt::text(*key));
        }
        voices.playNext();
        return;
    }
    const double duration =
        answer.is_object() && answer.contains("duration") && answer["duration"].is_number()
            ? answer["duration"].get<double>()
            : 0;
    const std::string path = answer.is_object() ? answer.value("recordPath", "") : "";
    // Recordings under one second are dropped without a toast. A missing or non-numeric duration
    // counts as 0 and ends here too.
    if (duration < 1) {
        voices.playNext();
        return;
    }
    const auto uin = me();
    // A local entry shaped like those from processGameChatEvt. It has no web address yet, so its
    // uuid is -1, and it points straight at the recorded file.
    const nlohmann::json entry = {{"broadcasting", false},
                                  {"uuid", -1},
                                  {"file", path},
                                  {"uin", uin ? nlohmann::json(*uin) : nlohmann::json()},
                                  {"duration", duration}};
    // The recording flag goes up again for the half second before the clip is inserted and comes
    // down just before insertVoice. This is scheduled ahead of the upload checks, so the player
    // hears the clip even if it cannot be sent.
    voices.setIsRecordingVoice(true);
    Util::delayRun(kOwnClipDelay, [entry] {
        VoiceManager::get().setIsRecordingVoice(false);
        VoiceManager::get().insertVoice(entry, 1, false);
    });

    // The upload record carries the digest of the player's sign-in key: it is handed over, never logged.
    const auto& platform = ko::get().platform;
    const auto& user = Cache::instance().user;
    const std::string key = user ? user->data.value("key", "") : "";
    // Each of these is needed for the upload record: uin is dereferenced below, and the path must
    // name an existing file. If one is missing, the clip stays local.
    if (!platform || !uin || key.empty() || G().HOST_NAME.empty() || path.empty() ||
        !eng::FileUtils::getInstance().isFileExist(path)) {
        logw("the voice clip cannot be uploaded (no bridge, account key, web host or recorded file)", TAG);
        return;
    }
    // The record takes whole seconds as text, rounded to the nearest: 3.6 becomes "4" and 1.4
    // becomes "1".
    const std::string seconds = std::to_string(static_cast<long long>(std::llround(duration)));
    platform->uploadFile(
        nlohmann::json{{"ext", "amr"},
                       {"name", "file"},
                       {"path", path},
                       {"url", "http://" + G().HOST_NAME + "/upload/chat_voice"},
                       {"duration", seconds},
                       {"fileName", "voice" + std::to_string(*uin) + wholeSeconds() + ".amr"},
                       {"uin", std::to_string(*uin)},
                       {"key", native::KoNative::md5(key)}});
}

// Gives up a recording: unlike stopRecordVoice it waits for no answer, so nothing is inserted or
// uploaded, and the voice queue resumes at once.
void GameController::cancelRecordVoice() {
    if (const auto& platform = ko::get().platform) {
        platform->cancelRecordVoice();
    }
    if (const auto v = gameView()) {
        v->stopRecordVoice();
    }
    MusicPlayer::get().destroyInstance();
    VoiceManager::get().setIsRecordingVoice(false);
    VoiceManager::get().playNext();
}

void GameController::onPlayingVoice(const nlohmann::json& payload) {
    // The payload is checked step by step because it is free-form JSON; anything but an integer
    // uin becomes an empty value. The view is told only when that player has a seat.
    const auto uin = payload.is_object() && payload.contains("uin") && payload["uin"].is_number_integer()
                         ? std::optional<int64_t>(payload["uin"].get<int64_t>())
                         : std::nullopt;
    if (const auto v = gameView(); v && seatOf(uin)) {
        v->onPlayingVoice(payload);
    }
}

void GameController::handleInteractPhiz(const NetResponse& rsp) {
    const auto v = gameView();
    if (!v || !rsp.hasModel()) {
        return;
    }
    const auto from = rsp.model.getInt("from_uin");
    const auto to = rsp.model.getInt("to_uin");
    const auto id = rsp.model.getInt("expression_id");
    // Sender, target and expression must all be present, since the animation needs both players;
    // an incomplete push is ignored.
    if (from && to && id) {
        v->interactPhizAnimation(*from, *to, static_cast<int>(*id));
    }
}

void GameController::payAttentionTo(int64_t toUin) {
    // Sent without a callback, so neither success nor failure is reported from here; the same
    // holds for cancelPayAttention.
    request(CMD::GAME_PAYATTENTIONTO, nlohmann::json{{"to_uin", toUin}}, nullptr);
}

void GameController::cancelPayAttention(int64_t toUin) {
    request(CMD::GAME_CANCER_PAYATTENTION, nlohmann::json{{"to_uin", toUin}}, nullptr);
}
