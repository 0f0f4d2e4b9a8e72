/*
 * Runs one speech recognition at a time and reports its progress as events. start() leads from
 * idle to preparing, and the recognizer's reports, arriving in onPlatform(), lead on to recording,
 * converting and back to idle. Each of the three working phases has a countdown of one-second
 * ticks, and recording adds a volume timer. Timers and recognizer callbacks reach the shared
 * instance through get(), so they hold no pointer of their own.
 */
#include "common/SpeechToText.h"

#include "common/Util.h"
#include "core/ET.h"
#include "framework/Ko.h"
#include "music/MusicPlayer.h"

#include <nlohmann/json.hpp>

namespace {

using S = SpeechToTextStatus;
using E = SpeechToTextErrorCode;

// The platform hooks live outside the SpeechToText object, so reset() leaves them installed.
SpeechToText::Recognition& recognition() {
    static SpeechToText::Recognition r;
    return r;
}

} // namespace

SpeechToText& SpeechToText::get() {
    static SpeechToText s;
    return s;
}

void SpeechToText::setRecognition(Recognition r) {
    recognition() = std::move(r);
}

// The timers are known by tag, not by object, so they are stopped first; otherwise they would go
// on ticking on the fresh state.
void SpeechToText::reset() {
    get().stopTimers();
    get() = SpeechToText{};
}

// The two lowest limits are exclusive, the others inclusive: 10 gives 0, 11 gives 1, 20 gives 1,
// 21 gives 2, 30 gives 3 and 50 gives 5.
int SpeechToText::levelOf(int v) {
    if (v >= 50) {
        return 5;
    }
    if (v >= 40) {
        return 4;
    }
    if (v >= 30) {
        return 3;
    }
    if (v > 20) {
        return 2;
    }
    return v > 10 ? 1 : 0;
}

void SpeechToText::report(int status, int errcode, const std::string& text) const {
    ko::event().dispatchEvent(ET::SPEECHTOTEXT_STATUS_NOTIFY,
                              nlohmann::json{{"status", status}, {"errcode", errcode}, {"text", text}});
}

bool SpeechToText::start() {
    if (working_status != STATUS_IDLE) {
        return false;
    }
    const auto& p = recognition();
    const Report toRecognizer = [](int status, int errcode, const std::string& text) {
        get().onPlatform(status, errcode, text);
    };
    // Only a return of 1 counts as started. Without a hook or on any other value the state stays
    // idle and the effects are not muted.
    if (!p.start || p.start(toRecognizer) != 1) {
        return false;
    }
    working_status = STATUS_PREPARE;
    MusicPlayer::get().setEffectMute(true);
    startPhaseTimer(STATUS_PREPARE, TIMEOUT_PREPARE);
    return true;
}

void SpeechToText::finish() {
    // The state stays at recording here; the recognizer's STT_END_WORK moves it to converting and
    // starts that countdown.
    if (working_status == STATUS_RECORDING) {
        Util::stopDelayRun(VOLUME_TIMER_TAG);
        Util::stopDelayRun(TIMEOUT_TIMER_TAG);
        if (recognition().finish) {
            recognition().finish();
        }
    } else if (working_status == STATUS_PREPARE) {
        // Nothing was recorded yet, so the attempt is dropped. cancel() comes first so that
        // listeners get the error when the state is already idle.
        cancel();
        report(S::STT_ERROR, E::STT_RECORD_TOO_SHORT, "");
    }
    MusicPlayer::get().setEffectMute(false);
}

void SpeechToText::cancel() {
    working_status = STATUS_IDLE;
    stopTimers();
    if (recognition().cancel) {
        recognition().cancel();
    }
    MusicPlayer::get().setEffectMute(false);
}

// The state changes before each report, so a listener that looks at it sees the new phase.
void SpeechToText::onPlatform(int status, int errcode, const std::string& text) {
    switch (status) {
    case S::STT_START_WORK:
        working_status = STATUS_RECORDING;
        report(status, errcode, text);
        startPhaseTimer(STATUS_RECORDING, TIMEOUT_RECORD);
        startVolumeTimer();
        return;
    case S::STT_END_WORK:
        working_status = STATUS_CONVERTING;
        report(status, errcode, text);
        Util::stopDelayRun(VOLUME_TIMER_TAG);
        startPhaseTimer(STATUS_CONVERTING, TIMEOUT_CONVERT);
        return;
    case S::STT_RESULT:
    case S::STT_USER_CANCEL:
        working_status = STATUS_IDLE;
        report(status, errcode, text);
        stopTimers();
        break;
    case S::STT_ERROR:
        working_status = STATUS_IDLE;
        // Codes 1102 and 1103 become "too short" and 2001 the device error. Any other code travels
        // as the text of the unknown error: 1301 arrives as "1301".
        if (errcode == 1102 || errcode == 1103) {
            report(S::STT_ERROR, E::STT_RECORD_TOO_SHORT, "");
        } else if (errcode == 2001) {
            report(S::STT_ERROR, E::STT_DEVICE_PREMISSION, "");
        } else {
            report(S::STT_ERROR, E::STT_UNKONWN_ERROR, std::to_string(errcode));
        }
        stopTimers();
        break;
    default:
        return; // STT_REFRESH_TEXT and anything else change nothing
    }
    MusicPlayer::get().destroyInstance();
}

void SpeechToText::stopTimers() {
    Util::stopDelayRun(VOLUME_TIMER_TAG);
    Util::stopDelayRun(TIMEOUT_TIMER_TAG);
}

// All phases share one timer tag, so starting a phase replaces the countdown of the one before.
void SpeechToText::startPhaseTimer(int phase, int limit) {
    Util::stopDelayRun(TIMEOUT_TIMER_TAG);
    countdown_status = phase;
    countdown_time = limit;
    countdown_second = 0;
    Util::delayRun(
        1.f, [] { get().phaseTick(); }, TIMEOUT_TIMER_TAG);
}

void SpeechToText::phaseTick() {
    ++countdown_second;
    // Each tick arms only the next one. With a limit of 5, ticks 1 to 5 arm another and tick 6
    // reports the time-out, provided the phase is still the one being counted.
    if (countdown_second > countdown_time) {
        if (working_status == countdown_status) {
            const int code = countdown_status == STATUS_PREPARE     ? E::STT_START_TIMEOUT
                             : countdown_status == STATUS_RECORDING ? E::STT_REC_TIMEOUT
                                                                    : E::STT_CONVERT_TIMEOUT;
            report(S::STT_ERROR, code, "");
        }
    } else {
        Util::delayRun(
            1.f, [] { get().phaseTick(); }, TIMEOUT_TIMER_TAG);
    }
    // Listeners get the elapsed seconds in the errcode field, on the final tick too.
    if (countdown_status == STATUS_RECORDING) {
        report(S::STT_RECORD_SEC, countdown_second, "");
    }
}

void SpeechToText::startVolumeTimer() {
    Util::stopDelayRun(VOLUME_TIMER_TAG);
    Util::delayRun(
        VOLUME_TIMER_INTERVAL, [] { get().volumeTick(); }, VOLUME_TIMER_TAG);
}

// Rearms itself on every tick, so it runs until its tag is stopped. Outside recording, or without
// a volume hook, it sends level 0.
void SpeechToText::volumeTick() {
    int level = 0;
    if (working_status == STATUS_RECORDING) {
        if (recognition().volume) {
            level = levelOf(recognition().volume());
        }
    }
    ko::event().dispatchEvent(ET::SPEECHTOTEXT_VOLUME_NOTIFY, nlohmann::json{{"volume", level}});
    Util::delayRun(
        VOLUME_TIMER_INTERVAL, [] { get().volumeTick(); }, VOLUME_TIMER_TAG);
}
