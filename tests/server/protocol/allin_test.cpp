// The all-in order over loopback: a player ahead at the startup desk (every option on) is refused
// what the order does not allow, chooses insurance, buys both outs, and is paid when one comes; or
// proposes a split and two runs, which the bot agrees to; every push is one the client's table can
// name and read.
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

constexpr int kNoAllInOrder = 1301, kAllInWayClosed = 1303, kBadProposal = 1306, kPoolRange = 1311,
              kNotInsurer = 1312;
// The king is rank 13, so (13 - 1) x 4 = 48; suit 2 makes 50 for clubs and suit 3 makes 51 for
// diamonds.
constexpr int kKingOfClubs = 50, kKingOfDiamonds = 51; // card values: (rank - 1) x 4 + suit

// Pumps pushes until one of `cmd` arrives (kept in `seen`); calls `onTurn` with the own turns.
std::optional<Push> waitFor(WireClient& c, int cmd, std::int64_t me, std::vector<Push>& seen,
                            const std::function<void(const Push&)>& onTurn = {}) {
    // The 20 seconds cover the whole call, including the time that onTurn spends on its requests.
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         std::chrono::steady_clock::now() < end;) {
        c.waitPush(20);
        while (!c.pushes().empty()) {
            // Taken off the queue before onTurn runs, because a request made there pumps the
            // socket and may append more pushes; the inner loop then handles those too.
            Push p = std::move(c.pushes().front());
            c.pushes().pop_front();
            EXPECT_FALSE(WireClient::messageOfPush(p.cmd).empty()) << p.cmd;
            // Checked before the test for the wanted command, so a push that is both wanted and
            // gives the own player the turn is answered before it is returned.
            if (onTurn && p.model.hasField("next_uin") && p.model.getInt("next_uin") == me) {
                onTurn(p);
            }
            seen.push_back(p);
            if (p.cmd == cmd) {
                // Later pushes stay queued for the next call, while the ones passed over are now
                // only in `seen`. Tests must therefore wait for commands in the order in which
                // they arrive.
                return p;
            }
        }
    }
    return std::nullopt;
}

// A player seated at seat 1 of the startup desk with 20000 chips, against one quick bot playing the
// scenario `file` (under tests/server/protocol/data); `call` calls every own turn.
struct AllInDesk {
    // Starts the server, connects, signs in, enters the desk and takes the seat. A constructor
    // cannot return a failure, so `seated` stays false when a step fails, and each test asserts it
    // before going on.
    explicit AllInDesk(const std::string& file)
        : server({"--bots", "1", "--think", "0.05", "--street-pause", "0.05", "--hand-pause", "0",
                  "--straddle-time", "0", "--ready-limit", "0", "--strict-chips", "--scenario",
                  kRoot + "/tests/server/protocol/data/" + file}),
          c(schema()) {
        if (!server.ok() || !c.connect(server.port())) {
            return;
        }
        const Reply login = signIn(c);
        me = login.model.getInt("uin").value_or(0);
        // The && chain stops at the first refusal, so no seat is asked for when signing in or
        // entering the desk failed.
        seated =
            login.ret == 0 &&
            c.call(CMD::INPUT, {{"new_desk", 0}, {"invite_code", devSettings()["invite_code"]}}).ret == 0 &&
            c.call(CMD::EXCAHNGE_CHIPS, {{"exchange_chips", 20000}, {"action", 1}, {"seat_id", 1}}).ret == 0;
    }
    void call(const Push& p) {
        // The amount comes from the push that gave the turn; a missing min_bet is sent as 0.
        const std::int64_t minBet = p.model.getMessage("play_info").getInt("min_bet").value_or(0);
        EXPECT_EQ(c.call(CMD::FOLLOW, {{"chips", minBet}}).ret, 0);
    }
    // Declared before the client, so the server is started first and, as members are destroyed in
    // reverse, stopped after the client has disconnected.
    ServerProcess server;
    WireClient c;
    std::int64_t me = 0;
    bool seated = false;
};

} // namespace

// Follows one insurance order from offer to payment, trying each refusal before the request that
// is accepted. The waits follow the order of the server's pushes, since waitFor() drops what it
// passes over.
TEST(ServerAllIn, InsuranceBoughtAndPaidOverTheWire) {
    AllInDesk d("allin.json");
    ASSERT_TRUE(d.seated);
    WireClient& c = d.c;
    const std::int64_t me = d.me;
    std::vector<Push> seen;
    const auto call = [&](const Push& p) { d.call(p); };
    // Own turns are called until the order arrives; the later waits pass no handler, so they would
    // leave a turn unanswered.
    const auto order = waitFor(c, CMD::CMD_INRSURANCE_ORDER_INFO, me, seen, call);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->model.getInt("ahead_uid"), me);
    EXPECT_EQ(order->model.getInt("risk_type"), 0) << "insurance, split and several runs are open";
    EXPECT_EQ(order->model.count("outs_cards_list"), 2);
    const std::string id = order->model.getString("order_id").value_or("");

    // The extra "0" makes an id that matches no order. The refusal must leave the real order open,
    // as the same type is accepted with the right id below.
    EXPECT_EQ(c.call(CMD::CMD_USER_INSURANCE_TYPE_REQ, {{"type", 3}, {"order_id", id + "0"}}).ret,
              kNoAllInOrder);
    // Names both outs, and is sent twice unchanged: first refused because no way is chosen, then
    // accepted after the choice. The difference thus lies in the order's state, not in the
    // request.
    const json purchase = {{"order_id", id},
                           {"order_gold", 600},
                           {"claim_gold", 9000},
                           {"bought", 1},
                           {"buy_cards", {kKingOfClubs, kKingOfDiamonds}},
                           {"system_back", 0}};
    EXPECT_EQ(c.call(CMD::CMD_BUY_INSURANCE, purchase).ret, kAllInWayClosed) << "no way chosen yet";
    EXPECT_EQ(c.call(CMD::CMD_USER_INSURANCE_TYPE_REQ, {{"type", 3}, {"order_id", id}}).ret, 0);
    // The answer to the request and the notice to the table are separate messages, so both are
    // checked.
    ASSERT_TRUE(waitFor(c, CMD::CMD_USER_INSURANCE_TYPE_NOTIFY, me, seen));
    EXPECT_EQ(c.call(CMD::CMD_USER_INSURANCE_DELAY_REQ, {{"order_id", id}}).ret, 0);
    const auto delay = waitFor(c, CMD::CMD_USER_INSURANCE_DELAY_NOTIFY, me, seen);
    ASSERT_TRUE(delay);
    // This is the count after the one delay just asked for.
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
            // The claim is added and the price of the insurance taken off: 15000 + 9000 - 600 =
            // 23400.
            EXPECT_EQ(u.getInt("chips"), 15000 + 9000 - 600);
        }
    }
    EXPECT_TRUE(d.server.running());
}

// A split and two runs over loopback at the startup desk: the player ahead proposes, the bot agrees,
// and each result reads as the client's table reads it.
TEST(ServerAllIn, SplitAndRunsAgreedOverTheWire) {
    // Plays two hands on one desk, so the second way also shows that the table goes on properly
    // after the first was settled.
    AllInDesk d("allin_split.json");
    ASSERT_TRUE(d.seated);
    WireClient& c = d.c;
    const std::int64_t me = d.me;
    std::vector<Push> seen;
    const auto call = [&](const Push& p) { d.call(p); };
    // `share` and `runs` are sent as divide_count and multicard_count; `pots` holds the chips
    // expected in each entry of the result, in order.
    struct Way {
        int type, share, runs;
        std::vector<std::int64_t> pots;
    };
    // Both ways divide 10000 into two entries of 5000: the first as an even split with no extra
    // runs, the second as two runs worth 5000 each.
    for (const Way& way : {Way{1, 50, 0, {5000, 5000}}, Way{2, 100, 2, {5000, 5000}}}) {
        const auto order = waitFor(c, CMD::CMD_INRSURANCE_ORDER_INFO, me, seen, call);
        ASSERT_TRUE(order);
        ASSERT_EQ(order->model.getInt("ahead_uid"), me);
        EXPECT_EQ(order->model.getInt("divide_count"), 50);
        const std::string id = order->model.getString("order_id").value_or("");
        // This proposal is valid in itself and is accepted further down; here it fails because the
        // type has not been chosen yet.
        EXPECT_EQ(c.call(CMD::CMD_USER_DIVIDE_OR_MULTICARD_REQ, {{"type", way.type},
                                                                 {"divide_count", way.share},
                                                                 {"multicard_count", way.runs},
                                                                 {"order_id", id}})
                      .ret,
                  kAllInWayClosed)
            << "no way chosen yet";
        EXPECT_EQ(c.call(CMD::CMD_USER_INSURANCE_TYPE_REQ, {{"type", way.type}, {"order_id", id}}).ret, 0);
        // A divide_count of 0 is refused for both ways. The chosen type survives the refusal, so
        // the corrected proposal needs no new choice.
        EXPECT_EQ(
            c.call(CMD::CMD_USER_DIVIDE_OR_MULTICARD_REQ,
                   {{"type", way.type}, {"divide_count", 0}, {"multicard_count", way.runs}, {"order_id", id}})
                .ret,
            kBadProposal);
        EXPECT_EQ(c.call(CMD::CMD_USER_DIVIDE_OR_MULTICARD_REQ, {{"type", way.type},
                                                                 {"divide_count", way.share},
                                                                 {"multicard_count", way.runs},
                                                                 {"order_id", id}})
                      .ret,
                  0);
        // The proposal is announced first and the bot's agreement follows as a push of its own, so
        // the two waits must keep this order.
        const auto note = waitFor(c, CMD::CMD_USER_DIVIDE_OR_MULTICARD_NOTIFY, me, seen);
        ASSERT_TRUE(note);
        EXPECT_EQ(note->model.getInt("timer"), 10);
        const auto agreed = waitFor(c, CMD::CMD_USER_AGREED_DIVIDE_NOTIFY, me, seen);
        ASSERT_TRUE(agreed);
        EXPECT_EQ(agreed->model.getInt("is_agree"), 1);
        const auto result = waitFor(c, CMD::RESULT_EVT, me, seen);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->model.getInt("risk_type"), way.type);
        EXPECT_EQ(result->model.getInt("settle_status"), way.type);
        // An assertion rather than an expectation, because the loop below indexes way.pots by the
        // entries of the result.
        ASSERT_EQ(result->model.count("result"), static_cast<int>(way.pots.size()));
        for (int i = 0; i < result->model.count("result"); ++i) {
            EXPECT_EQ(result->model.getMessage("result", MessageReader::at(i)).getInt("chips"), way.pots[i]);
        }
        // A split has 0 runs and so must carry neither list; two runs must carry two boards and
        // two sets of winners.
        EXPECT_EQ(result->model.count("multi_share_cards"), way.runs);
        EXPECT_EQ(result->model.count("multi_winners"), way.runs);
        // Sent after each result, before the loop waits for the next hand's order.
        EXPECT_EQ(c.call(CMD::CMD_NOTIFY_SERVER_START).ret, 0);
    }
    EXPECT_TRUE(d.server.running());
}

// The insurance pool's three requests at the startup desk (big blind 200: bounds of 100,000 to
// 1,000,000 gold).
TEST(ServerAllIn, InsurancePoolOverTheWire) {
    // Walks the pool from having no insurer to being held by the player, with requests just
    // outside and on the bounds. Each step builds on the pool left by the one before, so the order
    // matters.
    AllInDesk d("allin.json");
    ASSERT_TRUE(d.seated);
    WireClient& c = d.c;
    Reply info = c.call(CMD::CMD_INSURANCE_INFO);
    ASSERT_EQ(info.ret, 0);
    // The fallback of -1 makes a missing uin fail, where a fallback of 0 would pass for the
    // expected "nobody".
    EXPECT_EQ(info.model.getInt("uin").value_or(-1), 0);
    EXPECT_EQ(info.model.getInt("min_buy_gold"), 100'000);
    EXPECT_EQ(info.model.getInt("max_buy_gold"), 1'000'000);
    // The amount is within the bounds, so this refusal comes from the player not holding the pool
    // yet.
    EXPECT_EQ(c.call(CMD::CMD_SUPPLY_INSURANCE, {{"supply_gold", 200'000}, {"auto_supply", 0}}).ret,
              kNotInsurer);
    // One gold below the lower bound is refused; the next request, exactly on the bound, is
    // accepted.
    EXPECT_EQ(c.call(CMD::CMD_SELL_INSURANCE, {{"invest_gold", 99'999}, {"auto_supply", 1}}).ret, kPoolRange);
    const Reply sold = c.call(CMD::CMD_SELL_INSURANCE, {{"invest_gold", 100'000}, {"auto_supply", 1}});
    ASSERT_EQ(sold.ret, 0);
    EXPECT_EQ(sold.model.getInt("pool_gold"), 100'000);
    // Above the upper bound even when the 100,000 already in the pool is taken off, which leaves
    // 1,000,001.
    EXPECT_EQ(c.call(CMD::CMD_SUPPLY_INSURANCE, {{"supply_gold", 1'100'001}, {"auto_supply", 0}}).ret,
              kPoolRange);
    const Reply supplied = c.call(CMD::CMD_SUPPLY_INSURANCE, {{"supply_gold", 300'000}, {"auto_supply", 0}});
    ASSERT_EQ(supplied.ret, 0);
    // The supplied amount becomes the new pool instead of being added, which would give 400,000.
    EXPECT_EQ(supplied.model.getInt("pool_gold"), 300'000);
    // Read back to show that the changes were kept: the player is now the insurer, and the supply
    // request has also turned auto_supply from 1 to 0.
    info = c.call(CMD::CMD_INSURANCE_INFO);
    EXPECT_EQ(info.model.getInt("uin"), d.me);
    EXPECT_EQ(info.model.getInt("pool_gold"), 300'000);
    EXPECT_EQ(info.model.getInt("auto_supply"), 0);
}
