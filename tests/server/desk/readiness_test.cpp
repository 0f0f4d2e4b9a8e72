// The next hand and a player's readiness: a table that never sends the ready notice holds the next
// hand only for a few hands running; the turns of a player whose connection closed are played at
// once after the first ran out, without standing him up for them.
#include "DeskFixture.h"

#include "src/res/config/CMD.h"

#include <gtest/gtest.h>

using namespace srv;
using namespace srv::test;

namespace {

// The humans fold at their turns until the hand's result; the bots think.
void foldToResult(Table& t) {
    for (int i = 0; i < 40 && t.host.of(CMD::RESULT_EVT).empty(); ++i) {
        const std::int64_t next = turnOf(t.host);
        if (next >= kMe && next < kBot) {
            ASSERT_EQ(t.desk.giveUp(next), kOk);
        } else {
            run(t.desk, 2.0);
        }
    }
    ASSERT_FALSE(t.host.of(CMD::RESULT_EVT).empty());
}

// Seconds from now until the next hand starts, stepped by 0.1 s, at most `most`.
double untilNextHand(Table& t, double most) {
    double waited = 0;
    while (t.host.of(CMD::GAME_STAR_EVT).empty() && waited < most) {
        t.desk.advance(0.1);
        waited += 0.1;
    }
    return waited;
}

} // namespace

TEST(DeskReadiness, APlayerWithoutReadyNoticesIsWaitedForThreeHandsRunningThenNoLonger) {
    Table t(R"({"hands": []})", 1, {1, 2});
    run(t.desk, 3.0);
    ASSERT_FALSE(t.host.of(CMD::GAME_STAR_EVT).empty());
    // kMe's table sends its notice after every result; kMe + 1's never does, until hand 5.
    const double limit = timing().readyLimit;
    const std::vector<bool> waitsTheLimit = {true, true, true, false, false, true};
    for (std::size_t hand = 0; hand < waitsTheLimit.size(); ++hand) {
        SCOPED_TRACE("after hand " + std::to_string(hand + 1));
        foldToResult(t);
        t.host.sent.clear();
        ASSERT_EQ(t.desk.notifyReady(kMe), kOk);
        if (hand == 4) {
            ASSERT_EQ(t.desk.notifyReady(kMe + 1), kOk); // a notice again: waited for from now on
        }
        const double waited = untilNextHand(t, limit + 1);
        if (waitsTheLimit[hand]) {
            EXPECT_NEAR(waited, limit, 0.25);
        } else {
            EXPECT_NEAR(waited, timing().handPause, 0.25);
        }
    }
}

TEST(DeskReadiness, TurnsOfAPlayerWhoseConnectionClosedArePlayedAtOnceAfterTheFirst) {
    DeskTiming tm = timing();
    tm.missedTurnsLimit = 2;
    // Bots on seats 0 and 1 call and check to the river; the player, big blind, could check.
    Table t(R"({"hands": [{"button": 0, "actions": {"0": ["call", "check", "check", "check"],
                                                   "1": ["call", "check", "check", "check"]}}]})",
            2, {2}, tm);
    t.desk.enter({kMe + 5, "Watcher", 1, "", "1009", false}); // the bots play while somebody watches
    run(t.desk, 3.0);
    ASSERT_FALSE(t.host.of(CMD::GAME_STAR_EVT).empty());
    t.desk.disconnect(kMe);
    double waited = 0;
    while (turnOf(t.host) != kMe && waited < 10) {
        t.desk.advance(0.1);
        waited += 0.1;
    }
    ASSERT_EQ(turnOf(t.host), kMe);
    run(t.desk, options().opTime + 0.1); // the first turn runs out: checked
    ASSERT_NE(turnOf(t.host), kMe);
    // Three more streets: the bots think 2 s each, the streets pause 0.5 s, his turns take nothing.
    waited = 0;
    while (t.host.of(CMD::RESULT_EVT).empty() && waited < 30) {
        t.desk.advance(0.1);
        waited += 0.1;
    }
    ASSERT_FALSE(t.host.of(CMD::RESULT_EVT).empty());
    EXPECT_LE(waited, 3 * (2 * tm.thinkTime + tm.streetPause) + 2.0);
    for (const auto& s : t.host.sent) {
        EXPECT_FALSE(s.cmd == CMD::STAND_UP_RESPONSE_EVT && s.body.value("op_uin", 0) == kMe)
            << "turns played for a player away do not stand him up";
    }
}
