// The desk statistics and the hand records over a desk's life: the watchers in the statistics with
// their presence, the statistics' version across entries, seats and buy-ins, and the hand ids of
// the whole life with only the latest hands' rows kept.
#include "DeskFixture.h"

#include <set>

namespace srv::test {

namespace {

const json* entryOf(const json& stats, std::int64_t uin) {
    for (const auto& e : stats["data_list"]) {
        if (e["uin"] == uin) {
            return &e;
        }
    }
    return nullptr;
}

} // namespace

TEST(DeskRecords, StatisticsListWatchersWithTheirPresence) {
    HeadsUp t(R"({"hands": []})");
    const std::int64_t watcher = kMe + 5, gone = kMe + 6;
    ASSERT_EQ(t.desk.enter({watcher, "Watcher", 0, "", "w1", false}), kOk);
    ASSERT_EQ(t.desk.enter({gone, "Gone", 0, "", "w2", false}), kOk);
    t.desk.disconnect(gone); // a watcher whose connection goes away leaves the desk

    const json stats = t.desk.statistics("");
    ASSERT_EQ(stats["data_list"].size(), 3u);
    EXPECT_FALSE(entryOf(stats, gone));
    struct Case {
        std::int64_t uin;
        int justView, status;
        std::int64_t bought;
    } cases[] = {{kMe, 0, 1, 10000}, {kBot, 0, 1, options().carryMax()}, {watcher, 1, 1, 0}};
    for (const auto& c : cases) {
        const json* e = entryOf(stats, c.uin);
        ASSERT_TRUE(e) << c.uin;
        EXPECT_EQ((*e)["just_view"], c.justView) << c.uin;
        EXPECT_EQ((*e)["status"], c.status) << c.uin;
        EXPECT_EQ((*e)["exchange_chips"], c.bought) << c.uin;
    }
    EXPECT_EQ((*entryOf(stats, watcher))["openid"], "w1");
}

// The members as the records list them: a watcher without a connection is away (status 0), a player
// who bought in and watches keeps the buy-in and result, one who left is no longer at the desk.
TEST(DeskRecords, EntriesOfTheMembers) {
    DeskRecords records;
    records.boughtIn({1, "Seated", 0, "", "", false}, 1000);
    records.boughtIn({2, "Watching", 0, "", "", false}, 500);
    records.boughtIn({3, "Left", 0, "", "", false}, 300);
    records.tookAway(3, 100);
    const std::vector<DeskRecords::Attendee> here = {{{1, "Seated", 0, "", "", false}, true, false, 1200},
                                                     {{2, "Watching", 0, "", "", false}, false, true, 700},
                                                     {{4, "Online", 0, "", "", false}, false, true, 0},
                                                     {{5, "Away", 0, "", "", false}, false, false, 0}};
    const json stats = records.statistics("", 60, here);
    struct Case {
        std::int64_t uin;
        int justView, status;
        std::int64_t bought, result;
    } cases[] = {
        {1, 0, 1, 1000, 200}, {2, 1, 1, 500, 200}, {3, 0, 0, 300, -200}, {4, 1, 1, 0, 0}, {5, 1, 0, 0, 0}};
    ASSERT_EQ(stats["data_list"].size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const json& e = stats["data_list"][i];
        EXPECT_EQ(e["uin"], cases[i].uin) << i;
        EXPECT_EQ(e["just_view"], cases[i].justView) << i;
        EXPECT_EQ(e["status"], cases[i].status) << i;
        EXPECT_EQ(e["exchange_chips"], cases[i].bought) << i;
        EXPECT_EQ(e["win_chips"], cases[i].result) << i;
    }
}

// The version changes at every entry, seat, stand-up, buy-in and exit, and the list is left out
// only for a receiver who holds the current version.
TEST(DeskRecords, StatisticsVersionFollowsTheMembers) {
    HeadsUp t(R"({"hands": []})");
    const std::int64_t guest = kMe + 5;
    t.host.golds[guest] = 1'000'000;
    std::set<std::string> seen;
    std::string uuid = t.desk.statistics("")["uuid"];
    seen.insert(uuid);
    auto changed = [&](const char* what) {
        const json stats = t.desk.statistics(uuid);
        EXPECT_FALSE(stats["data_list"].empty()) << what;
        uuid = stats["uuid"];
        EXPECT_TRUE(seen.insert(uuid).second) << what << ": " << uuid;
        EXPECT_TRUE(t.desk.statistics(uuid)["data_list"].empty()) << what;
    };
    ASSERT_EQ(t.desk.enter({guest, "Guest", 0, "", "g", false}), kOk);
    changed("enters");
    ASSERT_EQ(t.desk.exchange(guest, 10000, 1, 3).code, kOk);
    changed("buys in and sits");
    ASSERT_EQ(t.desk.standUp(guest), kOk);
    changed("stands up");
    ASSERT_EQ(t.desk.exit(guest, 0), kOk);
    changed("leaves");
    const json after = t.desk.statistics("");
    const json* left = entryOf(after, guest);
    ASSERT_TRUE(left) << "a player who bought in stays listed after leaving";
    EXPECT_EQ((*left)["status"], 0);
    EXPECT_EQ((*left)["win_chips"], 0);
}

// 105 hands: the ids of all of them, oldest first; the latest 100 answer their rows, the oldest five
// no record.
TEST(DeskRecords, HandIdsOfTheWholeLifeRowsOfTheLatestHundred) {
    Table t(R"({"hands": []})", 3, {});
    ASSERT_EQ(t.desk.enter({kMe, "Watcher", 0, "", "w", false}), kOk);
    for (int i = 0; i < 40000; ++i) {
        t.desk.advance(0.5);
        auto latest = t.desk.handRecord(std::nullopt, kMe);
        if (latest && (*latest)["round_id_list"].size() >= 105) {
            break;
        }
    }
    auto latest = t.desk.handRecord(std::nullopt, kMe);
    ASSERT_TRUE(latest);
    const json& ids = (*latest)["round_id_list"];
    ASSERT_EQ(ids.size(), 105u);
    for (std::size_t i = 1; i < ids.size(); ++i) {
        EXPECT_LT(ids[i - 1].get<std::int64_t>(), ids[i].get<std::int64_t>()) << "oldest first";
    }
    EXPECT_FALSE((*latest)["record_list"].empty());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto record = t.desk.handRecord(ids[i].get<std::int64_t>(), kMe);
        EXPECT_EQ(record.has_value(), i >= 5) << "hand " << i + 1;
        if (record) {
            EXPECT_EQ((*record)["round_id_list"].size(), 105u);
        }
    }
    EXPECT_EQ(t.desk.statistics("")["round_count"], 105);
}

} // namespace srv::test
