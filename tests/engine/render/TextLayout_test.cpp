// Line breaking of mixed Chinese and English text, with a fake measure (Latin 10, Chinese 20 per
// character) and with the real font through Label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Label.h"
#include "engine/render/TextLayout.h"

using namespace eng;

namespace {

float fakeWidth(const std::string& s) {
    float w = 0;
    for (const std::string& ch : TextLayout::characters(s))
        w += ch.size() == 1 ? 10.f : 20.f;
    return w;
}

struct WrapCase {
    const char* text;
    float width;
    std::vector<std::string> lines;
};

} // namespace

TEST(TextLayout, WrapsMixedChineseAndEnglish) {
    const WrapCase cases[] = {
        // Chinese breaks between any two characters.
        {"一二三四五六", 60, {"一二三", "四五六"}},
        // Latin breaks at blanks, and the blank at the break is dropped.
        {"hello world", 60, {"hello", "world"}},
        // A Chinese run right after a word breaks inside the run, not before the word.
        {"ok你好世界", 60, {"ok你好", "世界"}},
        // A word wider than the line is cut between characters.
        {"abcdefghij", 40, {"abcd", "efgh", "ij"}},
        // Explicit line breaks always break, also without a width.
        {"a\nb", 0, {"a", "b"}},
        {"牌桌 table 德州", 0, {"牌桌 table 德州"}},
        {"底池 Pot: 12,500 很大", 110, {"底池 Pot:", "12,500 很大"}},
        {"底池 Pot: 12,500 很大", 100, {"底池 Pot:", "12,500 很", "大"}},
        {"", 50, {""}},
    };
    for (const WrapCase& c : cases)
        EXPECT_EQ(TextLayout::wrap(c.text, c.width, fakeWidth), c.lines) << c.text << " @ " << c.width;
}

TEST(TextLayout, NoLineIsWiderThanTheWidthAndNothingIsLost) {
    const std::string text = "好牌！Nice hand, 下一把再战 see you next round 德州扑克 Texas";
    for (float width : {45.f, 80.f, 130.f}) {
        auto lines = TextLayout::wrap(text, width, fakeWidth);
        std::string joined;
        for (const auto& l : lines) {
            EXPECT_LE(fakeWidth(l), width) << l;
            joined += l;
        }
        std::string compact;
        for (char ch : text)
            if (ch != ' ')
                compact += ch;
        std::string joinedCompact;
        for (char ch : joined)
            if (ch != ' ')
                joinedCompact += ch;
        EXPECT_EQ(joinedCompact, compact) << width;
    }
}

TEST(Label, TrueTypeLabelWrapsAtItsWidthWithTheRealFont) {
    auto l = Label::createWithSystemFont("好牌！Nice hand, 下一把再战 see you next round", "Arial", 22,
                                         Size(200, 0));
    ASSERT_GT(l->getLineHeight(), 0.f) << "no CJK-capable font was found";
    EXPECT_GE(l->getStringNumLines(), 2);
    for (const auto& line : l->getLines())
        EXPECT_LE(l->measure(line), 200.f) << line;
    EXPECT_FLOAT_EQ(l->getContentSize().width, 200.f);
    EXPECT_FLOAT_EQ(l->getContentSize().height, l->getLineHeight() * l->getStringNumLines());
    // Chinese glyphs have a real width: the face substituted for "Arial" draws them.
    EXPECT_GT(l->measure("牌"), 10.f);

    // Without a box the label fits the text; a fixed box keeps its size.
    auto fit = Label::createWithTTF("Pot: 100", "fonts/none.ttf", 24);
    EXPECT_FLOAT_EQ(fit->getContentSize().width, std::ceil(fit->measure("Pot: 100")));
    EXPECT_EQ(fit->getStringNumLines(), 1);
    fit->setDimensions(300, 80);
    EXPECT_EQ(fit->getContentSize(), Size(300, 80));
}
