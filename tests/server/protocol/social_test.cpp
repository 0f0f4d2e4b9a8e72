// The player card's requests over loopback: a bot's profile with its figures after three hands, the
// voice introductions and the emoticon prices of the settings; throws between two accounts, paid and
// seen by both, and refused throws that take nothing; the openid look-up and invitations.
#include "Protocol.h"
#include "WireClient.h"
#include "support/ServerProcess.h"

#include <gtest/gtest.h>

#include <chrono>

using native::pb::MessageReader;
using nlohmann::json;

namespace {

constexpr int kNotAtDesk = 1011, kUnknownAccount = 1003;
constexpr int kPhizNotSeated = 1090, kBadPhiz = 1091, kBadInviteList = 1092;
constexpr std::int64_t kBot1 = 900001, kBot2 = 900002, kBot3 = 900003;

std::vector<std::string> args(std::vector<std::string> more) {
    std::vector<std::string> a = {"--think", "0.005", "--street-pause", "0",  "--hand-pause",    "0",
                                  "--seed",  "5",     "--turn-time",    "30", "--straddle-time", "0"};
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

Reply enterStartupDesk(WireClient& c) {
    return c.call(CMD::INPUT, {{"new_desk", 0}, {"invite_code", devSettings()["invite_code"]}});
}

// Pumps `c` until `want` pushes of `cmd` came (bounded by real time); the pushes of `cmd` seen.
std::vector<Push> await(WireClient& c, int cmd, std::size_t want, int seconds = 20) {
    std::vector<Push> seen;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
         seen.size() < want && std::chrono::steady_clock::now() < end;) {
        c.waitPush(20);
        while (!c.pushes().empty()) {
            if (c.pushes().front().cmd == cmd) {
                seen.push_back(std::move(c.pushes().front()));
            }
            c.pushes().pop_front();
        }
    }
    return seen;
}

} // namespace

TEST(ServerSocial, ProfilesOfTheCard) {
    ServerProcess server(args({"--bots", "3", "--phiz-prices", "5,10,15,20,25"}));
    ASSERT_TRUE(server.ok());
    WireClient a(schema());
    ASSERT_TRUE(a.connect(server.port()));
    const Reply la = signIn(a);
    ASSERT_EQ(la.ret, 0);
    const std::int64_t me = la.model.getInt("uin").value_or(0);
    ASSERT_EQ(enterStartupDesk(a).ret, 0);
    ASSERT_EQ(await(a, CMD::RESULT_EVT, 3).size(), 3u);

    const Reply bot = a.call(CMD::USER_INFO, {{"other_uin", kBot1}});
    ASSERT_EQ(bot.ret, 0);
    EXPECT_EQ(bot.model.getString("nick"), "Bot 1");
    // Three bots post a blind in two hands of every three: chips went in at least that often.
    EXPECT_GE(bot.model.getInt("play_times").value_or(0), 3);
    EXPECT_GE(bot.model.getInt("ruchi_ratio").value_or(0), 50);
    EXPECT_LE(bot.model.getInt("ruchi_ratio").value_or(101), 100);
    for (const char* ratio : {"ruchi_win_ratio", "tanpai_ratio"}) {
        const auto v = bot.model.getInt(ratio);
        ASSERT_TRUE(v) << ratio;
        EXPECT_GE(*v, 0);
        EXPECT_LE(*v, 100);
    }
    EXPECT_EQ(bot.model.count("max_history_cards"), 0); // only the owner's own card shows them
    ASSERT_EQ(bot.model.count("expressions"), 5);
    for (int i = 0; i < 5; ++i) {
        const MessageReader e = bot.model.getMessage("expressions", MessageReader::at(i));
        EXPECT_EQ(e.getInt("id"), i + 1);
        EXPECT_EQ(e.getInt("price"), 5 * (i + 1));
    }

    const std::string clip =
        "http://127.0.0.1:" + std::to_string(server.webPort()) + "/voice/bot_hello.amr?voice_time=4";
    struct Case {
        std::int64_t uin;
        bool voice;
    } voices[] = {{kBot1, true}, {kBot2, false}, {kBot3, true}, {me, false}};
    for (const auto& c : voices) {
        const Reply r = a.call(CMD::USER_INFO, {{"other_uin", c.uin}});
        ASSERT_EQ(r.ret, 0) << c.uin;
        EXPECT_EQ(r.model.getString("voice_url"), c.voice ? std::optional<std::string>(clip) : std::nullopt)
            << c.uin;
    }
    // The own card: played nothing yet while watching; its best hand is its own to see.
    const Reply own = a.call(CMD::USER_INFO, {{"other_uin", me}});
    EXPECT_EQ(own.model.getInt("play_times"), 0);
    EXPECT_EQ(a.call(CMD::USER_INFO, {{"other_uin", 123}}).ret, kUnknownAccount);
}

TEST(ServerSocial, ThrowsOpenidsAndInvitations) {
    ServerProcess server(args({"--bots", "1", "--phiz-prices", "10,20,30,40,50"}));
    ASSERT_TRUE(server.ok());
    WireClient a(schema()), b(schema()), c(schema());
    for (WireClient* w : {&a, &b, &c}) {
        ASSERT_TRUE(w->connect(server.port()));
    }
    const Reply la = signIn(a), lb = signIn(b, "", "", "1002"), lc = signIn(c, "", "", "1003");
    ASSERT_EQ(la.ret, 0);
    ASSERT_EQ(lb.ret, 0);
    ASSERT_EQ(lc.ret, 0);
    const std::int64_t ua = la.model.getInt("uin").value_or(0), ub = lb.model.getInt("uin").value_or(0);
    const std::int64_t uc = lc.model.getInt("uin").value_or(0);

    // Not at a desk yet: nothing to throw at, nobody to look up or invite.
    EXPECT_EQ(a.call(CMD::CMD_INTERACT_PHIZ, {{"to_uin", ub}, {"expression_id", 1}}).ret, kNotAtDesk);
    EXPECT_EQ(a.call(CMD::CMD_QUERY_OPEN_ID_BY_UIN, {{"uin", ub}}).ret, kNotAtDesk);
    EXPECT_EQ(a.call(CMD::CMD_INVITE_FRIEND, {{"openid_list", "1002"}}).ret, kNotAtDesk);

    ASSERT_EQ(enterStartupDesk(a).ret, 0);
    ASSERT_EQ(enterStartupDesk(b).ret, 0);
    ASSERT_EQ(a.call(CMD::EXCAHNGE_CHIPS, {{"exchange_chips", 20000}, {"action", 1}, {"seat_id", 1}}).ret, 0);
    auto goldOf = [&](std::int64_t uin) {
        return a.call(CMD::USER_INFO, {{"other_uin", uin}}).model.getInt("gold");
    };

    // B watches: its throw is refused, and so is one at it; nothing is taken.
    const auto goldA = goldOf(ua), goldB = goldOf(ub);
    EXPECT_EQ(b.call(CMD::CMD_INTERACT_PHIZ, {{"to_uin", ua}, {"expression_id", 1}}).ret, kPhizNotSeated);
    EXPECT_EQ(a.call(CMD::CMD_INTERACT_PHIZ, {{"to_uin", ub}, {"expression_id", 1}}).ret, kPhizNotSeated);
    EXPECT_EQ(goldOf(ua), goldA);
    EXPECT_EQ(goldOf(ub), goldB);

    // Seated, B throws a bucket at A: both see it, B pays 30.
    ASSERT_EQ(b.call(CMD::EXCAHNGE_CHIPS, {{"exchange_chips", 20000}, {"action", 1}, {"seat_id", 4}}).ret, 0);
    const auto goldSeated = goldOf(ub);
    for (int bad : {0, 6}) {
        EXPECT_EQ(b.call(CMD::CMD_INTERACT_PHIZ, {{"to_uin", ua}, {"expression_id", bad}}).ret, kBadPhiz);
    }
    ASSERT_EQ(b.call(CMD::CMD_INTERACT_PHIZ, {{"to_uin", ua}, {"expression_id", 3}}).ret, 0);
    for (WireClient* w : {&a, &b}) {
        const auto throws = await(*w, CMD::CMD_INTERACT_PHIZ_NTF, 1);
        ASSERT_EQ(throws.size(), 1u);
        EXPECT_EQ(throws[0].model.getInt("from_uin"), ub);
        EXPECT_EQ(throws[0].model.getInt("to_uin"), ua);
        EXPECT_EQ(throws[0].model.getInt("expression_id"), 3);
    }
    EXPECT_EQ(goldOf(ub), *goldSeated - 30);

    // The openid of a member of the desk; a bot has none, and C is not at the desk.
    const Reply openid = a.call(CMD::CMD_QUERY_OPEN_ID_BY_UIN, {{"uin", ub}});
    ASSERT_EQ(openid.ret, 0);
    EXPECT_EQ(openid.model.getString("openid"), "1002");
    EXPECT_EQ(a.call(CMD::CMD_QUERY_OPEN_ID_BY_UIN, {{"uin", kBot1}}).ret, kUnknownAccount);
    EXPECT_EQ(a.call(CMD::CMD_QUERY_OPEN_ID_BY_UIN, {{"uin", uc}}).ret, kNotAtDesk);

    // Invitations: two online accounts; a list with anybody else is refused whole.
    EXPECT_EQ(a.call(CMD::CMD_INVITE_FRIEND, {{"openid_list", "1002,1003"}}).ret, 0);
    for (const char* bad : {"", "1002,", ",1003", "1002,,1003", "1002,1002", "1001", "9999", "1002 ,1003"}) {
        EXPECT_EQ(a.call(CMD::CMD_INVITE_FRIEND, {{"openid_list", bad}}).ret, kBadInviteList) << bad;
    }
    // C goes offline: the server hears it some time after the close, so the answer is awaited.
    c.disconnect();
    int offline = 0;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         offline != kBadInviteList && std::chrono::steady_clock::now() < end;) {
        offline = a.call(CMD::CMD_INVITE_FRIEND, {{"openid_list", "1003"}}).ret;
    }
    EXPECT_EQ(offline, kBadInviteList);
    EXPECT_TRUE(server.running());
}
