// VoiceManager: the app-wide voice message player, one instance made idle when its module loads and
// kept for the run (reset() makes it anew for the hot-update restart). Voice entries wait in a queue;
// the next clip starts only when no clip plays and nothing is being recorded. A clip is converted and
// played through the platform bridge 0.1 s after it is taken; its end is assumed after its duration
// (10 s when absent) plus 1.1 s, when the next clip follows. Timers are one-shot scheduler entries.
// Frame-loop thread only.
#pragma once

#include <nlohmann/json.hpp>

#include <deque>
#include <optional>

class VoiceManager {
public:
    static constexpr const char* TAG = "VoiceManager";
    static constexpr float START_DELAY = 0.1f;
    static constexpr double DEFAULT_DURATION = 10.0;
    static constexpr double END_MARGIN = 1.1;

    static VoiceManager& get();
    static void reset();

    // Voice entry {file, duration, uin, uuid, broadcasting}.
    void addVoice(const nlohmann::json& entry);
    // Inserts before the `position`-th waiting clip (1 = next); with interrupt the playing clip stops.
    void insertVoice(const nlohmann::json& entry, int position, bool interrupt);
    void playNext();
    void stopPlaying();
    void setIsRecordingVoice(std::optional<bool> flag) { isRecordingVoice = flag.value_or(false); }

    std::size_t waiting() const { return queue_.size(); }
    const nlohmann::json& current() const { return current_; }

    bool isRecordingVoice = false;
    bool isPlayingVoice = false;

private:
    void start(const nlohmann::json& entry);

    std::deque<nlohmann::json> queue_;
    nlohmann::json current_;
    std::optional<int> startTimer_;
    std::optional<int> endTimer_;
};
