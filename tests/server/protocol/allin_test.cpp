// The all-in order over loopback: a player ahead at the startup desk (every option on) is refused
// what the order does not allow, chooses insurance, buys both outs, and is paid when one comes;
// every push is one the client's table can name and read.
#include "Protocol.h"
#include "WireClient.h"
#include "support/ServerProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>

using native::pb::MessageReader;
using nlohmann::json;

namespace {

constexpr int kNoAllInOrder = 1301, kAllInWayClosed = 1303;
constexpr int kKingOfClubs = 50, kKingOfDiamonds = 51; // card values: (rank - 1) x 4 + suit

// Pumps pushes until one of `cmd` arrives (kept in `seen`); calls `onTurn` with the own turns.
std::optional<Push> waitFor(WireClient& c, int cmd, std::int64_t me, std::vector<Push>& seen,
                            const std::function<void(const Push&)>& onTurn = {}) {
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         std::chrono::steady_clock::now() < end;) {
        c.waitPush(20);
        while (!c.pushes().empty()) {
            Push p = std::move(c.pushes().front());
            c.pushes().pop_front();
            EXPECT_FALSE(WireClient::messageOfPush(p.cmd).empty()) << p.cmd;
            if (onTurn && p.model.hasField("next_uin") && p.model.getInt("next_uin") == me) {
                onTurn(p);
            }
            seen.push_back(p);
            if (p.cmd == cmd) {
                return p;
            }
        }
    }
    return std::nullopt;
}

} // namespace

TEST(ServerAllIn, InsuranceBoughtAndPaidOverTheWire) {
    ServerProcess server({"--bots", "1", "--think", "0.05", "--street-pause", "0.05", "--hand-pause", "0",
                          "--straddle-time", "0", "--strict-chips", "--scenario",
                          kRoot + "/tests/server/protocol/data/allin.json"});
    ASSERT_TRUE(server.ok());
    WireClient c(schema());
    ASSERT_TRUE(c.connect(server.port()));
    const Reply login = signIn(c);
    ASSERT_EQ(login.ret, 0);
    const std::int64_t me = login.model.getInt("uin").value_or(0);
    ASSERT_EQ(c.call(CMD::INPUT, {{"new_desk", 0}, {"invite_code", devSettings()["invite_code"]}}).ret, 0);
    ASSERT_EQ(c.call(CMD::EXCAHNGE_CHIPS, {{"exchange_chips", 20000}, {"action", 1}, {"seat_id", 1}}).ret, 0);

    std::vector<Push> seen;
    const auto call = [&](const Push& p) {
        const std::int64_t minBet = p.model.getMessage("play_info").getInt("min_bet").value_or(0);
        EXPECT_EQ(c.call(CMD::FOLLOW, {{"chips", minBet}}).ret, 0);
    };
    const auto order = waitFor(c, CMD::CMD_INRSURANCE_ORDER_INFO, me, seen, call);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->model.getInt("ahead_uid"), me);
    EXPECT_EQ(order->model.getInt("risk_type"), 0) << "insurance, split and several runs are open";
    EXPECT_EQ(order->model.count("outs_cards_list"), 2);
    const std::string id = order->model.getString("order_id").value_or("");

    EXPECT_EQ(c.call(CMD::CMD_USER_INSURANCE_TYPE_REQ, {{"type", 3}, {"order_id", id + "0"}}).ret,
              kNoAllInOrder);
    const json purchase = {{"order_id", id},
                           {"order_gold", 600},
                           {"claim_gold", 9000},
                           {"bought", 1},
                           {"buy_cards", {kKingOfClubs, kKingOfDiamonds}},
                           {"system_back", 0}};
    EXPECT_EQ(c.call(CMD::CMD_BUY_INSURANCE, purchase).ret, kAllInWayClosed) << "no way chosen yet";
    EXPECT_EQ(c.call(CMD::CMD_USER_INSURANCE_TYPE_REQ, {{"type", 3}, {"order_id", id}}).ret, 0);
    ASSERT_TRUE(waitFor(c, CMD::CMD_USER_INSURANCE_TYPE_NOTIFY, me, seen));
    EXPECT_EQ(c.call(CMD::CMD_USER_INSURANCE_DELAY_REQ, {{"order_id", id}}).ret, 0);
    const auto delay = waitFor(c, CMD::CMD_USER_INSURANCE_DELAY_NOTIFY, me, seen);
    ASSERT_TRUE(delay);
    EXPECT_EQ(delay->model.getInt("left_count"), 2);
    const Reply bought = c.call(CMD::CMD_BUY_INSURANCE, purchase);
    EXPECT_EQ(bought.ret, 0);
    EXPECT_EQ(bought.model.getInt("order_gold"), 600);

    const auto claim = waitFor(c, CMD::CMD_CLAIM_INSURANCE, me, seen);
    ASSERT_TRUE(claim);
    ASSERT_EQ(claim->model.count("claim_list"), 1);
    EXPECT_EQ(claim->model.getMessage("claim_list", MessageReader::at(0)).getInt("claim_gold"), 9000);
    const auto result = waitFor(c, CMD::RESULT_EVT, me, seen);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->model.getInt("risk_type"), 3);
    EXPECT_EQ(result->model.count("claim_list"), 1);
    for (int i = 0; i < result->model.count("users"); ++i) {
        const MessageReader u = result->model.getMessage("users", MessageReader::at(i));
        if (u.getInt("uin") == me) {
            EXPECT_EQ(u.getInt("chips"), 15000 + 9000 - 600);
        }
    }
    EXPECT_TRUE(server.running());
}
