// The all-in order: the player ahead, the outs, the leader's requests, insurance claims and premiums,
// the countdown, bots ahead, and no order where none is needed. Chips are checked strictly after
// every hand (the fixture's timing): the insurer's claims and premiums must balance the desk.
#include "DeskFixture.h"

#include "src/res/config/CMD.h"

#include <cstdlib>
#include <set>

using namespace srv;
using namespace srv::test;

namespace {

DeskOptions insured(bool allWays = false) {
    DeskOptions o = options();
    o.insurance = 1;
    o.needProtocolpool = allWays ? 1 : 0;
    o.needMultiplecard = allWays ? 1 : 0;
    return o;
}

// Heads-up against the bot (button, small blind), which goes all in for 5000; the player calls and
// the flop comes: the pot is 10000. `deck` deals the player's first card, the bot's, the player's
// second, the bot's, then the board.
struct FlopOrder : Table {
    explicit FlopOrder(const std::string& deck, const std::string& allIn = "{}", DeskOptions o = insured())
        : Table(R"({"hands": [{"button": 0, "stacks": {"0": 5000}, "actions": {"0": ["allin"]}, "allin": )" +
                    allIn + R"(, "deck": )" + deck + "}]}",
                1, {1}, timing(), o) {
        run(desk, 5.0);
        EXPECT_EQ(desk.follow(kMe, 4900), kOk);
        run(desk, 0.6);
    }
    InsuranceRequest purchase(std::vector<int> cards, std::int64_t premium, std::int64_t claim) {
        InsuranceRequest r;
        r.orderId = orderId(host);
        r.bought = 1;
        r.buyCards = std::move(cards);
        r.orderGold = premium;
        r.claimGold = claim;
        return r;
    }
    int buy(std::vector<int> cards, std::int64_t premium, std::int64_t claim, std::int64_t back = 0) {
        InsuranceRequest r = purchase(std::move(cards), premium, claim);
        r.systemBack = back;
        json answer;
        return desk.buyInsurance(kMe, r, answer);
    }
};

// The player's aces against the bot's kings on a flop of 2c 7d 9h (the kings' outs: Kc and Kd, 15 to
// 1 on the sheet), then `turn` and `river`.
std::string acesKings(const char* turn, const char* river) {
    return std::string(R"(["As", "Ks", "Ah", "Kh", "2c", "7d", "9h", ")") + turn + R"(", ")" + river +
           R"("])";
}

} // namespace

TEST(DeskAllIn, OrderForThePlayerAheadWithOutsOddsAndBounds) {
    FlopOrder t(acesKings("3c", "4d"));
    const auto orders = t.host.of(CMD::CMD_INRSURANCE_ORDER_INFO, kMe);
    ASSERT_EQ(orders.size(), 1u);
    const json& o = orders[0].body;
    EXPECT_EQ(o["ahead_uid"], kMe);
    EXPECT_EQ(o["outs_cards_list"], json::array({card("Kc"), card("Kd")}));
    EXPECT_EQ(o["claim_odds"], 15.0);
    EXPECT_EQ(o["pot_chips_list"], json::array({10000}));
    EXPECT_EQ(o["min_buy_gold"], 50) << "the small blind";
    EXPECT_EQ(o["max_buy_gold"], 10000);
    EXPECT_EQ(o["bet_chips"], 5000);
    EXPECT_EQ(o["baoben_buy_gold"], 334) << "ceil(5000 / 15)";
    EXPECT_EQ(o["dengli_buy_gold"], 625) << "ceil(10000 / 16), under the cap of 666";
    EXPECT_EQ(o["outs_probability"], 92) << "aces against kings with two cards to come";
    EXPECT_EQ(o["delay_time"], 25);
    EXPECT_EQ(o["delay_left_count"], 3);
    EXPECT_EQ(o["risk_type"], kWayInsurance) << "insurance is the one way this desk offers";
    EXPECT_EQ(o["resume_timer"], 1);
    EXPECT_EQ(o["buy_all_outs"], 0);
    EXPECT_EQ(o["can_divide"], 0);
    ASSERT_EQ(o["users"].size(), 2u);
    for (const json& u : o["users"]) {
        EXPECT_EQ(u["outs_num"], u["uin"] == kBot ? 2 : 0);
        EXPECT_EQ(u["cards"].size(), 2u);
    }
    EXPECT_TRUE(t.host.of(CMD::CMD_TOTALCHIPS_DETAIL_NOTIFY).empty()) << "no bets on the flop";
    EXPECT_TRUE(t.host.of(CMD::CMD_LING_XIAN_INSURANCE).empty()) << "nobody else at the desk";
    EXPECT_TRUE(t.host.of(CMD::OPEN_SHARE_CARDS_EVT).size() == 1u) << "the turn waits for the decision";
    run(t.desk, 10);
    EXPECT_EQ(t.host.of(CMD::OPEN_SHARE_CARDS_EVT).size(), 1u);
    expectWellFormed(t.host);
}

TEST(DeskAllIn, ClaimPaidWhenAnOutComes) {
    FlopOrder t(acesKings("Kc", "3s"), R"({"buy": false})");
    EXPECT_EQ(t.buy({card("Kc"), card("Kd")}, 600, 9000), kOk);
    const json bought = last(t.host, CMD::CMD_NOTIFY_BUY_INSURANCE);
    EXPECT_EQ(bought["bought"], 1);
    EXPECT_EQ(bought["order_gold"], 600);
    EXPECT_EQ(bought["payout_money"], 9000);
    run(t.desk, 0.6);
    const json claim = last(t.host, CMD::CMD_CLAIM_INSURANCE);
    ASSERT_EQ(claim["claim_list"].size(), 1u);
    EXPECT_EQ(claim["claim_list"][0]["claim_gold"], 9000);
    EXPECT_EQ(claim["claim_list"][0]["deduct_gold"], 600);
    EXPECT_EQ(claim["claim_list"][0]["insurance_round"], 1);
    EXPECT_EQ(claim["claim_list"][0]["pot_chips"], 10000);
    // The kings lead on the turn: the bot's order, which it deals on (its scripted choice).
    const json turn = last(t.host, CMD::CMD_INRSURANCE_ORDER_INFO);
    EXPECT_EQ(turn["ahead_uid"], kBot);
    EXPECT_EQ(turn["buy_all_outs"], 0);
    run(t.desk, 6);
    ASSERT_EQ(t.host.of(CMD::RESULT_EVT).size(), 1u);
    const json result = last(t.host, CMD::RESULT_EVT);
    EXPECT_EQ(result["risk_type"], kWayInsurance);
    EXPECT_EQ(result["claim_list"].size(), 1u);
    EXPECT_EQ(t.desk.deskChips(kMe), 5000 + 9000 - 600);
    EXPECT_EQ(t.desk.deskChips(kBot), 10000);
    EXPECT_EQ(t.desk.insurer().claims, 9000);
    EXPECT_EQ(t.desk.insurer().premiums, 600);
    const auto record = t.desk.handRecord(std::nullopt, kMe);
    ASSERT_TRUE(record);
    for (const json& row : (*record)["record_list"]) {
        EXPECT_EQ(row["insurance_num"], row["uin"] == kMe ? 8400 : 0);
    }
    expectWellFormed(t.host);
}

TEST(DeskAllIn, NoOutPremiumTakenAndTheTurnInsuredWhole) {
    FlopOrder t(acesKings("3c", "4d"));
    EXPECT_EQ(t.buy({card("Kc"), card("Kd")}, 600, 9000), kOk);
    run(t.desk, 0.6);
    EXPECT_EQ(last(t.host, CMD::CMD_CLAIM_INSURANCE)["claim_list"][0]["claim_gold"], 0);
    // Still ahead on the turn: every out is insured again, for at least what gives 600 back.
    const json turn = last(t.host, CMD::CMD_INRSURANCE_ORDER_INFO);
    EXPECT_EQ(turn["ahead_uid"], kMe);
    EXPECT_EQ(turn["buy_all_outs"], 1);
    EXPECT_EQ(turn["risk_type"], kWayInsurance);
    EXPECT_EQ(turn["min_buy_gold"], 40) << "ceil(600 / 15)";
    json answer;
    InsuranceRequest dealOn;
    dealOn.orderId = orderId(t.host);
    EXPECT_EQ(t.desk.buyInsurance(kMe, dealOn, answer), kErrBadInsurance) << "every out must be bought";
    EXPECT_EQ(t.buy({card("Kc")}, 40, 600), kErrBadInsurance);
    EXPECT_EQ(t.buy({card("Kc"), card("Kd")}, 39, 585), kErrBadInsurance) << "below the minimum";
    EXPECT_EQ(t.buy({card("Kc"), card("Kd")}, 40, 601), kErrBadInsurance) << "a payout that differs";
    EXPECT_EQ(t.buy({card("Kc"), card("Kd")}, 667, 10005), kErrBadInsurance) << "above floor(10000 / 15)";
    EXPECT_EQ(t.buy({card("Kc"), card("Kd")}, 40, 600), kOk);
    run(t.desk, 1.5);
    const json result = last(t.host, CMD::RESULT_EVT);
    ASSERT_FALSE(result.is_null());
    EXPECT_EQ(result["claim_list"].size(), 2u);
    EXPECT_EQ(t.desk.deskChips(kMe), 15000 - 640);
    EXPECT_EQ(t.desk.insurer().premiums, 640);
    EXPECT_EQ(t.desk.insurer().claims, 0);
    const auto record = t.desk.handRecord(std::nullopt, kMe);
    for (const json& row : (*record)["record_list"]) {
        EXPECT_EQ(row["insurance_num"], row["uin"] == kMe ? -640 : 0);
    }
    expectWellFormed(t.host);
}

TEST(DeskAllIn, LeftOutOutsPayWhatTheRefundBuys) {
    // Against a flush draw: nine hearts, three jacks and three sixes are the draw's 15 outs, which
    // the sheet does not pay; fourteen of them it does.
    FlopOrder t(R"(["As", "8h", "Ad", "9h", "2h", "7h", "Td", "6d", "3s"])", R"({"buy": false})");
    const json o = last(t.host, CMD::CMD_INRSURANCE_ORDER_INFO);
    ASSERT_EQ(o["outs_cards_list"].size(), 15u);
    EXPECT_EQ(o["claim_odds"], 0.0) << "15 outs have no odds: all of them cannot be bought";
    std::vector<int> outs = o["outs_cards_list"].get<std::vector<int>>();
    InsuranceRequest r;
    r.orderId = o["order_id"];
    r.bought = 1;
    r.buyCards = outs;
    r.orderGold = 100;
    json answer;
    EXPECT_EQ(t.desk.buyInsurance(kMe, r, answer), kErrBadInsurance);
    // All but the six of diamonds, at O(14) = 30/14: 100 pays 215; the one left out at O(1) = 30
    // refunds ceil(100 / 30) = 4, and the six comes.
    outs.erase(std::find(outs.begin(), outs.end(), card("6d")));
    r.buyCards = outs;
    r.claimGold = 215;
    r.systemBack = 4;
    EXPECT_EQ(t.desk.buyInsurance(kMe, r, answer), kOk);
    EXPECT_EQ(answer["order_gold"], 100);
    run(t.desk, 0.6);
    const json claim = last(t.host, CMD::CMD_CLAIM_INSURANCE)["claim_list"][0];
    EXPECT_EQ(claim["claim_gold"], 120) << "ceil(4 x 30)";
    EXPECT_EQ(claim["deduct_gold"], 104);
    run(t.desk, 6);
    EXPECT_EQ(t.desk.deskChips(kMe), 5000 + 120 - 104);
    expectWellFormed(t.host);
}

TEST(DeskAllIn, CountdownTimeBankAndTimeOut) {
    FlopOrder t(acesKings("3c", "4d"));
    const std::string id = orderId(t.host);
    const std::int64_t gold = t.host.golds[kMe];
    EXPECT_EQ(t.desk.buyAllInTime(kMe, id), kOk);
    EXPECT_EQ(t.host.golds[kMe], gold) << "the first use is free";
    EXPECT_EQ(last(t.host, CMD::CMD_USER_INSURANCE_DELAY_NOTIFY),
              (json{{"left_time", 20}, {"left_count", 2}}));
    EXPECT_EQ(t.desk.buyAllInTime(kMe, id), kOk);
    EXPECT_EQ(t.desk.buyAllInTime(kMe, id), kOk);
    EXPECT_EQ(t.host.golds[kMe], gold - 100 - 200);
    EXPECT_EQ(t.desk.buyAllInTime(kMe, id), kErrAllInTimeUsedUp);
    EXPECT_EQ(last(t.host, CMD::CMD_USER_INSURANCE_DELAY_NOTIFY)["left_count"], 0);
    // 25 s, 3 s of grace and three times 20 s.
    run(t.desk, 87.8);
    EXPECT_TRUE(t.host.of(CMD::CMD_RISKCONTROLTIMEOUT_NOTIFY).empty());
    run(t.desk, 0.3);
    EXPECT_EQ(t.host.of(CMD::CMD_RISKCONTROLTIMEOUT_NOTIFY).size(), 1u);
    EXPECT_TRUE(t.host.of(CMD::CMD_NOTIFY_BUY_INSURANCE).empty()) << "nothing bought: the desk deals on";
    run(t.desk, 0.6);
    EXPECT_EQ(t.host.of(CMD::OPEN_SHARE_CARDS_EVT).size(), 2u);
    // The turn's order runs out as well; then the river and the result.
    run(t.desk, 28.5);
    EXPECT_EQ(t.host.of(CMD::CMD_RISKCONTROLTIMEOUT_NOTIFY).size(), 2u);
    run(t.desk, 2);
    EXPECT_EQ(t.host.of(CMD::RESULT_EVT).size(), 1u);
    EXPECT_EQ(t.desk.deskChips(kMe), 15000);
    expectWellFormed(t.host);
}

TEST(DeskAllIn, TimedOutTurnBuysEveryOutAtTheMinimum) {
    FlopOrder t(acesKings("3c", "4d"));
    EXPECT_EQ(t.buy({card("Kc"), card("Kd")}, 600, 9000), kOk);
    run(t.desk, 0.6);
    run(t.desk, 28.1);
    EXPECT_EQ(t.host.of(CMD::CMD_RISKCONTROLTIMEOUT_NOTIFY).size(), 1u);
    const json bought = last(t.host, CMD::CMD_NOTIFY_BUY_INSURANCE);
    EXPECT_EQ(bought["order_gold"], 40);
    EXPECT_EQ(bought["buy_cards"], json::array({card("Kc"), card("Kd")}));
    run(t.desk, 2);
    EXPECT_EQ(t.desk.deskChips(kMe), 15000 - 640);
    expectWellFormed(t.host);
}

TEST(DeskAllIn, RequestsOnlyFromTheLeaderWithItsOrderInTheWayInForce) {
    // Two players heads-up at a desk with every option: the seat left of the button (kMe + 1) holds
    // the aces; both go all in before the flop.
    Table t(R"({"hands": [{"button": 0, "deck": ["As", "Ks", "Ah", "Kh", "2c", "7d", "9h", "3c", "4d"]}]})",
            0, {0, 1}, timing(), insured(true));
    run(t.desk, 3.0);
    const std::int64_t leader = kMe + 1, other = kMe;
    ASSERT_EQ(t.desk.follow(other, 9950), kOk);
    ASSERT_EQ(t.desk.follow(leader, 9900), kOk);
    run(t.desk, 0.6);
    const json o = last(t.host, CMD::CMD_INRSURANCE_ORDER_INFO);
    ASSERT_EQ(o["ahead_uid"], leader);
    EXPECT_EQ(t.host.of(CMD::CMD_INRSURANCE_ORDER_INFO, other).size(), 1u) << "every member stores it";
    const auto lead = t.host.of(CMD::CMD_LING_XIAN_INSURANCE);
    ASSERT_EQ(lead.size(), 1u);
    EXPECT_EQ(lead[0].uin, other);
    EXPECT_EQ(lead[0].body["delay_time"], 25);
    EXPECT_EQ(o["risk_type"], kWayChoose) << "three ways open";
    EXPECT_EQ(o["can_divide"], 1);
    EXPECT_EQ(o["can_multi_card"], 1);
    const std::string id = o["order_id"];
    json answer;
    InsuranceRequest buy;
    buy.orderId = id;

    EXPECT_EQ(t.desk.chooseAllInWay(other, id, kWayInsurance), kErrNotAllInLeader);
    EXPECT_EQ(t.desk.buyAllInTime(other, id), kErrNotAllInLeader);
    EXPECT_EQ(t.desk.buyInsurance(other, buy, answer), kErrNotAllInLeader);
    EXPECT_EQ(t.desk.chooseAllInWay(leader, id + "x", kWayInsurance), kErrNoAllInOrder);
    EXPECT_EQ(t.desk.buyInsurance(leader, buy, answer), kErrAllInWayClosed) << "no way chosen yet";
    EXPECT_EQ(t.desk.allInAction(leader, {id, 0, 0, {}, 0, 0}), kErrAllInWayClosed);
    EXPECT_EQ(t.desk.backToAllInChoice(leader, id), kErrAllInWayClosed);
    EXPECT_TRUE(t.host.of(CMD::CMD_USER_INSURANCE_TYPE_NOTIFY).empty());

    EXPECT_EQ(t.desk.chooseAllInWay(leader, id, kWayInsurance), kOk);
    EXPECT_EQ(last(t.host, CMD::CMD_USER_INSURANCE_TYPE_NOTIFY)["type"], kWayInsurance);
    EXPECT_EQ(t.desk.chooseAllInWay(leader, id, kWaySplit), kErrAllInWayClosed) << "insurance is in force";
    EXPECT_EQ(t.desk.allInAction(leader, {id, 0, 50'000'000, {card("Kc"), card("As")}, 0, 0}),
              kErrBadInsurance);
    EXPECT_EQ(t.desk.allInAction(leader, {id, 0, 50'000'000, {card("Kc")}, 0, 0}), kOk);
    const auto echoed = t.host.of(CMD::CMD_USER_INSURANCE_ACTION_NOTIFY, other);
    ASSERT_EQ(echoed.size(), 1u);
    EXPECT_EQ(echoed[0].body["order_gold"], 50'000'000);
    EXPECT_EQ(echoed[0].body["buy_cards"], json::array({card("Kc")}));
    EXPECT_EQ(echoed[0].body["uin"], leader);

    EXPECT_EQ(t.desk.backToAllInChoice(leader, id), kOk);
    EXPECT_EQ(t.host.of(CMD::CMD_USER_INSURANCE_MAIN_NOTIFY).size(), 2u);
    EXPECT_EQ(t.desk.chooseAllInWay(leader, id, kWayChoose), kOk) << "deal on";
    EXPECT_EQ(last(t.host, CMD::CMD_USER_INSURANCE_TYPE_NOTIFY)["type"], 0);
    EXPECT_EQ(t.desk.chooseAllInWay(leader, id, kWayInsurance), kErrNoAllInOrder) << "the order is over";
    run(t.desk, 0.6);
    EXPECT_EQ(t.host.of(CMD::OPEN_SHARE_CARDS_EVT, leader).size(), 2u);
    const json turn = last(t.host, CMD::CMD_INRSURANCE_ORDER_INFO);
    EXPECT_NE(turn["order_id"], id);
    EXPECT_EQ(t.desk.chooseAllInWay(leader, id, kWayChoose), kErrNoAllInOrder) << "the flop's order is stale";
    expectWellFormed(t.host);
}

TEST(DeskAllIn, NoOrderWhereNoneIsNeeded) {
    struct Case {
        const char* deck;
        DeskOptions options;
        std::vector<int> types; // the no-need pushes, street by street
        int turnResult;         // the turn's board push
    };
    const std::vector<Case> cases = {
        // Both play the board's straight: nobody ahead, on the flop and on the turn.
        {R"(["2c", "2d", "3d", "3c", "Ts", "Jh", "Qd", "Kc", "Ah", "4s"])", insured(), {2, 2}, 2},
        // A royal flush on the flop: nothing passes it.
        {R"(["As", "2c", "Ks", "3d", "Qs", "Js", "Ts", "4h", "5h"])", insured(), {1, 1}, 1},
        // A desk without all-in options: no order and no notice.
        {R"(["As", "Ks", "Ah", "Kh", "2c", "7d", "9h", "3c", "4d"])", options(), {}, 0},
    };
    for (const Case& c : cases) {
        Table t(
            std::string(
                R"({"hands": [{"button": 0, "stacks": {"0": 5000}, "actions": {"0": ["allin"]}, "deck": )") +
                c.deck + "}]}",
            1, {1}, timing(), c.options);
        run(t.desk, 5.0);
        ASSERT_EQ(t.desk.follow(kMe, 4900), kOk);
        run(t.desk, 3.0);
        ASSERT_EQ(t.host.of(CMD::RESULT_EVT).size(), 1u) << c.deck;
        EXPECT_TRUE(t.host.of(CMD::CMD_INRSURANCE_ORDER_INFO).empty()) << c.deck;
        std::vector<int> types;
        for (const auto& s : t.host.of(CMD::CMD_NO_NEED_BUY_INSURANCE_NOTIFY)) {
            types.push_back(s.body["type"]);
        }
        EXPECT_EQ(types, c.types) << c.deck;
        const auto boards = t.host.of(CMD::OPEN_SHARE_CARDS_EVT);
        ASSERT_EQ(boards.size(), 3u);
        EXPECT_EQ(boards[1].body["risk_result_turn_round"], c.turnResult) << c.deck;
        EXPECT_EQ(boards[2].body["risk_result_turn_round"], 0);
        expectWellFormed(t.host);
    }
}

TEST(DeskAllIn, BotAheadPlaysItsScriptAfterAFrozenCountdown) {
    // The bot holds the aces; its order stands frozen for 4 s, then it sends one live choice and
    // buys both outs for 300 after a time-bank use.
    FlopOrder t(R"(["Ks", "As", "Kh", "Ah", "2c", "7d", "9h", "3c", "4d"])",
                R"({"freeze": 4, "outs": 2, "premium": 300, "buy": true, "delays": 1})");
    const json o = last(t.host, CMD::CMD_INRSURANCE_ORDER_INFO);
    EXPECT_EQ(o["ahead_uid"], kBot);
    EXPECT_EQ(o["resume_timer"], 0);
    EXPECT_EQ(t.host.of(CMD::CMD_LING_XIAN_INSURANCE, kMe).size(), 1u);
    run(t.desk, 3.8);
    EXPECT_TRUE(t.host.of(CMD::CMD_ASYNC_BUYINSURANCE_TIME_NOTIFY).empty());
    run(t.desk, 0.3);
    EXPECT_EQ(last(t.host, CMD::CMD_ASYNC_BUYINSURANCE_TIME_NOTIFY), (json{{"left_time", 25}}));
    EXPECT_TRUE(t.host.of(CMD::CMD_USER_INSURANCE_DELAY_NOTIFY).empty());
    run(t.desk, 2.0);
    EXPECT_EQ(t.host.of(CMD::CMD_USER_INSURANCE_DELAY_NOTIFY).size(), 1u);
    run(t.desk, 2.0);
    const json live = last(t.host, CMD::CMD_USER_INSURANCE_ACTION_NOTIFY);
    EXPECT_EQ(live["uin"], kBot);
    EXPECT_EQ(live["buy_cards"], json::array({card("Kc"), card("Kd")}));
    EXPECT_TRUE(t.host.of(CMD::CMD_NOTIFY_BUY_INSURANCE).empty());
    run(t.desk, 2.0);
    const json bought = last(t.host, CMD::CMD_NOTIFY_BUY_INSURANCE);
    EXPECT_EQ(bought["uin"], kBot);
    EXPECT_EQ(bought["order_gold"], 300);
    EXPECT_EQ(bought["payout_money"], 4500);
    expectWellFormed(t.host);
}

// Many hands of bots all in at a desk with every option, a person watching: the bots ahead choose
// their way, outs and premium by chance; every hand must conserve the chips with the insurer.
TEST(DeskAllIn, RandomHandsWithEveryOptionConserveChips) {
    std::string hands;
    for (int i = 0; i < 300; ++i) {
        hands += std::string(i ? "," : "") + R"({"actions": {"0": ["allin"], "1": ["call"], "2": [")" +
                 (i % 3 == 0 ? "fold" : "call") + R"("]}})";
    }
    DeskTiming fast = timing();
    fast.thinkTime = 0.3;
    fast.streetPause = 0.1;
    fast.handPause = 0.2;
    Table t(R"({"hands": [)" + hands + "]}", 3, {}, fast, insured(true));
    t.desk.enter({kMe, "Watcher", 1, "", "1001", false});
    int orders = 0, bought = 0, paid = 0, noNeed = 0, timeOuts = 0;
    std::set<std::string> ids;
    for (int step = 0; step < 200000 && t.desk.handsPlayed() < 300; ++step) {
        t.desk.advance(0.1);
        for (const auto& s : t.host.sent) {
            orders += s.cmd == CMD::CMD_INRSURANCE_ORDER_INFO;
            bought += s.cmd == CMD::CMD_NOTIFY_BUY_INSURANCE && s.body["bought"] == 1;
            noNeed += s.cmd == CMD::CMD_NO_NEED_BUY_INSURANCE_NOTIFY;
            timeOuts += s.cmd == CMD::CMD_RISKCONTROLTIMEOUT_NOTIFY;
            if (s.cmd == CMD::CMD_INRSURANCE_ORDER_INFO) {
                EXPECT_TRUE(ids.insert(s.body["order_id"]).second) << "order ids are not reused";
            }
            if (s.cmd == CMD::CMD_CLAIM_INSURANCE) {
                for (const json& c : s.body["claim_list"]) {
                    paid += c["claim_gold"].get<std::int64_t>() > 0;
                }
            }
        }
        t.host.sent.clear();
    }
    EXPECT_EQ(t.desk.handsPlayed(), 300);
    EXPECT_EQ(t.desk.chipFaults(), 0);
    EXPECT_EQ(t.desk.chipsOnTable(),
              t.desk.chipsBroughtIn() + t.desk.insurer().claims - t.desk.insurer().premiums);
    EXPECT_GT(orders, 100);
    EXPECT_GT(bought, 20);
    EXPECT_GT(paid, 0);
    EXPECT_GT(noNeed, 0);
    EXPECT_EQ(timeOuts, 0) << "bots decide before their countdown ends";
}

TEST(DeskAllIn, BetsOfTheStreetGoToThePotBeforeTheOrder) {
    // The bot calls before the flop and goes all in on it; the player calls.
    Table t(R"({"hands": [{"button": 0, "stacks": {"0": 5000}, "actions": {"0": ["call", "allin"]},
                "deck": ["As", "Ks", "Ah", "Kh", "2c", "7d", "9h", "3c", "4d"]}]})",
            1, {1}, timing(), insured());
    run(t.desk, 5.0);
    ASSERT_EQ(t.desk.follow(kMe, 0), kOk);
    run(t.desk, 0.6);
    ASSERT_EQ(t.desk.follow(kMe, 0), kOk);
    run(t.desk, 2.1);
    ASSERT_EQ(t.desk.follow(kMe, 4900), kOk);
    int detail = -1, order = -1;
    for (std::size_t i = 0; i < t.host.sent.size(); ++i) {
        if (t.host.sent[i].cmd == CMD::CMD_TOTALCHIPS_DETAIL_NOTIFY) {
            detail = static_cast<int>(i);
        } else if (t.host.sent[i].cmd == CMD::CMD_INRSURANCE_ORDER_INFO) {
            order = static_cast<int>(i);
        }
    }
    ASSERT_GE(detail, 0);
    EXPECT_EQ(detail + 1, order);
    EXPECT_EQ(t.host.sent[detail].body["total_chips_detail"][0]["chips"], 10000);
    expectWellFormed(t.host);
}

TEST(DeskAllIn, PremiumsTakenFromWhatTheLeaderHoldsNeverMore) {
    // The bot covers the player, who is all in for everything with the aces and insures one king of
    // two at 30 to 1 for 300; the king left out refunds 10 at 30 to 1, and comes. The kings win.
    Table t(
        R"({"hands": [{"button": 0, "stacks": {"0": 20000}, "actions": {"0": ["allin"]}, "allin": {"buy": false},
                "deck": ["As", "Ks", "Ah", "Kh", "2c", "7d", "9h", "Kd", "3s"]}]})",
        1, {1}, timing(), insured());
    run(t.desk, 5.0);
    ASSERT_EQ(t.desk.follow(kMe, 9900), kOk);
    run(t.desk, 0.6);
    InsuranceRequest r;
    r.orderId = orderId(t.host);
    r.bought = 1;
    r.buyCards = {card("Kc")};
    r.orderGold = 300;
    r.claimGold = 9000;
    r.systemBack = 10;
    json answer;
    ASSERT_EQ(t.desk.buyInsurance(kMe, r, answer), kOk);
    run(t.desk, 0.6);
    const json claim = last(t.host, CMD::CMD_CLAIM_INSURANCE)["claim_list"][0];
    EXPECT_EQ(claim["claim_gold"], 300);
    EXPECT_EQ(claim["deduct_gold"], 310);
    run(t.desk, 6);
    ASSERT_EQ(t.host.of(CMD::RESULT_EVT).size(), 1u);
    EXPECT_EQ(t.desk.deskChips(kMe), 0) << "300 held after the claim: 300 of the 310 taken";
    EXPECT_EQ(t.desk.deskChips(kBot), 30000);
    EXPECT_EQ(t.desk.insurer().premiums, 300);
    EXPECT_EQ(t.desk.insurer().claims, 300);
    expectWellFormed(t.host);
}
