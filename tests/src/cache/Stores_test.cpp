#include "cache/Cache.h"

#include "StoreFixture.h"

#include <gtest/gtest.h>

using nlohmann::json;

TEST(User, LoginThenOwnProfile) {
    User user;
    user.updateCacheByLogin(fixtureMessage("LoginReply", {{"uin", 42},
                                                          {"key", "k"},
                                                          {"nick", "n"},
                                                          {"gold", 5000000000LL},
                                                          {"patch_update", {{"patch_status", 2}}},
                                                          {"max_history_cards", {1, 2, 3, 4, 5}}}));
    EXPECT_EQ(user.uin(), 42);
    EXPECT_EQ(user.getInt("gold"), 5000000000LL);
    EXPECT_EQ(user.data["patch_update"], (json{{"patch_status", 2}}));
    EXPECT_EQ(user.data["max_history_cards"].size(), 5u);

    // Another player's profile changes nothing.
    const json before = user.data;
    user.updateCacheByUseInfo(fixtureMessage("Profile", {{"nick", "other"}}), 43);
    EXPECT_EQ(user.data, before);

    user.updateCacheByUseInfo(
        fixtureMessage(
            "Profile",
            {{"nick", "me"}, {"vip_days", 3}, {"gifts", json::array({{{"id", 0}, {"category", 2}}})}}),
        42);
    EXPECT_EQ(user.getText("nick"), "me");
    EXPECT_EQ(user.data["gifts"]["1"]["category"], 3) << "keyed by id + 1, category + 1";
    EXPECT_TRUE(user.data["send_gifts"].empty());
    EXPECT_TRUE(user.isVip());
    EXPECT_TRUE(user.data["max_history_cards"].empty()) << "rebuilt from the profile";
}

TEST(Profit, EntriesGoToTheirLists) {
    Profit profit;
    profit.updateWithData(fixtureMessage(
        "Stat",
        {{"round_count", 4},
         {"uuid", "u1"},
         {"data_list",
          json::array({
              {{"uin", 1}, {"status", 1}, {"just_view", 0}},                         // now
              {{"uin", 2}, {"status", 1}, {"just_view", 1}, {"exchange_chips", 10}}, // leave, view, online
              {{"uin", 3}, {"status", 1}, {"just_view", 1}},                         // view, online
              {{"uin", 4}, {"status", 0}, {"just_view", 0}},                         // nowhere
              {{"uin", 5}, {"status", 0}, {"just_view", 1}},                         // view, leave-view
          })}}));
    auto uins = [](const Profit::List& list) {
        std::vector<int64_t> out;
        for (const auto& e : list) {
            out.push_back(e["uin"].get<int64_t>());
        }
        return out;
    };
    EXPECT_EQ(uins(profit.getNowList()), (std::vector<int64_t>{1}));
    EXPECT_EQ(uins(profit.getLeaveList()), (std::vector<int64_t>{2}));
    EXPECT_EQ(uins(profit.getViewList()), (std::vector<int64_t>{2, 3, 5}));
    EXPECT_EQ(uins(profit.getOnlineViewList()), (std::vector<int64_t>{2, 3}));
    EXPECT_EQ(uins(profit.getLeaveViewList()), (std::vector<int64_t>{5}));
    EXPECT_EQ(profit.getUUID(), "u1");

    // An empty data_list updates the totals and keeps the lists.
    profit.updateWithData(fixtureMessage("Stat", {{"round_count", 5}}));
    EXPECT_EQ(profit.round_count, 5);
    EXPECT_EQ(uins(profit.getViewList()), (std::vector<int64_t>{2, 3, 5}));
}

TEST(FriendInfo, RemarksAndOnlineFriends) {
    FriendInfo info;
    info.saveRemarkList(json::array({{{"nick", "A"}, {"openid", "o1"}, {"extra", 1}}}));
    ASSERT_EQ(info.remarklist.size(), 1u);
    EXPECT_EQ(info.remarklist["1"], (json{{"nick", "A"}, {"openid", "o1"}}));
    info.saveRemarkList(json::object());
    EXPECT_TRUE(info.remarklist.empty());

    info.updateOnLineFriendList(
        fixtureMessage("FriendList", {{"friends", json::array({{{"uin", 7}, {"nick", "x"}}})}}));
    ASSERT_EQ(info.onlineFriends.size(), 1u);
    EXPECT_EQ(info.onlineFriends[0]["uin"], 7);
    info.updateOnLineFriendList(native::pb::MessageReader());
    EXPECT_TRUE(info.onlineFriends.empty());
}

TEST(Cache, ResetMakesEveryStoreAnew) {
    Cache& cache = Cache::instance();
    cache.GlobalInfo->setGameReBackFlag(true);
    cache.chat.push_back(json{{"content", "hi"}});
    const auto oldConfig = cache.Config;
    cache.reset();
    EXPECT_FALSE(cache.GlobalInfo->getGameReBackFlag());
    EXPECT_TRUE(cache.chat.empty());
    EXPECT_NE(cache.Config, oldConfig);
    EXPECT_EQ(cache.desk, nullptr) << "no desk model registered in this program";
}
