#include "cache/Config.h"

#include "StoreFixture.h"
#include "res/config/GameGlobals.h"

#include <gtest/gtest.h>

using nlohmann::json;

TEST(Config, ServerErrorTextsYieldToTheFixedTimeoutText) {
    Config config;
    ASSERT_TRUE(config.saveConfig(fixtureMessage(
        "Configuration",
        {{"error_list", json::array({{{"id", -200}, {"msg", "other"}}, {{"id", 7}, {"msg", "seven"}}})}})));
    EXPECT_EQ(config.getErrorMsg(-200), "Network connection timed out, please try again later");
    EXPECT_EQ(config.getErrorMsg(7), "seven");
    EXPECT_EQ(config.getErrorMsg(8), std::nullopt);
}

TEST(Config, OddsByOuts) {
    Config config;
    ASSERT_TRUE(config.saveConfig(fixtureMessage("Configuration", json::object())));
    EXPECT_EQ(config.getOddsByOuts(5), std::nullopt) << "no sheet: no value, even for 0 outs";
    EXPECT_EQ(config.getOddsByOuts(0), std::nullopt);

    ASSERT_TRUE(config.saveConfig(fixtureMessage(
        "Configuration", {{"insurance_sheets", json::array({{{"outs_num", 3}, {"claim_odds", 16}},
                                                            {{"outs_num", 20}, {"claim_odds", 1}}})}})));
    const struct {
        std::optional<int64_t> outs;
        double odds;
    } cases[] = {{3, 16}, {20, 1}, {21, 0.5}, {4, 0}, {-1, 0}, {std::nullopt, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(config.getOddsByOuts(c.outs), c.odds) << c.outs.value_or(-999);
    }

    // The sheet is replaced at every save.
    ASSERT_TRUE(config.saveConfig(fixtureMessage("Configuration", json::object())));
    EXPECT_EQ(config.getOddsByOuts(3), std::nullopt);
}

TEST(Config, RoomsAccumulateAndCustomRoomsSortByCarryMin) {
    Config config;
    ASSERT_TRUE(config.saveConfig(fixtureMessage(
        "Configuration",
        {{"room", json::array({{{"id", 10001}, {"carry_min", 200}, {"call_time_gold", 9}, {"bets", {1, 2}}},
                               {{"id", 10002}, {"carry_min", 100}, {"service_rate", 0.5}},
                               {{"id", 101}, {"carry_min", 50}, {"small_blind", 1}, {"big_blind", 2}}})},
         {"private_times", {3, 1, 2}}})));
    ASSERT_EQ(config._customize_roomlist.size(), 2u);
    EXPECT_EQ(config._customize_roomlist[0].id, 10002);
    EXPECT_EQ(config._customize_roomlist[1].id, 10001);
    EXPECT_FALSE(config._customize_roomlist[1].call_time_gold)
        << "custom record keeps the first eleven fields";
    EXPECT_EQ(config.getRoom(10001)->call_time_gold, 9);
    EXPECT_EQ(config.getRoom(10001)->bets, (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(config.getRoom(10002)->service_rate, 0.5);
    EXPECT_FALSE(config.getCustomizeRoomInfoById(101));
    EXPECT_EQ(config._customize_timelist, (std::vector<int64_t>{1, 2, 3}));

    // A later configuration with fewer rooms keeps the earlier ones.
    ASSERT_TRUE(config.saveConfig(fixtureMessage("Configuration", {{"room", json::array({{{"id", 101}}})}})));
    ASSERT_NE(config.getRoom(10001), nullptr);
    EXPECT_FALSE(config.getRoom(101)->small_blind) << "a re-sent room replaces the earlier record";
    EXPECT_TRUE(config.getCustomizeRoomInfoById(10002));
}

TEST(Config, SmallTablesAndFlags) {
    Config config;
    ASSERT_TRUE(config.saveConfig(fixtureMessage(
        "Configuration",
        {{"modules", 1 | 8},
         {"hiding_portrait", {"only"}},
         {"time_box",
          {{"box_index", 1},
           {"items", json::array({{{"index", 0}, {"time_begin", 5}, {"time_end", 9}},
                                  {{"index", 1}, {"time_begin", 10}, {"time_end", 30}}})}}}})));
    EXPECT_TRUE(G().BOL_MODULE_BIT_STORE);
    EXPECT_FALSE(G().BOL_MODULE_BIT_EASY_BUY);
    EXPECT_TRUE(G().BOL_MODULE_BIT_ACTIVITY);
    EXPECT_TRUE(config.hiding_portrait.empty()) << "one entry is not enough";
    ASSERT_TRUE(config.getTimeBoxInfo());
    EXPECT_EQ((*config.getTimeBoxInfo())["duration"], 20);

    ASSERT_TRUE(config.saveConfig(fixtureMessage("Configuration", {{"hiding_portrait", {"a", "b", "c"}}})));
    EXPECT_EQ(config.hiding_portrait, (std::vector<std::string>{"a", "b"}));
}

TEST(Config, NoMessageIsAFailure) {
    Config config;
    EXPECT_FALSE(config.saveConfig(native::pb::MessageReader()));
}
