// The desk's rules at the edges of a hand: players leaving in the middle of it, players out of chips,
// and chips conserved over many hands with players coming and going.
#include "DeskFixture.h"

#include "src/res/config/CMD.h"

#include <gtest/gtest.h>

#include <random>

using namespace srv;
using namespace srv::test;

// Three players and no bots: the small and the big blind leave before the button acts. The button,
// the player left, takes the blinds.
TEST(DeskRules, PlayerLeftWinsTheBlindsOfLeavers) {
    const std::int64_t sb = kMe, bb = kMe + 1, button = kMe + 2;
    Table t(R"({"hands": [{"button": 2}]})", 0, {0, 1, 2});
    t.desk.advance(3.0);
    ASSERT_EQ(t.host.of(CMD::GAME_STAR_EVT, button).size(), 1u);
    ASSERT_EQ(t.host.of(CMD::GAME_STAR_EVT, button)[0].body["next_uin"], button);
    EXPECT_EQ(t.desk.standUp(sb), kOk);
    EXPECT_EQ(t.desk.exit(bb), kOk);
    auto results = t.host.of(CMD::RESULT_EVT, button);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].body["winners"], json::array({button}));
    EXPECT_EQ(t.desk.deskChips(button), 10150);
    EXPECT_EQ(t.desk.deskChips(sb), 9950);
    EXPECT_EQ(t.host.golds[bb], 1'000'000 - 100);
    EXPECT_EQ(t.desk.chipsOnTable(), t.desk.chipsBroughtIn());
}

// A player all in who stands up or leaves during the run-out keeps the hand: no fold, and the pot
// won is paid to the chips held at the desk, or as gold to a player who left.
TEST(DeskRules, AllInPlayerWhoLeavesIsPaidAtTheShowdown) {
    // The player (button, small blind) holds aces against the bot's kings; a dry board.
    const std::string script = R"({"hands": [{"button": 1, "deck": ["Ks", "As", "Kh", "Ah", "2c", "7d",
                                  "9h", "3s", "4c"], "actions": {"0": ["call"]}}]})";
    for (bool leaves : {false, true}) {
        HeadsUp t(script);
        t.desk.advance(3.0);
        ASSERT_EQ(t.desk.follow(kMe, 9950), kOk); // all in
        t.desk.advance(2.0);                      // the bot calls
        ASSERT_EQ(t.host.of(CMD::FOLLOW_RESPONSE_EVT).size(), 2u);
        EXPECT_EQ(leaves ? t.desk.exit(kMe) : t.desk.standUp(kMe), kOk);
        EXPECT_TRUE(t.host.of(CMD::GIVEUP_RESPONSE_EVT).empty()) << leaves;
        EXPECT_TRUE(t.desk.handRunning());
        run(t.desk, 3.0); // the rest of the board and the showdown
        ASSERT_EQ(t.host.of(CMD::RESULT_EVT).size(), leaves ? 0u : 1u);
        EXPECT_FALSE(t.desk.handRunning());
        if (leaves) {
            EXPECT_EQ(t.host.golds[kMe], 1'000'000 - 10000 + 20000);
        } else {
            const auto result = t.host.of(CMD::RESULT_EVT)[0].body;
            EXPECT_EQ(result["winners"], json::array({kMe}));
            EXPECT_EQ(t.desk.deskChips(kMe), 20000);
            EXPECT_FALSE(t.desk.isSeated(kMe));
        }
        EXPECT_EQ(t.desk.deskChips(kBot), 20000);
    }
}

// A player who lost every chip heads-up against a bot is stood up for lack of chips when the next hand
// would start; a new buy-in at a seat starts the hands again.
TEST(DeskRules, BrokePlayerIsStoodUpAndTheDeskGoesOn) {
    HeadsUp t(R"({"hands": [{"button": 1, "deck": ["As", "Ks", "Ah", "Kh", "2c", "7d", "9h", "3s", "4c"],
                             "actions": {"0": ["call"]}}]})");
    t.desk.advance(3.0);
    ASSERT_EQ(t.desk.follow(kMe, 9950), kOk);
    run(t.desk, 5.0); // the bot calls, the board runs out
    ASSERT_EQ(t.host.of(CMD::RESULT_EVT).size(), 1u);
    EXPECT_EQ(t.desk.deskChips(kMe), 0);
    t.host.sent.clear();
    EXPECT_EQ(t.desk.notifyReady(kMe), kOk);
    run(t.desk, 3.5);
    auto stood = t.host.of(CMD::STAND_UP_RESPONSE_EVT, kMe);
    ASSERT_EQ(stood.size(), 1u);
    EXPECT_EQ(stood[0].body["op_uin"], kMe);
    EXPECT_EQ(stood[0].body["lack_money"], true);
    EXPECT_EQ(stood[0].body["reason"], 1);
    EXPECT_TRUE(t.host.of(CMD::GAME_STAR_EVT).empty());
    EXPECT_EQ(t.desk.exchange(kMe, 10000, 1, 1).code, kOk);
    run(t.desk, 3.5);
    EXPECT_EQ(t.host.of(CMD::GAME_STAR_EVT).size(), 1u);
}

// Two players and three bots play 150 hands; the players call, raise, go all in and fold at random,
// top up, stand up in the middle of a hand and sit again, and leave and come back. The strict chip
// check stops the program at the first hand that does not conserve chips.
TEST(DeskRules, ChipsConservedWhilePlayersComeAndGo) {
    DeskTiming fast = timing();
    fast.thinkTime = 0;
    fast.streetPause = 0;
    fast.handPause = 0;
    Table t(R"({"hands": []})", 3, {3, 4}, fast);
    const std::vector<std::int64_t> humans = {kMe, kMe + 1};
    const std::map<std::int64_t, int> seatOf = {{kMe, 3}, {kMe + 1, 4}};
    std::mt19937 rng(99);
    std::int64_t next = -1;
    std::map<std::int64_t, json> info;
    std::vector<std::int64_t> ready;
    auto drain = [&] {
        for (const auto& s : t.host.sent) {
            if (s.body.contains("next_uin")) {
                next = s.body["next_uin"];
            }
            if (s.body.contains("play_info")) {
                info[s.uin] = s.body["play_info"];
            }
            // Most tables say they are ready after a result; the others are waited for up to the limit.
            if (s.cmd == CMD::RESULT_EVT && rng() % 10 != 0) {
                ready.push_back(s.uin);
            }
        }
        t.host.sent.clear();
        for (std::int64_t h : ready) {
            EXPECT_EQ(t.desk.notifyReady(h), kOk);
        }
        ready.clear();
    };
    int refused = 0, leaves = 0, stands = 0;
    for (int step = 0; step < 200000 && t.desk.handsPlayed() < 150; ++step) {
        t.desk.advance(0.1);
        drain();
        for (std::int64_t h : humans) {
            const int roll = static_cast<int>(rng() % 1000);
            if (!t.desk.isMember(h)) {
                t.desk.enter({h, "back", 1, "", "", false});
            } else if (!t.desk.isSeated(h)) {
                refused += t.desk.sitDown(h, seatOf.at(h), 10000) != kOk;
            } else if (roll < 10) {
                refused += t.desk.standUp(h) != kOk;
                ++stands;
            } else if (roll < 15) {
                refused += t.desk.exit(h) != kOk;
                ++leaves;
            } else if (roll < 25) {
                // A top-up beyond the most a player may hold is refused; any other refusal is a fault.
                const int code = t.desk.exchange(h, 2000, 1, std::nullopt).code;
                refused += code != kOk && code != kErrBuyInRange;
            } else if (next == h) {
                const json& pi = info[h];
                const std::int64_t minBet = pi.value("min_bet", 0), maxBet = pi.value("max_bet", 0),
                                   raise = pi.value("dft_improve_bet", 0);
                int rc = roll < 150                     ? t.desk.giveUp(h)
                         : roll < 250                   ? t.desk.follow(h, maxBet)
                         : roll < 400 && raise > minBet ? t.desk.follow(h, raise)
                                                        : t.desk.follow(h, minBet);
                refused += rc != kOk;
                next = -1;
            }
            drain();
        }
    }
    EXPECT_GE(t.desk.handsPlayed(), 150);
    EXPECT_EQ(refused, 0);
    EXPECT_GT(stands, 3);
    EXPECT_GT(leaves, 1);
    EXPECT_EQ(t.desk.chipFaults(), 0);
    EXPECT_EQ(t.desk.chipsOnTable(), t.desk.chipsBroughtIn());
}

// A seat that ends while its player is away (the connection gone) ends the player's stay: a seat kept
// for 180 s runs out, or a buy-in held at a seat is refused. The player leaves the desk and the chips
// come back as gold, as for a watcher who goes away; nobody is left at the desk.
TEST(DeskRules, SeatEndingWhileThePlayerIsAwayLeavesTheDesk) {
    {
        HeadsUp t(R"({"hands": []})");
        ASSERT_EQ(t.desk.occupySeat(kMe, 1), kOk);
        t.desk.disconnect(kMe);
        run(t.desk, 179.5);
        EXPECT_TRUE(t.desk.isSeated(kMe)) << "kept";
        run(t.desk, 1.0);
        EXPECT_FALSE(t.desk.isMember(kMe));
        EXPECT_EQ(t.host.golds[kMe], 1'000'000);
        EXPECT_FALSE(t.desk.hasHumans());
    }
    {
        DeskOptions o = options();
        o.needAuthority = 1;
        o.masterUin = kMe;
        Table t(R"({"hands": [], "authority": ["refuse"]})", 1, {1}, timing(), o);
        const std::int64_t guest = kMe + 1;
        t.host.golds[guest] = 1'000'000;
        t.desk.enter({guest, "Guest", 0, "", "1002", false});
        ASSERT_EQ(t.desk.exchange(guest, 10000, 1, 3).code, kErrAwaitingApproval);
        t.desk.disconnect(guest);
        EXPECT_TRUE(t.desk.isSeated(guest)) << "held for the decision";
        run(t.desk, 2.0);
        EXPECT_FALSE(t.desk.isMember(guest));
        EXPECT_EQ(t.host.golds[guest], 1'000'000);
    }
}

// What nobody matched goes back to its bettor before the pots: a raise folded to, and a bot all in
// over the player's whole stack, make one pot each and no pot of the bettor's own. A street's first
// bet is pushed as a raise.
TEST(DeskRules, UncalledChipsGoBackAndTheFirstBetIsARaise) {
    HeadsUp t(R"({"hands": [{"button": 1, "actions": {"0": ["fold"]}},
                            {"button": 0, "deck": ["As", "Ks", "Ah", "Kh", "2c", "7d", "9h", "3s", "4c"],
                             "actions": {"0": ["allin"]}},
                            {"button": 1, "actions": {"0": ["check", "bet 200"]}}]})");
    struct Step {
        const char* name;
        std::int64_t chips; // the player's action after the bot's
        std::int64_t pot, mine, bot;
    } steps[] = {{"raise folded to", 450, 200, 10100, 29900},
                 {"all in over the player's stack", 10000, 20200, 20200, 19800}};
    t.desk.advance(3.0);
    for (const auto& s : steps) {
        if (turnOf(t.host) != kMe) {
            t.desk.advance(2.0); // the bot acts first
        }
        ASSERT_EQ(t.desk.follow(kMe, s.chips), kOk) << s.name;
        run(t.desk, 5.0); // the bot answers, the board runs out
        const auto results = t.host.of(CMD::RESULT_EVT, kMe);
        ASSERT_EQ(results.size(), 1u) << s.name;
        const json& pots = results[0].body["result"];
        ASSERT_EQ(pots.size(), 1u) << s.name;
        EXPECT_EQ(pots[0]["chips"], s.pot) << s.name;
        EXPECT_EQ(pots[0]["settle"], json::array({{{"uin", kMe}, {"chips", s.pot}}})) << s.name;
        EXPECT_EQ(t.desk.deskChips(kMe), s.mine) << s.name;
        EXPECT_EQ(t.desk.deskChips(kBot), s.bot) << s.name;
        EXPECT_EQ(t.desk.chipsOnTable(), t.desk.chipsBroughtIn()) << s.name;
        t.host.sent.clear();
        ASSERT_EQ(t.desk.notifyReady(kMe), kOk);
        t.desk.advance(3.0);
    }
    ASSERT_EQ(t.desk.follow(kMe, 50), kOk); // the button calls; the bot checks, then bets on the flop
    run(t.desk, 5.0);
    const auto bets = t.host.of(CMD::FOLLOW_RESPONSE_EVT, kMe);
    ASSERT_EQ(bets.size(), 3u);
    EXPECT_EQ(bets[1].body["op_user"]["bet_type"], kBetCheck);
    EXPECT_EQ(bets[2].body["op_user"]["uin"], kBot);
    EXPECT_EQ(bets[2].body["op_user"]["bet_chips"], 200);
    EXPECT_EQ(bets[2].body["op_user"]["bet_type"], kBetRaise);
}
