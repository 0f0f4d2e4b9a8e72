// SpeechToText: the speech recognizer over the platform's recognition, one recognition at a time.
// Made idle when the common utilities load (get); nothing in the system starts a recognition, and
// only the iOS bridge offers one (start answers false elsewhere). Reports go out as events:
// SPEECHTOTEXT_STATUS_NOTIFY {status, errcode, text} and SPEECHTOTEXT_VOLUME_NOTIFY {volume 0..5}.
// Status: IDLE -> PREPARE (start, the platform answered 1) -> RECORDING (the platform's start) ->
// CONVERTING (its end of work) -> IDLE (its result); any status -> IDLE by the user's cancel, an error,
// cancel, or finish while preparing. Two repeating timers run as tagged actions on the global layer:
// the volume timer (every 0.2 s while recording) and the phase timer (every 1 s, restarted from 0 for
// each phase: past its 5 s limit, at the sixth tick, it stops and reports the phase's time-out while
// the recognizer is still in that phase, leaving the status as it is; while recording it also reports
// the seconds counted, on every tick). Sound effects are muted from start to the end of recording.
// The platform's recognition comes as a Recognition (installed when the platform bridge loads); the
// callback start hands it leads to onPlatform, on the frame loop. Frame-loop thread only.
#pragma once

#include "res/config/GameStatus.h"

#include <functional>
#include <string>

class SpeechToText {
public:
    static constexpr const char* TAG = "SpeechToText";
    static constexpr int STATUS_IDLE = 0;
    static constexpr int STATUS_PREPARE = 1;
    static constexpr int STATUS_RECORDING = 2;
    static constexpr int STATUS_CONVERTING = 3;
    static constexpr int TIMEOUT_PREPARE = 5;
    static constexpr int TIMEOUT_RECORD = 5;
    static constexpr int TIMEOUT_CONVERT = 5;
    static constexpr float VOLUME_TIMER_INTERVAL = 0.2f;
    static constexpr int VOLUME_MAX_LEVEL = 5;
    static constexpr int VOLUME_TIMER_TAG = 7000;
    static constexpr int TIMEOUT_TIMER_TAG = 7001;

    // A report of the platform: (status, error code, text) with the codes of SpeechToTextStatus.
    using Report = std::function<void(int status, int errcode, const std::string& text)>;
    // The platform's side: start answers 1 when a recognition starts, whose reports then come through
    // the callback it was given; volume is the input volume.
    struct Recognition {
        std::function<int(Report)> start;
        std::function<int()> volume;
        std::function<void()> finish, cancel;
    };

    static SpeechToText& get();
    static void reset();
    // Kept across reset; without one (or with empty parts) no recognition starts.
    static void setRecognition(Recognition r);

    // False unless idle and the platform started (answered 1).
    bool start();
    void finish();
    void cancel();
    // The platform's report of the recognition.
    void onPlatform(int status, int errcode, const std::string& text);

    int status() const { return working_status; }
    // The level of a platform input volume: 50 and up 5, 40 4, 30 3, above 20 2, above 10 1, else 0.
    static int levelOf(int volume);

private:
    void report(int status, int errcode, const std::string& text) const;
    void startPhaseTimer(int phase, int limit);
    void phaseTick();
    void startVolumeTimer();
    void volumeTick();
    void stopTimers();

    int working_status = STATUS_IDLE;
    int countdown_status = STATUS_IDLE;
    int countdown_time = 0;
    int countdown_second = 0;
};
