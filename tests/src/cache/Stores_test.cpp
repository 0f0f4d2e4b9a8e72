/*
 * Checks the stores for the player, the profit list and the friends, and the Cache that holds
 * them, with messages and plain JSON as input. For the player the order matters: the login reply
 * sets the uin, and later profiles and pushes are compared with it before they change anything.
 * The other stores keep lists, where the tests look at how entries are sorted out, what replaces a
 * list and what empties it.
 */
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
    // The amount does not fit into 32 bits, so it shows that the value keeps its full width on the
    // way in and out.
    EXPECT_EQ(user.getInt("gold"), 5000000000LL);
    EXPECT_EQ(user.data["patch_update"], (json{{"patch_status", 2}}));
    EXPECT_EQ(user.data["max_history_cards"].size(), 5u);

    // Another player's profile changes nothing.
    const json before = user.data;
    // The profile message has no uin here; the second argument says whose it is, and 43 is not the
    // signed-in 42.
    user.updateCacheByUseInfo(fixtureMessage("Profile", {{"nick", "other"}}), 43);
    EXPECT_EQ(user.data, before);

    user.updateCacheByUseInfo(
        fixtureMessage(
            "Profile",
            {{"nick", "me"}, {"vip_days", 3}, {"gifts", json::array({{{"id", 0}, {"category", 2}}})}}),
        42);
    EXPECT_EQ(user.getText("nick"), "me");
    // The gift with id 0 and category 2 is stored under the text key "1" with category 3.
    EXPECT_EQ(user.data["gifts"]["1"]["category"], 3) << "keyed by id + 1, category + 1";
    EXPECT_TRUE(user.data["send_gifts"].empty());
    EXPECT_TRUE(user.isVip());
    // The login reply had brought five cards. This profile has none, so a full profile empties the
    // list instead of leaving it as it was.
    EXPECT_TRUE(user.data["max_history_cards"].empty()) << "rebuilt from the profile";
}

namespace {

// A message of the shipped schema, filled from a plain table.
native::pb::MessageReader schemaMessage(const std::string& name, const json& table) {
    return support::wire(name, table);
}

// Goes through both steps, login and own profile. The result is uin 42 with the nick "me" and no
// VIP days.
User signedIn() {
    User user;
    user.updateCacheByLogin(fixtureMessage("LoginReply", {{"uin", 42}, {"nick", "n"}}));
    user.updateCacheByUseInfo(fixtureMessage("Profile", {{"nick", "me"}, {"vip_days", 0}}), 42);
    return user;
}

} // namespace

TEST(User, ProfileChangePushUpdatesOnlyTheFieldsItCarries) {
    User user = signedIn();
    user.updateCacheByProfileChange(
        schemaMessage("EvtProfileChange", {{"uin", 42}, {"vip_days", 5}, {"hiding", 1}}));
    EXPECT_EQ(user.getText("nick"), "me") << "a field the push lacks stays";
    EXPECT_TRUE(user.isVip());
    EXPECT_TRUE(user.isHiding());

    user.updateCacheByProfileChange(schemaMessage("EvtProfileChange", {{"uin", 43}, {"nick", "other"}}));
    EXPECT_EQ(user.getText("nick"), "me") << "another player's change is ignored";
    // A push without a uin is taken as the player's own. It also lacks hiding, so only vip_days,
    // now 0, changes the answer of isHiding().
    user.updateCacheByProfileChange(schemaMessage("EvtProfileChange", {{"nick", "new"}, {"vip_days", 0}}));
    EXPECT_EQ(user.getText("nick"), "new");
    EXPECT_FALSE(user.isHiding()) << "hiding counts only for a VIP";
    EXPECT_EQ(user.uin(), 42);
}

TEST(User, BeautyInfoFromAMessageOrJsonText) {
    User user = signedIn();
    // Before any data arrives the result is an empty object, not null.
    EXPECT_EQ(user.getBeautyInfo(), json::object());
    user.updateBeautyInfo(fixtureMessage("Beauty", {{"beauty", 7}, {"nick", "not a beauty field"}}));
    // Only beauty fields are taken over, so the nick in the same message changes neither this
    // result nor the player's name.
    EXPECT_EQ(user.getBeautyInfo(), (json{{"beauty", 7}}));
    EXPECT_EQ(user.getText("nick"), "me");

    EXPECT_TRUE(user.updateBeautyInfoByJson(R"({"is_beauty":1,"last_week_beauty_rank":3,"uin":9})"));
    // The text adds to what the message brought: beauty 7 stays. The uin 9 in the text is ignored.
    EXPECT_EQ(user.getBeautyInfo(), (json{{"beauty", 7}, {"is_beauty", 1}, {"last_week_beauty_rank", 3}}));
    EXPECT_EQ(user.uin(), 42);
    // Empty text, broken text, an array and a bare number are all refused, and the stored value
    // below is still 7.
    for (const char* bad : {"", "not json", "[1,2]", "5"}) {
        EXPECT_FALSE(user.updateBeautyInfoByJson(bad)) << bad;
    }
    EXPECT_EQ(user.getInt("beauty"), 7);
}

TEST(Profit, EntriesGoToTheirLists) {
    Profit profit;
    // One entry can land in several lists. Entries 2 and 3 differ only in exchange_chips: with 10
    // chips, entry 2 is also in the leave list. Entry 4, with status 0 and no viewing, is in none.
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
    // Reduces a list to its uins, which keeps the order of the entries visible in the comparison.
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
    // Remarks are keyed by position as text, starting at "1", and only the nick and the openid are
    // kept.
    EXPECT_EQ(info.remarklist["1"], (json{{"nick", "A"}, {"openid", "o1"}}));
    // An object in place of an array empties the list.
    info.saveRemarkList(json::object());
    EXPECT_TRUE(info.remarklist.empty());

    info.updateOnLineFriendList(
        fixtureMessage("FriendList", {{"friends", json::array({{{"uin", 7}, {"nick", "x"}}})}}));
    ASSERT_EQ(info.onlineFriends.size(), 1u);
    EXPECT_EQ(info.onlineFriends[0]["uin"], 7);
    // A reader without a message clears the online friends instead of keeping the old ones.
    info.updateOnLineFriendList(native::pb::MessageReader());
    EXPECT_TRUE(info.onlineFriends.empty());
}

TEST(FriendInfo, FriendCollectAndGiftLists) {
    FriendInfo info;
    info.updateFriendList(json::array({{{"uin", 1}, {"nick", "a"}}, {{"uin", 2}}, "not a record"}));
    info.updateCollectList(json::array({{{"uin", 2}}, {{"uin", 3}}}));
    info.updateGiftList(json::array({{{"uin", 2}}}));
    // The third entry is a plain text, not a record, and is skipped.
    ASSERT_EQ(info.friendList.size(), 2u);

    // The answer comes from looking up the friend's uin in the gift list, which holds only 2. A
    // record without a uin counts as not having sent one.
    EXPECT_TRUE(info.haveSendGift(info.friendList[1]));
    EXPECT_FALSE(info.haveSendGift(info.friendList[0]));
    EXPECT_FALSE(info.haveSendGift(json{{"nick", "no uin"}}));
    EXPECT_TRUE(info.haveSendGiftByUin(2));
    EXPECT_FALSE(info.haveSendGiftByUin(3));

    // Removes the entry by its uin and tells whether there was one, so the second call returns
    // false.
    EXPECT_TRUE(info.cancelAttention(2));
    EXPECT_FALSE(info.cancelAttention(2)) << "already gone";
    ASSERT_EQ(info.collectList.size(), 1u);
    EXPECT_EQ(info.collectList[0]["uin"], 3);

    info.updateGiftList(json{{"uin", 2}});
    EXPECT_TRUE(info.giftList.empty()) << "anything but a list empties it";

    // Fills the lists that are empty at this point, so that clearInfo() has something to clear in
    // each of those checked.
    info.saveRemarkList(json::array({{{"nick", "A"}, {"openid", "o1"}}}));
    info.messageList.push_back(json{{"text", "hi"}});
    info.redPointNum = 3;
    info.clearInfo();
    EXPECT_TRUE(info.friendList.empty() && info.collectList.empty() && info.messageList.empty() &&
                info.remarklist.empty());
    EXPECT_EQ(info.redPointNum, 0);
}

TEST(Cache, ResetMakesEveryStoreAnew) {
    // The cache is shared by the whole program, so the test first changes it and then resets it.
    Cache& cache = Cache::instance();
    cache.GlobalInfo->setGameReBackFlag(true);
    cache.chat.push_back(json{{"content", "hi"}});
    // Keeps the old pointer, to see that the reset puts a new object in its place instead of
    // clearing the old one.
    const auto oldConfig = cache.Config;
    cache.reset();
    EXPECT_FALSE(cache.GlobalInfo->getGameReBackFlag());
    EXPECT_TRUE(cache.chat.empty());
    EXPECT_NE(cache.Config, oldConfig);
    EXPECT_EQ(cache.desk, nullptr) << "no desk model registered in this program";
}
