#include "core/ET.h"
#include "engine/core/Director.h"
#include "framework/Ko.h"
#include "modules/game/oxacomponents/VoiceManager.h"

#include <gtest/gtest.h>

namespace {
void runFor(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.05f) {
        eng::Director::getInstance()->tick(0.05f);
    }
}
} // namespace

TEST(VoiceManager, QueuePlaysOneClipAtATimeAndWaitsForRecording) {
    eng::Director::getInstance()->reset();
    ko::load();
    ET::build();
    VoiceManager::reset();
    auto& v = VoiceManager::get();
    std::vector<nlohmann::json> announced;
    ko::event().addEvent(ET::BROADCASTING_PLAYING_VOICE,
                         [&](const std::any& p) { announced.push_back(std::any_cast<nlohmann::json>(p)); });

    v.addVoice({{"uin", 1}, {"duration", "2"}, {"broadcasting", true}});
    v.addVoice({{"uin", 2}, {"duration", 1}});
    EXPECT_TRUE(v.isPlayingVoice);
    EXPECT_EQ(v.waiting(), 1u);
    runFor(0.15f);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0]["duration"], 3.0);
    runFor(3.1f); // 2 s + 1.1 s after its start at 0.1 s: the second clip begins
    EXPECT_EQ(v.current()["uin"], 2);
    EXPECT_EQ(v.waiting(), 0u);

    // While recording, the queue starts nothing; stopping keeps what waits.
    v.stopPlaying();
    v.setIsRecordingVoice(true);
    v.addVoice({{"uin", 3}});
    v.insertVoice({{"uin", 4}}, 1, false);
    EXPECT_FALSE(v.isPlayingVoice);
    EXPECT_EQ(v.waiting(), 2u);
    v.setIsRecordingVoice(std::nullopt);
    v.playNext();
    EXPECT_EQ(v.current()["uin"], 4);
    eng::Director::getInstance()->reset();
}
