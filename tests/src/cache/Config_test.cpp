/*
 * Feeds the configuration store with messages built from small tables and checks what its queries
 * return afterwards. Each test makes its own Config, so only the saves within a test build on each
 * other. What a save does to older data depends on the field: the insurance sheets are replaced,
 * rooms are kept by id and the gift list is overwritten by position. The module flags go to the
 * process-wide G() instead of the store.
 */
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
    // The server sent "other" for -200, but the built-in text wins; id 7 has no fixed text and
    // keeps the server's. An unknown id gives no value.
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
    // An empty optional does not equal any number, so the rows with 0 demand a real 0. With a
    // sheet for 3 and 20 outs, 4 has no entry and gives 0, while 21 lies past the last entry and
    // gives 0.5.
    const struct {
        std::optional<int64_t> outs;
        double odds;
    } cases[] = {{3, 16}, {20, 1}, {21, 0.5}, {4, 0}, {-1, 0}, {std::nullopt, 0}};
    for (const auto& c : cases) {
        // A missing count is printed as -999, which no other case uses.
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
    // Rooms 10001 and 10002 count as custom rooms, 101 does not. The message lists carry_min 200
    // before 100, so the order checked below comes from sorting.
    ASSERT_EQ(config._customize_roomlist.size(), 2u);
    EXPECT_EQ(config._customize_roomlist[0].id, 10002);
    EXPECT_EQ(config._customize_roomlist[1].id, 10001);
    EXPECT_FALSE(config._customize_roomlist[1].call_time_gold)
        << "custom record keeps the first eleven fields";
    // The record found by id is the full one; only its copy in the custom list lacks the later
    // fields.
    EXPECT_EQ(config.getRoom(10001)->call_time_gold, 9);
    EXPECT_EQ(config.getRoom(10001)->bets, (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(config.getRoom(10002)->service_rate, 0.5);
    EXPECT_FALSE(config.getCustomizeRoomInfoById(101));
    EXPECT_EQ(config._customize_timelist, (std::vector<int64_t>{1, 2, 3}));

    // A later configuration with fewer rooms keeps the earlier ones.
    ASSERT_TRUE(config.saveConfig(fixtureMessage("Configuration", {{"room", json::array({{{"id", 101}}})}})));
    // Stops on null, since a room that is not known has no record to point to.
    ASSERT_NE(config.getRoom(10001), nullptr);
    // Room 101 had small_blind 1 and is sent again with its id alone. The field is now empty, so
    // the records are not merged.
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
    // 1 | 8 is 9, which sets two bits: two of these flags are on and the third stays off.
    EXPECT_TRUE(G().BOL_MODULE_BIT_STORE);
    EXPECT_FALSE(G().BOL_MODULE_BIT_EASY_BUY);
    EXPECT_TRUE(G().BOL_MODULE_BIT_ACTIVITY);
    EXPECT_TRUE(config.hiding_portrait.empty()) << "one entry is not enough";
    ASSERT_TRUE(config.getTimeBoxInfo());
    // The item is the one whose index equals box_index 1, and its duration is time_end minus
    // time_begin: 30 - 10 = 20. Item 0 would give 4.
    EXPECT_EQ((*config.getTimeBoxInfo())["duration"], 20);

    ASSERT_TRUE(config.saveConfig(fixtureMessage("Configuration", {{"hiding_portrait", {"a", "b", "c"}}})));
    // Of three entries the first two are kept.
    EXPECT_EQ(config.hiding_portrait, (std::vector<std::string>{"a", "b"}));
}

TEST(Config, NoMessageIsAFailure) {
    Config config;
    // A default-made reader holds no message, and saveConfig reports that as false.
    EXPECT_FALSE(config.saveConfig(native::pb::MessageReader()));
}

TEST(Config, RoomQueriesAndCustomRoomLists) {
    Config config;
    ASSERT_TRUE(config.saveConfig(fixtureMessage(
        "Configuration", {{"room", json::array({{{"id", 10001}, {"carry_min", 200}, {"small_blind", 5}},
                                                {{"id", 10002}, {"carry_min", 100}, {"small_blind", 1}},
                                                {{"id", 101}, {"group", 2}, {"small_blind", 1}},
                                                {{"id", 102}, {"group", 2}},
                                                {{"id", 103}, {"group", 3}}})},
                          {"private_times", {6, 2}},
                          {"buyin_multiples", {3, 1, 2}}})));
    // Reduces rooms to their ids for comparison; a room without an id shows up as -1.
    auto ids = [](const std::vector<RoomInfo>& rooms) {
        std::vector<int64_t> out;
        for (const auto& room : rooms) {
            out.push_back(room.id.value_or(-1));
        }
        return out;
    };
    // The type asked for is matched against the group field, and the rooms come back as 101, 102.
    EXPECT_EQ(ids(config.getRoomlistByType(2)), (std::vector<int64_t>{101, 102}));
    EXPECT_TRUE(config.getRoomlistByType(9).empty());
    EXPECT_EQ(ids(config.getCustomizeRoomList()), (std::vector<int64_t>{10002, 10001}));
    // The times are sorted, 6, 2 becoming 2, 6, whereas the buy-in multiples below keep the order
    // in which they were sent.
    EXPECT_EQ(config.getCustomizeRoomTimes(), (std::vector<int64_t>{2, 6}));
    EXPECT_EQ(config.getCustomizeRoomBuyinLimit(), (std::vector<int64_t>{3, 1, 2}));
    // Rooms 10002 and 101 both have a small blind of 1, so the answer shows that only custom rooms
    // are searched.
    EXPECT_EQ(config.getCustomizeRoomidByBlind(1), 10002) << "room 101 is not a custom room";
    EXPECT_EQ(config.getCustomizeRoomidByBlind(5), 10001);
    EXPECT_EQ(config.getCustomizeRoomidByBlind(7), std::nullopt);

    auto copy = config.getCustomizeRoomList();
    copy.clear();
    EXPECT_EQ(config._customize_roomlist.size(), 2u) << "callers get copies";
}

TEST(Config, GiftListIsOverwrittenEntryByEntry) {
    Config config;
    ASSERT_TRUE(config.saveConfig(fixtureMessage(
        "Configuration", {{"desk_gift_list",
                           json::array({{{"gold", 10}, {"item_id", 1}}, {{"gold", 20}, {"item_id", 2}}})}})));
    ASSERT_TRUE(config.saveConfig(fixtureMessage(
        "Configuration", {{"desk_gift_list", json::array({{{"gold", 30}, {"item_id", 3}}})}})));
    // The second list is shorter: entry 0 is overwritten and entry 1 stays from the first save.
    EXPECT_EQ(config._giftList,
              (json::array({{{"gold", 30}, {"item_id", 3}}, {{"gold", 20}, {"item_id", 2}}})));
}

TEST(Config, TimeBoxItemOnlyInsideItsRange) {
    Config config;
    // The items have the indexes 0 and 2, so -1 lies below the range and 3 above max_index.
    const struct {
        int boxIndex;
        bool found;
    } cases[] = {{-1, false}, {3, false}, {0, true}, {2, true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(config.saveConfig(fixtureMessage(
            "Configuration",
            {{"time_box",
              {{"box_index", c.boxIndex},
               {"items", json::array({{{"index", 0}, {"gold", 1}}, {{"index", 2}, {"gold", 3}}})}}}})));
        EXPECT_EQ(config.max_index, 2);
        EXPECT_EQ(config.getTimeBoxInfo().has_value(), c.found) << c.boxIndex;
    }
    // The last case of the loop was box_index 2. The list has just two items, so this one is found
    // by its index field and not by its position.
    ASSERT_TRUE(config.getTimeBoxInfo());
    EXPECT_EQ((*config.getTimeBoxInfo())["gold"], 3) << "the item of box_index 2";
}
