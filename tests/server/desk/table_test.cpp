// The table's services beside the betting: chat, shown cards, the rest of the board, the time bank,
// seat keeping and the straddle, with the clock stepped by hand.
#include "DeskFixture.h"

#include "server/poker/CardValue.h"
#include "src/res/config/CMD.h"

#include <gtest/gtest.h>

using namespace srv;
using namespace srv::test;

TEST(DeskTable, ChatReachesEverybodyAndBadChatIsRefused) {
    Table t(R"({"hands": []})", 0, {1, 2});
    EXPECT_EQ(t.desk.chat(kMe, 2, "hello"), kOk);
    auto notes = t.host.of(CMD::CHAT_NOTICE_EVT);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[1].uin, kMe + 1);
    EXPECT_EQ(notes[1].body, (json{{"op_uin", kMe},
                                   {"content_type", 2},
                                   {"content", "hello"},
                                   {"nick", "Player 0"},
                                   {"portrait", ""},
                                   {"gender", 1}}));
    t.host.sent.clear();
    struct Case {
        std::int64_t uin;
        int type;
        std::string content;
        int code;
    } refused[] = {{kMe, 3, "x", kErrBadBody},
                   {kMe, -1, "x", kErrBadBody},
                   {kMe, 2, "", kErrBadBody},
                   {kMe, 2, std::string(1001, 'a'), kErrBadBody},
                   {kMe, 0, "smile", kErrBadBody},
                   {kMe, 0, "emoji_15", kErrBadBody},
                   {kMe, 0, "emoji_01", kErrBadBody},
                   {kMe, 0, "emoji_0", kErrBadBody},
                   {kMe, 1, "http://127.0.0.1:1/voice/a.amr?voice_time=3", kErrChatNotAllowed},
                   {42, 2, "x", kErrNotAtDesk}};
    for (const auto& c : refused) {
        EXPECT_EQ(t.desk.chat(c.uin, c.type, c.content), c.code) << c.type << " " << c.content.substr(0, 20);
    }
    EXPECT_TRUE(t.host.sent.empty());
}

// Text and voice come from seated members and the room owner; emoji from anybody at the desk.
TEST(DeskTable, WhoMayChat) {
    constexpr std::int64_t kOwner = kMe + 6, kWatcher = kMe + 7;
    DeskOptions o = options();
    o.masterUin = kOwner;
    Table t(R"({"hands": []})", 0, {1}, timing(), o);
    t.desk.enter({kOwner, "Owner", 0, "", "owner", false});
    t.desk.enter({kWatcher, "Watcher", 0, "", "watcher", false});
    t.host.sent.clear();
    const std::string clip = "http://127.0.0.1:1/voice/x.amr?voice_time=4";
    struct Case {
        std::int64_t uin;
        bool text;
    } cases[] = {{kMe, true}, {kOwner, true}, {kWatcher, false}};
    for (const auto& c : cases) {
        t.host.sent.clear();
        EXPECT_EQ(t.desk.mayChat(c.uin), c.text) << c.uin;
        EXPECT_EQ(t.desk.chat(c.uin, 2, "hi"), c.text ? kOk : kErrChatNotAllowed) << c.uin;
        EXPECT_EQ(t.desk.voiceChat(c.uin, clip), c.text ? kOk : kErrChatNotAllowed) << c.uin;
        EXPECT_EQ(t.desk.chat(c.uin, 0, "emoji_14"), kOk) << c.uin;
        // Three members hear each message that went out.
        const auto notes = t.host.of(CMD::CHAT_NOTICE_EVT);
        ASSERT_EQ(notes.size(), c.text ? 9u : 3u) << c.uin;
        EXPECT_EQ(notes.back().body["content"], "emoji_14");
        if (c.text) {
            EXPECT_EQ(notes[3].body["content_type"], 1);
            EXPECT_EQ(notes[3].body["content"], clip);
        }
    }
    EXPECT_EQ(t.desk.voiceChat(42, clip), kErrNotAtDesk);
}

// With the bots' chat on, every second hand's result is followed by a seated bot's text, emoji and
// clip, the emoji going round the fourteen.
TEST(DeskTable, BotsChatEveryNHands) {
    DeskTiming fast = timing();
    fast.thinkTime = 0;
    fast.streetPause = 0;
    fast.handPause = 0;
    fast.turnTime = 0.5; // the player's turns run out
    Table t(R"({"hands": []})", 1, {1}, fast);
    const std::string clip = "http://127.0.0.1:1/voice/bot_hello.amr?voice_time=2";
    t.desk.setBotChat(2, clip);
    std::vector<json> notes;
    std::vector<std::size_t> chatsAtResult;
    for (int i = 0; i < 4000 && chatsAtResult.size() < 4; ++i) {
        t.desk.advance(0.1);
        for (const auto& s : t.host.sent) {
            if (s.uin != kMe) {
                continue;
            }
            if (s.cmd == CMD::CHAT_NOTICE_EVT) {
                notes.push_back(s.body);
            } else if (s.cmd == CMD::RESULT_EVT) {
                chatsAtResult.push_back(notes.size());
                EXPECT_EQ(t.desk.notifyReady(kMe), kOk);
            }
        }
        t.host.sent.clear();
    }
    // The chat follows the result push of hands 2 and 4.
    EXPECT_EQ(chatsAtResult, (std::vector<std::size_t>{0, 0, 3, 3}));
    ASSERT_EQ(notes.size(), 6u);
    for (const auto& n : notes) {
        EXPECT_EQ(n["op_uin"], kBot);
    }
    EXPECT_EQ(notes[0]["content_type"], 2);
    EXPECT_EQ(notes[1]["content"], "emoji_1");
    EXPECT_EQ(notes[2]["content_type"], 1);
    EXPECT_EQ(notes[2]["content"], clip);
    EXPECT_EQ(notes[4]["content"], "emoji_2");
}

// After a hand the player shows its own cards and pays for the rest of the board; neither works
// during the next hand. A player who shows always has the hand shown at the next result.
TEST(DeskTable, ShownCardsAndTheRestOfTheBoard) {
    // Hand 1: the player (aces) folds at once; the board would have been 2c 7d 9h 3s 4c. Hand 2: the bot
    // folds.
    HeadsUp t(R"({"hands": [{"button": 1, "deck": ["Ks", "As", "Kh", "Ah", "2c", "7d", "9h", "3s", "4c"]},
                            {"actions": {"0": ["fold"]}}]})");
    t.desk.advance(3.0);
    ASSERT_EQ(t.desk.giveUp(kMe), kOk);
    ASSERT_EQ(t.host.of(CMD::RESULT_EVT).size(), 1u);
    EXPECT_EQ(t.host.of(CMD::RESULT_EVT)[0].body["show_rest_cards"], 1);
    EXPECT_EQ(t.host.of(CMD::RESULT_EVT)[0].body["play_info"]["show_cards"], 1);
    // Neither hand was shown: the folded one and the one that won uncontested list no cards.
    const json users = t.host.of(CMD::RESULT_EVT)[0].body["users"];
    ASSERT_EQ(users.size(), 2u);
    for (const auto& u : users) {
        EXPECT_EQ(u["cards"], json::array()) << u["uin"];
    }
    t.host.sent.clear();
    struct Case {
        std::optional<int> c1, c2;
    } refused[] = {{card("Ks"), std::nullopt}, {card("As"), card("As")}, {std::nullopt, std::nullopt}};
    for (const auto& c : refused) {
        EXPECT_EQ(t.desk.showCards(kMe, c.c1, c.c2), kErrCannotShow);
    }
    EXPECT_TRUE(t.host.sent.empty());
    ASSERT_EQ(t.desk.showCards(kMe, card("Ah"), card("As")), kOk);
    auto shown = t.host.of(CMD::SHOW_CARDS_EVT);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].body["user_cards"][0],
              (json{{"uin", kMe}, {"cards", {card("Ah"), card("As")}}, {"max_card_type", 1}}));

    const std::int64_t gold = t.host.golds[kMe];
    ASSERT_EQ(t.desk.openRestOfBoard(kMe), kOk);
    EXPECT_EQ(t.host.golds[kMe], gold - 5);
    auto rest = t.host.of(CMD::CMD_OPENREST_SHARECARDS_NOTIFY);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].body["share_cards"],
              json::array({card("2c"), card("7d"), card("9h"), card("3s"), card("4c")}));
    EXPECT_EQ(rest[0].body["uin"], kMe);
    EXPECT_EQ(rest[0].body["user_cards"][0]["formations"].size(), 3u);
    EXPECT_EQ(t.desk.openRestOfBoard(kMe), kErrNoRestCards); // once per hand

    ASSERT_EQ(t.desk.setShowCards(kMe, true), kOk);
    ASSERT_EQ(t.desk.notifyReady(kMe), kOk);
    run(t.desk, 3.1);
    ASSERT_TRUE(t.desk.handRunning());
    EXPECT_EQ(t.desk.showCards(kMe, card("Ah"), std::nullopt), kErrCannotShow);
    EXPECT_EQ(t.desk.openRestOfBoard(kMe), kErrNoRestCards);
    const json mine = playInfoOf(t.host, kMe)["cards"];
    t.host.sent.clear();
    run(t.desk, 2.1); // the bot folds
    ASSERT_EQ(t.host.of(CMD::RESULT_EVT).size(), 1u);
    shown = t.host.of(CMD::SHOW_CARDS_EVT);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].body["user_cards"][0]["cards"], mine);
}

// The player whose turn it is buys 20 s three times at 10, 20 and 40 gold; the turn runs out that much
// later. No fourth use, none out of turn, none at a desk without the time bank.
TEST(DeskTable, TimeBankAddsToTheTurn) {
    DeskOptions o = options();
    o.callTime = 1;
    Table t(R"({"hands": [{"button": 1}]})", 1, {1}, timing(), o);
    t.desk.advance(3.0);
    ASSERT_EQ(turnOf(t.host), kMe);
    EXPECT_EQ(t.desk.callTime(kBot), kErrNotYourTurn);
    const std::int64_t gold = t.host.golds[kMe];
    for (int use = 1; use <= 3; ++use) {
        ASSERT_EQ(t.desk.callTime(kMe), kOk);
        auto grants = t.host.of(CMD::CMD_USER_USE_CALL_TIME_EVT, kMe);
        ASSERT_EQ(grants.size(), static_cast<std::size_t>(use));
        EXPECT_EQ(grants.back().body,
                  (json{{"uin", kMe}, {"last_time", 15 + 20 * use}, {"call_time_count", use}}));
    }
    EXPECT_EQ(t.host.golds[kMe], gold - 10 - 20 - 40);
    EXPECT_EQ(t.desk.callTime(kMe), kErrCallTimeUsedUp);
    run(t.desk, 74.5);
    EXPECT_TRUE(t.host.of(CMD::GIVEUP_RESPONSE_EVT).empty());
    run(t.desk, 1.0);
    EXPECT_EQ(t.host.of(CMD::GIVEUP_RESPONSE_EVT).size(), 1u);

    HeadsUp plain(R"({"hands": [{"button": 1}]})");
    plain.desk.advance(3.0);
    EXPECT_EQ(plain.desk.callTime(kMe), kErrNoCallTime);
}

// A seat kept between hands is out of the hands until the keeping is cancelled; asked for during a
// hand, it is kept once the hand is over, and it ends 180 s later with the player standing up.
TEST(DeskTable, SeatKeeping) {
    HeadsUp t(R"({"hands": [{"button": 1}]})");
    EXPECT_EQ(t.desk.occupySeat(kMe, 5), kErrBadBody);
    EXPECT_EQ(t.desk.occupySeat(42, 1), kErrNotAtDesk);
    ASSERT_EQ(t.desk.occupySeat(kMe, 1), kOk);
    auto kept = t.host.of(CMD::CMD_OCCUPY_SEAT_NOTIFY, kMe);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].body, (json{{"action", 1},
                                  {"occupy_time", 180},
                                  {"op_uin", kMe},
                                  {"seat_id", 1},
                                  {"status", kStateOccupyLeave},
                                  {"reason", 0},
                                  {"occupy_status", 2}}));
    run(t.desk, 3.1);
    EXPECT_TRUE(t.host.of(CMD::GAME_STAR_EVT).empty());
    ASSERT_EQ(t.desk.occupySeat(kMe, 0), kOk);
    EXPECT_EQ(t.host.of(CMD::CMD_OCCUPY_SEAT_NOTIFY, kMe).back().body["status"], kStateReady);
    run(t.desk, 3.1);
    ASSERT_EQ(t.host.of(CMD::GAME_STAR_EVT).size(), 1u);

    t.host.sent.clear();
    EXPECT_EQ(t.desk.occupySeat(kMe, 1), kErrOccupyDelayed);
    EXPECT_TRUE(t.host.of(CMD::CMD_OCCUPY_SEAT_NOTIFY).empty());
    ASSERT_EQ(t.desk.giveUp(kMe), kOk);
    kept = t.host.of(CMD::CMD_OCCUPY_SEAT_NOTIFY, kMe);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].body["occupy_status"], 2);
    run(t.desk, 179.5);
    EXPECT_TRUE(t.host.of(CMD::STAND_UP_RESPONSE_EVT).empty());
    run(t.desk, 1.0);
    EXPECT_EQ(t.host.of(CMD::STAND_UP_RESPONSE_EVT).size(), 1u);
    EXPECT_FALSE(t.desk.isSeated(kMe));
    EXPECT_EQ(t.desk.occupySeat(kMe, 1), kErrNotSeated);
}

// Three-handed with a straddle: the player on the button (first to act) is offered the straddle in
// the window, nobody acts in it, and the second start push shows the straddle made. A bot straddles
// when its script says so.
TEST(DeskTable, StraddleWindow) {
    DeskOptions o = options();
    o.straddle = 1;
    Table t(R"({"hands": [{"button": 2}, {"button": 0, "actions": {"0": ["straddle"]}}]})", 2, {2}, timing(),
            o);
    t.desk.advance(3.0);
    auto starts = t.host.of(CMD::GAME_STAR_EVT, kMe);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].body["straddle_delay_time"], 3);
    EXPECT_EQ(starts[0].body["straddle"],
              (json{{"available", 1}, {"reason", 0}, {"setting", 0}, {"amount", 200}}));
    EXPECT_EQ(t.desk.follow(kMe, 100), kErrNotYourTurn);
    EXPECT_EQ(t.desk.setStraddle(kMe, true), kOk);
    run(t.desk, 2.8);
    EXPECT_TRUE(t.host.of(CMD::GAME_STAR_REALY_EVT).empty());
    run(t.desk, 0.3);
    auto second = t.host.of(CMD::GAME_STAR_REALY_EVT, kMe);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].body["straddles"], (json::array({{{"uin", kMe},
                                                          {"available", 1},
                                                          {"reason", 0},
                                                          {"spent", 1},
                                                          {"amount", 200},
                                                          {"setting", 1},
                                                          {"seat_id", 2}}})));
    EXPECT_EQ(second[0].body["total_chips"], 350);
    EXPECT_EQ(second[0].body["next_uin"], kBot); // the small blind, left of the button

    // Hand 2: bot 0 on the button straddles as scripted.
    ASSERT_EQ(t.desk.giveUp(kMe), kErrNotYourTurn);
    run(t.desk, 2.1); // the small blind acts
    for (int i = 0; i < 20 && t.host.of(CMD::RESULT_EVT).empty(); ++i) {
        if (turnOf(t.host) == kMe) {
            ASSERT_EQ(t.desk.giveUp(kMe), kOk);
        }
        run(t.desk, 2.1);
    }
    ASSERT_EQ(t.desk.notifyReady(kMe), kOk);
    t.host.sent.clear();
    run(t.desk, 3.1 + 3.1);
    second = t.host.of(CMD::GAME_STAR_REALY_EVT, kMe);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].body["straddles"][0]["uin"], kBot);
    EXPECT_EQ(second[0].body["straddles"][0]["spent"], 1);

    HeadsUp plain(R"({"hands": []})");
    EXPECT_EQ(plain.desk.setStraddle(kMe, true), kErrNoStraddle);
}
