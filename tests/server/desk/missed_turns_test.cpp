// A seated player who lets turns run out: stood up after the limit in a row, the count starting
// again whenever the player acts, unless the seat is to be kept; a player away from the desk leaves it
// instead.
#include "server/desk/Desk.h"
#include "server/desk/ErrorCode.h"
#include "src/res/config/CMD.h"

#include <gtest/gtest.h>

#include <map>

using namespace srv;
using nlohmann::json;

namespace {

class Host : public DeskHost {
public:
    void push(std::int64_t uin, int cmd, const char*, const json& body) override {
        if (uin == kMe) {
            mine.push_back({cmd, body});
        }
    }
    std::int64_t gold(std::int64_t uin) const override { return golds.count(uin) ? golds.at(uin) : 0; }
    bool takeGold(std::int64_t uin, std::int64_t amount) override {
        if (gold(uin) < amount) {
            return false;
        }
        golds[uin] -= amount;
        return true;
    }
    void giveGold(std::int64_t uin, std::int64_t amount) override { golds[uin] += amount; }

    static constexpr std::int64_t kMe = 10001;
    std::vector<std::pair<int, json>> mine; // the pushes the player was sent
    std::map<std::int64_t, std::int64_t> golds{{kMe, 100000}};
};

constexpr std::int64_t kMe = Host::kMe;

// Heads-up against a bot; the player has the button, so acts first in every hand, and owes 50.
struct Table {
    Table()
        : scenario(*Scenario::fromText(
              R"({"hands": [{"button": 1}, {"button": 1}, {"button": 1}, {"button": 1}]})", &error)),
          desk(options(), timing(), host, 1, &scenario) {
        desk.addBot({900001, "Bot", 0, "", "", true});
        desk.enter({kMe, "Me", 1, "", "1001", false});
        EXPECT_EQ(desk.exchange(kMe, 10000, 1, 1).code, kOk);
    }
    static DeskTiming timing() {
        DeskTiming t;
        t.thinkTime = 2.0;
        t.streetPause = 0.5;
        t.handPause = 3.0;
        t.missedTurnsLimit = 2;
        return t;
    }
    static DeskOptions options() {
        DeskOptions o;
        o.deskid = 7;
        o.smallBlind = 50;
        o.bigBlind = 100;
        o.carryUnit = 10000;
        o.opTime = 15;
        return o;
    }
    void nextHand() {
        desk.notifyReady(kMe); // the table has played the settlement (nothing before the first hand)
        desk.advance(3.0);
    }
    void turnRunsOut() { desk.advance(15.1); }
    std::vector<json> standUps() const {
        std::vector<json> out;
        for (const auto& [cmd, body] : host.mine) {
            if (cmd == CMD::STAND_UP_RESPONSE_EVT && body["op_uin"] == kMe) {
                out.push_back(body);
            }
        }
        return out;
    }
    std::string error;
    Host host;
    Scenario scenario;
    Desk desk;
};

TEST(MissedTurns, StoodUpAfterTheLimitInARow) {
    Table t;
    t.nextHand();
    t.turnRunsOut(); // one
    t.nextHand();
    ASSERT_EQ(t.desk.giveUp(kMe), kOk); // acting starts the count again
    t.nextHand();
    t.turnRunsOut(); // one
    EXPECT_TRUE(t.desk.isSeated(kMe));
    EXPECT_TRUE(t.standUps().empty());
    t.nextHand();
    t.turnRunsOut(); // two in a row
    EXPECT_FALSE(t.desk.isSeated(kMe));
    EXPECT_TRUE(t.desk.isMember(kMe)); // watching now, the chips kept at the desk
    EXPECT_EQ(t.desk.deskChips(kMe), 10000 - 4 * 50);
    auto stood = t.standUps();
    ASSERT_EQ(stood.size(), 1u);
    EXPECT_EQ(stood[0]["reason"], static_cast<int>(StandUpReason::MissedTurns));
    EXPECT_EQ(stood[0]["lack_money"], false);
}

// The player asks to keep the seat during a hand (kept once it is over) and lets that hand's turn run
// out as well: the seat is kept as answered, not lost to the missed turns.
TEST(MissedTurns, ASeatAskedToBeKeptIsKeptNotLost) {
    Table t;
    t.nextHand();
    t.turnRunsOut(); // one
    t.nextHand();
    ASSERT_EQ(t.desk.occupySeat(kMe, 1), kErrOccupyDelayed);
    t.turnRunsOut(); // two in a row
    EXPECT_TRUE(t.standUps().empty());
    t.desk.advance(1.0); // the hand is over
    EXPECT_TRUE(t.desk.isSeated(kMe));
    std::vector<json> kept;
    for (const auto& [cmd, body] : t.host.mine) {
        if (cmd == CMD::CMD_OCCUPY_SEAT_NOTIFY) {
            kept.push_back(body);
        }
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]["action"], 1);
    EXPECT_EQ(kept[0]["occupy_status"], 2);

    // Back at the seat, the count starts afresh.
    ASSERT_EQ(t.desk.occupySeat(kMe, 0), kOk);
    t.nextHand();
    t.turnRunsOut();
    EXPECT_TRUE(t.desk.isSeated(kMe));
    EXPECT_TRUE(t.standUps().empty());
}

TEST(MissedTurns, PlayerAwayLeavesTheDesk) {
    Table t;
    t.nextHand();
    t.turnRunsOut();
    t.nextHand();
    t.desk.disconnect(kMe); // the seat is kept while the hand runs
    EXPECT_TRUE(t.desk.isSeated(kMe));
    t.turnRunsOut();
    EXPECT_FALSE(t.desk.isMember(kMe));
    EXPECT_EQ(t.host.golds[kMe], 90000 + 10000 - 2 * 50);
}

} // namespace
