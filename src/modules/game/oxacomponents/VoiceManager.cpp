#include "modules/game/oxacomponents/VoiceManager.h"

#include "common/Util.h"
#include "core/ET.h"
#include "engine/services/AudioEngine.h"
#include "framework/Ko.h"
#include "platform/Platform.h"

#include <algorithm>

namespace {
std::unique_ptr<VoiceManager>& slot() {
    static std::unique_ptr<VoiceManager> m;
    return m;
}

double durationOf(const nlohmann::json& entry) {
    const auto it = entry.find("duration");
    if (it == entry.end()) {
        return VoiceManager::DEFAULT_DURATION;
    }
    if (it->is_number()) {
        return it->get<double>();
    }
    if (it->is_string()) {
        try {
            return std::stod(it->get<std::string>());
        } catch (...) {
        }
    }
    return VoiceManager::DEFAULT_DURATION;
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
        slot()->stopPlaying();
    }
    slot() = std::make_unique<VoiceManager>();
}

void VoiceManager::addVoice(const nlohmann::json& entry) {
    queue_.push_back(entry);
    playNext();
}

void VoiceManager::insertVoice(const nlohmann::json& entry, int position, bool interrupt) {
    if (interrupt) {
        stopPlaying();
    }
    const auto at = static_cast<std::size_t>(std::clamp(position - 1, 0, static_cast<int>(queue_.size())));
    queue_.insert(queue_.begin() + static_cast<long>(at), entry);
    playNext();
}

void VoiceManager::playNext() {
    if (isPlayingVoice || isRecordingVoice) {
        return;
    }
    eng::AudioEngine::setMute(false);
    if (queue_.empty()) {
        queue_.clear();
        return;
    }
    nlohmann::json entry = queue_.front();
    queue_.pop_front();
    isPlayingVoice = true;
    current_ = entry;
    startTimer_ = Util::runOnce(START_DELAY, [this, entry] {
        startTimer_.reset();
        start(entry);
    });
}

void VoiceManager::start(const nlohmann::json& entry) {
    const std::string file = entry.value("file", std::string());
    std::string wav = file;
    const auto& platform = ko::get().platform;
    if (ko::device().platform == "ios" && wav.size() >= 3) {
        wav = wav.substr(0, wav.size() - 3) + "wav";
    }
    if (platform && !file.empty() && platform->convertAmrToWav(file, wav)) {
        platform->playRecordVoice(wav);
    }
    const double duration = durationOf(entry);
    if (entry.value("broadcasting", false)) {
        ko::event().dispatchEvent(
            ET::BROADCASTING_PLAYING_VOICE,
            nlohmann::json{{"uin", entry.value("uin", nlohmann::json())}, {"duration", duration + 1}});
    }
    endTimer_ = Util::runOnce(static_cast<float>(duration + END_MARGIN), [this] {
        endTimer_.reset();
        isPlayingVoice = false;
        current_ = nullptr;
        playNext();
    });
}

void VoiceManager::stopPlaying() {
    for (auto* timer : {&startTimer_, &endTimer_}) {
        if (*timer) {
            Util::stopRunOnce(**timer);
            timer->reset();
        }
    }
    if (isPlayingVoice) {
        if (const auto& platform = ko::get().platform) {
            platform->stopPlayingVoice();
        }
    }
    isPlayingVoice = false;
    current_ = nullptr;
}
