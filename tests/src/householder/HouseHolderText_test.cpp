// The owner's hour texts: in English the format text takes an "s" for any number of hours but 1;
// the Chinese texts have no plural, so nothing is appended after them.
#include "modules/householder/HouseHolderText.h"

#include "src/res/TestRes.h"

#include "res/GameTxt.h"

#include <gtest/gtest.h>

TEST(HouseHolderText, ThePluralIsEnglishAndForEveryNumberButOne) {
    ASSERT_TRUE(GameTxt::load("en", readSourceRes));
    const std::string en = GameTxt::text("householder_lasthour");
    const struct {
        double hours;
        std::string text;
    } rows[] = {
        {6, formatText(en + "s", {"6"})},     {2, formatText(en + "s", {"2"})},
        {1.5, formatText(en + "s", {"1.5"})}, {1, formatText(en, {"1"})},
        {0.5, formatText(en + "s", {"0.5"})},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(HouseHolderText::hours("householder_lasthour", r.hours), r.text) << r.hours;
    }
    EXPECT_EQ(HouseHolderText::deskLength(5'400), formatText(en + "s", {"1.5"}));

    ASSERT_TRUE(GameTxt::load("cn", readSourceRes));
    const std::string cn = GameTxt::text("householder_lasthour");
    EXPECT_EQ(HouseHolderText::hours("householder_lasthour", 2), formatText(cn, {"2"}));
    EXPECT_EQ(HouseHolderText::timeBought(4, {}),
              formatText(GameTxt::text("householder_delayrules2"), {"2"}));
}
