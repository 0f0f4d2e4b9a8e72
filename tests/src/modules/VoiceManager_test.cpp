// The voice queue on the stepped engine clock, with the Android bridge over the fake host converting
// clips (the desktop stub refuses every conversion) and a real sound file to play.
#include "core/ET.h"
#include "engine/core/Director.h"
#include "engine/services/FileUtils.h"
#include "framework/Ko.h"
#include "modules/game/oxacomponents/VoiceManager.h"
#include "music/MusicPlayer.h"
#include "native/bridge/FakeHost.h"
#include "platform/android/AndroidPlatform.h"
#include "res/config/GameGlobals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

constexpr const char* OXA = "com/korvel/texas/util/TexasAPI";
constexpr float kStep = 0.05f;

void putLe(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((v >> (8 * i)) & 0xff);
    }
}

// A short silent 16-bit mono PCM WAV, the stand-in for a converted clip.
std::string silentWav() {
    constexpr std::uint32_t kRate = 8000, kSamples = 800;
    std::string w = "RIFF";
    putLe(w, 36 + kSamples * 2, 4);
    w += "WAVEfmt ";
    putLe(w, 16, 4);
    putLe(w, 1, 2);
    putLe(w, 1, 2);
    putLe(w, kRate, 4);
    putLe(w, kRate * 2, 4);
    putLe(w, 2, 2);
    putLe(w, 16, 2);
    w += "data";
    putLe(w, kSamples * 2, 4);
    w += std::string(kSamples * 2, '\0');
    return w;
}

class VoiceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        now = 0;
        lastSound = -1;
        lastHead = -1;
        soundsAt.clear();
        slotsAt.clear();
        broadcasts.clear();
        eng::Director::getInstance()->reset();
        ko::load();
        ET::build();
        dir = std::filesystem::path(testing::TempDir()) / ("texas_voice_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        clip = (dir / "clip.amr").string();
        std::ofstream(clip, std::ios::binary) << silentWav();
        G().DIRECTORY_VOICE_CACHE = dir.string() + "/";
        host = std::make_shared<native::FakeHost>();
        native::StaticBridge::install(host);
        convert(true);
        ko::get().platform = std::make_shared<AndroidPlatform>();
        MusicPlayer::get().setEffectMute(false);
        VoiceManager::reset();
        ko::event().addEvent(ET::BROADCASTING_PLAYING_VOICE, [this](const std::any& p) {
            broadcasts.push_back({now, std::any_cast<nlohmann::json>(p)});
        });
    }
    void TearDown() override {
        VoiceManager::reset();
        ko::get().platform.reset();
        native::StaticBridge::install(nullptr);
        eng::Director::getInstance()->reset();
        std::filesystem::remove_all(dir);
    }
    void convert(bool ok) { host->answer(OXA, "convertAmrToWav", {true, ok ? 1 : 0, {}}); }
    // Steps the clock; notes when each sound starts (a new sound id) and when each slot after the
    // first run's begins.
    void run(double seconds) {
        auto& v = VoiceManager::get();
        if (lastHead == -1) {
            lastHead = v.voiceHead;
        }
        for (double t = 0; t < seconds - 1e-6; t += kStep) {
            eng::Director::getInstance()->tick(kStep);
            host->update(kStep);
            now += kStep;
            if (v.handlerPlayingVoice != -1 && v.handlerPlayingVoice != lastSound) {
                lastSound = v.handlerPlayingVoice;
                soundsAt.push_back(now);
            }
            const int head = v.voiceHead;
            if (head != lastHead) {
                lastHead = head;
                slotsAt.push_back(now);
            }
        }
    }
    nlohmann::json entry(int uin, nlohmann::json duration, bool broadcasting = false) {
        nlohmann::json e = {{"uin", uin},
                            {"file", clip},
                            {"uuid", "u" + std::to_string(uin)},
                            {"broadcasting", broadcasting}};
        if (!duration.is_null()) {
            e["duration"] = duration;
        }
        return e;
    }

    std::filesystem::path dir;
    std::string clip;
    std::shared_ptr<native::FakeHost> host;
    double now = 0;
    int lastSound = -1;
    int lastHead = -1; // the head when the first run began
    std::vector<double> soundsAt, slotsAt;
    std::vector<std::pair<double, nlohmann::json>> broadcasts;
};

} // namespace

// Two 3 s clips appended while idle: sounds at 0.1 and 4.2 s, the second slot 4.1 s after the first;
// when the last slot ends the queue is reset.
TEST_F(VoiceManagerTest, SlotsFollowTheDeclaredDurations) {
    auto& v = VoiceManager::get();
    v.addVoice(entry(1, 3));
    v.addVoice(entry(2, 3));
    EXPECT_TRUE(v.isPlayingVoice);
    EXPECT_EQ(v.waiting(), 1u);
    run(9.0);
    ASSERT_EQ(soundsAt.size(), 2u);
    EXPECT_NEAR(soundsAt[0], 0.1, 1e-3);
    EXPECT_NEAR(soundsAt[1], 4.2, 1e-3);
    EXPECT_FALSE(v.isPlayingVoice);
    EXPECT_TRUE(v.queueVoices.empty());
    EXPECT_EQ(v.voiceHead, 1);
    EXPECT_EQ(v.voiceTail, 0);
    EXPECT_EQ(v.handlerPlayingVoice, -1);
}

// Durations as the pushes carry them: "5" tells the seat 6 s and the next slot comes 6.1 s later;
// none, or a text that is no plain length ("5abc", "1e9"), gives an 11.1 s slot and 11 s told; a
// length beyond a recording's 60 s is held to 60.
TEST_F(VoiceManagerTest, DurationsAreReadStrictly) {
    struct Row {
        nlohmann::json duration;
        double told;
    } rows[] = {{"5", 6}, {nullptr, 11}, {"5abc", 11}, {"1e9", 11},
                {"", 11}, {2.5, 3.5},    {"600", 61},  {-4, 11}};
    for (const auto& row : rows) {
        SetUp();
        auto& v = VoiceManager::get();
        v.addVoice(entry(7, row.duration, true));
        v.addVoice(entry(8, 1));
        ASSERT_EQ(broadcasts.size(), 1u) << row.duration;
        EXPECT_NEAR(broadcasts[0].first, 0, 1e-9) << "told at the slot's start, before the sound";
        EXPECT_EQ(broadcasts[0].second["uin"], 7);
        EXPECT_DOUBLE_EQ(broadcasts[0].second["duration"].get<double>(), row.told) << row.duration;
        run(row.told + 0.2);
        ASSERT_EQ(slotsAt.size(), 1u) << row.duration;
        EXPECT_NEAR(slotsAt[0], row.told + 0.1, 0.051) << row.duration;
        TearDown();
    }
}

// Interrupting: the playing clip's sound stops at once, the inserted one starts 0.1 s later, the
// interrupted one never comes back and the rest follows. Without interrupt the playing clip keeps its
// slot and the inserted one comes next.
TEST_F(VoiceManagerTest, InsertWithAndWithoutInterrupt) {
    auto& v = VoiceManager::get();
    v.addVoice(entry(1, 3));
    v.addVoice(entry(2, 3));
    run(1.0);
    const int first = v.handlerPlayingVoice;
    ASSERT_NE(first, -1);
    v.insertVoice(entry(9, 2), 1, true);
    EXPECT_NE(v.handlerPlayingVoice, first);
    EXPECT_EQ(v.handlerPlayingVoice, -1) << "the interrupted sound is stopped";
    run(0.1);
    EXPECT_NE(v.handlerPlayingVoice, -1);
    EXPECT_EQ(v.queueVoices[static_cast<size_t>(v.voiceHead - 2)]["uin"], 9);
    run(3.1); // 2 s + 1.1 s: clip 2 follows, clip 1 is not resumed
    EXPECT_EQ(v.queueVoices[static_cast<size_t>(v.voiceHead - 2)]["uin"], 2);

    v.insertVoice(entry(10, 1), 1, false);
    EXPECT_EQ(v.queueVoices[static_cast<size_t>(v.voiceHead - 2)]["uin"], 2) << "keeps its slot";
    v.addVoice(entry(11, 1));
    run(4.2);
    EXPECT_EQ(v.queueVoices[static_cast<size_t>(v.voiceHead - 2)]["uin"], 10);
    run(2.1);
    EXPECT_EQ(v.queueVoices[static_cast<size_t>(v.voiceHead - 2)]["uin"], 11);
}

// While recording nothing starts; the own clip, put in front after the recording, plays before the
// clips that waited, which then follow in their order.
TEST_F(VoiceManagerTest, RecordingBlocksAndTheOwnClipGoesFirst) {
    auto& v = VoiceManager::get();
    v.setIsRecordingVoice(true);
    v.addVoice(entry(1, 1));
    v.addVoice(entry(2, 1));
    run(1.0);
    EXPECT_FALSE(v.isPlayingVoice);
    EXPECT_TRUE(soundsAt.empty());
    v.setIsRecordingVoice(std::nullopt);
    nlohmann::json own = entry(42, 2);
    own["uuid"] = -1;
    v.insertVoice(own, 1, false);
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) {
        order.push_back(v.queueVoices[static_cast<size_t>(v.voiceHead - 2)]["uin"]);
        run(i == 0 ? 3.1 : 2.1);
    }
    EXPECT_EQ(order, (std::vector<int>{42, 1, 2}));
}

// A refused conversion plays nothing but keeps the slot and its broadcast; an entry with data only is
// written to the voice cache and played from there.
TEST_F(VoiceManagerTest, RefusedConversionKeepsTheSlotAndDataIsSaved) {
    convert(false);
    auto& v = VoiceManager::get();
    v.addVoice(entry(5, 2, true));
    v.addVoice(entry(6, 1));
    run(3.2);
    EXPECT_TRUE(soundsAt.empty());
    ASSERT_EQ(broadcasts.size(), 1u);
    EXPECT_DOUBLE_EQ(broadcasts[0].second["duration"].get<double>(), 3);
    ASSERT_EQ(slotsAt.size(), 1u);
    EXPECT_NEAR(slotsAt[0], 3.1, 0.051);

    convert(true);
    std::ifstream in(clip, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string saved = v.saveVoice({{"uin", 77}, {"data", bytes}});
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.rfind(dir.string() + "/voice77", 0), 0u) << saved;
    EXPECT_EQ(saved.substr(saved.size() - 4), ".amr");
    EXPECT_TRUE(v.saveVoice({{"uin", 77}}).empty());
    v.insertVoice({{"uin", 77}, {"data", bytes}, {"duration", 1}}, 1, true);
    run(0.2);
    EXPECT_NE(v.handlerPlayingVoice, -1);
    const auto converted = host->callsOf("convertAmrToWav");
    ASSERT_FALSE(converted.empty());
    EXPECT_EQ(converted.back().args[0].get<std::string>().rfind(dir.string() + "/voice77", 0), 0u);
}

// removeVoice drops the first waiting entry of that uuid; with none left the queue resets.
TEST_F(VoiceManagerTest, RemoveVoice) {
    auto& v = VoiceManager::get();
    v.setIsRecordingVoice(true);
    v.addVoice(entry(1, 1));
    v.addVoice(entry(2, 1));
    v.removeVoice("u1");
    ASSERT_EQ(v.waiting(), 1u);
    EXPECT_EQ(v.queueVoices[static_cast<size_t>(v.voiceHead - 1)]["uin"], 2);
    v.removeVoice("nobody");
    EXPECT_EQ(v.waiting(), 1u);
    v.removeVoice("u2");
    EXPECT_TRUE(v.queueVoices.empty());
    EXPECT_EQ(v.voiceHead, 1);
    EXPECT_EQ(v.voiceTail, 0);
}
