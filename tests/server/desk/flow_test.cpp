// Between two hands: the ready notices that hold the next hand, the bots' refills and the bots that
// leave the desk and come back.
#include "DeskFixture.h"

#include "src/res/config/CMD.h"

#include <gtest/gtest.h>

using namespace srv;
using namespace srv::test;

namespace {

// The players fold whenever it is their turn until the hand's result.
void foldToResult(Table& t) {
    for (int i = 0; i < 20 && t.host.of(CMD::RESULT_EVT).empty(); ++i) {
        const std::int64_t next = turnOf(t.host);
        if (next >= kMe && next < kBot) {
            ASSERT_EQ(t.desk.giveUp(next), kOk);
        } else {
            run(t.desk, 2.0); // a bot thinks
        }
    }
    ASSERT_FALSE(t.host.of(CMD::RESULT_EVT).empty());
}

} // namespace

// After a result the next hand waits for the ready notice of every seated player dealt in, after the
// hand pause; without the notices it starts at the limit, 12 s after the result.
TEST(DeskFlow, NextHandWaitsForTheReadyNotices) {
    Table t(R"({"hands": [{"button": 0, "actions": {"0": ["fold"]}}, {"actions": {"0": ["fold"]}}]})", 1,
            {1, 2});
    run(t.desk, 3.0);
    ASSERT_EQ(t.host.of(CMD::GAME_STAR_EVT).size(), 2u);
    foldToResult(t);
    t.host.sent.clear();
    run(t.desk, 5.0);
    EXPECT_TRUE(t.host.of(CMD::GAME_STAR_EVT).empty());
    EXPECT_EQ(t.desk.notifyReady(kMe), kOk);
    run(t.desk, 1.0);
    EXPECT_TRUE(t.host.of(CMD::GAME_STAR_EVT).empty());
    EXPECT_EQ(t.desk.notifyReady(kMe + 1), kOk);
    t.desk.advance(0.1);
    EXPECT_EQ(t.host.of(CMD::GAME_STAR_EVT).size(), 2u);

    foldToResult(t);
    t.host.sent.clear();
    run(t.desk, 11.8);
    EXPECT_TRUE(t.host.of(CMD::GAME_STAR_EVT).empty());
    run(t.desk, 0.3);
    EXPECT_EQ(t.host.of(CMD::GAME_STAR_EVT).size(), 2u);
    EXPECT_EQ(t.desk.notifyReady(kMe + 7), kErrNotAtDesk);
}

// A player waited for who leaves the seat is not waited for any longer.
TEST(DeskFlow, PlayerWhoStandsUpIsNotWaitedFor) {
    Table t(R"({"hands": [{"button": 0, "actions": {"0": ["fold"]}}]})", 1, {1, 2});
    run(t.desk, 3.0);
    foldToResult(t);
    t.host.sent.clear();
    EXPECT_EQ(t.desk.notifyReady(kMe), kOk);
    EXPECT_EQ(t.desk.standUp(kMe + 1), kOk);
    run(t.desk, 3.1);
    EXPECT_EQ(t.host.of(CMD::GAME_STAR_EVT, kMe).size(), 1u);
}

// A bot that lost its chips is refilled before the next hand, and everybody hears of it before the
// start, so the chips the table shows add up.
TEST(DeskFlow, RefilledBotIsAnnounced) {
    // The bot (button, small blind) goes all in for 5000 with kings against the player's aces.
    HeadsUp t(R"({"hands": [{"button": 0, "stacks": {"0": 5000}, "actions": {"0": ["allin"]},
                             "deck": ["As", "Ks", "Ah", "Kh", "2c", "7d", "9h", "3s", "4c"]}]})");
    run(t.desk, 3.0);
    auto refills = t.host.of(CMD::EVENT_USER_CHIPS_CHANGE, kMe);
    ASSERT_EQ(refills.size(), 1u); // the scripted stack
    EXPECT_EQ(refills[0].body["chips"], 5000);
    run(t.desk, 2.0);
    ASSERT_EQ(t.desk.follow(kMe, 4900), kOk);
    run(t.desk, 3.0);
    ASSERT_EQ(t.host.of(CMD::RESULT_EVT).size(), 1u);
    EXPECT_EQ(t.desk.deskChips(kBot), 0);
    t.host.sent.clear();
    EXPECT_EQ(t.desk.notifyReady(kMe), kOk);
    run(t.desk, 3.1);
    ASSERT_EQ(t.host.sent.size(), 2u);
    EXPECT_EQ(t.host.sent[0].cmd, CMD::EVENT_USER_CHIPS_CHANGE);
    EXPECT_EQ(t.host.sent[0].body, (json{{"uin", kBot}, {"chips", 30000}}));
    EXPECT_EQ(t.host.sent[1].cmd, CMD::GAME_STAR_EVT);
    EXPECT_EQ(t.desk.chipsOnTable(), t.desk.chipsBroughtIn());
}

// With bots coming and going every 2 hands, a bot leaves between hands (its exit reaches the players)
// and comes back at the next hand: it enters, then sits down.
TEST(DeskFlow, BotsLeaveAndComeBack) {
    DeskTiming fast = timing();
    fast.thinkTime = 0;
    fast.streetPause = 0;
    fast.handPause = 0;
    fast.turnTime = 0.5; // the player's turns run out
    fast.botsComeAndGo = 2;
    Table t(R"({"hands": []})", 3, {5}, fast);
    std::vector<std::pair<int, std::int64_t>> comings; // (command, uin) of the bots' exits, entries, seats
    for (int i = 0; i < 2000 && t.desk.handsPlayed() < 7; ++i) {
        t.desk.advance(0.1);
        for (const auto& s : t.host.sent) {
            if (s.cmd == CMD::RESULT_EVT) {
                EXPECT_EQ(t.desk.notifyReady(kMe), kOk);
            }
            const json uin =
                s.cmd == CMD::EXIT_RESPONSE_EVT ? s.body["op_user"]["uin"] : s.body.value("op_uin", json());
            if ((s.cmd == CMD::EXIT_RESPONSE_EVT || s.cmd == CMD::INPUT_GAME_EVT ||
                 s.cmd == CMD::SIT_DOWN_EVT) &&
                uin.is_number() && uin.get<std::int64_t>() >= kBot) {
                EXPECT_EQ(s.body["next_uin"], -1) << "between hands";
                comings.emplace_back(s.cmd, uin.get<std::int64_t>());
            }
        }
        t.host.sent.clear();
    }
    ASSERT_GE(comings.size(), 6u);
    for (std::size_t k = 0; k + 2 < 6; k += 3) {
        EXPECT_EQ(comings[k].first, CMD::EXIT_RESPONSE_EVT);
        EXPECT_EQ(comings[k + 1].first, CMD::INPUT_GAME_EVT);
        EXPECT_EQ(comings[k + 2].first, CMD::SIT_DOWN_EVT);
        EXPECT_EQ(comings[k].second, comings[k + 1].second);
        EXPECT_EQ(comings[k].second, comings[k + 2].second);
    }
    EXPECT_NE(comings[0].second, comings[3].second); // the bots take turns
}
