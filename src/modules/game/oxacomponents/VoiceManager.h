// VoiceManager: the one voice player of the client, made idle when its module loads (reset() makes it
// anew for the hot-update restart) and kept for the run; it outlives every table view. Voice entries
// {file, data, duration, uin, uuid, broadcasting} wait in `queueVoices` (counted from 1; `voiceHead`
// is the next to play, `voiceTail` the last; started entries stay in front of the head until a reset)
// and play one at a time, in order, as effects of MusicPlayer. Nothing starts while a slot runs or
// while the player records.
//
// A slot: taken at once when the queue may start one; it lasts the entry's duration (10 s when
// absent; a text or number that is not a plain length of 1 to 60 s counts as absent) plus 1.1 s,
// measured from the declared duration, not from the sound. At its start a broadcasting entry raises
// BROADCASTING_PLAYING_VOICE {uin, duration + 1} once; 0.1 s in, the clip is converted through the
// platform bridge and, only when that succeeds, played once (`handlerPlayingVoice` its sound id). A
// refused conversion or a sound player that gives no id leaves the slot silent, not shorter.
// stopPlaying cancels both timers and the sound: no timer of a stopped slot ever fires, and the entry
// it played is dropped. Timers are one-shot scheduler entries (Util::runOnce). Frame-loop thread only.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

class VoiceManager {
public:
    static constexpr const char* TAG = "VoiceManager";
    static constexpr float START_DELAY = 0.1f;
    static constexpr double DEFAULT_DURATION = 10.0;
    static constexpr double END_MARGIN = 1.1;

    static VoiceManager& get();
    // A new idle instance in place of the old one, whose slot is stopped first.
    static void reset();

    // The reset: no slot, no timers, an empty queue, head 1, tail 0, no sound; recording untouched.
    void init();
    // Appends the entry behind the last one, then playNext.
    void addVoice(const nlohmann::json& entry);
    // Inserts the entry as the `position`-th still to play (1 = next), the later ones moving back;
    // with `interrupt` the running slot stops first. Then playNext.
    void insertVoice(const nlohmann::json& entry, int position = 1, bool interrupt = false);
    // Ends the running slot at once: timers cancelled, its sound stopped; its entry is not replayed.
    void stopPlaying();
    // Starts the next slot unless one runs or the player records; an empty queue resets and lifts
    // the effect mute.
    void playNext();
    // Absent counts as false; starts and stops nothing by itself.
    void setIsRecordingVoice(std::optional<bool> flag) { isRecordingVoice = flag.value_or(false); }
    // Writes the entry's `data` unchanged as "voice<uin><seconds>.amr" in the voice cache folder; its
    // full path, or "" when the entry has no data or the file cannot be written.
    std::string saveVoice(const nlohmann::json& entry);
    // Drops the first entry still to play whose uuid matches; when none is left to play, resets and
    // lifts the effect mute. Nothing calls it.
    void removeVoice(const nlohmann::json& uuid);
    // Stops playing and resets. Nothing calls it.
    void destroyInstance();

    // The slot length of an entry without its margin: its duration read strictly, or 10.
    static double durationOf(const nlohmann::json& entry);
    // Entries still to play.
    std::size_t waiting() const;

    std::vector<nlohmann::json> queueVoices;
    int voiceHead = 1;
    int voiceTail = 0;
    bool isPlayingVoice = false;
    bool isRecordingVoice = false;
    std::optional<int> handlerPlaying; // starts the sound 0.1 s into the slot
    std::optional<int> handlerTiming;  // ends the slot
    int handlerPlayingVoice = -1;      // sound id of the clip that plays

private:
    void playClip(const std::string& clipPath);
};
