#include "DeskFixture.h"

#include "server/desk/Desk.h"
#include "server/desk/ErrorCode.h"
#include "server/desk/Fingerprint.h"
#include "server/net/Digest.h"
#include "src/res/config/CMD.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

using namespace srv;
using namespace srv::test;
using nlohmann::json;

TEST(Fingerprint, CheckTextRules) {
    std::vector<FingerprintUser> users = {{1001, 2, 1030, 500}, {1002, 0, 1040, 0}};
    std::vector<int> board = {12, 33, 47};
    EXPECT_EQ(Fingerprint::checkText(users, &board, 300), "1002&1040&0,1001&1030&500|12&33&47|300");
    EXPECT_EQ(Fingerprint::checkText(users, nullptr, 300), "1002&1040&0,1001&1030&500||300");
    std::vector<int> noBoard;
    EXPECT_EQ(Fingerprint::checkText({}, &noBoard, 0), "||0"); // a bet push on an empty desk
    EXPECT_EQ(Fingerprint::checkText({{5, 1, 1020, 9}}, nullptr, std::nullopt), "5&1020&9||");
    std::string field = Fingerprint::field("||0", false);
    EXPECT_EQ(field, Digest::md5Hex("||0") + "#||0");
    EXPECT_NE(Fingerprint::field("||0", true).substr(0, 32), Digest::md5Hex("||0"));
}

TEST(Digest, SignaturesSharedWithTheClient) {
    EXPECT_EQ(Digest::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Digest::md5Base64(""), "1B2M2Y8AsgTpgAmY7PhCfg==");
    EXPECT_EQ(Digest::upperHex(std::string("\x01\xab", 2)), "01AB");
    EXPECT_EQ(Digest::loginSign("k", "1001", "t"), Digest::md5Hex("k|1001|t"));
    EXPECT_EQ(Digest::bodySign("k", std::string("\x00\x10", 2)), Digest::md5Base64("6B0010"));
}

// A turn that runs out folds when chips are owed, checks when nothing is; the clock is stepped.
TEST(Desk, TurnTimeOutFoldsOrChecks) {
    // Hand 1: the player has the button (small blind) and owes 50. Hand 2: the bot has the button
    // and calls; the player, big blind, may check.
    HeadsUp t(R"({"hands": [{"button": 1}, {"button": 0, "actions": {"0": ["call", "check"]}}]})");
    t.desk.advance(3.0); // the pause before the first hand
    ASSERT_EQ(t.host.of(CMD::GAME_STAR_EVT).size(), 1u);
    EXPECT_EQ(t.host.of(CMD::GAME_STAR_EVT)[0].body["next_uin"], kMe);
    EXPECT_EQ(t.host.of(CMD::GAME_STAR_EVT)[0].body["play_info"]["min_bet"], 50);
    t.desk.advance(14.9);
    EXPECT_TRUE(t.host.of(CMD::GIVEUP_RESPONSE_EVT).empty());
    t.desk.advance(0.2);
    ASSERT_EQ(t.host.of(CMD::GIVEUP_RESPONSE_EVT).size(), 1u);
    EXPECT_EQ(t.host.of(CMD::GIVEUP_RESPONSE_EVT)[0].body["op_uin"], kMe);
    ASSERT_EQ(t.host.of(CMD::RESULT_EVT).size(), 1u);
    EXPECT_EQ(t.desk.deskChips(kMe), 9950);

    t.host.sent.clear();
    EXPECT_EQ(t.desk.notifyReady(kMe), kOk); // the table has played the settlement
    t.desk.advance(3.0);                     // next hand
    t.desk.advance(2.0);                     // the bot thinks, then calls
    auto bets = t.host.of(CMD::FOLLOW_RESPONSE_EVT);
    ASSERT_EQ(bets.size(), 1u);
    EXPECT_EQ(bets[0].body["op_user"]["bet_type"], kBetCall);
    EXPECT_EQ(bets[0].body["next_uin"], kMe);
    EXPECT_EQ(bets[0].body["play_info"]["min_bet"], 0);
    t.desk.advance(15.0);
    bets = t.host.of(CMD::FOLLOW_RESPONSE_EVT);
    ASSERT_EQ(bets.size(), 2u);
    EXPECT_EQ(bets[1].body["op_user"]["uin"], kMe);
    EXPECT_EQ(bets[1].body["op_user"]["bet_type"], kBetCheck);
    t.desk.advance(0.5); // the flop after the street pause
    EXPECT_EQ(t.host.of(CMD::OPEN_SHARE_CARDS_EVT).size(), 1u);
}

// Refused actions change nothing and push nothing; a buy-in during the hand waits for its end.
TEST(Desk, RefusalsChangeNothingAndTopUpWaits) {
    HeadsUp t(R"({"hands": [{"button": 1}]})");
    t.desk.advance(3.0);
    const std::int64_t chips = t.desk.chipsOnTable();
    t.host.sent.clear();
    struct Case {
        std::int64_t uin, chips;
        int code;
    } cases[] = {{kMe, 0, kErrCannotCheck},
                 {kMe, 70, kErrBadAmount},
                 {kMe, 20000, kErrBadAmount},
                 {kBot, 50, kErrNotYourTurn},
                 {42, 50, kErrNotAtDesk}};
    for (const auto& c : cases) {
        EXPECT_EQ(t.desk.follow(c.uin, c.chips), c.code) << c.chips;
    }
    EXPECT_EQ(t.desk.giveUp(kBot), kErrNotYourTurn);
    EXPECT_EQ(t.desk.sitDown(kMe, 3, 10000), kErrAlreadySeated);
    for (std::int64_t amount : {std::int64_t{50000}, std::numeric_limits<std::int64_t>::max()}) {
        EXPECT_EQ(t.desk.exchange(kMe, amount, 0, std::nullopt).code, kErrBuyInRange) << amount;
    }
    EXPECT_TRUE(t.host.sent.empty());
    EXPECT_EQ(t.desk.chipsOnTable(), chips);

    ExchangeResult top = t.desk.exchange(kMe, 5000, 1, std::nullopt);
    EXPECT_EQ(top.code, kOk);
    EXPECT_EQ(top.exchanged, 0);
    EXPECT_EQ(t.host.golds[kMe], 1'000'000 - 15000);
    EXPECT_EQ(t.desk.giveUp(kMe), kOk);
    EXPECT_EQ(t.desk.deskChips(kMe), 9950 + 5000);
}

// Standing up in the middle of a hand folds the hand first; leaving returns the chips as gold.
TEST(Desk, StandUpAndExitDuringAHand) {
    HeadsUp t(R"({"hands": [{"button": 1}]})");
    t.desk.advance(3.0);
    t.host.sent.clear();
    EXPECT_EQ(t.desk.standUp(kMe), kOk);
    ASSERT_EQ(t.host.sent.size(), 3u); // fold, stand-up, result
    EXPECT_EQ(t.host.sent[0].cmd, CMD::GIVEUP_RESPONSE_EVT);
    EXPECT_EQ(t.host.sent[1].cmd, CMD::STAND_UP_RESPONSE_EVT);
    EXPECT_EQ(t.host.sent[1].body["users"].size(), 1u);
    EXPECT_EQ(t.host.sent[2].cmd, CMD::RESULT_EVT);
    EXPECT_EQ(t.desk.deskChips(kMe), 9950);
    EXPECT_EQ(t.desk.exit(kMe), kOk);
    EXPECT_EQ(t.host.golds[kMe], 1'000'000 - 10000 + 9950);
    EXPECT_FALSE(t.desk.isMember(kMe));
}

// A top-up that a seated player gets on the table at once (between hands, or while a hand runs that
// the player is not dealt in) is pushed to everybody: the tables take a seat's stack from this push
// alone, and the next checked push counts the new stack.
TEST(Desk, TopUpOnTheTableAtOnceIsAnnounced) {
    Table t(R"({"hands": [{"button": 1}]})", 1, {1});
    const std::int64_t late = kMe + 1;
    ExchangeResult r = t.desk.exchange(kMe, 2000, 1, std::nullopt); // before the first hand
    ASSERT_EQ(r.exchanged, 1);
    t.desk.advance(3.0);
    ASSERT_TRUE(t.desk.handRunning());
    t.host.golds[late] = 1'000'000;
    t.desk.enter({late, "Late", 0, "", "1002", false});
    ASSERT_EQ(t.desk.exchange(late, 10000, 1, 4).code, kOk); // sits down during the hand, not dealt in
    r = t.desk.exchange(late, 3000, 1, std::nullopt);
    ASSERT_EQ(r.exchanged, 1);
    auto changes = t.host.of(CMD::EVENT_USER_CHIPS_CHANGE);
    ASSERT_EQ(changes.size(), 3u); // the first to the player alone, the second to both
    EXPECT_EQ(changes[0].body, (json{{"uin", kMe}, {"chips", 12000}}));
    EXPECT_EQ(changes[1].uin, kMe);
    EXPECT_EQ(changes[2].uin, late);
    EXPECT_EQ(changes[2].body, (json{{"uin", late}, {"chips", 13000}}));
}

// The pushes that carry the seconds used of the turn under way: an entry during the turn tells how
// long it has run; when the player whose turn it is stands up, the turn passes on with none used.
TEST(Desk, TimeUsedOfTheTurnUnderWay) {
    // Three-handed, the player on the button acts first; the second player is the small blind.
    Table t(R"({"hands": [{"button": 1}]})", 1, {1, 2});
    run(t.desk, 3.0);
    ASSERT_EQ(turnOf(t.host), kMe);
    run(t.desk, 4.0);
    const std::int64_t watcher = kMe + 5;
    t.desk.enter({watcher, "Watcher", 0, "", "", false});
    EXPECT_EQ(t.host.of(CMD::INPUT_GAME_EVT, watcher).at(0).body["player_op_past_time"], 4);
    run(t.desk, 6.0);
    ASSERT_EQ(t.desk.standUp(kMe), kOk);
    const json stood = t.host.of(CMD::STAND_UP_RESPONSE_EVT, watcher).at(0).body;
    EXPECT_EQ(stood["next_uin"], kMe + 1);
    EXPECT_EQ(stood["player_op_past_time"], 0);
}

// The entry push tells whether the desk plays with a straddle, as its creation set it.
TEST(Desk, EntryTellsWhetherTheDeskPlaysWithAStraddle) {
    for (int straddle : {0, 1}) {
        DeskOptions o = options();
        o.straddle = straddle;
        Table t(R"({"hands": []})", 1, {}, timing(), o);
        t.desk.enter({kMe, "Player", 0, "", "", false});
        EXPECT_EQ(t.host.of(CMD::INPUT_GAME_EVT, kMe).at(0).body["must_straddle"], straddle);
    }
}
