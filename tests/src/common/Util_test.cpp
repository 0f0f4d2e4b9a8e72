/*
 * Pins the texts that Util makes from amounts, remaining times, UTF-8 strings, cards and friend
 * remarks, along with small number helpers and the status and check-kind tables. The larger cases
 * are tables of rows run through one function, with the input added to the failure message.
 * Language is process-wide state: the amount and remaining-time tests load a language first, run
 * their rows, then switch and run the same rows again. The card test loads the game resources
 * before it asks for names.
 */
#include "common/GameConstants.h"
#include "common/Util.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"
#include "res/config/GameGlobals.h"
#include "res/config/GameStatus.h"
#include "src/res/TestRes.h"

#include <gtest/gtest.h>

#include <limits>

namespace {
// The global language name and the loaded text table must agree, so they are changed together. A
// failed ASSERT here leaves only this helper: the test is marked as failed, but its caller goes
// on.
void useLanguage(const std::string& lang) {
    G().GAME_LANG = lang;
    ASSERT_TRUE(GameTxt::load(lang, readSourceRes));
}
} // namespace

TEST(UtilAmounts, FormatTablesInBothLanguages) {
    struct Row {
        double amount;
        const char* cnString;
        const char* enString;
        const char* cnNumber;
        const char* enNumber;
    };
    // Chinese units start at 10,000 and 100,000,000, English ones at 1,000 and 1,000,000. The unit
    // is chosen before rounding, so 999999 is 999.999 thousand and shows as 1000k instead of
    // moving up a unit. Trailing zeros are dropped: 9999 becomes 10.00 and then 10k. The string
    // and number forms part at 12345678, where 1234.5678 keeps two decimals in the first and one
    // in the second.
    const Row rows[] = {
        {999, "999", "999", "999", "999"},
        {9999, "9999", "10k", "9999", "10k"},
        {12345, "1.23万", "12.35k", "1.23万", "12.35k"},
        {123456, "12.35万", "123.46k", "12.35万", "123.46k"},
        {125000, "12.5万", "125k", "12.5万", "125k"},
        {999999, "100万", "1000k", "100万", "1000k"},
        {12345678, "1234.57万", "12.35b", "1234.6万", "12.35b"},
        {99999999, "10000万", "100b", "10000万", "100b"},
        {123456789, "1.23亿", "123.46b", "1.23亿", "123.46b"},
        {-123456, "-12.35万", "-123.46k", "-12.35万", "-123.46k"},
        {0, "0", "0", "0", "0"},
        // Exact halves round up, though the amount over its unit has no exact binary form.
        {1005, "1005", "1.01k", "1005", "1.01k"},
        {2135, "2135", "2.14k", "2135", "2.14k"},
        {10050, "1.01万", "10.05k", "1.01万", "10.05k"},
        {12345650, "1234.57万", "12.35b", "1234.6万", "12.35b"},
        {9980000, "998万", "9.98b", "998万", "9.98b"},
        {9995000, "999.5万", "10b", "999.5万", "10b"},
    };
    useLanguage("cn");
    for (const auto& r : rows) {
        EXPECT_EQ(Util::getFormatString(r.amount), r.cnString) << r.amount;
        EXPECT_EQ(Util::getFormatNumber(r.amount).text, r.cnNumber) << r.amount;
    }
    useLanguage("en");
    for (const auto& r : rows) {
        EXPECT_EQ(Util::getFormatString(r.amount), r.enString) << r.amount;
        EXPECT_EQ(Util::getFormatNumber(r.amount).text, r.enNumber) << r.amount;
    }
    // A JSON text passes through unchanged and a null gives an empty text, so values can be handed
    // over without checking their type first.
    EXPECT_EQ(Util::getFormatString(nlohmann::json("abc")), "abc");
    EXPECT_EQ(Util::getFormatString(nlohmann::json()), "");
    // The unit begins at its own threshold, not just above it.
    EXPECT_EQ(Util::getFormatUnit(1000000).unit, Util::UNIT_TYPE_M);
}

TEST(UtilAmounts, LabelTextsAndFontSizes) {
    useLanguage("cn");
    // The label shows the magnitude; a caller that needs the sign has to draw it itself.
    const auto neg = Util::rightSizeByNumbers(-5000, 100, 24);
    EXPECT_EQ(neg.text, "5,000");
    const auto big = Util::rightSizeByNumbers(123456, 100, 24);
    EXPECT_EQ(big.text, "12.35万");
    // The unit form comes without a font size, so callers must test the optional before using it.
    EXPECT_FALSE(big.fontSize.has_value());
    const auto fitted = Util::rightSizeByNumbers(12345, 100, 25);
    EXPECT_EQ(fitted.text, "12,345");
    // The size asked for is the upper limit: "12,345" has six characters, and floor(99 / 6 * 20 /
    // 12) = 27 would fit, so 25 stays.
    EXPECT_EQ(fitted.fontSize, 25);
    EXPECT_EQ(Util::rightSizeByNumbers(12345, 40, 25).fontSize, 10); // floor(39 / 6 * 20 / 12)
    EXPECT_EQ(Util::rightSizeByNumbers(0, 100, 25).text, "0");
    EXPECT_EQ(Util::dotNumber(12345), "12,345");
    EXPECT_EQ(Util::dotNumber(999), "999");
    // Long amounts take the unit form here too, so the result is not always grouped digits.
    EXPECT_EQ(Util::dotNumber(1234567), "123.46万");

    // The amounts of one table in English, as its labels show them: the magnitude of the nearest
    // whole number, digits grouped below 100,000, the unit form from there.
    useLanguage("en");
    // Rounding comes before the choice of form: 99999.5 becomes 100000 and so reaches the unit
    // form, while 99999 stays grouped. The unit form then rounds again: 100005 is 100.005 thousand
    // and shows as 100.01k.
    const std::pair<double, const char*> labels[] = {
        {20000, "20,000"}, {80000, "80,000"},  {99999, "99,999"},  {99999.5, "100k"},   {116990, "116.99k"},
        {120000, "120k"},  {201100, "201.1k"}, {9980000, "9.98b"}, {10000000, "10b"},   {-40000, "40,000"},
        {2.5, "3"},        {0.4, "0"},         {1005, "1,005"},    {100005, "100.01k"},
    };
    for (const auto& [n, text] : labels) {
        EXPECT_EQ(Util::rightSizeByNumbers(n, 100, 24).text, text) << n;
    }
    // Cut, not rounded, unlike the labels above, where 2.5 becomes 3.
    EXPECT_EQ(Util::dotNumber(999.9), "999") << "the whole part";
}

TEST(UtilTimes, RemainingTimeInBothLanguages) {
    struct Row {
        double seconds;
        const char* en;
        const char* cn;
    };
    // Minutes are rounded up and parts that are zero are left out. 3700 s is one hour and 100 s,
    // which makes 2 minutes; 90061 s is 86400 + 3600 + 61, so a day, an hour and 2 minutes. No
    // time left gives an empty text.
    const Row rows[] = {
        {0, "", ""},
        {60, "1min", "1分钟"},
        {61, "2mins", "2分钟s"},
        {3700, "1h2mins", "1小时2分钟s"},
        {86400, "1day", "1天"},
        {90061, "1day1h2mins", "1天1小时2分钟s"},
    };
    useLanguage("en");
    for (const auto& r : rows) {
        EXPECT_EQ(Util::formatRemainTime(r.seconds), r.en) << r.seconds;
    }
    useLanguage("cn");
    for (const auto& r : rows) {
        EXPECT_EQ(Util::formatRemainTime(r.seconds), r.cn) << r.seconds;
    }
    // Only the length is checked, since the hour shown for a moment depends on the time zone.
    EXPECT_EQ(Util::getDigitalTime(0).size(), 5u);
}

TEST(UtilNumbers, StepsBitsAndAngles) {
    EXPECT_EQ(Util::getLaGanFudu(20), 1);
    EXPECT_EQ(Util::getLaGanFudu(200), 10);
    // 200 is the last value of its step; one more falls back to 1.
    EXPECT_EQ(Util::getLaGanFudu(201), 1);
    EXPECT_EQ(Util::binaryAnd(-1, 8), 8);
    EXPECT_EQ(Util::binaryAnd(6, 3), 2);
    // The operands are taken as unsigned 32-bit values, so -1 is all ones and the result is 2^32 -
    // 1, not -1.
    EXPECT_EQ(Util::binaryAnd(-1, -1), 4294967295.0);
    const Util::Point o{0, 0};
    EXPECT_EQ(Util::getAngle(o, {10, 0}), 0);
    EXPECT_EQ(Util::getAngle(o, {0, -10}), 90);
    EXPECT_EQ(Util::getAngle(o, {-10, 0}), 180);
    EXPECT_EQ(Util::getAngle(o, {0, 10}), 270);
    // The result is not brought into 0 to 360: this direction gives -45, not 315, so callers must
    // not rely on a range.
    EXPECT_DOUBLE_EQ(Util::getAngle(o, {10, 10}), -45);
    EXPECT_DOUBLE_EQ(Util::getLong(o, {3, 4}), 5);
}

TEST(UtilTexts, Utf8CutAndEmojiFilter) {
    // The limit counts bytes for wide text but is halved for plain ASCII: 12 keeps six letters, or
    // four characters of three bytes each.
    EXPECT_EQ(Util::subStringUTF8("abcdefghijklmn", 12), "abcdef");
    EXPECT_EQ(Util::subStringUTF8("一二三四五", 12), "一二三四");
    EXPECT_EQ(Util::subStringUTF8("a一二", 12), "a一二");   // a wide byte: kept whole
    EXPECT_EQ(Util::subStringUTF8("abcdef", 12), "abcdef"); // at most half: kept whole
    EXPECT_EQ(Util::subStringUTF8("abcdefghij", 12), "abcdef");
    EXPECT_EQ(Util::filterEmoji("ab\xF0\x9F\x98\x80"
                                "cd",
                                false),
              "abcd");
    // Three-byte characters stay, even a symbol such as U+2600; it is the four-byte sequence above
    // that is removed.
    EXPECT_EQ(Util::filterEmoji("a\xEF\xBC\x8C"
                                "b\xE2\x98\x80",
                                false),
              "a\xEF\xBC\x8C"
              "b\xE2\x98\x80");
    EXPECT_EQ(Util::filterEmoji("ab\xF0\x9F\x98\x80", true), "ab\xF0\x9F\x98\x80");
    // A lone lead byte that is the whole text comes back as it is, whereas a cut-off sequence
    // after other text is dropped.
    EXPECT_EQ(Util::filterEmoji("\xF0", false), "\xF0");
    EXPECT_EQ(Util::filterEmoji("a\xF0\x9F", false),
              "a"); // a cut-off emoji at the end is dropped, no overrun
}

TEST(UtilCards, KeysDescriptionsAndFaceDown) {
    ASSERT_TRUE(GameRes::load(readSourceRes));
    // Four numbers make one rank, and the remainder gives the suit. 51 / 4 = 12 is the king and 52
    // / 4 = 13 wraps to the ace, written 01. 51 and 55 both leave 3, so both are diamonds.
    EXPECT_EQ(Util::cardKey(51), "poker_f13");
    EXPECT_EQ(Util::getCardDescription(51), "方块K");
    EXPECT_EQ(Util::cardKey(52), "poker_r01");
    EXPECT_EQ(Util::getCardDescription(52), "红桃A");
    EXPECT_EQ(Util::getCardFileName(52), "game/poker/poker_r01.png");
    EXPECT_FALSE(Util::cardKey(-1).has_value());
    EXPECT_FALSE(Util::getCardDescription(std::nullopt).has_value());
    EXPECT_FALSE(Util::getCardFileName(-1).has_value());
    EXPECT_EQ(Util::getCardDescription(55), "方块A");
    // Past the last card a server value names nothing, and nothing is read past the rank table.
    for (const int v : {56, 99, 255, std::numeric_limits<int>::max()}) {
        EXPECT_FALSE(Util::getCardDescription(v).has_value()) << v;
        EXPECT_FALSE(Util::cardKey(v).has_value()) << v;
    }
}

TEST(UtilFriends, RemarkNameOrDefault) {
    const nlohmann::json remarks =
        nlohmann::json::array({{{"openid", "a"}, {"nick", "Alice"}}, {{"openid", "b"}, {"nick", ""}}});
    EXPECT_EQ(Util::getFriendRemark("a", "x", remarks), "Alice");
    // An empty stored nick counts as no remark, so the default is used.
    EXPECT_EQ(Util::getFriendRemark("b", "Bob", remarks), "Bob");
    EXPECT_EQ(Util::getFriendRemark(std::nullopt, std::nullopt, remarks), "");
}

TEST(StatusTables, RangesAndCheckKinds) {
    EXPECT_TRUE(UserStatus::isSeatedLoose(1015));
    // 1015 passes the loose test but not the strict one, so the two are not interchangeable.
    EXPECT_FALSE(UserStatus::isSeated(1015));
    EXPECT_TRUE(UserStatus::isSeated(2000));
    // Seated does not imply being in the hand.
    EXPECT_FALSE(UserStatus::isInHand(2000));
    EXPECT_FALSE(UserStatus::holdsCards(UserStatus::USER_STATE_LOSE));
    // A player who gave up still counts as holding cards, one who lost does not.
    EXPECT_TRUE(UserStatus::holdsCards(UserStatus::USER_STATE_GIVEUP));
    // An unknown kind gets a text of its own instead of an empty one.
    EXPECT_EQ(GameConstants::getUICheckTypeDescription(7), "未知类型");
    EXPECT_EQ(GameConstants::getUICheckTypeDescription(GameConstants::CHECKUI_CHIPS), "底池筹码");
}
