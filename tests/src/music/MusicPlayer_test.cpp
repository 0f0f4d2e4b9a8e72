// The sound player over the engine's audio (SDL's dummy driver) and a fresh key-value store: the
// sound table against the generated files, the stored switches and the host's sound switch, the
// momentary mute, missing sounds, and the background fades on the hand-stepped clock.
#include "music/MusicPlayer.h"

#include "common/SK.h"
#include "core/GameScene.h"
#include "core/LayerManager.h"
#include "engine/core/Director.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/UserDefault.h"
#include "framework/Ko.h"
#include "platform/windows/WindowsPlatform.h"
#include "res/GameRes.h"
#include "src/res/TestRes.h"
#include "support/Scene.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

class MusicPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::getInstance()->reset();
        ko::load();
        dir = useTestResources("music");
        ASSERT_TRUE(GameRes::load(readSourceRes));
        platform = std::make_shared<TestPlatform>();
        ko::get().platform = platform;
        scene = support::runScene();
        ko::log().setSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        ko::log().setSink(nullptr);
        eng::AudioEngine::end();
        eng::AudioEngine::setMusicVolume(1);
        eng::Director::getInstance()->reset();
        ko::get().platform.reset();
        eng::UserDefault::destroyInstance();
        fs::remove_all(dir);
    }
    int logged(const std::string& part) const {
        return static_cast<int>(std::count_if(
            log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }

    fs::path dir;
    std::shared_ptr<TestPlatform> platform;
    std::shared_ptr<GameScene> scene;
    std::vector<std::string> log;
};

} // namespace

TEST_F(MusicPlayerTest, EveryEffectOfTheSoundTableHasAGeneratedFile) {
    const auto table = nlohmann::json::parse(*readSourceRes(GameRes::PATH))["all_music"];
    ASSERT_GE(table.size(), 28u);
    for (const auto& [name, file] : table.items()) {
        EXPECT_TRUE(
            fs::is_regular_file(fs::path(std::getenv("TEXAS_BUILD_DIR")) / "res" / file.get<std::string>()))
            << name << " -> " << file;
    }
    MusicPlayer::load();
    for (const char* name : {"USER_ENTER", "FOLP", "ALLIN", "NOTICE", "phiz_oxv_diaoyu", "BTN"}) {
        EXPECT_TRUE(MusicPlayer::get().playMyEffect(name)) << name;
    }
    EXPECT_EQ(logged("no sound"), 0);
}

// The game-effects switch and the host's switch both gate playMyEffect; voice clips (_playEffect)
// ignore both; the stored values are inverted for the two sound switches only.
TEST_F(MusicPlayerTest, SwitchesAreStoredAndObeyed) {
    MusicPlayer::load();
    auto& m = MusicPlayer::get();
    EXPECT_FALSE(m.pauseGameEffects);
    EXPECT_FALSE(m.pauseChatEffects);
    EXPECT_TRUE(m.chatPopEffects);
    EXPECT_TRUE(m.playMyEffect("CHECK"));

    m.setEffectsEnabledExceptVoice(true);
    m.setEffectsEnabledChat(true);
    m.setEffectsEnabledChatPop(false);
    EXPECT_FALSE(m.playMyEffect("CHECK")) << "game effects off";
    EXPECT_TRUE(m._playEffect(GameRes::music("CHECK"))) << "a voice clip plays all the same";
    eng::UserDefault::destroyInstance(); // what the next run reads
    auto& store = eng::UserDefault::getInstance();
    EXPECT_TRUE(store.getBoolForKey(SK::IS_EFFECTS_ENABLED, false));
    EXPECT_TRUE(store.getBoolForKey(SK::IS_CAHT_EFFECTS_ENABLED, false));
    EXPECT_FALSE(store.getBoolForKey(SK::IS_CAHT_POP_EFFECTS_ENABLED, true));

    MusicPlayer::load();
    EXPECT_TRUE(MusicPlayer::get().getEffectsEnabledExceptVoice());
    EXPECT_TRUE(MusicPlayer::get().getChatEffectsEnabled());
    EXPECT_FALSE(MusicPlayer::get().getChatPopEnabled());
    MusicPlayer::get().setEffectsEnabledExceptVoice(false);
    platform->soundOn = false;
    MusicPlayer::get().initSetting();
    EXPECT_FALSE(MusicPlayer::get().playMyEffect("CHECK")) << "the host's sound is off";
}

TEST_F(MusicPlayerTest, MuteStopsWhatPlaysAndReleasingSilencesEverything) {
    MusicPlayer::load();
    auto& m = MusicPlayer::get();
    // Looped, so that it still plays when the mute comes however slowly the machine runs (the audio
    // device plays on real time).
    const auto id = m._playEffect(GameRes::music("STYLE_ROYALFLUSH"), true);
    ASSERT_TRUE(id);
    EXPECT_TRUE(eng::AudioEngine::isPlaying(*id));
    ASSERT_TRUE(m.playMyEffect("BTN"));
    m.setEffectMute(true);
    EXPECT_FALSE(eng::AudioEngine::isPlaying(*id));
    EXPECT_FALSE(m.playMyEffect("BTN"));
    EXPECT_FALSE(m._playEffect(GameRes::music("BTN")));
    m.setEffectMute(false);
    EXPECT_TRUE(m.playMyEffect("BTN"));

    m.destroyInstancing = true;
    EXPECT_FALSE(m._playEffect(GameRes::music("BTN")));
    m.destroyInstancing = false;
    m.destroyInstance();
    EXPECT_FALSE(eng::AudioEngine::isOpen());
    EXPECT_TRUE(m.playMyEffect("BTN")) << "the engine is made anew at the next play";
}

TEST_F(MusicPlayerTest, AMissingSoundLogsOnceAndPlaysNothing) {
    MusicPlayer::load();
    auto& m = MusicPlayer::get();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(m.playMyEffect("NO_SUCH_EFFECT"));
        EXPECT_FALSE(m._playEffect("sound/no_such_file.wav"));
    }
    EXPECT_EQ(logged("no sound for the effect NO_SUCH_EFFECT"), 1);
    EXPECT_EQ(logged("no sound for the file sound/no_such_file.wav"), 1);
}

// A fade-in started during a fade-out ends the fade-out at its next step; the fade-in brings the
// music volume to 1 after about 100 steps of 0.02 s.
TEST_F(MusicPlayerTest, AFadeInDuringAFadeOutWins) {
    MusicPlayer::load();
    auto& m = MusicPlayer::get();
    eng::AudioEngine::setEffectsVolume(0.5f);
    m.backgroundSineOut();
    EXPECT_TRUE(m.fadingOut());
    EXPECT_NEAR(eng::AudioEngine::getMusicVolume(), 0.49f, 1e-4);
    auto* d = eng::Director::getInstance();
    for (int i = 0; i < 10; ++i) {
        d->tick(0.02f);
    }
    EXPECT_NEAR(eng::AudioEngine::getMusicVolume(), 0.39f, 1e-3);
    m.backgroundSineOut(); // one at a time
    m.backgroundSineIn();
    EXPECT_TRUE(m.fadingIn());
    EXPECT_FALSE(m.fadingOut());
    d->tick(0.02f);
    EXPECT_FALSE(m.fadingOut());
    int steps = 0;
    while (m.fadingIn() && steps < 200) {
        d->tick(0.02f);
        ++steps;
    }
    EXPECT_FALSE(m.fadingIn());
    EXPECT_NEAR(steps, 100, 2);
    EXPECT_FLOAT_EQ(eng::AudioEngine::getMusicVolume(), 1.f);
    EXPECT_FALSE(eng::AudioEngine::isMusicPlaying()) << "there is never background music";
}

TEST_F(MusicPlayerTest, ChipSoundIsThrottledUntilItsReset) {
    MusicPlayer::load();
    auto& m = MusicPlayer::get();
    EXPECT_TRUE(m.playChipEffect());
    EXPECT_FALSE(m.playChipEffect()); // arms the reset
    EXPECT_FALSE(m.playChipEffect());
    eng::Director::getInstance()->tick(0.04f);
    EXPECT_FALSE(m.playChipEffect());
    eng::Director::getInstance()->tick(0.02f);
    EXPECT_TRUE(m.playChipEffect());
}
