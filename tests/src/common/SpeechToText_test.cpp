// The speech recognizer's volume levels and its refusal where the platform offers no recognition.
#include "common/SpeechToText.h"

#include <gtest/gtest.h>

TEST(SpeechToText, VolumeLevels) {
    const std::pair<int, int> rows[] = {{50, 5}, {45, 4}, {40, 4}, {30, 3},
                                        {21, 2}, {20, 1}, {11, 1}, {10, 0}};
    for (const auto& [volume, level] : rows) {
        EXPECT_EQ(SpeechToText::levelOf(volume), level) << volume;
    }
}

TEST(SpeechToText, NoRecognitionWithoutThePlatformsStart) {
    SpeechToText::reset();
    SpeechToText::setRecognition({[] { return 0; }, {}, {}, {}}); // the desktop's answer
    EXPECT_FALSE(SpeechToText::get().start());
    EXPECT_EQ(SpeechToText::get().status(), SpeechToText::STATUS_IDLE);
    SpeechToText::setRecognition({});
}
