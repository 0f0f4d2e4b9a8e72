#include "DeskMirror.h"
#include "Protocol.h"
#include "WireClient.h"
#include "support/ServerProcess.h"

#include "native/konative/KoNative.h"
#include "src/res/config/CMD.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <set>

using native::pb::MessageReader;
using nlohmann::json;

namespace {

constexpr int kNotSignedIn = 1005, kBadBody = 1006, kUnknownCommand = 1007, kNotYourTurn = 1102;

std::string upperHex(const std::string& s) {
    static const char* d = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

// The configuration of a sign-in answer when its signature checks out with the shared key.
MessageReader checkedConfig(const Reply& r) {
    MessageReader config = r.model.getMessage("config");
    std::string body = config.getString("body").value_or("");
    std::string key = devSettings()["signing_key"];
    if (native::KoNative::md5WithBase64(upperHex(key + body)) != config.getString("sign").value_or("")) {
        return {};
    }
    return MessageReader(schema()->parse("texas.net.proto.GameConfig", body));
}

// Sends a frame header whose length is out of range on a plain socket; true when the server
// closes that connection (end of stream within a bounded wait).
bool rawGarbageIsDropped(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return false;
    }
    const unsigned char garbage[] = {0xff, 0xff, 0xff, 0xff, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    if (write(fd, garbage, sizeof garbage) != static_cast<ssize_t>(sizeof garbage)) {
        close(fd);
        return false;
    }
    pollfd p{fd, POLLIN, 0};
    char buf[16];
    bool closed = poll(&p, 1, 3000) == 1 && read(fd, buf, sizeof buf) == 0;
    close(fd);
    return closed;
}

std::vector<std::string> fastArgs(int bots, const char* think = "0", const char* handPause = "0") {
    return {"--bots",         std::to_string(bots),
            "--think",        think,
            "--street-pause", "0",
            "--hand-pause",   handPause,
            "--turn-time",    "30",
            "--seed",         "11",
            "--strict-chips"};
}

} // namespace

TEST(ServerProtocol, SignInGivesSignedConfigurationAndProfile) {
    ServerProcess server(fastArgs(0));
    ASSERT_TRUE(server.ok()) << server.firstLine();
    EXPECT_EQ(server.firstLine(), "listening on 127.0.0.1:" + std::to_string(server.port()));
    WireClient c(schema());
    ASSERT_TRUE(c.connect(server.port()));

    EXPECT_EQ(c.request(CMD::USER_INFO, "UserInfoReq", {{"other_uin", 1}}, "").ret, kNotSignedIn);
    EXPECT_EQ(signIn(c, "0123456789abcdef0123456789abcdef").ret, 1003); // signed, but not the account's token
    EXPECT_EQ(signIn(c, "", "not-the-key").ret, 1002);                  // signed with another key

    Reply r = signIn(c);
    ASSERT_EQ(r.ret, 0);
    std::int64_t uin = r.model.getInt("uin").value_or(0);
    EXPECT_GT(uin, 0);
    EXPECT_EQ(r.model.getInt("old_roomid"), 0);
    EXPECT_EQ(r.model.getMessage("patch_update").getInt("patch_status"), 0);
    MessageReader config = checkedConfig(r);
    ASSERT_TRUE(config.valid());
    EXPECT_GE(config.count("room"), 3);
    EXPECT_GE(config.count("error_list"), 10);

    Reply profile = c.request(CMD::USER_INFO, "UserInfoReq", {{"other_uin", uin}}, "UserInfoRsp");
    ASSERT_EQ(profile.ret, 0);
    EXPECT_EQ(profile.model.getInt("uin"), uin);
    EXPECT_TRUE(profile.model.getString("nick").has_value());
}

// Unknown commands, unreadable bodies, actions out of turn and garbage bytes get an error (or a
// closed connection for garbage) and change nothing; the server goes on serving. The bots think a few
// milliseconds of the server's clock: with no pause at all they played as many hands as the machine
// allowed, and while the test looked at the garbage connection on a busy machine, their pushes
// passed the watcher's output limit and the server closed the watcher.
TEST(ServerProtocol, BadInputIsRefusedAndChangesNothing) {
    ServerProcess server(fastArgs(2, "0.005", "0.02"));
    ASSERT_TRUE(server.ok());
    WireClient c(schema());
    ASSERT_TRUE(c.connect(server.port()));
    ASSERT_EQ(signIn(c).ret, 0);
    EXPECT_EQ(c.requestRaw(9999, "x", "").ret, kUnknownCommand);
    EXPECT_EQ(c.requestRaw(CMD::INPUT, std::string("\xff\xff\xff\x07", 4), "").ret, kBadBody);
    EXPECT_EQ(c.request(CMD::FOLLOW, "FollowReq", {{"chips", 100}}, "").ret, 1011); // not at a desk
    EXPECT_EQ(c.request(CMD::INPUT, "GameEnterDeskReq", {{"new_desk", 0}, {"invite_code", "999999"}}, "").ret,
              1010);
    EXPECT_EQ(c.request(CMD::INPUT, "GameEnterDeskReq", {{"new_desk", 1}, {"roomid", 4242}}, "").ret, 1012);
    EXPECT_EQ(
        c.request(
             CMD::INPUT, "GameEnterDeskReq",
             {{"new_desk", 1}, {"roomid", 10009}, {"must_spend", std::numeric_limits<std::int64_t>::max()}},
             "")
            .ret,
        kBadBody);

    // At the startup desk, bots play: acting out of turn or with a bad amount is refused.
    Reply enter = c.request(CMD::INPUT, "GameEnterDeskReq",
                            {{"just_view", 1},
                             {"new_desk", 0},
                             {"invite_code", devSettings()["invite_code"]},
                             {"enter_source", 0}},
                            "GameEnterDeskRsp");
    ASSERT_EQ(enter.ret, 0);
    EXPECT_EQ(c.request(CMD::FOLLOW, "FollowReq", {{"chips", 100}}, "").ret, 1101); // watching: in no hand
    EXPECT_EQ(c.request(CMD::EXCAHNGE_CHIPS, "ExchangeChipsReq", {{"exchange_chips", 5}}, "").ret, 1020);
    EXPECT_EQ(c.request(CMD::STAND_UP, "", {}, "").ret, 1023);

    // Garbage on another connection (a frame length beyond 4 MiB) closes only that one.
    EXPECT_TRUE(rawGarbageIsDropped(server.port()));
    EXPECT_TRUE(server.running());
    Reply again = c.request(CMD::USER_INFO, "UserInfoReq", {{"other_uin", 0}}, "");
    EXPECT_NE(again.ret, -200);
}

TEST(ServerProtocol, TestFlagsMisbehaveOnPurpose) {
    {
        ServerProcess server({"--refuse-signin"});
        ASSERT_TRUE(server.ok());
        WireClient c(schema());
        ASSERT_TRUE(c.connect(server.port()));
        EXPECT_EQ(signIn(c).ret, 1001);
    }
    {
        ServerProcess server({"--wrong-config-key"});
        ASSERT_TRUE(server.ok());
        WireClient c(schema());
        ASSERT_TRUE(c.connect(server.port()));
        Reply r = signIn(c);
        ASSERT_EQ(r.ret, 0);
        EXPECT_FALSE(checkedConfig(r).valid());
    }
    {
        ServerProcess server({"--drop-answer", "USER_INFO", "--bots", "2", "--think", "0", "--hand-pause",
                              "0", "--corrupt-fingerprint"});
        ASSERT_TRUE(server.ok());
        WireClient c(schema());
        ASSERT_TRUE(c.connect(server.port()));
        Reply r = signIn(c);
        ASSERT_EQ(r.ret, 0);
        EXPECT_EQ(c.request(CMD::USER_INFO, "UserInfoReq", {{"other_uin", 10001}}, "", 0.5f).ret, -200);
        ASSERT_EQ(
            c.request(CMD::INPUT, "GameEnterDeskReq", {{"invite_code", devSettings()["invite_code"]}}, "")
                .ret,
            0);
        DeskMirror mirror;
        bool mismatch = false;
        std::int64_t me = r.model.getInt("uin").value_or(0);
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             mirror.checked() < 3 && std::chrono::steady_clock::now() < end;) {
            c.waitPush(50);
            while (!c.pushes().empty()) {
                mismatch = !mirror.apply(c.pushes().front(), me) || mismatch;
                c.pushes().pop_front();
            }
        }
        EXPECT_GE(mirror.checked(), 3);
        EXPECT_TRUE(mismatch);
    }
}

// The main road: sign in, create a desk with 5 bots, buy in, sit and play 50 hands. Every push
// parses against the schema, every checked push's fingerprint matches the desk as the client keeps
// it, and no hand creates or loses chips.
// The bots start playing as soon as the player enters, before the player sits. With no think time
// they played as many hands as the machine allowed during the three setup requests: on a busy
// machine those hands filled the count of 50 before the player was dealt in once (`myActions` 1),
// and their flood of pushes could hold the setup answers back past their time-out. So the bots think
// for a few milliseconds of the server's clock, which bounds their pace whatever the machine's
// speed, and only the hands the player is dealt in count.
TEST(ServerProtocol, FiftyHandsWithFiveBots) {
    std::vector<std::string> args = fastArgs(5, "0.005", "0.02");
    // Each hand waits for the ready notice the test sends after a result: a notice not heard would
    // hold the next hand ten minutes.
    args.insert(args.end(), {"--ready-limit", "600"});
    ServerProcess server(args);
    ASSERT_TRUE(server.ok());
    WireClient c(schema());
    ASSERT_TRUE(c.connect(server.port()));
    Reply login = signIn(c);
    ASSERT_EQ(login.ret, 0);
    const std::int64_t me = login.model.getInt("uin").value_or(0);
    const std::string webHost = "http://127.0.0.1:" + std::to_string(server.webPort());

    json create = {
        {"buyin_limit_multi", 0}, {"dst_desk_id", 0},      {"enter_source", 0},    {"just_view", 0},
        {"need_password", 0},     {"new_desk", 1},         {"password", ""},       {"src_deskid", 0},
        {"name", "test desk"},    {"must_spend", 0},       {"last_time", 3600},    {"roomid", 10009},
        {"insurance", 0},         {"straddle", 0},         {"op_time", 15},        {"call_time", 0},
        {"seat_limit", 9},        {"carry_min_multi", 1},  {"carry_max_multi", 3}, {"need_authority", 0},
        {"need_protocolpool", 0}, {"need_multiplecard", 0}};
    Reply entered = c.request(CMD::INPUT, "GameEnterDeskReq", create, "GameEnterDeskRsp");
    ASSERT_EQ(entered.ret, 0);
    EXPECT_EQ(entered.model.getInt("roomid"), 10009);
    Reply buy = c.request(CMD::EXCAHNGE_CHIPS, "ExchangeChipsReq", {{"exchange_chips", 20000}, {"action", 1}},
                          "ExchangeChipsRsp");
    ASSERT_EQ(buy.ret, 0);
    EXPECT_EQ(buy.model.getInt("total_buyin_chips"), 20000);
    Reply check = c.request(CMD::CHECK_CHIP_TO_SET_DOWN, "", {}, "CheckChipRsp");
    EXPECT_EQ(check.model.getInt("chips"), 20000);
    Reply sit = c.request(CMD::AUTO_SIT_DOWN, "", {}, "AutoSitDownRsp");
    ASSERT_EQ(sit.ret, 0);
    EXPECT_EQ(sit.model.getInt("result"), 0);

    DeskMirror mirror;
    std::mt19937 rng(5);
    int results = 0, unparsed = 0, mismatches = 0, myActions = 0, refused = 0;
    bool playing = false; // the player is dealt in the current hand
    std::int64_t handChips = -1;
    std::set<std::int64_t> dealt;
    int hiddenLeaks = 0, ownHidden = 0;
    std::string firstMismatch;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(150);
    while (results < 50 && std::chrono::steady_clock::now() < until) {
        c.waitPush(100);
        while (!c.pushes().empty()) {
            Push p = std::move(c.pushes().front());
            c.pushes().pop_front();
            if (WireClient::messageOfPush(p.cmd).empty() || !p.model.valid()) {
                ++unparsed;
                continue;
            }
            if (!mirror.apply(p, me)) {
                ++mismatches;
                firstMismatch = firstMismatch.empty() ? mirror.lastMismatch() : firstMismatch;
            }
            const MessageReader& m = p.model;
            // Chips of the players dealt in: a player who sits down during the hand brings new ones.
            auto sumChips = [&] {
                std::int64_t s = 0;
                for (int i = 0; i < m.count("users"); ++i) {
                    MessageReader u = m.getMessage("users", MessageReader::at(i));
                    if (dealt.count(u.getInt("uin").value_or(0))) {
                        s += u.getInt("chips").value_or(0);
                    }
                }
                return s;
            };
            if (p.cmd == CMD::GAME_STAR_EVT) {
                dealt.clear();
                for (int i = 0; i < m.count("users"); ++i) {
                    MessageReader u = m.getMessage("users", MessageReader::at(i));
                    if (u.getInt("uin") != me) {
                        // The bots' portraits are the web host's.
                        EXPECT_EQ(u.getString("portrait").value_or("").rfind(webHost + "/cdn/portrait/", 0),
                                  0u);
                    }
                    // Only the receiver's own hole cards are face up.
                    for (int k = 0; k < u.count("cards"); ++k) {
                        std::int64_t card = u.getInt("cards", MessageReader::at(k)).value_or(-1);
                        hiddenLeaks += u.getInt("uin") != me && card != -1;
                        ownHidden += u.getInt("uin") == me && card == -1;
                    }
                    if (u.getInt("status").value_or(0) > 1020) {
                        dealt.insert(u.getInt("uin").value_or(0));
                    }
                }
                playing = dealt.count(me) > 0;
                handChips = sumChips() + m.getInt("total_chips").value_or(0);
            } else if (p.cmd == CMD::RESULT_EVT) {
                results += playing;
                // The table has played the settlement: the next hand waits for this notice.
                EXPECT_EQ(c.call(CMD::CMD_NOTIFY_SERVER_START).ret, 0);
                EXPECT_EQ(sumChips(), handChips) << "hand " << results;
                std::int64_t pots = 0, paid = 0, net = 0;
                for (int i = 0; i < m.count("result"); ++i) {
                    MessageReader pot = m.getMessage("result", MessageReader::at(i));
                    pots += pot.getInt("chips").value_or(0);
                    for (int k = 0; k < pot.count("settle"); ++k) {
                        paid += pot.getMessage("settle", MessageReader::at(k)).getInt("chips").value_or(0);
                    }
                }
                for (int i = 0; i < m.count("net_profits"); ++i) {
                    net += m.getMessage("net_profits", MessageReader::at(i)).getInt("chips").value_or(0);
                }
                EXPECT_EQ(pots, paid);
                EXPECT_EQ(net, 0);
            } else if (p.cmd == CMD::STAND_UP_RESPONSE_EVT && m.getInt("op_uin") == me) {
                // Out of chips: buy in again and sit.
                c.request(CMD::EXCAHNGE_CHIPS, "ExchangeChipsReq", {{"exchange_chips", 20000}}, "");
                c.request(CMD::AUTO_SIT_DOWN, "", {}, "");
            }
            if (m.getInt("next_uin").value_or(-1) == me && p.cmd != CMD::RESULT_EVT) {
                MessageReader info = m.getMessage("play_info");
                std::int64_t minBet = info.getInt("min_bet").value_or(0);
                std::int64_t raise = info.getInt("dft_improve_bet").value_or(0);
                int roll = static_cast<int>(rng() % 10);
                Reply a = roll == 0 && minBet > 0 ? c.request(CMD::GIVEUP, "GiveUpReq", {{"timeout", 0}}, "")
                          : roll == 1 && raise > minBet
                              ? c.request(CMD::FOLLOW, "FollowReq", {{"chips", raise}, {"timeout", 0}}, "")
                              : c.request(CMD::FOLLOW, "FollowReq", {{"chips", minBet}, {"timeout", 0}}, "");
                ++myActions;
                refused += a.ret != 0;
            }
        }
    }
    EXPECT_GE(results, 50);
    EXPECT_EQ(unparsed, 0);
    EXPECT_EQ(mismatches, 0) << firstMismatch;
    EXPECT_GT(mirror.checked(), 500);
    EXPECT_GT(myActions, 10);
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(hiddenLeaks, 0);
    EXPECT_EQ(ownHidden, 0);

    EXPECT_TRUE(server.running()); // --strict-chips stops it at a hand that does not conserve chips
    Reply query = c.request(CMD::QUERY_DESK_ON_SHOW, "", {}, "EvtDeskUserEnter");
    ASSERT_EQ(query.ret, 0);
    EXPECT_EQ(query.model.getInt("op_uin"), me);
    EXPECT_EQ(c.request(CMD::EXIT, "", {}, "GameExitDeskRsp").ret, 0);
}

// Seated players who lose their connection find their desk again at the next sign-in.
TEST(ServerProtocol, ReenterTheDeskStillSeatedAt) {
    ServerProcess server({"--bots", "2", "--think", "5", "--hand-pause", "30"});
    ASSERT_TRUE(server.ok());
    {
        WireClient c(schema());
        ASSERT_TRUE(c.connect(server.port()));
        ASSERT_EQ(signIn(c).ret, 0);
        ASSERT_EQ(
            c.request(CMD::INPUT, "GameEnterDeskReq",
                      {{"just_view", 1}, {"new_desk", 0}, {"invite_code", devSettings()["invite_code"]}}, "")
                .ret,
            0);
        Reply buy = c.request(CMD::EXCAHNGE_CHIPS, "ExchangeChipsReq",
                              {{"exchange_chips", 20000}, {"seat_id", 5}}, "ExchangeChipsRsp");
        ASSERT_EQ(buy.ret, 0);
        EXPECT_EQ(buy.model.getInt("exchanged"), 1);
    }
    WireClient c(schema());
    ASSERT_TRUE(c.connect(server.port()));
    Reply r = signIn(c);
    ASSERT_EQ(r.ret, 0);
    EXPECT_EQ(r.model.getInt("old_roomid"), 10008);
    c.pushes().clear();
    ASSERT_EQ(c.request(CMD::INPUT, "GameEnterDeskReq", {{"roomid", 10008}}, "").ret, 0);
    ASSERT_TRUE(c.waitPush(2000));
    Push own = c.pushes().front();
    ASSERT_EQ(own.cmd, CMD::INPUT_GAME_EVT);
    bool seated = false;
    for (int i = 0; i < own.model.count("users"); ++i) {
        MessageReader u = own.model.getMessage("users", MessageReader::at(i));
        seated = seated || (u.getInt("uin") == r.model.getInt("uin") && u.getInt("seatid") == 5);
    }
    EXPECT_TRUE(seated);
    EXPECT_EQ(own.model.getMessage("play_info").getInt("chips"), 20000);
}

// Scripted hands at the startup desk (blinds 100/200), watched: an all-in ladder before the flop
// with three pots, a board that splits the pot four ways, and a fold to the big blind.
TEST(ServerProtocol, ScenarioHandsPayAsScripted) {
    ServerProcess server({"--bots", "4", "--think", "0", "--street-pause", "0", "--hand-pause", "0",
                          "--straddle-time", "0", "--strict-chips", "--scenario",
                          kRoot + "/tests/server/protocol/data/scenario.json"});
    ASSERT_TRUE(server.ok());
    WireClient c(schema());
    ASSERT_TRUE(c.connect(server.port()));
    ASSERT_EQ(signIn(c).ret, 0);
    ASSERT_EQ(c.request(CMD::INPUT, "GameEnterDeskReq",
                        {{"just_view", 1}, {"new_desk", 0}, {"invite_code", devSettings()["invite_code"]}},
                        "")
                  .ret,
              0);

    std::vector<MessageReader> results;
    std::map<int, std::int64_t> uinOfSeat;
    int boards = 0, reversed = 0;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         results.size() < 3 && std::chrono::steady_clock::now() < end;) {
        c.waitPush(50);
        while (!c.pushes().empty()) {
            Push p = c.pushes().front();
            c.pushes().pop_front();
            if (p.cmd == CMD::GAME_STAR_EVT && results.size() < 3) {
                for (int k = 0; k < p.model.count("users"); ++k) {
                    MessageReader u = p.model.getMessage("users", MessageReader::at(k));
                    uinOfSeat[static_cast<int>(u.getInt("seatid").value_or(-1))] =
                        u.getInt("uin").value_or(0);
                }
            } else if (p.cmd == CMD::OPEN_SHARE_CARDS_EVT && results.empty()) {
                ++boards;
                reversed += p.model.getInt("reverse_show_cards_order").value_or(0) == 1;
            } else if (p.cmd == CMD::RESULT_EVT && results.size() < 3) {
                results.push_back(p.model);
            }
        }
    }
    ASSERT_EQ(results.size(), 3u);
    auto paid = [&](const MessageReader& r) {
        std::map<int, std::int64_t> bySeat;
        for (int i = 0; i < r.count("result"); ++i) {
            MessageReader pot = r.getMessage("result", MessageReader::at(i));
            for (int k = 0; k < pot.count("settle"); ++k) {
                MessageReader s = pot.getMessage("settle", MessageReader::at(k));
                for (const auto& [seat, uin] : uinOfSeat) {
                    if (uin == s.getInt("uin")) {
                        bySeat[seat] += s.getInt("chips").value_or(0);
                    }
                }
            }
        }
        return bySeat;
    };
    auto pots = [](const MessageReader& r) {
        std::vector<std::int64_t> out;
        for (int i = 0; i < r.count("result"); ++i) {
            out.push_back(r.getMessage("result", MessageReader::at(i)).getInt("chips").value_or(0));
        }
        return out;
    };
    // The ladder: every hand face up during the run-out, one board push per street.
    EXPECT_EQ(boards, 3);
    EXPECT_EQ(reversed, 3);
    EXPECT_EQ(pots(results[0]), (std::vector<std::int64_t>{4000, 6000, 4000}));
    EXPECT_EQ(paid(results[0]), (std::map<int, std::int64_t>{{0, 4000}, {1, 6000}, {2, 4000}}));
    EXPECT_EQ(results[0].count("winners"), 3);
    // Royal flush on the board: four ways, 200 each.
    EXPECT_EQ(pots(results[1]), (std::vector<std::int64_t>{800}));
    EXPECT_EQ(paid(results[1]), (std::map<int, std::int64_t>{{0, 200}, {1, 200}, {2, 200}, {3, 200}}));
    EXPECT_EQ(results[1].getMessage("users", MessageReader::at(0)).getInt("max_cards_formation"), 9);
    // Everybody folds to the big blind (seat 1): the part of its blind nobody matched comes back first,
    // the pot is the small blind and the matched part.
    EXPECT_EQ(paid(results[2]), (std::map<int, std::int64_t>{{1, 200}}));
    EXPECT_EQ(results[2].count("winners"), 1);
}

// A seated player who acts out of turn is refused and nothing is pushed for it.
TEST(ServerProtocol, OutOfTurnActionIsRefused) {
    ServerProcess server({"--bots", "1", "--think", "60", "--hand-pause", "0", "--seed", "3"});
    ASSERT_TRUE(server.ok());
    WireClient c(schema());
    ASSERT_TRUE(c.connect(server.port()));
    Reply login = signIn(c);
    ASSERT_EQ(login.ret, 0);
    const std::int64_t me = login.model.getInt("uin").value_or(0);
    ASSERT_EQ(
        c.request(CMD::INPUT, "GameEnterDeskReq", {{"invite_code", devSettings()["invite_code"]}}, "").ret,
        0);
    ASSERT_EQ(
        c.request(CMD::EXCAHNGE_CHIPS, "ExchangeChipsReq", {{"exchange_chips", 20000}, {"seat_id", 4}}, "")
            .ret,
        0);
    std::int64_t next = 0;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         next <= 0 && std::chrono::steady_clock::now() < end;) {
        c.waitPush(50);
        while (!c.pushes().empty()) {
            Push p = c.pushes().front();
            c.pushes().pop_front();
            if (p.cmd == CMD::GAME_STAR_EVT || p.cmd == CMD::FOLLOW_RESPONSE_EVT) {
                next = p.model.getInt("next_uin").value_or(0);
            }
        }
        if (next == me) {
            // Our turn first: call, so that a bot (thinking for a minute) has the turn.
            ASSERT_EQ(c.request(CMD::FOLLOW, "FollowReq", {{"chips", 100}}, "").ret, 0);
            next = 0;
        }
    }
    ASSERT_GT(next, 0);
    c.pushes().clear();
    EXPECT_EQ(c.request(CMD::FOLLOW, "FollowReq", {{"chips", 200}}, "").ret, kNotYourTurn);
    EXPECT_EQ(c.request(CMD::GIVEUP, "GiveUpReq", json::object(), "").ret, kNotYourTurn);
    // A push caused by a request goes out right after its answer, so any push of the refused actions
    // arrives before the answer of the next request.
    EXPECT_EQ(c.call(CMD::CHECK_CHIP_TO_SET_DOWN).ret, 0);
    EXPECT_TRUE(c.pushes().empty());
}

// One account on two connections: the older one hears that the account signed in elsewhere and is
// closed right after the push; the newer one goes on.
TEST(ServerProtocol, TheConnectionSignedInElsewhereIsClosedAfterItsPush) {
    ServerProcess server(fastArgs(0));
    ASSERT_TRUE(server.ok()) << server.firstLine();
    WireClient first(schema()), second(schema());
    ASSERT_TRUE(first.connect(server.port()));
    ASSERT_EQ(signIn(first).ret, 0);
    ASSERT_TRUE(second.connect(server.port()));
    const Reply again = signIn(second);
    ASSERT_EQ(again.ret, 0);
    ASSERT_TRUE(first.waitPush(3000));
    EXPECT_EQ(first.pushes().front().cmd, CMD::CMD_EVENT_USER_LOGIN_ELSEWHERE);
    first.pushes().clear();
    for (int i = 0; i < 100 && !first.closed(); ++i) {
        first.waitPush(30);
    }
    EXPECT_TRUE(first.closed()) << "closed after its push, not at a deadline";
    const std::int64_t uin = again.model.getInt("uin").value_or(0);
    EXPECT_EQ(second.request(CMD::USER_INFO, "UserInfoReq", {{"other_uin", uin}}, "UserInfoRsp").ret, 0);
}
