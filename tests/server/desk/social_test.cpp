// The player card's figures and thrown emoticons: the tally of hands as rows, the desk handing each
// finished hand to its host, and who may throw at whom for how much.
#include "DeskFixture.h"

#include "server/desk/PlayerTally.h"
#include "server/poker/CardValue.h"
#include "src/res/config/CMD.h"

namespace srv::test {

namespace {

DeskRecords::Row row(std::int64_t uin, std::int64_t putIn, std::int64_t won, bool showdown, int formation,
                     std::array<int, 2> cards = {-1, -1}) {
    DeskRecords::Row r;
    r.profile.uin = uin;
    r.won = won;
    r.net = won - putIn;
    r.showdown = showdown;
    r.formation = formation;
    r.cards = cards;
    return r;
}

std::vector<int> cards(std::initializer_list<const char*> texts) {
    std::vector<int> out;
    for (const char* t : texts) {
        out.push_back(cardFromText(t));
    }
    return out;
}

} // namespace

// Four hands of player 1: put in thrice (blinds count), won twice of those, shown once; the best five
// cards are those of the strongest hand not folded, never a folded or pre-flop one.
TEST(PlayerTally, FiguresOverHands) {
    PlayerTally tally;
    const std::vector<int> board = cards({"Ah", "Kh", "Qh", "2c", "7d"});
    const std::array<int, 2> flush = {cardFromText("Jh"), cardFromText("Th")};
    const std::array<int, 2> pair = {cardFromText("As"), cardFromText("3d")};
    struct Hand {
        std::vector<int> board;
        DeskRecords::Row row;
    } hands[] = {
        {board, row(1, 100, 250, true, 1, pair)},   // won at the showdown with a pair of aces
        {board, row(1, 50, 0, false, -1, flush)},   // folded the royal flush: not the best hand
        {{}, row(1, 100, 150, false, 0, flush)},    // won before the flop: no board to count
        {board, row(1, 0, 0, false, -1, {-1, -1})}, // never put anything in
    };
    for (const auto& h : hands) {
        DeskRecords::HandRecord record;
        record.board = h.board;
        record.rows = {h.row, row(2, 10, 0, false, -1)};
        tally.add(record);
    }
    const PlayerTally::Figures f = tally.figures(1);
    EXPECT_EQ(f.playTimes, 4);
    EXPECT_EQ(f.ruchiRatio, 75);
    EXPECT_EQ(f.ruchiWinRatio, 67);
    EXPECT_EQ(f.tanpaiRatio, 25);
    EXPECT_EQ(f.maxHistoryCards, cards({"Ah", "As", "Kh", "Qh", "7d"}));

    const PlayerTally::Figures other = tally.figures(2);
    EXPECT_EQ(other.playTimes, 4);
    EXPECT_EQ(other.ruchiRatio, 100);
    EXPECT_EQ(other.ruchiWinRatio, 0);
    EXPECT_TRUE(other.maxHistoryCards.empty());
    EXPECT_EQ(tally.figures(3).playTimes, 0);
    EXPECT_EQ(tally.figures(3).ruchiWinRatio, 0);
}

// Every finished hand reaches the host once, with a row for each player dealt in.
TEST(PlayerTally, TheDeskHandsEachFinishedHandToItsHost) {
    HeadsUp t(R"({"hands": []})");
    run(t.desk, 120);
    ASSERT_GE(t.host.hands.size(), 2u);
    EXPECT_EQ(static_cast<int>(t.host.hands.size()), t.desk.handsPlayed() - (t.desk.handRunning() ? 1 : 0));
    for (const auto& hand : t.host.hands) {
        ASSERT_EQ(hand.rows.size(), 2u);
        EXPECT_EQ(hand.rows[0].profile.uin + hand.rows[1].profile.uin, kMe + kBot);
    }
}

// A throw between two seated players costs the thrower the price and reaches every member; anything
// else is refused and takes nothing.
TEST(DeskSocial, ThrowsBetweenSeatedPlayers) {
    Table t(R"({"hands": []})", 1, {1, 2});
    const std::int64_t watcher = kMe + 5, poor = kMe + 6;
    t.host.golds[watcher] = 1000;
    ASSERT_EQ(t.desk.enter({watcher, "Watcher", 0, "", "w", false}), kOk);
    t.host.golds[poor] = 10000;
    ASSERT_EQ(t.desk.enter({poor, "Poor", 0, "", "p", false}), kOk);
    ASSERT_EQ(t.desk.exchange(poor, 10000, 1, 4).code, kOk); // all its gold went into chips
    t.host.sent.clear();

    struct Case {
        std::int64_t from, to;
        std::int64_t price;
        int code;
    } cases[] = {
        {kMe, kMe + 1, 30, kOk},
        {kMe, kBot, 0, kOk},
        {kMe, watcher, 30, kErrPhizNotSeated},
        {watcher, kMe, 30, kErrPhizNotSeated},
        {kMe, kMe, 30, kErrBadBody},
        {kMe, 424242, 30, kErrPhizNotSeated},
        {424242, kMe, 30, kErrNotAtDesk},
        {poor, kMe, 30, kErrNotEnoughGold},
    };
    for (const auto& c : cases) {
        const auto before = t.host.golds;
        const std::size_t pushes = t.host.sent.size();
        EXPECT_EQ(t.desk.throwPhiz(c.from, c.to, 3, c.price), c.code) << c.from << " -> " << c.to;
        if (c.code != kOk) {
            EXPECT_EQ(t.host.golds, before) << c.from << " -> " << c.to;
            EXPECT_EQ(t.host.sent.size(), pushes);
            continue;
        }
        EXPECT_EQ(t.host.golds[c.from], before.at(c.from) - c.price);
        const auto throws = t.host.of(CMD::CMD_INTERACT_PHIZ_NTF);
        ASSERT_EQ(t.host.sent.size() - pushes, 4u); // the two players, the watcher, the poor player
        EXPECT_EQ(throws.back().body, (json{{"from_uin", c.from}, {"to_uin", c.to}, {"expression_id", 3}}));
        EXPECT_EQ(throws.back().message, "EvtInteractPhizNtf");
    }
}

} // namespace srv::test
