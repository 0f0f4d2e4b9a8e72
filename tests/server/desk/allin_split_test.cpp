// The pot split by agreement and the board run several times: the leader's proposal, the countdown
// standing still, the opponent's one answer (agreed, refused, lapsed), the settlement and its result,
// runs without consent, and what is refused. Chips are checked strictly after every hand.
#include "DeskFixture.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

using namespace srv;
using namespace srv::test;

namespace {

DeskOptions ways(bool split, bool runs, std::int64_t ante = 0) {
    DeskOptions o = options();
    o.needProtocolpool = split ? 1 : 0;
    o.needMultiplecard = runs ? 1 : 0;
    o.ante = ante;
    return o;
}

std::string hand(const std::string& deck, std::int64_t botStack, const std::string& allIn) {
    return R"({"hands": [{"button": 0, "stacks": {"0": )" + std::to_string(botStack) +
           R"(}, "actions": {"0": ["allin"]}, "allin": )" + allIn + R"(, "deck": )" + deck + "}]}";
}

// Heads-up against the bot (button), all in for 5000 before the flop; the player calls and the
// flop's order opens: a pot of 10000. The deck deals the player's first card, the bot's, the
// player's second, the bot's, the flop, then what comes (the runs deal from there).
struct HeadsUpOrder : Table {
    HeadsUpOrder(const std::string& deck, const std::string& allIn, DeskOptions o)
        : Table(hand(deck, 5000, allIn), 1, {1}, timing(), o) {
        run(desk, 5.0);
        EXPECT_EQ(desk.follow(kMe, 4900), kOk);
        run(desk, 0.6);
    }
};

// Three seated with an ante of 1: the bot (button) all in for `stack`, the small blind (kMe) folds
// and the big blind (kMe + 1) calls, so the pot at stake is 2 x stack + 51 of dead money. The deck
// deals kMe, kMe + 1 and the bot one card each, then a second each, then the flop.
struct ThreeHanded : Table {
    ThreeHanded(const std::string& deck, std::int64_t stack, const std::string& allIn, DeskOptions o)
        : Table(hand(deck, stack, allIn), 1, {1, 2}, timing(), o) {
        run(desk, 5.0);
        EXPECT_EQ(desk.giveUp(kMe), kOk);
        EXPECT_EQ(desk.follow(kMe + 1, stack - 1 - 100), kOk);
        run(desk, 0.6);
    }
};

// Two people heads-up with 500 chips each (kMe on the button), a third watching; both go all in
// before the flop: a pot of 1000. The deck deals kMe + 1 first.
struct TwoPeople : Table {
    explicit TwoPeople(const std::string& deck)
        : Table(R"({"hands": [{"button": 0, "deck": )" + deck + "}]}", 0, {}, timing(), small()) {
        for (std::int64_t uin : {kMe, kMe + 1, kMe + 2}) {
            host.golds[uin] = 1'000'000;
            desk.enter({uin, "Player", 1, "", std::to_string(uin), false});
        }
        EXPECT_EQ(desk.exchange(kMe, 500, 1, 0).code, kOk);
        EXPECT_EQ(desk.exchange(kMe + 1, 500, 1, 1).code, kOk);
        host.sent.clear();
        run(desk, 3.1);
        EXPECT_EQ(desk.follow(kMe, 450), kOk);
        EXPECT_EQ(desk.follow(kMe + 1, 400), kOk);
        run(desk, 0.6);
    }
    static DeskOptions small() {
        DeskOptions o = ways(true, true);
        o.carryUnit = 500;
        return o;
    }
};

json pots(const json& result) {
    json out = json::array();
    for (const json& p : result["result"]) {
        json settle = json::object();
        for (const json& s : p["settle"]) {
            settle[std::to_string(s["uin"].get<std::int64_t>())] = s["chips"];
        }
        out.push_back({{"chips", p["chips"]}, {"settle", settle}});
    }
    return out;
}

json settleOf(std::initializer_list<std::pair<std::int64_t, std::int64_t>> shares) {
    json s = json::object();
    for (auto [uin, chips] : shares) {
        s[std::to_string(uin)] = chips;
    }
    return s;
}

std::vector<int> cards(std::initializer_list<const char*> texts) {
    std::vector<int> out;
    for (const char* t : texts) {
        out.push_back(card(t));
    }
    return out;
}

// A score of five cards written here, apart from the server's evaluator: the category (0 high card
// .. 8 straight flush), then the ranks that break ties, compared as a list.
std::vector<int> fiveScore(const std::vector<int>& five) {
    std::map<int, int> count;
    bool flush = true;
    for (int c : five) {
        ++count[cardRank(c)];
        flush = flush && cardSuit(c) == cardSuit(five[0]);
    }
    std::vector<std::pair<int, int>> groups; // (how many, rank), largest first
    for (auto [rank, n] : count) {
        groups.push_back({n, rank});
    }
    std::sort(groups.rbegin(), groups.rend());
    std::vector<int> ranks;
    for (auto [n, rank] : groups) {
        ranks.push_back(rank);
    }
    bool straight = groups.size() == 5 && ranks[0] - ranks[4] == 4;
    if (groups.size() == 5 && ranks[0] == 14 && ranks[1] == 5) {
        straight = true; // the wheel: the ace plays low
        ranks = {5, 4, 3, 2, 1};
    }
    const int top = groups[0].first, next = groups.size() > 1 ? groups[1].first : 0;
    const int category = straight && flush       ? 8
                         : top == 4              ? 7
                         : top == 3 && next == 2 ? 6
                         : flush                 ? 5
                         : straight              ? 4
                         : top == 3              ? 3
                         : top == 2 && next == 2 ? 2
                         : top == 2              ? 1
                                                 : 0;
    ranks.insert(ranks.begin(), category);
    return ranks;
}

// The best score of seven cards: every five of them.
std::vector<int> sevenScore(const std::vector<int>& seven) {
    std::vector<int> best;
    for (std::size_t a = 0; a < seven.size(); ++a) {
        for (std::size_t b = a + 1; b < seven.size(); ++b) {
            std::vector<int> five;
            for (std::size_t i = 0; i < seven.size(); ++i) {
                if (i != a && i != b) {
                    five.push_back(seven[i]);
                }
            }
            best = std::max(best, fiveScore(five));
        }
    }
    return best;
}

// The winners of each run of a runs result, by the score above: the hands shown in the result on
// the common cards and the run's own.
std::vector<std::set<std::int64_t>> runWinners(const json& result) {
    std::vector<std::set<std::int64_t>> out;
    for (const json& run : result["multi_share_cards"]) {
        std::vector<int> board = result["share_cards"].get<std::vector<int>>();
        for (int c : run["share_card"]) {
            board.push_back(c);
        }
        std::vector<int> best;
        std::set<std::int64_t> winners;
        for (const json& u : result["users"]) {
            if (u["cards"].size() != 2) {
                continue;
            }
            std::vector<int> seven = board;
            seven.push_back(u["cards"][0]);
            seven.push_back(u["cards"][1]);
            const std::vector<int> score = sevenScore(seven);
            if (score > best) {
                best = score;
                winners.clear();
            }
            if (score == best) {
                winners.insert(u["uin"].get<std::int64_t>());
            }
        }
        out.push_back(winners);
    }
    return out;
}

} // namespace

TEST(DeskAllInSplit, SplitOf999AtFiftyIsAgreedByTheBot) {
    // kMe + 1's aces against the bot's kings; kMe's small blind and the antes are dead money.
    ThreeHanded t(R"(["3c", "As", "Ks", "4s", "Ah", "Kh", "2c", "7d", "9h"])", 474, R"({"consent": true})",
                  ways(true, false, 1));
    const json order = last(t.host, CMD::CMD_INRSURANCE_ORDER_INFO);
    ASSERT_EQ(order["ahead_uid"], kMe + 1);
    EXPECT_EQ(order["risk_type"], kWaySplit) << "the one way the desk offers";
    EXPECT_EQ(order["divide_count"], 50) << "the even split";
    EXPECT_EQ(order["pot_chips_list"], json::array({999}));
    const std::string id = order["order_id"];
    ASSERT_EQ(t.desk.proposeAllIn(kMe + 1, id, kWaySplit, 50, 0), kOk);
    const auto notes = t.host.of(CMD::CMD_USER_DIVIDE_OR_MULTICARD_NOTIFY);
    ASSERT_EQ(notes.size(), 2u) << "every member";
    EXPECT_EQ(notes[0].body, (json{{"type", 1},
                                   {"ahead_uin", kMe + 1},
                                   {"divide_count", 50},
                                   {"multicard_count", 0},
                                   {"timer", 10},
                                   {"order_id", id},
                                   {"enable_confirm_multicard", 1},
                                   {"pot_gold", {500, 499}}}));
    run(t.desk, 1.9);
    EXPECT_TRUE(t.host.of(CMD::CMD_USER_AGREED_DIVIDE_NOTIFY).empty()) << "the bot thinks 2 s";
    run(t.desk, 0.2);
    EXPECT_EQ(last(t.host, CMD::CMD_USER_AGREED_DIVIDE_NOTIFY),
              (json{{"type", 1}, {"is_agree", 1}, {"left_time", 0}}));
    const json result = last(t.host, CMD::RESULT_EVT);
    ASSERT_FALSE(result.is_null());
    EXPECT_EQ(result["risk_type"], 1);
    EXPECT_EQ(result["settle_status"], 1);
    EXPECT_EQ(result["share_cards"].size(), 3u) << "no more cards";
    EXPECT_EQ(pots(result), (json{{{"chips", 500}, {"settle", settleOf({{kMe + 1, 500}})}},
                                  {{"chips", 499}, {"settle", settleOf({{kBot, 499}})}}}));
    EXPECT_EQ(t.host.of(CMD::OPEN_SHARE_CARDS_EVT, kMe).size(), 1u);
    EXPECT_EQ(t.desk.deskChips(kMe + 1), 10000 - 474 + 500);
    EXPECT_EQ(t.desk.deskChips(kBot), 499);
    EXPECT_EQ(t.desk.deskChips(kMe), 10000 - 51);
    EXPECT_EQ(t.desk.proposeAllIn(kMe + 1, id, kWaySplit, 50, 0), kErrNoAllInOrder) << "the order is over";
    expectWellFormed(t.host);
}

TEST(DeskAllInSplit, RefusedThenProposedAgainAndAgreed) {
    TwoPeople t(R"(["As", "Ks", "Ah", "Kh", "2c", "7d", "9h", "3c", "4d"])");
    const std::int64_t leader = kMe + 1, other = kMe, watcher = kMe + 2;
    const json order = last(t.host, CMD::CMD_INRSURANCE_ORDER_INFO);
    ASSERT_EQ(order["ahead_uid"], leader);
    const std::string id = order["order_id"];
    ASSERT_EQ(t.desk.chooseAllInWay(leader, id, kWaySplit), kOk);
    run(t.desk, 5.0);
    ASSERT_EQ(t.desk.proposeAllIn(leader, id, kWaySplit, 70, 0), kOk);
    EXPECT_EQ(last(t.host, CMD::CMD_USER_DIVIDE_OR_MULTICARD_NOTIFY)["pot_gold"], json::array({700, 300}));
    EXPECT_EQ(t.desk.answerAllInProposal(leader, id, kWaySplit, true), kErrNotOpponent);
    EXPECT_EQ(t.desk.answerAllInProposal(watcher, id, kWaySplit, true), kErrNotOpponent);
    EXPECT_EQ(t.desk.answerAllInProposal(other, id + "x", kWaySplit, true), kErrNoAllInOrder);
    EXPECT_EQ(t.desk.answerAllInProposal(other, id, kWayRuns, true), kErrBadProposal);
    EXPECT_TRUE(t.host.of(CMD::CMD_USER_AGREED_DIVIDE_NOTIFY).empty());
    ASSERT_EQ(t.desk.answerAllInProposal(other, id, kWaySplit, false), kOk);
    const auto refused = t.host.of(CMD::CMD_USER_AGREED_DIVIDE_NOTIFY);
    ASSERT_EQ(refused.size(), 3u);
    EXPECT_EQ(refused[0].body, (json{{"type", 1}, {"is_agree", 0}, {"left_time", 20}}))
        << "25 s less the 5 s that ran before the proposal";
    EXPECT_EQ(t.desk.answerAllInProposal(other, id, kWaySplit, true), kErrNoProposal) << "one answer";
    ASSERT_EQ(t.desk.proposeAllIn(leader, id, kWaySplit, 70, 0), kOk);
    ASSERT_EQ(t.desk.answerAllInProposal(other, id, kWaySplit, true), kOk);
    const json result = last(t.host, CMD::RESULT_EVT);
    EXPECT_EQ(pots(result), (json{{{"chips", 700}, {"settle", settleOf({{leader, 700}})}},
                                  {{"chips", 300}, {"settle", settleOf({{other, 300}})}}}));
    EXPECT_EQ(t.desk.deskChips(leader), 700);
    EXPECT_EQ(t.desk.deskChips(other), 300);
    const json record = (*t.desk.handRecord(std::nullopt, leader))["record_list"];
    for (const json& row : record) {
        EXPECT_EQ(row["win_chips"], row["uin"] == leader ? 700 : 300);
    }
    expectWellFormed(t.host);
}

TEST(DeskAllInSplit, TheCountdownStandsStillAndALapsedConsentResumesIt) {
    TwoPeople t(R"(["As", "Ks", "Ah", "Kh", "2c", "7d", "9h", "3c", "4d"])");
    const std::int64_t leader = kMe + 1, other = kMe;
    const std::string id = orderId(t.host);
    ASSERT_EQ(t.desk.chooseAllInWay(leader, id, kWaySplit), kOk);
    run(t.desk, 20.0);
    ASSERT_EQ(t.desk.proposeAllIn(leader, id, kWaySplit, 60, 0), kOk);
    // Waiting for the answer: no other proposal, no time, no dealing on, no way back.
    EXPECT_EQ(t.desk.proposeAllIn(leader, id, kWaySplit, 60, 0), kErrProposalPending);
    EXPECT_EQ(t.desk.buyAllInTime(leader, id), kErrProposalPending);
    EXPECT_EQ(t.desk.chooseAllInWay(leader, id, kWayChoose), kErrProposalPending);
    EXPECT_EQ(t.desk.backToAllInChoice(leader, id), kErrProposalPending);
    // The order would have timed out 8 s after the proposal; the consent lapses after 12 s.
    run(t.desk, 11.9);
    EXPECT_TRUE(t.host.of(CMD::CMD_RISKCONTROLTIMEOUT_NOTIFY).empty());
    EXPECT_TRUE(t.host.of(CMD::CMD_USER_AGREED_DIVIDE_NOTIFY).empty());
    run(t.desk, 0.2);
    EXPECT_EQ(last(t.host, CMD::CMD_USER_AGREED_DIVIDE_NOTIFY),
              (json{{"type", 1}, {"is_agree", 0}, {"left_time", 5}}));
    EXPECT_EQ(t.desk.answerAllInProposal(other, id, kWaySplit, true), kErrNoProposal) << "lapsed";
    run(t.desk, 7.7);
    EXPECT_TRUE(t.host.of(CMD::CMD_RISKCONTROLTIMEOUT_NOTIFY).empty());
    run(t.desk, 0.3);
    EXPECT_EQ(t.host.of(CMD::CMD_RISKCONTROLTIMEOUT_NOTIFY).size(), 3u) << "5 s and the grace of 3 s";
    expectWellFormed(t.host);
}

TEST(DeskAllInSplit, BadProposalsAndStaleOrdersAreRefusedAndChangeNothing) {
    TwoPeople t(R"(["As", "Ks", "Ah", "Kh", "2c", "7d", "9h", "3c", "4d"])");
    const std::int64_t leader = kMe + 1, other = kMe;
    const std::string id = orderId(t.host);
    EXPECT_EQ(t.desk.proposeAllIn(leader, id, kWaySplit, 50, 0), kErrAllInWayClosed) << "no way chosen";
    ASSERT_EQ(t.desk.chooseAllInWay(leader, id, kWaySplit), kOk);
    struct Row {
        std::int64_t uin;
        std::string order;
        int type, share, runs, rc;
    };
    const std::vector<Row> rows = {
        {leader, id, kWaySplit, 0, 0, kErrBadProposal}, // the panel's share on a pot of 0
        {leader, id, kWaySplit, 100, 0, kErrBadProposal},
        {leader, id, kWaySplit, -1, 0, kErrBadProposal},
        {leader, id, kWaySplit, 50, 2, kErrBadProposal},
        {leader, id, kWayRuns, 100, 2, kErrAllInWayClosed}, // not the way in force
        {leader, id, kWayInsurance, 50, 0, kErrAllInWayClosed},
        {other, id, kWaySplit, 50, 0, kErrNotAllInLeader},
        {leader, id + "0", kWaySplit, 50, 0, kErrNoAllInOrder},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(t.desk.proposeAllIn(r.uin, r.order, r.type, r.share, r.runs), r.rc) << r.share;
    }
    EXPECT_EQ(t.desk.answerAllInProposal(other, id, kWaySplit, true), kErrNoProposal) << "nothing proposed";
    // The live choice: a share outside 1..99 is refused; one inside is echoed with the desk's parts.
    EXPECT_EQ(t.desk.allInAction(leader, {id, 0, 0, {}, 0, 0}), kErrBadProposal);
    EXPECT_EQ(t.desk.allInAction(leader, {id, 0, 0, {}, 123, 0}), kErrBadProposal);
    EXPECT_TRUE(t.host.of(CMD::CMD_USER_DIVIDE_OR_MULTICARD_NOTIFY).empty());
    EXPECT_TRUE(t.host.of(CMD::CMD_USER_INSURANCE_ACTION_NOTIFY).empty());
    ASSERT_EQ(t.desk.allInAction(leader, {id, 0, 0, {}, 13, 0}), kOk);
    const json echo = last(t.host, CMD::CMD_USER_INSURANCE_ACTION_NOTIFY);
    EXPECT_EQ(echo["type"], kWaySplit);
    EXPECT_EQ(echo["divide_count"], 13);
    EXPECT_EQ(echo["pot_gold"], json::array({130, 870}));
    // Dealing on from the split's panel.
    ASSERT_EQ(t.desk.chooseAllInWay(leader, id, kWayChoose), kOk);
    EXPECT_EQ(t.desk.proposeAllIn(leader, id, kWaySplit, 50, 0), kErrNoAllInOrder) << "a stale order";
    run(t.desk, 0.6);
    const std::string turn = orderId(t.host);
    ASSERT_NE(turn, id);
    EXPECT_EQ(t.desk.proposeAllIn(leader, id, kWaySplit, 50, 0), kErrNoAllInOrder);
    expectWellFormed(t.host);
}

TEST(DeskAllInRuns, TwiceFromTheFlopEachRunToItsWinner) {
    // Run 1 gives the kings a set, run 2 leaves the aces ahead.
    HeadsUpOrder t(R"(["As", "Ks", "Ah", "Kh", "2c", "7d", "9h", "Kc", "3s", "4d", "5c"])",
                   R"({"consent": true})", ways(false, true));
    const json order = last(t.host, CMD::CMD_INRSURANCE_ORDER_INFO);
    ASSERT_EQ(order["risk_type"], kWayRuns);
    const std::string id = order["order_id"];
    EXPECT_EQ(t.desk.proposeAllIn(kMe, id, kWayRuns, 100, 1), kErrBadProposal);
    EXPECT_EQ(t.desk.proposeAllIn(kMe, id, kWayRuns, 100, 4), kErrBadProposal);
    EXPECT_EQ(t.desk.proposeAllIn(kMe, id, kWayRuns, 50, 2), kErrBadProposal);
    EXPECT_EQ(t.desk.allInAction(kMe, {id, 0, 0, {}, 0, 4}), kErrBadProposal);
    ASSERT_EQ(t.desk.allInAction(kMe, {id, 0, 0, {}, 0, 3}), kOk);
    EXPECT_EQ(last(t.host, CMD::CMD_USER_INSURANCE_ACTION_NOTIFY)["type"], kWayRuns);
    EXPECT_EQ(last(t.host, CMD::CMD_USER_INSURANCE_ACTION_NOTIFY)["multicard_count"], 3);
    ASSERT_EQ(t.desk.proposeAllIn(kMe, id, kWayRuns, 100, 2), kOk);
    const json note = last(t.host, CMD::CMD_USER_DIVIDE_OR_MULTICARD_NOTIFY);
    EXPECT_EQ(note["multicard_count"], 2);
    EXPECT_EQ(note["enable_confirm_multicard"], 1);
    EXPECT_EQ(note["pot_gold"], json::array({10000, 0}));
    run(t.desk, 2.1);
    EXPECT_EQ(last(t.host, CMD::CMD_USER_AGREED_DIVIDE_NOTIFY)["type"], kWayRuns);
    const json result = last(t.host, CMD::RESULT_EVT);
    ASSERT_FALSE(result.is_null());
    EXPECT_EQ(result["risk_type"], 2);
    EXPECT_EQ(result["settle_status"], 2);
    EXPECT_EQ(result["show_rest_cards"], 0) << "the board was run";
    EXPECT_EQ(result["multi_share_cards"],
              (json{{{"share_card", cards({"Kc", "3s"})}}, {{"share_card", cards({"4d", "5c"})}}}));
    EXPECT_EQ(result["multi_winners"], (json{{{"winners", {kBot}}}, {{"winners", {kMe}}}}));
    EXPECT_EQ(pots(result), (json{{{"chips", 5000}, {"settle", settleOf({{kBot, 5000}})}},
                                  {{"chips", 5000}, {"settle", settleOf({{kMe, 5000}})}}}));
    for (const json& u : result["users"]) {
        ASSERT_EQ(u["multi_cards"].size(), 2u);
        // Kings: a set, then a pair; aces: a pair on both boards.
        const bool kings = u["uin"] == kBot;
        EXPECT_EQ(u["multi_cards"][0]["max_cards_formation"], kings ? 3 : 1);
        EXPECT_EQ(u["multi_cards"][1]["max_cards_formation"], 1);
        EXPECT_EQ(u["multi_cards"][0]["max_cards"].size(), 5u);
    }
    EXPECT_EQ(t.host.of(CMD::OPEN_SHARE_CARDS_EVT, kMe).size(), 1u) << "the runs are in the result";
    EXPECT_EQ(t.desk.deskChips(kMe), 10000);
    EXPECT_EQ(t.desk.deskChips(kBot), 5000);
    EXPECT_EQ(t.desk.openRestOfBoard(kMe), kErrNoRestCards);
    const json record = (*t.desk.handRecord(std::nullopt, kMe))["record_list"];
    EXPECT_EQ(record[0]["multi_share_cards"], result["multi_share_cards"]);
    expectWellFormed(t.host);
}

TEST(DeskAllInRuns, ThreeRunsOf1001PayTheirSharesAndATieSplitsOne) {
    // Run 1 makes a straight on the board (a tie), run 2 leaves kMe + 1's aces ahead, run 3 gives the
    // bot's kings a set. No card shows twice: the scripted runs follow the flop in the deck.
    ThreeHanded t(
        R"(["2c", "As", "Ks", "3s", "Ad", "Kd", "5c", "6d", "7h", "8c", "9s", "2h", "3d", "Kc", "2d"])", 475,
        R"({"consent": true})", ways(false, true, 1));
    const json order = last(t.host, CMD::CMD_INRSURANCE_ORDER_INFO);
    ASSERT_EQ(order["ahead_uid"], kMe + 1);
    ASSERT_EQ(order["pot_chips_list"], json::array({1001}));
    ASSERT_EQ(t.desk.proposeAllIn(kMe + 1, order["order_id"], kWayRuns, 100, 3), kOk);
    run(t.desk, 2.1);
    const json result = last(t.host, CMD::RESULT_EVT);
    ASSERT_FALSE(result.is_null());
    const json boards = result["multi_share_cards"];
    ASSERT_EQ(boards.size(), 3u);
    std::set<int> seen;
    std::size_t count = 0;
    for (const json& u : result["users"]) {
        for (int c : u["cards"]) {
            seen.insert(c);
            ++count;
        }
    }
    for (int c : result["share_cards"]) {
        seen.insert(c);
        ++count;
    }
    for (const json& b : boards) {
        EXPECT_EQ(b["share_card"].size(), 2u);
        for (int c : b["share_card"]) {
            seen.insert(c);
            ++count;
        }
    }
    EXPECT_EQ(seen.size(), count) << "no card twice";
    EXPECT_EQ(boards[0]["share_card"], json(cards({"8c", "9s"})));
    EXPECT_EQ(boards[2]["share_card"], json(cards({"Kc", "2d"})));
    std::vector<std::int64_t> tie = result["multi_winners"][0]["winners"];
    std::sort(tie.begin(), tie.end());
    EXPECT_EQ(tie, (std::vector<std::int64_t>{kMe + 1, kBot}));
    EXPECT_EQ(result["multi_winners"][1]["winners"], json::array({kMe + 1}));
    EXPECT_EQ(result["multi_winners"][2]["winners"], json::array({kBot}));
    EXPECT_EQ(runWinners(result), (std::vector<std::set<std::int64_t>>{{kMe + 1, kBot}, {kMe + 1}, {kBot}}))
        << "the score written here agrees";
    EXPECT_EQ(pots(result), (json{{{"chips", 334}, {"settle", settleOf({{kMe + 1, 167}, {kBot, 167}})}},
                                  {{"chips", 334}, {"settle", settleOf({{kMe + 1, 334}})}},
                                  {{"chips", 333}, {"settle", settleOf({{kBot, 333}})}}}));
    EXPECT_EQ(t.desk.deskChips(kMe + 1), 10000 - 475 + 501);
    EXPECT_EQ(t.desk.deskChips(kBot), 500);
    expectWellFormed(t.host);
}

TEST(DeskAllInRuns, TwiceOrThriceFromTheTurnWithoutConsent) {
    // The flop's order is dealt on; on the turn the aces still lead and run the river at once: the
    // first river gives the kings a set, the others leave the aces ahead.
    for (int n : {2, 3}) {
        HeadsUpOrder t(R"(["As", "Ks", "Ah", "Kh", "2c", "7d", "9h", "3c", "Kc", "4d", "5c"])",
                       R"({"confirm": false})", ways(false, true));
        ASSERT_EQ(t.desk.chooseAllInWay(kMe, orderId(t.host), kWayChoose), kOk);
        run(t.desk, 0.6);
        const json order = last(t.host, CMD::CMD_INRSURANCE_ORDER_INFO);
        ASSERT_EQ(t.host.of(CMD::CMD_INRSURANCE_ORDER_INFO, kMe).size(), 2u);
        ASSERT_EQ(order["ahead_uid"], kMe);
        ASSERT_EQ(t.desk.proposeAllIn(kMe, order["order_id"], kWayRuns, 100, n), kOk);
        EXPECT_EQ(last(t.host, CMD::CMD_USER_DIVIDE_OR_MULTICARD_NOTIFY)["enable_confirm_multicard"], 0);
        EXPECT_TRUE(t.host.of(CMD::CMD_USER_AGREED_DIVIDE_NOTIFY).empty()) << "nobody is asked";
        const json result = last(t.host, CMD::RESULT_EVT);
        ASSERT_FALSE(result.is_null()) << "run at once";
        EXPECT_EQ(result["share_cards"].size(), 4u);
        json boards = {{{"share_card", cards({"Kc"})}}, {{"share_card", cards({"4d"})}}};
        json winners = {{{"winners", {kBot}}}, {{"winners", {kMe}}}};
        if (n == 3) {
            boards.push_back({{"share_card", cards({"5c"})}});
            winners.push_back({{"winners", {kMe}}});
        }
        EXPECT_EQ(result["multi_share_cards"], boards);
        EXPECT_EQ(result["multi_winners"], winners);
        // 10000 over three runs: 3334, 3333, 3333.
        EXPECT_EQ(t.desk.deskChips(kMe), n == 2 ? 10000 : 5000 + 3333 + 3333);
        expectWellFormed(t.host);
    }
}

namespace {

// Where in the player's pushes the first one of `cmd` is (the end when there is none).
std::size_t firstTo(const RecordingHost& host, std::int64_t uin, int cmd) {
    const auto& all = host.sent;
    return static_cast<std::size_t>(
        std::find_if(all.begin(), all.end(),
                     [&](const RecordingHost::Sent& s) { return s.uin == uin && s.cmd == cmd; }) -
        all.begin());
}

} // namespace

TEST(DeskAllInSplit, BotLeaderProposesAndThePlayerAgrees) {
    // The bot holds the aces and proposes 60 per cent: its live choice of 60 goes out a think time
    // before the proposal, as a person's slider release would before the tap that proposes.
    HeadsUpOrder t(R"(["Ks", "As", "Kh", "Ah", "2c", "7d", "9h", "3c", "4d"])", R"({"divide": 60})",
                   ways(true, false));
    const std::string id = orderId(t.host);
    EXPECT_TRUE(t.host.of(CMD::CMD_USER_DIVIDE_OR_MULTICARD_NOTIFY).empty());
    run(t.desk, 2.1);
    EXPECT_EQ(t.host.of(CMD::CMD_USER_INSURANCE_ACTION_NOTIFY, kMe).size(), 1u) << "the live choice";
    EXPECT_TRUE(t.host.of(CMD::CMD_USER_DIVIDE_OR_MULTICARD_NOTIFY).empty())
        << "a think time before the proposal";
    run(t.desk, 2);
    const json note = last(t.host, CMD::CMD_USER_DIVIDE_OR_MULTICARD_NOTIFY);
    ASSERT_FALSE(note.is_null());
    EXPECT_EQ(note["ahead_uin"], kBot);
    EXPECT_EQ(note["pot_gold"], json::array({6000, 4000}));
    const auto choices = t.host.of(CMD::CMD_USER_INSURANCE_ACTION_NOTIFY, kMe);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].body["uin"], kBot);
    EXPECT_EQ(choices[0].body["divide_count"], 60);
    EXPECT_EQ(choices[0].body["pot_gold"], json::array({6000, 4000}));
    EXPECT_LT(firstTo(t.host, kMe, CMD::CMD_USER_INSURANCE_ACTION_NOTIFY),
              firstTo(t.host, kMe, CMD::CMD_USER_DIVIDE_OR_MULTICARD_NOTIFY));
    ASSERT_EQ(t.desk.answerAllInProposal(kMe, id, kWaySplit, true), kOk);
    EXPECT_EQ(t.desk.deskChips(kMe), 5000 + 4000);
    EXPECT_EQ(t.desk.deskChips(kBot), 6000);
    expectWellFormed(t.host);
}

// The insurance pool at big blind 200: the gold gate of 5000 big blinds, the investment's bounds
// (500 to 5000 big blinds), the insurer's top-ups to a new total, and the pool back in the
// insurer's account when he leaves. A refusal moves no gold.
TEST(DeskAllInPool, GoldGateBoundsAndTopUpsAreTheServersChecks) {
    DeskOptions o = ways(false, false);
    o.insurance = 1;
    o.smallBlind = 100;
    o.bigBlind = 200;
    Table t(R"({"hands": []})", 1, {}, timing(), o);
    const std::int64_t poor = kMe, insurer = kMe + 1, other = kMe + 2;
    t.host.golds = {{poor, 999'999}, {insurer, 1'000'000}, {other, 5'000'000}};
    for (std::int64_t uin : {poor, insurer, other}) {
        t.desk.enter({uin, "Player", 1, "", std::to_string(uin), false});
    }
    json answer;
    ASSERT_EQ(t.desk.insurancePool(poor, answer), kOk);
    EXPECT_EQ(answer["uin"], 0) << "nobody runs it";
    EXPECT_EQ(answer["min_buy_gold"], 100'000);
    EXPECT_EQ(answer["max_buy_gold"], 1'000'000);
    struct Row {
        std::int64_t uin, invest;
        int rc;
    };
    for (const Row& r : std::vector<Row>{{poor, 100'000, kErrPoolGoldGate},
                                         {kBot, 100'000, kErrPoolGoldGate},
                                         {insurer, 99'999, kErrPoolRange},
                                         {insurer, 1'000'001, kErrPoolRange},
                                         {insurer, 0, kErrPoolRange}}) {
        EXPECT_EQ(t.desk.sellInsurance(r.uin, r.invest, false, answer), r.rc) << r.uin << " " << r.invest;
    }
    EXPECT_EQ(t.host.golds[poor], 999'999);
    EXPECT_EQ(t.host.golds[insurer], 1'000'000);
    ASSERT_EQ(t.desk.sellInsurance(insurer, 100'000, true, answer), kOk)
        << "1,000,000 gold is 5000 big blinds";
    EXPECT_EQ(answer,
              (json{{"uin", insurer}, {"pool_gold", 100'000}, {"invest_gold", 100'000}, {"auto_supply", 1}}));
    EXPECT_EQ(t.host.golds[insurer], 900'000);
    EXPECT_EQ(t.desk.sellInsurance(other, 200'000, false, answer), kErrPoolTaken);
    // Top-ups: the new total lies from the pool's minimum (and at least the pool) to the pool plus
    // the maximum.
    EXPECT_EQ(t.desk.supplyInsurance(other, 200'000, false, answer), kErrNotInsurer);
    EXPECT_EQ(t.desk.supplyInsurance(insurer, 99'999, false, answer), kErrPoolRange);
    EXPECT_EQ(t.desk.supplyInsurance(insurer, 1'100'001, false, answer), kErrPoolRange);
    EXPECT_EQ(t.desk.supplyInsurance(insurer, 1'100'000, false, answer), kErrNotEnoughGold)
        << "900,000 gold left";
    EXPECT_EQ(t.host.golds[insurer], 900'000);
    ASSERT_EQ(t.desk.supplyInsurance(insurer, 1'000'000, false, answer), kOk);
    EXPECT_EQ(answer, (json{{"uin", insurer}, {"pool_gold", 1'000'000}, {"auto_supply", 0}}));
    EXPECT_EQ(t.host.golds[insurer], 0);
    ASSERT_EQ(t.desk.insurancePool(other, answer), kOk);
    EXPECT_EQ(answer["uin"], insurer);
    EXPECT_EQ(answer["pool_gold"], 1'000'000);
    EXPECT_EQ(answer["invest_gold"], 1'000'000);
    EXPECT_EQ(answer["revenue_gold"], 0);
    ASSERT_EQ(t.desk.exit(insurer), kOk);
    EXPECT_EQ(t.host.golds[insurer], 1'000'000) << "the pool goes back with its insurer";
    ASSERT_EQ(t.desk.insurancePool(other, answer), kOk);
    EXPECT_EQ(answer["uin"], 0);
    EXPECT_EQ(t.desk.sellInsurance(other, 1'000'000, false, answer), kOk) << "open to the next insurer";

    Table plain(R"({"hands": []})", 0, {}, timing(), options());
    plain.host.golds[other] = 5'000'000;
    plain.desk.enter({other, "Player", 1, "", "x", false});
    EXPECT_EQ(plain.desk.sellInsurance(other, 1'000'000, false, answer), kErrNoPool)
        << "a desk without insurance";
}

// Two bots heads-up, all in before the flop hand after hand, at a desk with every option and a
// person watching: the bot ahead takes a way, proposes and the other answers by chance (a quarter of
// the hands run without consent); every hand must conserve the chips.
TEST(DeskAllInRuns, RandomHandsWithEveryOptionSplitRunAndConserveChips) {
    std::string hands;
    for (int i = 0; i < 200; ++i) {
        hands += std::string(i ? "," : "") + R"({"actions": {"0": ["allin"], "1": ["call"]}, "allin": )" +
                 (i % 4 == 0 ? R"({"confirm": false})" : "{}") + "}";
    }
    DeskTiming fast = timing();
    fast.thinkTime = 0.3;
    fast.streetPause = 0.1;
    fast.handPause = 0.2;
    DeskOptions all = ways(true, true);
    all.insurance = 1;
    Table t(R"({"hands": [)" + hands + "]}", 2, {}, fast, all);
    t.desk.enter({kMe, "Watcher", 1, "", "1001", false});
    int proposals = 0, agreed = 0, refused = 0, splits = 0, runs = 0;
    for (int step = 0; step < 400000 && t.desk.handsPlayed() < 200; ++step) {
        t.desk.advance(0.1);
        for (const auto& s : t.host.sent) {
            if (s.uin != kMe) {
                continue;
            }
            proposals += s.cmd == CMD::CMD_USER_DIVIDE_OR_MULTICARD_NOTIFY;
            if (s.cmd == CMD::CMD_USER_AGREED_DIVIDE_NOTIFY) {
                (s.body["is_agree"] == 1 ? agreed : refused) += 1;
            }
            if (s.cmd == CMD::RESULT_EVT) {
                splits += s.body["risk_type"] == kWaySplit;
                runs += s.body["risk_type"] == kWayRuns;
                for (const json& p : s.body["result"]) {
                    std::int64_t paid = 0;
                    for (const json& e : p["settle"]) {
                        paid += e["chips"].get<std::int64_t>();
                    }
                    EXPECT_EQ(p["chips"], paid) << "every pot is paid whole";
                }
                if (s.body["risk_type"] == kWayRuns) {
                    const auto expected = runWinners(s.body);
                    ASSERT_GE(expected.size(), 2u);
                    ASSERT_EQ(s.body["multi_winners"].size(), expected.size());
                    for (std::size_t r = 0; r < expected.size(); ++r) {
                        const auto got = s.body["multi_winners"][r]["winners"].get<std::set<std::int64_t>>();
                        EXPECT_EQ(got, expected[r]) << "run " << r << " of " << s.body.dump();
                    }
                }
            }
        }
        t.host.sent.clear();
    }
    EXPECT_EQ(t.desk.handsPlayed(), 200);
    EXPECT_EQ(t.desk.chipFaults(), 0);
    EXPECT_EQ(t.desk.chipsOnTable(),
              t.desk.chipsBroughtIn() + t.desk.insurer().claims - t.desk.insurer().premiums);
    EXPECT_GT(proposals, 20);
    EXPECT_GT(agreed, 5);
    EXPECT_GT(refused, 5);
    EXPECT_GT(splits, 3);
    EXPECT_GT(runs, 3);
}
