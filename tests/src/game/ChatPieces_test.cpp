// The chat panel's row sizes and the emoji panel's steps, as rows of cases.
#include "modules/game/oxacomponents/ChatBubble.h"
#include "modules/game/oxacomponents/FaceSteps.h"

#include <gtest/gtest.h>

#include <array>

// Checks pure functions with plain numbers, so no scene or clock is needed. The first test feeds
// voice lengths and text measurements to ChatBubble and probes each limit from both sides. The
// second keeps emoji heights in an array and passes them through FaceSteps, where one step's
// result is the next step's input.
TEST(ChatBubble, VoiceAndTextSizes) {
    // Growth is 6 per whole second up to 120: 19.9 s counts as 19 and gives 114, while 35 s gets
    // no more than 20 s.
    struct Voice {
        double seconds;
        float growth;
        const char* label;
    } voices[] = {{5, 30, "5\""}, {35, 120, "35\""}, {20, 120, "20\""}, {19.9, 114, "19\""}, {0, 0, "0\""}};
    for (const auto& v : voices) {
        EXPECT_FLOAT_EQ(ChatBubble::voiceGrowth(v.seconds), v.growth) << v.seconds;
        EXPECT_EQ(ChatBubble::voiceLabel(v.seconds), v.label) << v.seconds;
    }
    constexpr float kMax = 250;
    // The rows fit width = max(100, w + 40), height = h + 20 and rowGrowth = height beyond 70: a
    // text 80 high gives 100 and 30.
    struct Text {
        float w, h;
        ChatBubble::TextBox box;
    } texts[] = {{10, 30, {100, 50, 0}},
                 {120, 30, {160, 50, 0}},
                 {kMax, 30, {290, 50, 0}},
                 {kMax, 80, {290, 100, 30}},
                 {kMax, 50, {290, 70, 0}}};
    for (const auto& t : texts) {
        const auto box = ChatBubble::textBox(t.w, t.h, kMax);
        EXPECT_FLOAT_EQ(box.width, t.box.width) << t.w;
        EXPECT_FLOAT_EQ(box.height, t.box.height) << t.h;
        EXPECT_FLOAT_EQ(box.rowGrowth, t.box.rowGrowth) << t.h;
    }
    EXPECT_TRUE(ChatBubble::fitsOneLine(kMax, kMax));
    EXPECT_FALSE(ChatBubble::fitsOneLine(kMax + 0.5f, kMax));
    EXPECT_TRUE(ChatBubble::sendable(2 * kMax, kMax));
    EXPECT_FALSE(ChatBubble::sendable(2 * kMax + 0.5f, kMax));
}

// A 60-point pull in one step (k = 2): emoji 1 stays home, 2 does not move, 3 sinks 10 and 14 sinks
// 120; the released swipe's step puts every emoji home.
TEST(FaceSteps, AppearanceSteps) {
    // Emoji numbers start at 1, so slot 0 stays unused.
    std::array<float, FaceSteps::kCount + 1> y{};
    for (int n = 1; n <= FaceSteps::kCount; ++n) {
        y[n] = FaceSteps::home(n).y;
    }
    EXPECT_EQ(FaceSteps::home(1), eng::Vec2(75, 170));
    EXPECT_EQ(FaceSteps::home(7), eng::Vec2(675, 170));
    EXPECT_EQ(FaceSteps::home(8), eng::Vec2(75, 50));
    EXPECT_EQ(FaceSteps::home(14), eng::Vec2(675, 50));
    EXPECT_EQ(FaceSteps::k(60), 2);
    // With k = 2 an emoji past 2 sinks 10 per number: 8 sinks (8 - 2) * 10 = 60.
    struct Row {
        int n;
        float sunk;
    } rows[] = {{1, 0}, {2, 0}, {3, 10}, {8, 60}, {14, 120}};
    for (const auto& r : rows) {
        EXPECT_FLOAT_EQ(FaceSteps::stepY(r.n, y[r.n], 60), FaceSteps::home(r.n).y - r.sunk) << r.n;
        EXPECT_FLOAT_EQ(FaceSteps::stepY(r.n, FaceSteps::stepY(r.n, y[r.n], 60), 10000),
                        FaceSteps::home(r.n).y)
            << r.n;
    }
    EXPECT_FALSE(FaceSteps::enablesTaps(299.9f));
    EXPECT_TRUE(FaceSteps::enablesTaps(300));
    // Both axes move 4.9, about 6.9 in a straight line, yet it is a tap: each axis has its own
    // limit, and exactly 5 already fails.
    EXPECT_TRUE(FaceSteps::isTap({100, 100}, {104.9f, 95.1f}));
    EXPECT_FALSE(FaceSteps::isTap({100, 100}, {105, 100}));
    EXPECT_FALSE(FaceSteps::isTap({100, 100}, {100, 95}));
}
