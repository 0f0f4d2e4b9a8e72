/*
 * Plays the build's sound files through the static AudioEngine and checks ids, volumes, music and
 * the opening and closing of the device. The fixture points the shared FileUtils at the build
 * directory before a test, and afterwards closes the engine and resets what the tests changed,
 * since both outlive a single test. Effects are followed by the id play2d returns, while music has
 * no id and is asked about directly. No test opens the device itself: the first use does.
 */
#include "engine/services/AudioEngine.h"

#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>

using eng::AudioEngine;

namespace {

// The generated effects of the build (tools/sndgen), found through the search paths like the client.
class AudioEngineTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, but TearDown still runs.
    void SetUp() override {
        const char* build = std::getenv("TEXAS_BUILD_DIR");
        ASSERT_NE(build, nullptr);
        auto& fu = eng::FileUtils::getInstance();
        fu.setResourceRoots({build});
        // Joined to the root, so "sound/btn.wav" is looked up as res/sound/btn.wav under the build
        // directory.
        fu.setSearchPaths({"res/"});
    }
    void TearDown() override {
        AudioEngine::end();
        AudioEngine::setMute(false);
        AudioEngine::setEffectsVolume(1);
        eng::FileUtils::getInstance().setResourceRoots({});
        eng::FileUtils::getInstance().setSearchPaths({});
    }
};

TEST_F(AudioEngineTest, EveryNamedEffectIsGeneratedAndLoads) {
    const char* names[] = {"user_enter",
                           "task_finish",
                           "folp",
                           "add_chips",
                           "allin",
                           "check",
                           "notice",
                           "out",
                           "chip_to_pool",
                           "chip_to_playre",
                           "task_gold",
                           "btn",
                           "g_alarm",
                           "fapai",
                           "fapai3",
                           "addchip",
                           "game_win",
                           "style_calabash",
                           "style_flush",
                           "style_kingkong",
                           "style_royalflush",
                           "phiz_oxv_xihongshi",
                           "phiz_oxv_touji",
                           "phiz_oxv_daoshui",
                           "phiz_oxv_ganbei",
                           "phiz_oxv_diaoyu",
                           "chip",
                           "lob_bg"};
    for (const char* n : names) {
        // EXPECT lets the loop go on, so one run names each effect that fails to load.
        EXPECT_TRUE(AudioEngine::preload(std::string("sound/") + n + ".wav")) << n;
    }
    // SDL's dummy driver makes no sound, so no audio hardware is needed.
    EXPECT_EQ(AudioEngine::driverName(), "dummy");
}

TEST_F(AudioEngineTest, EffectsPlayAndStopById) {
    // Effects whose playing state is checked later are started with true; calls that only look at
    // the id leave it out.
    int a = AudioEngine::play2d("sound/btn.wav", true);
    int b = AudioEngine::play2d("sound/g_alarm.wav", true, 0.5f);
    ASSERT_NE(a, AudioEngine::INVALID_ID);
    EXPECT_GT(b, a);
    EXPECT_TRUE(AudioEngine::isPlaying(a));
    EXPECT_TRUE(AudioEngine::isPlaying(b));

    AudioEngine::stop(a);
    EXPECT_FALSE(AudioEngine::isPlaying(a));
    EXPECT_TRUE(AudioEngine::isPlaying(b));

    // A paused effect still holds its id; resuming carries on.
    AudioEngine::pauseAll();
    EXPECT_TRUE(AudioEngine::isPlaying(b));
    // An effect started during the pause gets a live id as well, and stopAllEffects below must end
    // it too.
    int c = AudioEngine::play2d("sound/btn.wav", true);
    EXPECT_TRUE(AudioEngine::isPlaying(c));
    AudioEngine::resumeAll();

    AudioEngine::stopAllEffects();
    EXPECT_FALSE(AudioEngine::isPlaying(b));
    EXPECT_FALSE(AudioEngine::isPlaying(c));
    AudioEngine::stop(b); // stale ids are harmless

    // A missing file gives INVALID_ID, which isPlaying accepts and answers with false.
    EXPECT_EQ(AudioEngine::play2d("sound/no_such.wav"), AudioEngine::INVALID_ID);
    EXPECT_FALSE(AudioEngine::isPlaying(AudioEngine::INVALID_ID));
}

TEST_F(AudioEngineTest, VolumesClampAndMuteKeepsThem) {
    // Volumes are held to 0..1: 2.0 becomes 1.0, and -1.0 becomes 0.0 below.
    AudioEngine::setEffectsVolume(2.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getEffectsVolume(), 1.0f);
    AudioEngine::setMusicVolume(-1.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getMusicVolume(), 0.0f);
    AudioEngine::setEffectsVolume(0.4f);
    AudioEngine::setMute(true);
    EXPECT_TRUE(AudioEngine::isMute());
    EXPECT_FLOAT_EQ(AudioEngine::getEffectsVolume(), 0.4f);
    // Muting does not refuse playback: the effect still gets a valid id.
    EXPECT_NE(AudioEngine::play2d("sound/btn.wav"), AudioEngine::INVALID_ID);
    // TearDown does not reset the music volume, so it is put back here.
    AudioEngine::setMusicVolume(1.0f);
}

TEST_F(AudioEngineTest, MusicPlaysLoopedUntilStopped) {
    ASSERT_TRUE(AudioEngine::playMusic("sound/lob_bg.wav"));
    EXPECT_TRUE(AudioEngine::isMusicPlaying());
    AudioEngine::stopMusic(true);
    EXPECT_FALSE(AudioEngine::isMusicPlaying());
    EXPECT_FALSE(AudioEngine::playMusic("sound/none.wav"));
}

TEST_F(AudioEngineTest, EndReleasesAndTheNextUseOpensAgain) {
    int before = AudioEngine::play2d("sound/chip.wav", true);
    ASSERT_TRUE(AudioEngine::isOpen());
    AudioEngine::end();
    EXPECT_FALSE(AudioEngine::isOpen());
    EXPECT_FALSE(AudioEngine::isPlaying(before));
    // An id from before end() may still be passed to stop.
    AudioEngine::stop(before);

    int after = AudioEngine::play2d("sound/chip.wav", true);
    EXPECT_TRUE(AudioEngine::isOpen());
    EXPECT_GT(after, before); // ids are never reused
    EXPECT_TRUE(AudioEngine::isPlaying(after));
    EXPECT_FALSE(AudioEngine::isPlaying(before));
}

TEST_F(AudioEngineTest, WithoutAUsableDeviceFallsBackToTheDummyDriver) {
    // The driver is chosen on opening, so the engine must be closed before the variable changes.
    AudioEngine::end();
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    // Copied, because setenv may invalidate the text getenv returned; afterwards saved only tells
    // whether the variable was set.
    std::string keep = saved ? saved : "";
    ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    int id = AudioEngine::play2d("sound/notice.wav", true);
    EXPECT_NE(id, AudioEngine::INVALID_ID);
    EXPECT_EQ(AudioEngine::driverName(), "dummy");
    EXPECT_TRUE(AudioEngine::isPlaying(id));
    // Closed again so that the next test opens under the restored environment.
    AudioEngine::end();
    if (saved) {
        ::setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
    } else {
        ::unsetenv("SDL_AUDIODRIVER");
    }
}

} // namespace
