// Util: digit grouping, number parts, elapsed times, character-wise cuts and text tests.
#include "common/Util.h"
#include "res/GameTxt.h"
#include "res/config/GameGlobals.h"
#include "src/res/TestRes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(UtilNumbers, GroupingAndParts) {
    struct Row {
        const char* in;
        const char* sep;
        const char* out;
    };
    // Only the digits before the point are grouped, counted from the right, with the sign and the
    // fraction left alone. Text that does not read as one number, such as a lone minus or two
    // points, comes back as it was.
    const Row rows[] = {
        {"1234567", ",", "1,234,567"},
        {"-1234567.25", ",", "-1,234,567.25"},
        {"999", ",", "999"},
        {"1000", " ", "1 000"},
        {"123456", "'", "123'456"},
        {"12a4", ",", "12a4"}, // not a number: unchanged
        {"", ",", ""},
        {"-", ",", "-"},
        {"1.2.3", ",", "1.2.3"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(Util::matchStr(r.in, r.sep), r.out) << r.in;
    }
    // The smallest long long has no positive counterpart, so plain negation would overflow. The
    // result is the magnitude, without a sign.
    EXPECT_EQ(Util::groupDigits(std::numeric_limits<long long>::min()), "9,223,372,036,854,775,808");

    EXPECT_DOUBLE_EQ(Util::fix2point(12.3456), 12.35);
    // -0.125 is exact in binary, so this is a true tie, and it goes away from zero.
    EXPECT_DOUBLE_EQ(Util::fix2point(-0.125), -0.13);
    EXPECT_DOUBLE_EQ(Util::fix2point(7), 7);
    // Cut towards zero; rounding down would give -4.
    EXPECT_EQ(Util::getIntPart(-3.7), -3);
    EXPECT_EQ(Util::getIntPart(12345678901.9), 12345678901LL);
    // Converting NaN or a value beyond the integer range is undefined in C++, so both must be
    // caught before the cast and give 0.
    EXPECT_EQ(Util::getIntPart(std::nan("")), 0);
    EXPECT_EQ(Util::getIntPart(1e300), 0);
}

TEST(UtilTimes, ElapsedInTheLargestUnitAndDates) {
    G().GAME_LANG = "en";
    ASSERT_TRUE(GameTxt::load("en", readSourceRes));
    // A fixed moment passed in as the present keeps the results independent of the clock.
    const double now = 1700000000;
    struct Row {
        double ago;
        const char* en;
    };
    // Each unit is a whole division that drops the rest, with one minute as the least. 86399 s is
    // still 23h, 13 days are 1 week, 364 days are 364 / 30 = 12 months, and 800 days are 800 / 365
    // = 2 years.
    const Row rows[] = {
        {0, "1min"},
        {-500, "1min"}, // a moment to come
        {59, "1min"},
        {61, "1min"},
        {3599, "59min"},
        {3600, "1h"},
        {86399, "23h"},
        {86400, "1day"},
        {13 * 86400, "1week"},
        {30 * 86400, "1month"},
        {364 * 86400, "12month"},
        {800 * 86400, "2year"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(Util::formatTimer(now - r.ago, now), r.en) << r.ago;
    }
    ASSERT_TRUE(GameTxt::load("cn", readSourceRes));
    EXPECT_EQ(Util::formatTimer(now - 3 * 86400, now), "3天");
    EXPECT_EQ(Util::formatTimer(now - 7200, now), "2小时");

    const std::string d = Util::getTimeDescription(now);
    ASSERT_EQ(d.size(), 16u) << d; // YYYY-MM-DD HH:MM
    // Only the year is compared with a fixed text: the moment lies in mid-November, so the year is
    // the same in every time zone, while the hour is not.
    EXPECT_EQ(d.substr(0, 4), "2023");
    EXPECT_EQ(d.substr(11), Util::getDigitalTime(now));
    EXPECT_EQ(Util::getTimeDescription(std::numeric_limits<double>::infinity()), "");
}

TEST(UtilTexts, CharacterCutsNeverSplitACharacter) {
    const std::string cn = "一二三四五"; // 3 bytes, 2 columns each
    EXPECT_EQ(Util::getSubString(cn, 1, 2), "二三");
    // Start and count are in characters, the start from zero. A count past the end stops at the
    // end, and a start at the end or below zero gives an empty text.
    EXPECT_EQ(Util::getSubString("ab一c", 2, 10), "一c");
    EXPECT_EQ(Util::getSubString("abc", 3, 1), "");
    EXPECT_EQ(Util::getSubString("abc", -1, 2), "");
    // The literal is split because a hex escape takes every hex digit that follows it: "\x80bc"
    // would be read as one escape.
    EXPECT_EQ(Util::getMySubStr("a\xF0\x9F\x98\x80"
                                "bc",
                                2),
              "a\xF0\x9F\x98\x80");
    // A broken sequence is one character a byte, and is not read past the end.
    EXPECT_EQ(Util::getMySubStr("\xE4\xB8"
                                "x",
                                2),
              "\xE4\xB8");
    EXPECT_EQ(Util::getMySubStr("\xE4", 5), "\xE4");

    EXPECT_EQ(Util::getFixName("abcdef", 6), "abcdef");
    // The three dots count towards the limit, so 6 columns leave 3 for the name.
    EXPECT_EQ(Util::getFixName("abcdefg", 6), "abc...");
    EXPECT_EQ(Util::getFixName(cn, 10), cn);
    // Of 8 columns 5 are left beside the dots; two wide characters take 4 and a third would need
    // 6.
    EXPECT_EQ(Util::getFixName(cn, 8), "一二...");
    EXPECT_EQ(Util::getFixName("a一二三", 6), "a一..."); // 1 + 2 + 3 columns
    // A limit narrower than the dots still gives all three, so the result can be wider than asked.
    EXPECT_EQ(Util::getFixName("abcd", 2), "...");
}

TEST(UtilTexts, TrimSpacesNicksAndInviteCodes) {
    EXPECT_EQ(Util::stringTrim("  a b \t\r\n"), "a b");
    // These three bytes are the ideographic space U+3000, trimmed like the ASCII spaces.
    EXPECT_EQ(Util::stringTrim("\xE3\x80\x80"
                               "名字"
                               "\xE3\x80\x80"),
              "名字");
    EXPECT_EQ(Util::stringTrim("名"), "名"); // its last byte is no space
    EXPECT_TRUE(Util::isAllSpaceStr(""));
    EXPECT_TRUE(Util::isAllSpaceStr(" \t\xE3\x80\x80\n"));
    EXPECT_FALSE(Util::isAllSpaceStr(" . "));

    EXPECT_TRUE(Util::getHidingStatusFromNick("***"));
    // An empty nick is not a hidden one, although an empty text does count as all spaces above.
    EXPECT_FALSE(Util::getHidingStatusFromNick(""));
    EXPECT_FALSE(Util::getHidingStatusFromNick("a**"));

    EXPECT_TRUE(Util::isInviteCode("100001"));
    // Together these pin exactly six ASCII digits: a leading space is not trimmed away and a
    // full-width digit is refused.
    for (const char* bad : {"", "10001", "1000011", "10a001", " 100001", "１00001"}) {
        EXPECT_FALSE(Util::isInviteCode(bad)) << bad;
    }
}
