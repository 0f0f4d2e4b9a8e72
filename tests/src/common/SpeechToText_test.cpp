// The speech recognizer over a scripted platform on the stepped clock: its states, the phase limits
// timed out at the sixth tick with the status kept, the seconds and volume reports while recording,
// the platform's errors mapped, and the refusals (no recognition on the platform, one at a time).
#include "common/SpeechToText.h"

#include "support/Clock.h"
#include "support/EventRecorder.h"
#include "support/Scene.h"

#include "res/config/GameStatus.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using S = SpeechToTextStatus;
using E = SpeechToTextErrorCode;

// Plays the platform side of a recognition and checks what the recognizer tells the game. The
// fixture hands over four functions: start, volume, finish and cancel. The start function keeps
// the report callback it receives, and tests call that callback to push the platform's statuses in
// whatever order they need. Status and volume events go to the inherited recorder, which keeps
// their contents and times, while `run` moves the clock that drives the recognizer's timers.
// Counters show which platform calls were really made.
class SpeechToTextTest : public ::testing::Test, public support::EventRecorder {
protected:
    void SetUp() override {
        support::freshFramework();
        scene = support::runScene();
        SpeechToText::reset();
        // The answer decides whether the recognition begins: 1 accepts and 0 refuses. The report
        // is kept even when the answer is a refusal.
        SpeechToText::setRecognition({[this](SpeechToText::Report r) {
                                          ++starts;
                                          report = std::move(r);
                                          return startAnswer;
                                      },
                                      [this] { return volume; }, [this] { ++finishes; },
                                      [this] { ++cancels; }});
        listen(ET::SPEECHTOTEXT_STATUS_NOTIFY);
        listen(ET::SPEECHTOTEXT_VOLUME_NOTIFY);
    }
    // The recognizer is shared between tests and the functions given to it capture this fixture.
    // Replacing them with an empty set keeps it from calling into a destroyed object.
    void TearDown() override {
        SpeechToText::reset();
        SpeechToText::setRecognition({});
        eng::Director::getInstance()->reset();
    }
    static void run(double seconds) { support::runClock(seconds, 0.05); }
    static SpeechToText& stt() { return SpeechToText::get(); }
    std::vector<json> statuses() { return heardTables(ET::SPEECHTOTEXT_STATUS_NOTIFY); }
    static json error(int code, const std::string& text = "") {
        return {{"status", S::STT_ERROR}, {"errcode", code}, {"text", text}};
    }
    // In these reports the error code field carries the number of seconds recorded, not an error.
    static json seconds(int n) { return {{"status", S::STT_RECORD_SEC}, {"errcode", n}, {"text", ""}}; }

    std::shared_ptr<GameScene> scene;
    SpeechToText::Report report; // what the platform was handed
    int startAnswer = 1, volume = 0, starts = 0, finishes = 0, cancels = 0;
};

} // namespace

TEST(SpeechToTextLevels, VolumeLevels) {
    // The bounds are uneven. 40 and 30 already reach levels 4 and 3, but 20 and 10 stay at 1 and
    // 0, so 21 and 11 are the first values of levels 2 and 1. Dividing by ten would give 2 for 20.
    const std::pair<int, int> rows[] = {{50, 5}, {45, 4}, {40, 4}, {30, 3}, {21, 2},
                                        {20, 1}, {11, 1}, {10, 0}, {0, 0}};
    for (const auto& [volume, level] : rows) {
        EXPECT_EQ(SpeechToText::levelOf(volume), level) << volume;
    }
}

TEST_F(SpeechToTextTest, NoRecognitionWithoutThePlatformsStart) {
    startAnswer = 0; // Android's and the desktop's answer
    EXPECT_FALSE(stt().start());
    EXPECT_EQ(stt().status(), SpeechToText::STATUS_IDLE);
    // Seven seconds is past the six-second limit, so a preparation timer left behind by the
    // refused start would show up as a time-out.
    run(7);
    EXPECT_TRUE(statuses().empty());
    EXPECT_EQ(count(ET::SPEECHTOTEXT_VOLUME_NOTIFY), 0);
}

TEST_F(SpeechToTextTest, AWholeRecognitionReportsSecondsAndVolumes) {
    ASSERT_TRUE(stt().start());
    EXPECT_EQ(stt().status(), SpeechToText::STATUS_PREPARE);
    EXPECT_FALSE(stt().start()) << "one recognition at a time";
    EXPECT_EQ(starts, 1);
    ASSERT_TRUE(report);

    run(0.5);
    report(S::STT_START_WORK, 0, "");
    EXPECT_EQ(stt().status(), SpeechToText::STATUS_RECORDING);
    // Taken after the half second of preparation, because the reported seconds count from the
    // platform's start of work and not from `start`.
    const double recordingFrom = support::engineTime();
    volume = 45;
    run(3.01);
    // Three seconds of recording: the seconds 1, 2, 3 one second apart, a volume every 0.2 s.
    EXPECT_EQ(statuses(), (std::vector<json>{{{"status", S::STT_START_WORK}, {"errcode", 0}, {"text", ""}},
                                             seconds(1),
                                             seconds(2),
                                             seconds(3)}));
    const auto& at = heardAt[ET::SPEECHTOTEXT_STATUS_NOTIFY];
    // Index 0 is the start-of-work report, so index s is the s-th second. The tolerance of 0.06 is
    // just over one clock step of 0.05.
    for (int s = 1; s <= 3; ++s) {
        EXPECT_NEAR(at[s] - recordingFrom, s, 0.06) << s;
    }
    const auto volumes = heardTables(ET::SPEECHTOTEXT_VOLUME_NOTIFY);
    EXPECT_EQ(volumes.size(), 15u);
    EXPECT_EQ(volumes.back(), json({{"volume", 4}}));

    // Finishing while recording stops both timers and passes the request on. The move to
    // converting waits for the platform's own end-of-work report.
    stt().finish();
    EXPECT_EQ(finishes, 1);
    const size_t volumeCount = volumes.size();
    run(1.5);
    EXPECT_EQ(heardTables(ET::SPEECHTOTEXT_VOLUME_NOTIFY).size(), volumeCount) << "the timers stop";
    EXPECT_EQ(statuses().size(), 4u);

    report(S::STT_END_WORK, 0, "");
    EXPECT_EQ(stt().status(), SpeechToText::STATUS_CONVERTING);
    report(S::STT_REFRESH_TEXT, 0, "hel");
    EXPECT_EQ(stt().status(), SpeechToText::STATUS_CONVERTING) << "a partial text changes nothing";
    run(2);
    report(S::STT_RESULT, 0, "hello table");
    EXPECT_EQ(stt().status(), SpeechToText::STATUS_IDLE);
    EXPECT_EQ(statuses().back(), json({{"status", S::STT_RESULT}, {"errcode", 0}, {"text", "hello table"}}));
    const size_t heardSoFar = statuses().size();
    run(7);
    EXPECT_EQ(statuses().size(), heardSoFar) << "no converting time-out after the result";
    EXPECT_TRUE(stt().start()) << "idle again";
}

TEST_F(SpeechToTextTest, PhaseLimitsTimeOutAtTheSixthTickAndKeepTheStatus) {
    // No word from the platform after start.
    ASSERT_TRUE(stt().start());
    // The limit is counted in one-second ticks. At 5.9 s five have passed, and the sixth falls
    // within the next 0.15 s.
    run(5.9);
    EXPECT_TRUE(statuses().empty());
    run(0.15);
    EXPECT_EQ(statuses(), (std::vector<json>{error(E::STT_START_TIMEOUT)}));
    EXPECT_EQ(stt().status(), SpeechToText::STATUS_PREPARE);
    EXPECT_FALSE(stt().start()) << "refused until cancel";
    run(3);
    EXPECT_EQ(statuses().size(), 1u) << "the timer stopped";
    stt().cancel();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(stt().status(), SpeechToText::STATUS_IDLE);

    // Recording past its limit: the sixth second is reported after the time-out.
    heard.clear();
    ASSERT_TRUE(stt().start());
    report(S::STT_START_WORK, 0, "");
    run(6.01);
    auto got = statuses();
    // One start-of-work report, seconds 1 to 5, the time-out and second 6 make eight. The last two
    // come on the same tick, so their order depends on which is sent first.
    ASSERT_EQ(got.size(), 8u);
    EXPECT_EQ(got[5], seconds(5));
    EXPECT_EQ(got[6], error(E::STT_REC_TIMEOUT));
    EXPECT_EQ(got[7], seconds(6));
    EXPECT_EQ(stt().status(), SpeechToText::STATUS_RECORDING);
    EXPECT_GT(count(ET::SPEECHTOTEXT_VOLUME_NOTIFY), 0) << "the volume timer goes on";
    EXPECT_EQ(heardTables(ET::SPEECHTOTEXT_VOLUME_NOTIFY).back(), json({{"volume", 0}}));

    // Converting past its limit; a phase left before its limit reports nothing.
    report(S::STT_END_WORK, 0, "");
    // Cleared after the end-of-work report so that only the converting phase is counted. That the
    // report was accepted shows that a timed-out recording can still move on.
    heard.clear();
    run(6.01);
    EXPECT_EQ(statuses(), (std::vector<json>{error(E::STT_CONVERT_TIMEOUT)}));
    EXPECT_EQ(count(ET::SPEECHTOTEXT_VOLUME_NOTIFY), 0);
    report(S::STT_USER_CANCEL, 0, "");
    EXPECT_EQ(stt().status(), SpeechToText::STATUS_IDLE);
}

TEST_F(SpeechToTextTest, FinishBeforeThePlatformStartedIsTooShort) {
    ASSERT_TRUE(stt().start());
    run(1);
    // While preparing there is nothing to finish, so the platform is told to cancel and the
    // recognizer itself reports the recording as too short. The six seconds that follow would
    // expose a preparation timer still running.
    stt().finish();
    EXPECT_EQ(stt().status(), SpeechToText::STATUS_IDLE);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(finishes, 0);
    run(6);
    EXPECT_EQ(statuses(), (std::vector<json>{error(E::STT_RECORD_TOO_SHORT)})) << "once, and no time-out";
}

TEST_F(SpeechToTextTest, PlatformErrorsEndTheRecognition) {
    // Two platform codes share one error. A code without a mapping becomes the unknown error and
    // travels on as text, here "1200".
    const struct {
        int platformCode;
        json reported;
    } rows[] = {{1102, error(E::STT_RECORD_TOO_SHORT)},
                {1103, error(E::STT_RECORD_TOO_SHORT)},
                {2001, error(E::STT_DEVICE_PREMISSION)},
                {1200, error(E::STT_UNKONWN_ERROR, "1200")}};
    for (const auto& r : rows) {
        heard.clear();
        // The same recognizer serves all rows, so a start that succeeds also proves that the
        // previous error left it idle.
        ASSERT_TRUE(stt().start()) << r.platformCode;
        report(S::STT_START_WORK, 0, "");
        run(1.01);
        report(S::STT_ERROR, r.platformCode, "");
        EXPECT_EQ(stt().status(), SpeechToText::STATUS_IDLE);
        EXPECT_EQ(statuses().back(), r.reported) << r.platformCode;
        const size_t n = statuses().size();
        run(6);
        EXPECT_EQ(statuses().size(), n) << "both timers stopped";
    }
}
