// The sign-in road end to end against texas-server on 127.0.0.1: sign-in, the checked configuration,
// the own profile and the desk entry; a refused sign-in and a configuration signed with another key,
// each retried and then reported to the host app with its failure type; and a server that is not
// listening. The failure notices are those the Android bridge hands the fake host.
#include "ClientRun.h"
#include "Protocol.h"
#include "support/ScriptedServer.h"
#include "support/ServerProcess.h"

#include "TexasApi/TexasGame.h"
#include "cache/Cache.h"
#include "cache/Desk.h"
#include "core/ET.h"
#include "engine/core/Director.h"
#include "engine/services/UserDefault.h"
#include "framework/Ko.h"
#include "modules/ModuleManager.h"
#include "modules/game/GameController.h"
#include "native/ferry/ScriptFerry.h"
#include "res/GameTxt.h"
#include "res/config/GameGlobals.h"
#include "update/UpdateLayer.h"
#include "update/UpdateManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <netinet/in.h>
#include <optional>
#include <set>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::vector<std::string> quietServer(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--bots", "2", "--think", "5", "--hand-pause", "30"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

bool deskEntered() {
    const auto& game = ModuleManager::get().game;
    return game && game->desk_init_success && Cache::instance().desk && Cache::instance().desk->deskid;
}

// A loopback port with nobody listening on it.
int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

} // namespace

TEST(SignIn, SignsInStoresTheConfigurationAndEntersTheDesk) {
    for (const bool android : {false, true}) {
        SCOPED_TRACE(android ? "android bridge" : "desktop stub");
        ServerProcess server(quietServer());
        ASSERT_TRUE(server.ok());
        ClientRun run({server.port()}, android);
        ASSERT_TRUE(run.start());
        ASSERT_TRUE(run.pumpUntil(deskEntered, 30)) << "signed in and entered";

        const auto& cache = Cache::instance();
        const auto uin = cache.user->uin();
        ASSERT_TRUE(uin.has_value());
        EXPECT_EQ(eng::UserDefault::getInstance().getIntegerForKey("__uin", 0), *uin);
        EXPECT_FALSE(cache.Config->_roomList.empty()) << "the checked configuration is stored";
        EXPECT_FALSE(cache.user->getText("nick").empty()) << "the own profile arrived";
        EXPECT_EQ(TexasGame::get().loginTryNum, 0);
        EXPECT_EQ(G().GAME_HOT_UPDATE, false);
        EXPECT_EQ(UpdateManager::layer(), nullptr) << "the loading screen is gone";
        EXPECT_EQ(cache.desk->invite_code, ClientRun::devSettings()["invite_code"].get<std::string>());
        EXPECT_EQ(cache.desk->op_uin, *uin);
        EXPECT_GE(cache.desk->getUserNumber(), 2) << "the bots are seated";
        EXPECT_TRUE(std::any_of(run.waits.begin(), run.waits.end(), [](const nlohmann::json& w) {
            return w["event"] == "wait" && w["method"] == "hide";
        })) << "the full-screen wait is closed";
        if (android) {
            const auto success = run.host->callsOf("notify_success");
            ASSERT_EQ(success.size(), 1u);
            const auto notice = nlohmann::json::parse(success[0].args[0].get<std::string>());
            EXPECT_EQ(notice["deskid"], *cache.desk->deskid);
            EXPECT_EQ(notice["type"], 2);
            EXPECT_TRUE(notice.contains("big"));
            EXPECT_TRUE(run.errorNotices().empty());
            ASSERT_EQ(run.host->callsOf("set_method").size(), 1u);
        }
    }
}

// A refusal and a configuration that fails its signature: three silent retries, 3 s apart, then the
// toast of the failure type and one notice to the host app, and no further attempt.
TEST(SignIn, FailuresAreRetriedThenReportedWithTheirType) {
    const struct {
        const char* flag;
        int type;
    } cases[] = {{"--refuse-signin", 2}, {"--wrong-config-key", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        ServerProcess server(quietServer({c.flag}));
        ASSERT_TRUE(server.ok());
        ClientRun run({server.port()}, true);
        ASSERT_TRUE(run.start());
        int attempts = 0; // each attempt begins by clearing the toasts
        ko::event().addEvent(ET::GLOBAL_REMOVE_TOAST, [&attempts] { ++attempts; });
        ASSERT_TRUE(run.pumpUntil([&] { return !run.errorNotices().empty(); }, 30));
        EXPECT_EQ(attempts, 4);
        EXPECT_EQ(run.errorNotices(), std::vector<int>{c.type});
        EXPECT_EQ(std::count(run.toasts.begin(), run.toasts.end(),
                             GameTxt::text("tip_error_desc_" + std::to_string(c.type))),
                  1);
        EXPECT_EQ(TexasGame::get().loginTryNum, 0) << "the accepted notice resets the count";
        run.pump(10);
        EXPECT_EQ(attempts, 4) << "no attempt after the report";
        EXPECT_EQ(run.errorNotices().size(), 1u);
        EXPECT_FALSE(deskEntered());
    }
}

// A sign-in answer that cannot be read is a failed attempt: retried, then reported as type 2.
TEST(SignIn, AnUnreadableSignInAnswerIsAFailedAttempt) {
    ScriptedServer server;
    server.setScript([](const ferry::Frame& req) {
        return std::vector<ferry::Frame>{{req.cmd, req.seq, 0, 0, "\xff\xff not a sign-in answer"}};
    });
    ClientRun run({server.port()}, true);
    ASSERT_TRUE(run.start());
    int attempts = 0;
    ko::event().addEvent(ET::GLOBAL_REMOVE_TOAST, [&attempts] { ++attempts; });
    ASSERT_TRUE(run.pumpUntil([&] { return !run.errorNotices().empty(); }, 30));
    EXPECT_EQ(attempts, 4);
    EXPECT_EQ(run.errorNotices(), std::vector<int>{2});
}

// After a stored configuration: the own profile never answered (three requests, 10 s each) is type 4;
// a desk entry the server refuses is type 5. Neither retries the sign-in.
TEST(SignIn, ProfileAndDeskEntryFailuresAreReportedWithTheirType) {
    const struct {
        std::vector<std::string> flags;
        std::string invite;
        int type;
        std::string toast;
    } cases[] = {
        {{"--drop-answer", "USER_INFO"}, "", 4, "tip_error_desc_4"},
        {{}, "no-such-desk", 5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ServerProcess server(quietServer(c.flags));
        ASSERT_TRUE(server.ok());
        ClientRun run({server.port()}, true, c.invite);
        ASSERT_TRUE(run.start());
        int attempts = 0;
        ko::event().addEvent(ET::GLOBAL_REMOVE_TOAST, [&attempts] { ++attempts; });
        ASSERT_TRUE(run.pumpUntil([&] { return !run.errorNotices().empty(); }, 45));
        EXPECT_EQ(run.errorNotices(), std::vector<int>{c.type});
        EXPECT_EQ(attempts, 1) << "signed in once";
        ASSERT_FALSE(run.toasts.empty());
        if (!c.toast.empty()) {
            EXPECT_EQ(run.toasts.back(), GameTxt::text(c.toast));
        }
        EXPECT_FALSE(deskEntered());
    }
}

struct ConnectCount {
    ConnectCount() {
        ko::log().setSink([this](const std::string& record) {
            if (record.find("connect try") != std::string::npos) {
                ++connects;
            }
        });
    }
    ~ConnectCount() { ko::log().setSink(nullptr); }
    int connects = 0;
};

bool reconnectSpinnerShown(const ClientRun& run) {
    return std::any_of(run.waits.begin(), run.waits.end(), [](const nlohmann::json& w) {
        return w["event"] == "netreq" && w.value("reConnect", 0) == 1 && w["method"] == "add";
    });
}

// Nobody listening on either address: the client tries each three times, asks the host for new
// addresses (at most once per 5 s) and starts over with them, and neither crashes nor spins.
// A refused connect shows no overlay.
TEST(SignIn, ServerNotListeningRotatesAndAsksForNewAddresses) {
    const int port = closedPort();
    ClientRun run({port, port}, true);
    std::set<std::string> tried;
    ASSERT_TRUE(run.start());
    ConnectCount count;
    run.pumpUntil(
        [&] {
            tried.insert(G().SERVERIP.value_or(""));
            return false;
        },
        20);
    EXPECT_TRUE(tried.count("127.0.0.1") && tried.count("127.0.0.2")) << "both addresses tried";
    const size_t asks = run.host->callsOf("requestOxaReObtainIP").size();
    EXPECT_GE(asks, 1u);
    EXPECT_LE(asks, 5u) << "at most once per 5 s";
    EXPECT_GE(count.connects, 6);
    EXPECT_LE(count.connects, static_cast<int>(6 * (asks + 1))) << "three tries per address per round";
    EXPECT_FALSE(reconnectSpinnerShown(run));
    EXPECT_TRUE(run.errorNotices().empty());
    EXPECT_FALSE(deskEntered());
}

// The server goes away under a client at its desk: the reconnect spinner shows, the client rotates
// through its addresses and asks the host for new ones.
TEST(SignIn, ServerGoneShowsTheReconnectSpinnerAndRotates) {
    std::optional<ServerProcess> server(std::in_place, quietServer());
    ASSERT_TRUE(server->ok());
    const int port = server->port();
    ClientRun run({port, port}, true);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.pumpUntil(deskEntered, 30));
    ConnectCount count;
    server.reset();
    ASSERT_TRUE(run.pumpUntil([&] { return reconnectSpinnerShown(run); }, 10));
    run.pump(15); // three tries of each address, each tried for the socket library's connect window
    EXPECT_GE(run.host->callsOf("requestOxaReObtainIP").size(), 1u);
    EXPECT_GE(count.connects, 6);
    EXPECT_LE(count.connects, 30) << "no busy loop";
    EXPECT_TRUE(run.errorNotices().empty());
}

// The server is killed under a seated desktop client and started again on the same port once the
// client has given up on its address and asked the host for new ones. The desktop stub answers as a
// host does, with the settings' list, and the client signs in again and re-enters its desk, with
// the engine clock stepped by hand.
TEST(SignIn, AfterAnOutageTheDesktopClientReEntersItsDesk) {
    std::optional<ServerProcess> server(std::in_place, quietServer());
    ASSERT_TRUE(server->ok());
    const int port = server->port();
    ClientRun run({port});
    ASSERT_TRUE(run.start());
    int entries = 0, asks = 0;
    ko::log().setSink([&](const std::string& record) {
        entries += record.find("desk entered {") != std::string::npos;
        asks += record.find("every server address failed") != std::string::npos;
    });
    ASSERT_TRUE(run.pumpUntil([&] { return entries == 1; }, 30)) << "signed in and entered";
    const auto deskid = Cache::instance().desk->deskid;

    server.reset();
    ASSERT_TRUE(run.pumpUntil([&] { return reconnectSpinnerShown(run) && asks == 1; }, 10))
        << "the client saw the close, tried its address three times and asked the host";
    server.emplace(quietServer({"--port", std::to_string(port)}));
    ASSERT_TRUE(server->ok());
    ASSERT_EQ(server->port(), port);
    EXPECT_TRUE(run.pumpUntil([&] { return entries == 2 && deskEntered(); }, 30)) << "back at the desk";
    EXPECT_EQ(Cache::instance().desk->deskid, deskid);
    const auto reconnect = [&](const char* method) {
        // The position after the last such request (0: none).
        const auto it = std::find_if(run.waits.rbegin(), run.waits.rend(), [method](const nlohmann::json& w) {
            return w["event"] == "netreq" && w["method"] == method && w.value("reConnect", 0) == 1;
        });
        return std::distance(it, run.waits.rend());
    };
    EXPECT_GT(reconnect("remove"), reconnect("add")) << "the reconnect spinner is closed";
    ko::log().setSink(nullptr);
}

// Outages of every length, on the stepped clock: the client is back at its desk within 2 s of the
// server's return, whether the server came back in the middle of a try, while the host was asked for
// new addresses, or after several rounds of both.
TEST(SignIn, BackAtTheDeskWithinTwoSecondsOfTheServersReturn) {
    std::optional<ServerProcess> server(std::in_place, quietServer());
    ASSERT_TRUE(server->ok());
    const int port = server->port();
    ClientRun run({port});
    ASSERT_TRUE(run.start());
    int entries = 0;
    ko::log().setSink(
        [&](const std::string& record) { entries += record.find("desk entered {") != std::string::npos; });
    ASSERT_TRUE(run.pumpUntil([&] { return entries == 1; }, 30)) << "signed in and entered";
    auto* director = eng::Director::getInstance();
    for (const double away : {0.5, 2.0, 5.0, 30.0}) {
        SCOPED_TRACE("away " + std::to_string(away) + " s");
        const int before = entries;
        server.reset();
        run.pump(away);
        server.emplace(quietServer({"--port", std::to_string(port)}));
        ASSERT_TRUE(server->ok());
        const double back = director->getTotalTime();
        ASSERT_TRUE(run.pumpUntil([&] { return entries == before + 1 && deskEntered(); }, 10));
        EXPECT_LE(director->getTotalTime() - back, 2.0);
    }
    ko::log().setSink(nullptr);
}

// Two clients on one account: the one at its desk hears that the account signed in elsewhere, lets
// its connection go, removes the table, toasts and reports type 1, and does not come back by itself
// to throw the other out in turn.
TEST(SignIn, SignedInElsewhereTheClientStepsAsideForGood) {
    ServerProcess server(quietServer());
    ASSERT_TRUE(server.ok());
    ClientRun run({server.port()}, true);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.pumpUntil(deskEntered, 30));
    ConnectCount count;
    WireClient other(schema());
    ASSERT_TRUE(other.connect(server.port()));
    ASSERT_EQ(signIn(other).ret, 0);
    ASSERT_TRUE(run.pumpUntil([&] { return !run.errorNotices().empty(); }, 10));
    EXPECT_EQ(run.errorNotices(), std::vector<int>{1});
    EXPECT_NE(std::find(run.toasts.begin(), run.toasts.end(), GameTxt::text("tip_error_desc_1")),
              run.toasts.end());
    EXPECT_FALSE(ModuleManager::get().game->hasView()) << "the table is gone";
    EXPECT_FALSE(ferry::ScriptFerry::getInstance().isConnected()) << "the connection is let go at once";
    run.pump(30);
    EXPECT_EQ(count.connects, 0) << "no reconnect of its own";
    EXPECT_EQ(run.errorNotices(), std::vector<int>{1});
    other.waitPush(200);
    EXPECT_TRUE(other.connected());
    for (const Push& p : other.pushes()) {
        EXPECT_NE(p.cmd, CMD::CMD_EVENT_USER_LOGIN_ELSEWHERE) << "the other keeps the account";
    }
}
