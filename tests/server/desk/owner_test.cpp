// What the room owner decides and the desk's time and memory: buy-ins waiting for approval, the
// owner's scripted settings and pause, the desk clock that closes the desk, the hand records and the
// statistics.
#include "DeskFixture.h"

#include "src/res/config/CMD.h"

#include <gtest/gtest.h>

using namespace srv;
using namespace srv::test;

namespace {

constexpr std::int64_t kGuest = kMe + 1;

// A desk that needs the owner's approval for buy-ins: the owner (kMe) sits at seat 1 against a bot,
// a guest watches.
struct ApprovalDesk : Table {
    explicit ApprovalDesk(const std::string& script) : Table(script, 1, {1}, timing(), owned()) {
        host.golds[kGuest] = 1'000'000;
        desk.enter({kGuest, "Guest", 0, "", "1002", false});
        host.sent.clear();
    }
    static DeskOptions owned() {
        DeskOptions o = options();
        o.needAuthority = 1;
        o.masterUin = kMe;
        return o;
    }
};

// The players check or call until the result.
void callDown(Table& t) {
    for (int i = 0; i < 40 && t.host.of(CMD::RESULT_EVT).empty(); ++i) {
        const std::int64_t next = turnOf(t.host);
        if (next >= kMe && next < kBot) {
            ASSERT_EQ(t.desk.follow(next, playInfoOf(t.host, next).value("min_bet", 0)), kOk);
        } else {
            run(t.desk, 2.1);
        }
    }
    ASSERT_FALSE(t.host.of(CMD::RESULT_EVT).empty());
}

} // namespace

// The guest's buy-in at a seat waits for the owner: the seat is held (status 2000), the guest's banner
// and the owner's count are told; the approval 2 s later brings the chips and frees the seat to play.
// The owner's own buy-ins need no approval.
TEST(DeskOwner, BuyInWaitsForTheOwnersApproval) {
    ApprovalDesk t(R"({"hands": []})");
    ExchangeResult r = t.desk.exchange(kGuest, 10000, 1, 3);
    EXPECT_EQ(r.code, kErrAwaitingApproval);
    EXPECT_EQ(t.host.golds[kGuest], 1'000'000);
    EXPECT_EQ(t.host.of(CMD::CMD_USER_AUTHORITY_NOTIFY, kGuest).at(0).body, (json{{"timer", 60}}));
    EXPECT_EQ(t.host.of(CMD::CMD_MASTER_AUTHORITY_NOTIFY, kMe).size(), 1u);
    EXPECT_EQ(t.host.of(CMD::CMD_AUTHORITY_COUNT_NOTIFY, kMe).at(0).body, (json{{"count", 1}}));
    EXPECT_EQ(t.host.of(CMD::CMD_USERSTATUS_CHANGE_NOTIFY, kMe).at(0).body,
              (json{{"uin", kGuest}, {"status", kStateOccupyLeave}}));
    ASSERT_EQ(t.host.of(CMD::SIT_DOWN_EVT, kMe).size(), 1u);
    EXPECT_TRUE(t.desk.isSeated(kGuest));
    t.host.sent.clear();
    EXPECT_EQ(t.desk.exchange(kGuest, 10000, 1, std::nullopt).code, kErrAwaitingApproval); // one at a time
    EXPECT_TRUE(t.host.sent.empty());

    run(t.desk, 2.0);
    EXPECT_EQ(t.host.of(CMD::CMD_AUTHORITY_RESULT_FOR_USER, kGuest).at(0).body,
              (json{{"result", 1}, {"exchanged", 1}, {"total_buyin_chips", 10000}, {"master_uin", kMe}}));
    EXPECT_EQ(t.host.of(CMD::CMD_USERSTATUS_CHANGE_NOTIFY, kMe).at(0).body,
              (json{{"uin", kGuest}, {"status", kStateReady}}));
    EXPECT_EQ(t.host.of(CMD::EVENT_USER_CHIPS_CHANGE, kMe).at(0).body,
              (json{{"uin", kGuest}, {"chips", 10000}}));
    EXPECT_EQ(t.host.of(CMD::CMD_AUTHORITY_COUNT_NOTIFY, kMe).at(0).body, (json{{"count", 0}}));
    EXPECT_EQ(t.host.golds[kGuest], 1'000'000 - 10000);
    EXPECT_EQ(t.desk.exchange(kMe, 1000, 1, std::nullopt).code, kOk);
    run(t.desk, 1.1);
    auto start = t.host.of(CMD::GAME_STAR_EVT, kGuest);
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].body["users"].size(), 3u);
}

// Refused (here by the scenario): the held seat is free again and no gold moves.
TEST(DeskOwner, RefusedBuyInFreesTheHeldSeat) {
    ApprovalDesk t(R"({"hands": [], "authority": ["refuse"]})");
    EXPECT_EQ(t.desk.exchange(kGuest, 10000, 1, 3).code, kErrAwaitingApproval);
    t.host.sent.clear();
    run(t.desk, 2.0);
    EXPECT_EQ(t.host.of(CMD::CMD_AUTHORITY_RESULT_FOR_USER, kGuest).at(0).body,
              (json{{"result", 0}, {"master_uin", kMe}}));
    EXPECT_EQ(t.host.of(CMD::STAND_UP_RESPONSE_EVT, kMe).at(0).body["op_uin"], kGuest);
    EXPECT_FALSE(t.desk.isSeated(kGuest));
    EXPECT_EQ(t.host.golds[kGuest], 1'000'000);
    EXPECT_EQ(t.desk.chipsOnTable(), t.desk.chipsBroughtIn());
}

// Scripted before the first hand: new settings, then a pause of 5 s, the restart and the hand.
TEST(DeskOwner, ScriptedSettingsAndPause) {
    HeadsUp t(R"({"hands": [{"settings": {"need_buyin_authority": 1, "carry_max_multi": 5}, "pause": 5}]})");
    run(t.desk, 3.0);
    auto settings = t.host.of(CMD::CMD_SETTING_DESK_NOTIFY, kMe);
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0].body["carry_max"], 50000);
    EXPECT_EQ(settings[0].body["need_buyin_authority"], 1);
    auto pause = t.host.of(CMD::CMD_PAUSE_DESK_NOTIFY, kMe);
    ASSERT_EQ(pause.size(), 1u);
    EXPECT_EQ(pause[0].body["immediate_effect"], 1);
    EXPECT_EQ(pause[0].body["cm_data"]["is_paused"], 1);
    run(t.desk, 4.8);
    EXPECT_TRUE(t.host.of(CMD::GAME_STAR_EVT).empty());
    EXPECT_EQ(t.desk.queryDesk(kMe)["cm_data"]["is_paused"], 1);
    run(t.desk, 0.3);
    auto restart = t.host.of(CMD::CMD_RESTART_DESK_NOTIFY, kMe);
    ASSERT_EQ(restart.size(), 1u);
    EXPECT_EQ(restart[0].body["cm_data"]["is_paused"], 0);
    EXPECT_EQ(t.host.of(CMD::GAME_STAR_EVT).size(), 1u);
    EXPECT_EQ(t.desk.deskInfo(kMe)["carry_max"], 50000);
}

// The desk clock: the one-minute notice, then at the end the running hand is played out and everybody
// leaves with reason 3; the chips go back as gold and nobody may enter any more.
TEST(DeskOwner, DeskClockClosesTheDesk) {
    DeskOptions o = options();
    o.lastTime = 65;
    Table t(R"({"hands": [{"button": 1}]})", 1, {1}, timing(), o);
    run(t.desk, 4.9);
    auto tips = t.host.of(CMD::PRIVATE_DESK_TIME_TIP, kMe);
    EXPECT_TRUE(tips.empty());
    run(t.desk, 0.2);
    tips = t.host.of(CMD::PRIVATE_DESK_TIME_TIP, kMe);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].body["text"], "The desk closes in 1 minute");
    // Let the hands run (the player's turns run out) until the clock ends inside a hand.
    for (int i = 0; i < 1500 && !t.desk.closed(); ++i) {
        if (!t.host.of(CMD::RESULT_EVT, kMe).empty()) {
            EXPECT_EQ(t.desk.notifyReady(kMe), kOk);
            t.host.sent.clear();
        }
        if (t.desk.handRunning() && turnOf(t.host) == kMe) {
            ASSERT_EQ(t.desk.follow(kMe, playInfoOf(t.host, kMe).value("min_bet", 0)), kOk);
        }
        t.desk.advance(0.1);
    }
    ASSERT_TRUE(t.desk.closed());
    // The last hand was played out: its result came first, and the exits folded nobody.
    ASSERT_FALSE(t.host.sent.empty());
    std::size_t result = t.host.sent.size(), exit = t.host.sent.size();
    for (std::size_t i = t.host.sent.size(); i-- > 0;) {
        result = t.host.sent[i].cmd == CMD::RESULT_EVT ? i : result;
        exit = t.host.sent[i].cmd == CMD::EXIT_RESPONSE_EVT ? i : exit;
    }
    EXPECT_LT(result, exit);
    for (const auto& s : t.host.of(CMD::GIVEUP_RESPONSE_EVT)) {
        EXPECT_NE(s.body["op_uin"], kMe);
    }
    auto exits = t.host.of(CMD::EXIT_RESPONSE_EVT, kMe);
    ASSERT_FALSE(exits.empty());
    EXPECT_EQ(exits.back().body["reason"], 3);
    EXPECT_EQ(exits.back().body["op_user"]["uin"], kMe);
    EXPECT_EQ(exits.back().body["prompt"], "The desk's time is over");
    EXPECT_FALSE(t.desk.isMember(kMe));
    EXPECT_FALSE(t.desk.isMember(kBot));
    EXPECT_EQ(t.host.golds[kMe],
              1'000'000 - 10000 + exits.back().body["op_user"]["chips"].get<std::int64_t>());
    EXPECT_EQ(t.desk.chipsOnTable(), 0);
    EXPECT_EQ(t.desk.chipsBroughtIn(), 0);
    EXPECT_EQ(t.desk.enter({kGuest, "Late", 0, "", "", false}), kErrDeskNotFound);
}

// The hand records: the hands of the desk oldest first, the latest by default; a player's hole cards
// only for that player or when shown; the statistics of the buy-ins and results, empty when the
// receiver's copy is current.
TEST(DeskOwner, HandRecordsAndStatistics) {
    // Hand 1: the player folds its aces at once. Hand 2: both call down to the showdown.
    HeadsUp t(R"({"hands": [{"button": 1, "deck": ["Ks", "As", "Kh", "Ah"]},
                            {"actions": {"0": ["call", "check", "check", "check", "check"]}}]})");
    t.desk.advance(3.0);
    ASSERT_EQ(t.desk.giveUp(kMe), kOk);
    ASSERT_EQ(t.desk.notifyReady(kMe), kOk);
    t.host.sent.clear();
    run(t.desk, 3.1);
    callDown(t);

    auto latest = t.desk.handRecord(std::nullopt, kMe);
    ASSERT_TRUE(latest);
    EXPECT_EQ((*latest)["round_id_list"], json::array({1, 2}));
    const json& rows = (*latest)["record_list"];
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["share_cards"].size(), 5u);
    std::int64_t net = 0;
    for (const auto& row : rows) {
        EXPECT_EQ(row["hold_cards"].size(), 2u) << "shown at the showdown";
        net += row["chips"].get<std::int64_t>();
    }
    EXPECT_EQ(net, 0);

    auto first = t.desk.handRecord(1, kMe);
    ASSERT_TRUE(first);
    for (const auto& row : (*first)["record_list"]) {
        const bool mine = row["uin"] == kMe;
        EXPECT_EQ(row["hold_cards"].size(), mine ? 2u : 0u);
        EXPECT_EQ(row["max_cards_formation"], mine ? -1 : 0);
        EXPECT_EQ(row["chips"], mine ? -50 : 50);
    }
    EXPECT_FALSE(t.desk.handRecord(99, kMe));

    json stats = t.desk.statistics("");
    EXPECT_EQ(stats["round_count"], 2);
    ASSERT_EQ(stats["data_list"].size(), 2u);
    std::int64_t won = 0;
    for (const auto& p : stats["data_list"]) {
        won += p["win_chips"].get<std::int64_t>();
        if (p["uin"] == kMe) {
            EXPECT_EQ(p["exchange_chips"], 10000);
            EXPECT_EQ(p["win_chips"], t.desk.deskChips(kMe) - 10000);
            EXPECT_EQ(p["status"], 1);
            EXPECT_EQ(p["just_view"], 0);
        }
    }
    EXPECT_EQ(won, 0);
    EXPECT_TRUE(t.desk.statistics(stats["uuid"])["data_list"].empty());
}

// A buy-in that comes with the sit-down request takes the same road: it waits for the owner (the
// seat held), and the chips come only with the approval.
TEST(DeskOwner, SitDownWithABuyInWaitsForTheOwnersApproval) {
    ApprovalDesk t(R"({"hands": []})");
    EXPECT_EQ(t.desk.sitDown(kGuest, 3, 10000), kErrAwaitingApproval);
    EXPECT_EQ(t.host.golds[kGuest], 1'000'000);
    EXPECT_EQ(t.desk.deskChips(kGuest), 0);
    EXPECT_EQ(t.host.of(CMD::CMD_USER_AUTHORITY_NOTIFY, kGuest).size(), 1u);
    run(t.desk, 2.0);
    EXPECT_EQ(t.host.of(CMD::CMD_AUTHORITY_RESULT_FOR_USER, kGuest).at(0).body["result"], 1);
    EXPECT_EQ(t.host.golds[kGuest], 1'000'000 - 10000);
    EXPECT_EQ(t.desk.deskChips(kGuest), 10000);
    EXPECT_TRUE(t.desk.isSeated(kGuest));
}

// ---------------------------------------------------------------------------------------------
// The owner's requests

namespace {

// The owner (kMe) seated at seat 1 against a bot, a guest seated at seat 2; the desk runs 2 hours.
struct OwnedDesk : Table {
    OwnedDesk() : Table(R"({"hands": []})", 1, {1, 2}, timing(), owned()) {}
    static DeskOptions owned() {
        DeskOptions o = options();
        o.masterUin = kMe;
        o.lastTime = 7200;
        return o;
    }
};

} // namespace

// A pause asked for during a hand says paused with immediate_effect 0 and takes effect when the hand
// ends (1); no hand starts until the restart, which is pushed first and followed by the next hand.
// Between hands a pause takes effect at once.
TEST(DeskOwner, PauseWaitsForTheHandAndTheRestartBringsTheNextHand) {
    OwnedDesk t;
    run(t.desk, 3.1);
    ASSERT_TRUE(t.desk.handRunning());
    EXPECT_EQ(t.desk.pauseDesk(kGuest), kErrNotOwner);
    EXPECT_EQ(t.desk.restartDesk(kGuest), kErrNotOwner);
    EXPECT_TRUE(t.host.of(CMD::CMD_PAUSE_DESK_NOTIFY).empty());
    ASSERT_EQ(t.desk.pauseDesk(kMe), kOk);
    for (std::int64_t who : {kMe, kGuest}) {
        const auto pause = t.host.of(CMD::CMD_PAUSE_DESK_NOTIFY, who);
        ASSERT_EQ(pause.size(), 1u);
        EXPECT_EQ(pause[0].body["immediate_effect"], 0);
        EXPECT_EQ(pause[0].body["cm_data"]["is_paused"], 1);
    }
    EXPECT_EQ(t.desk.pauseDesk(kMe), kOk) << "asked for already: nothing more";
    EXPECT_EQ(t.host.of(CMD::CMD_PAUSE_DESK_NOTIFY, kMe).size(), 1u);
    callDown(t);
    auto pause = t.host.of(CMD::CMD_PAUSE_DESK_NOTIFY, kGuest);
    ASSERT_EQ(pause.size(), 2u);
    EXPECT_EQ(pause[1].body["immediate_effect"], 1);
    const auto starts = t.host.of(CMD::GAME_STAR_EVT, kMe).size();
    t.desk.notifyReady(kMe);
    t.desk.notifyReady(kMe + 1);
    run(t.desk, 30);
    EXPECT_EQ(t.host.of(CMD::GAME_STAR_EVT, kMe).size(), starts) << "paused: no hand";

    t.host.sent.clear();
    ASSERT_EQ(t.desk.restartDesk(kMe), kOk);
    ASSERT_EQ(t.host.of(CMD::CMD_RESTART_DESK_NOTIFY, kGuest).size(), 1u);
    EXPECT_EQ(t.host.of(CMD::CMD_RESTART_DESK_NOTIFY, kGuest)[0].body["cm_data"]["is_paused"], 0);
    run(t.desk, 3.1);
    EXPECT_EQ(t.host.of(CMD::GAME_STAR_EVT, kMe).size(), 1u);
    EXPECT_EQ(t.desk.restartDesk(kMe), kOk) << "running: nothing to restart";
    EXPECT_EQ(t.host.of(CMD::CMD_RESTART_DESK_NOTIFY, kGuest).size(), 1u);

    // Between hands: at once.
    callDown(t);
    t.host.sent.clear();
    ASSERT_EQ(t.desk.pauseDesk(kMe), kOk);
    ASSERT_EQ(t.host.of(CMD::CMD_PAUSE_DESK_NOTIFY, kGuest).size(), 1u);
    EXPECT_EQ(t.host.of(CMD::CMD_PAUSE_DESK_NOTIFY, kGuest)[0].body["immediate_effect"], 1);
    run(t.desk, 30);
    EXPECT_TRUE(t.host.of(CMD::GAME_STAR_EVT).empty());
}

// New settings are checked whole before anything changes; the offer's price (as the server prices
// it) is taken from the owner's gold, the clock grows by the hours bought, and everybody hears the
// new range, approvals, buy_type and remaining time.
TEST(DeskOwner, SettingsAreCheckedThenTakeTheGoldAndLengthenTheClock) {
    OwnedDesk t;
    using S = Desk::OwnerSettings;
    const struct {
        std::optional<int> low, high;
        int rc;
    } rows[] = {
        {0, 3, kErrBadSettings},
        {8, 8, kErrBadSettings},
        {3, 3, kErrBadSettings},
        {4, 3, kErrBadSettings},
        {1, 9, kErrBadSettings},
        {1, 1, kErrBadSettings},
        {std::nullopt, 1, kErrBadSettings},
        {-1, std::nullopt, kErrBadSettings},
    };
    for (const auto& r : rows) {
        S s;
        s.carryMinMulti = r.low;
        s.carryMaxMulti = r.high;
        EXPECT_EQ(t.desk.changeSettings(kMe, s), r.rc) << r.low.value_or(-9) << "-" << r.high.value_or(-9);
    }
    S flag;
    flag.needEnterAuthority = 2;
    EXPECT_EQ(t.desk.changeSettings(kMe, flag), kErrBadSettings);
    S dear;
    dear.buyType = 4;
    dear.extraSeconds = 7200;
    dear.price = 2'000'000;
    EXPECT_EQ(t.desk.changeSettings(kMe, dear), kErrNotEnoughGold);
    EXPECT_EQ(t.desk.changeSettings(kGuest, S{}), kErrNotOwner);
    EXPECT_TRUE(t.host.of(CMD::CMD_SETTING_DESK_NOTIFY).empty());
    EXPECT_EQ(t.host.golds[kMe], 1'000'000 - 10000);

    S s;
    s.carryMaxMulti = 6; // the lower end kept
    s.needBuyinAuthority = 1;
    s.needEnterAuthority = 1;
    s.buyType = 4;
    s.extraSeconds = 7200;
    s.price = 1000;
    run(t.desk, 1.0);
    ASSERT_EQ(t.desk.changeSettings(kMe, s), kOk);
    EXPECT_EQ(t.host.golds[kMe], 1'000'000 - 10000 - 1000);
    for (std::int64_t who : {kMe, kGuest}) {
        const auto pushed = t.host.of(CMD::CMD_SETTING_DESK_NOTIFY, who);
        ASSERT_EQ(pushed.size(), 1u);
        const json& b = pushed[0].body;
        EXPECT_EQ(b["carry_min"], 10000);
        EXPECT_EQ(b["carry_max"], 60000);
        EXPECT_EQ(b["need_buyin_authority"], 1);
        EXPECT_EQ(b["need_enter_authority"], 1);
        EXPECT_EQ(b["buy_type"], 4);
        EXPECT_EQ(b["cm_data"]["remain_time"], 7200 + 7200 - 1);
        EXPECT_EQ(b["cm_data"]["last_time"], 14400);
    }
    EXPECT_EQ(t.desk.deskInfo(kGuest)["need_enter_authority"], 1);
    EXPECT_EQ(t.desk.exchange(kMe + 1, 10000, 0, std::nullopt).code, kErrAwaitingApproval)
        << "the guest's top-up now waits for the owner";

    // A desk without an end sells no time.
    DeskOptions endless = OwnedDesk::owned();
    endless.lastTime = 0;
    Table open(R"({"hands": []})", 1, {1}, timing(), endless);
    EXPECT_EQ(open.desk.changeSettings(kMe, s), kErrNoDeskClock);
    EXPECT_EQ(open.host.golds[kMe], 1'000'000 - 10000);
}

// Disbanding waits until nobody but the owner is seated; then every member leaves with the disband
// reason, the chips go back as gold and the desk is closed.
TEST(DeskOwner, DisbandWhenOnlyTheOwnerSits) {
    DeskOptions o = OwnedDesk::owned();
    Table t(R"({"hands": []})", 0, {1, 2}, timing(), o);
    EXPECT_EQ(t.desk.disband(kGuest), kErrNotOwner);
    EXPECT_EQ(t.desk.disband(kMe), kErrOthersSeated);
    EXPECT_TRUE(t.host.of(CMD::EXIT_RESPONSE_EVT).empty());
    ASSERT_EQ(t.desk.standUp(kMe + 1), kOk);
    t.host.sent.clear();
    ASSERT_EQ(t.desk.disband(kMe), kOk);
    EXPECT_TRUE(t.desk.closed());
    for (std::int64_t who : {kMe, kGuest}) {
        bool told = false;
        for (const auto& e : t.host.of(CMD::EXIT_RESPONSE_EVT, who)) {
            told = told || (e.body["op_user"]["uin"] == who && e.body["reason"] == 5);
        }
        EXPECT_TRUE(told) << who;
        EXPECT_EQ(t.host.golds[who], 1'000'000) << "chips back as gold";
        EXPECT_FALSE(t.desk.isMember(who));
    }
}
