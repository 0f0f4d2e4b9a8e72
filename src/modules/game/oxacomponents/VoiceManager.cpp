/*
 * Plays queued voice entries one after another in timed slots. addVoice and insertVoice store an
 * entry and call playNext, which takes the one at the head and starts two timers: the first hands
 * the clip to playClip, the second ends the slot and calls playNext again, so the chain goes on
 * until the queue is empty. isPlayingVoice is the gate that keeps slots from overlapping, and
 * stopPlaying opens it early. Positions count from 1, so the entry at voiceHead has index
 * voiceHead - 1.
 */
#include "modules/game/oxacomponents/VoiceManager.h"

#include "common/Util.h"
#include "core/ET.h"
#include "engine/services/FileUtils.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "modules/game/VoiceClip.h"
#include "music/MusicPlayer.h"
#include "platform/Platform.h"
#include "res/config/GameGlobals.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// The function-local static is created on first use, and returning the pointer by reference lets
// reset swap the instance.
std::unique_ptr<VoiceManager>& slot() {
    static std::unique_ptr<VoiceManager> m;
    return m;
}

std::string wholeSecondsNow() {
    return std::to_string(static_cast<long long>(std::floor(ko::getTime())));
}
} // namespace

VoiceManager& VoiceManager::get() {
    if (!slot()) {
        slot() = std::make_unique<VoiceManager>();
    }
    return *slot();
}

void VoiceManager::reset() {
    if (slot()) {
        // The timers capture a raw this, so they must be cancelled before the old instance is
        // destroyed.
        slot()->stopPlaying();
    }
    slot() = std::make_unique<VoiceManager>();
    slot()->init();
}

void VoiceManager::init() {
    isPlayingVoice = false;
    handlerPlaying.reset();
    handlerTiming.reset();
    queueVoices.clear();
    voiceHead = 1;
    voiceTail = 0;
    handlerPlayingVoice = -1;
}

double VoiceManager::durationOf(const nlohmann::json& entry) {
    // A value that is not an object gets its own end iterator and so takes the default, like an
    // object without a duration.
    const auto it = entry.is_object() ? entry.find("duration") : entry.end();
    if (it == entry.end()) {
        return DEFAULT_DURATION;
    }
    if (it->is_number()) {
        const double value = it->get<double>();
        // A positive number outside the limits is clamped to them; only zero, negative or
        // non-finite numbers give the default.
        return std::isfinite(value) && value > 0
                   ? std::clamp(value, VoiceClip::kShortest, VoiceClip::kLongest)
                   : DEFAULT_DURATION;
    }
    if (it->is_string()) {
        return VoiceClip::seconds(it->get<std::string>()).value_or(DEFAULT_DURATION);
    }
    return DEFAULT_DURATION;
}

std::size_t VoiceManager::waiting() const {
    // Head 3 and tail 5 leave 3 entries; head 6 and tail 5 mean the queue is used up.
    return voiceHead > voiceTail ? 0 : static_cast<std::size_t>(voiceTail - voiceHead + 1);
}

void VoiceManager::addVoice(const nlohmann::json& entry) {
    queueVoices.push_back(entry);
    voiceTail = static_cast<int>(queueVoices.size());
    playNext();
}

void VoiceManager::insertVoice(const nlohmann::json& entry, int position, bool interrupt) {
    if (interrupt) {
        // Without this stop, playNext would return at its gate and the entry would wait for the
        // running slot to end.
        stopPlaying();
    }
    const int waitingCount = static_cast<int>(waiting());
    // With head 3 and tail 5, position 1 gives index 2, in front of the next entry. Position 9 is
    // clamped to 3 and gives index 5, the end; 0 or less acts like 1.
    const int at = voiceHead - 1 + std::clamp(position - 1, 0, waitingCount); // 0-based index
    queueVoices.insert(queueVoices.begin() + at, entry);
    voiceTail = static_cast<int>(queueVoices.size());
    playNext();
}

void VoiceManager::playNext() {
    if (isPlayingVoice || isRecordingVoice) {
        return;
    }
    auto& music = MusicPlayer::get();
    if (voiceHead > voiceTail) {
        // This is also where the entries already started are cleared from the vector.
        init();
        music.setEffectMute(false);
        return;
    }
    music.setEffectMute(false);
    isPlayingVoice = true;
    // Taken as a copy, since a listener of the event raised below may add entries and reallocate
    // the vector.
    const nlohmann::json entry = queueVoices[static_cast<std::size_t>(voiceHead - 1)];
    ++voiceHead;
    const double duration = durationOf(entry);
    std::string clipPath = entry.is_object() ? entry.value("file", std::string()) : std::string();
    // A given file path wins; the data is written to disk only when there is none.
    if (clipPath.empty() && entry.is_object() && entry.contains("data")) {
        clipPath = saveVoice(entry);
    }
    handlerPlaying = Util::runOnce(START_DELAY, [this, clipPath] {
        handlerPlaying.reset();
        playClip(clipPath);
    });
    // Both timers count from the same moment: a duration of 5 ends the slot after 6.1 s, and the
    // event below announces 6.
    handlerTiming = Util::runOnce(static_cast<float>(duration + END_MARGIN), [this] {
        isPlayingVoice = false;
        handlerTiming.reset();
        // The sound has had its time; it is not stopped, only forgotten.
        handlerPlayingVoice = -1;
        playNext();
    });
    if (entry.is_object() && entry.value("broadcasting", false)) {
        ko::event().dispatchEvent(
            ET::BROADCASTING_PLAYING_VOICE,
            nlohmann::json{{"uin", entry.value("uin", nlohmann::json())}, {"duration", duration + 1}});
    }
}

void VoiceManager::playClip(const std::string& clipPath) {
    const auto& platform = ko::get().platform;
    if (clipPath.empty() || !platform) {
        return;
    }
    std::string playable = clipPath;
    if (ko::device().platform == "ios" && playable.size() >= 3) {
        // On iOS the last three characters are replaced, so "a.amr" is played as "a.wav".
        // Elsewhere source and target are the same path.
        playable = playable.substr(0, playable.size() - 3) + "wav";
    }
    if (!platform->convertAmrToWav(clipPath, playable)) {
        return;
    }
    if (const auto id = MusicPlayer::get()._playEffect(playable, false)) {
        handlerPlayingVoice = *id;
    }
}

void VoiceManager::stopPlaying() {
    for (auto* timer : {&handlerPlaying, &handlerTiming}) {
        if (*timer) {
            Util::stopRunOnce(**timer);
            // Clearing the handle makes a second stop harmless, as the finished timer is not
            // cancelled again.
            timer->reset();
        }
    }
    isPlayingVoice = false;
    if (handlerPlayingVoice != -1) {
        MusicPlayer::get().stopEffect(handlerPlayingVoice);
        handlerPlayingVoice = -1;
    }
}

std::string VoiceManager::saveVoice(const nlohmann::json& entry) {
    if (!entry.is_object() || !entry.contains("data")) {
        return {};
    }
    const auto& data = entry["data"];
    std::string bytes;
    if (data.is_string()) {
        bytes = data.get<std::string>();
    } else if (data.is_binary()) {
        bytes.assign(data.get_binary().begin(), data.get_binary().end());
    } else {
        return {};
    }
    const auto uin = entry.value("uin", nlohmann::json());
    const std::string path = G().DIRECTORY_VOICE_CACHE + "voice" +
                             (uin.is_number() ? uin.dump() : std::string()) + wholeSecondsNow() + ".amr";
    if (!eng::FileUtils::getInstance().writeStringToFile(bytes, path)) {
        logw("a voice clip could not be written to the voice cache", TAG);
        return {};
    }
    return path;
}

void VoiceManager::removeVoice(const nlohmann::json& uuid) {
    // The search starts at the head, so entries already started are never matched.
    for (int i = voiceHead; i <= voiceTail; ++i) {
        const auto& entry = queueVoices[static_cast<std::size_t>(i - 1)];
        if (entry.is_object() && entry.contains("uuid") && entry["uuid"] == uuid) {
            queueVoices.erase(queueVoices.begin() + (i - 1));
            // The tail shrinks while the head stays: with both at 2, a removal gives tail 1, which
            // the test below takes as empty.
            voiceTail = static_cast<int>(queueVoices.size());
            break;
        }
    }
    if (voiceHead > voiceTail) {
        init();
        MusicPlayer::get().setEffectMute(false);
    }
}

void VoiceManager::destroyInstance() {
    // init forgets the timer handles without cancelling them, so the stop has to come first.
    stopPlaying();
    init();
}
