// The voice clip of another player's chat content: which contents are clips and their clamped length.
#include "modules/game/VoiceClip.h"

#include <gtest/gtest.h>

TEST(VoiceClip, OnlyHttpClipsWithAPlainLengthAreClips) {
    const struct {
        const char* content;
        bool clip;
        double duration;
    } rows[] = {
        {"http://h.example/v/1.amr?voice_time=3", true, 3},
        {"HTTPS://h.example/v/1.amr?voice_time=12.5", true, 12.5},
        {"http://h.example/v.amr?voice_time=0", true, 1},    // clamped up
        {"http://h.example/v.amr?voice_time=0.4", true, 1},  // clamped up
        {"http://h.example/v.amr?voice_time=600", true, 60}, // clamped down
        {"https://h/x?voice_time=1&voice_time=7", false, 0}, // what follows the mark is not a number
        {"file:///etc/passwd?voice_time=3", false, 0},
        {"ftp://h/v.amr?voice_time=3", false, 0},
        {"/sdcard/v.amr?voice_time=3", false, 0},
        {"http://h/v.amr", false, 0},
        {"http://h/v.amr?voice_time=", false, 0},
        {"http://h/v.amr?voice_time=3s", false, 0},
        {"http://h/v.amr?voice_time=-3", false, 0},
        {"http://h/v.amr?voice_time=3.", false, 0},
        {"http://h/v.amr?voice_time=1e9", false, 0},
        {"http://h/v.amr?voice_time=99999999999999", false, 0},
        {"http://?voice_time=3", false, 0},
    };
    for (const auto& row : rows) {
        const auto clip = VoiceClip::parse(row.content);
        EXPECT_EQ(clip.has_value(), row.clip) << row.content;
        if (clip && row.clip) {
            EXPECT_DOUBLE_EQ(clip->duration, row.duration) << row.content;
            EXPECT_EQ(clip->url, row.content);
        }
    }
}
