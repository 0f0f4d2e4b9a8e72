// The network client against the socket library and a scripted server on 127.0.0.1. Socket I/O is
// waited for with short bounded waits; request time-outs and the sign-in retry timer run on clocks
// the test steps by hand.
#include "net/Net.h"

#include "support/Messages.h"
#include "support/ScriptedServer.h"
#include "support/SocketPump.h"
#include "support/TestPlatform.h"

#include "core/ET.h"
#include "engine/core/Director.h"
#include "framework/Ko.h"
#include "native/konative/KoNative.h"
#include "native/protobuf/TableFill.h"
#include "platform/windows/WindowsPlatform.h"
#include "res/config/CMD.h"
#include "res/config/GameGlobals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr const char* kIp = "127.0.0.1";

// Spells each byte as two upper-case hex digits, the form signedBody hashes: 0xAB splits into 10
// and 11 and gives AB.
std::string upperHex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // Reading as unsigned char keeps bytes above 0x7F positive; where char is signed, c >> 4 would
    // turn negative and index before the start of digits.
    for (const unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Turns the events the client raises into counters, so that tests can wait for and compare plain
// numbers. The counters start at 0 because the test framework builds a new fixture object for each
// test.
class NetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ko::load();
        ET::build();
        // signedBody reads this same global when it signs, so the signatures made here follow
        // whatever is set.
        G().UNITY_PAY_SECRET = "unit-test-signing-key-0123456789";
        // These globals outlive a single test. An old address left behind would influence whether
        // a later open is reported to the platform, and a background flag left on would change how
        // a close is handled.
        G().SERVERIP_OLD.reset();
        G().SERVERPORT_OLD.reset();
        G().GAME_BACKGROUND = false;
        ASSERT_TRUE(support::wireSchema(schema)) << schema->lastError();
        platform = std::make_shared<TestPlatform>();
        // The tests answer the ask for new addresses themselves, by calling reObtainCallback when
        // it suits them.
        platform->holdReObtain = true;
        ko::get().platform = platform;
        net = Net::create(ferry, schema);
        ko::event().addEvent(ET::GLOBAL_WAIT_NETREQ, [this](const std::any& p) {
            const auto* t = std::any_cast<nlohmann::json>(&p);
            ASSERT_NE(t, nullptr);
            // Two keys pick one of four counters. reConnect 1 with method "add" raises
            // reconnectAdds; without reConnect the value falls back to 0 and the event counts for
            // the request spinner. A method other than "add" counts as a removal.
            const bool reconnect = t->value("reConnect", 0) == 1;
            const bool add = t->value("method", "") == "add";
            (reconnect ? (add ? reconnectAdds : reconnectRemoves) : (add ? spinnerAdds : spinnerRemoves))++;
        });
        // Raised after an open and again by the retry of reReg, so signIns serves the tests as the
        // sign that a connection is up.
        ko::event().addEvent(ET::LOGIN_NET_GOTO_LOGIN, [this] { ++signIns; });
    }

    void TearDown() override {
        ferry.disconnect();
        // The client was created over ferry, so it is released while that member still exists.
        net.reset();
        eng::Director::getInstance()->reset();
    }

    // Hands over socket events (without advancing the request clock) until `done` or the bound.
    template <class Pred> bool pumpUntil(Pred done, std::chrono::milliseconds max = std::chrono::seconds(5)) {
        return support::pumpIo(ferry, done, max);
    }
    // The same, stepping the socket library's clock by `dt` a round, at most `rounds` rounds: refused
    // connects are tried again on that clock before they are reported.
    template <class Pred> bool stepUntil(Pred done, float dt = 0.25f, int rounds = 400) {
        // The condition is tested before each round and once more after the last, so success in
        // the final round still counts. With the defaults the library's clock moves at most 400 *
        // 0.25 = 100 s, while the real waits add up to about 8 s.
        for (int i = 0; !done(); ++i) {
            if (i == rounds) {
                return false;
            }
            ferry.waitForIo(std::chrono::milliseconds(20));
            ferry.update(dt);
        }
        return true;
    }

    // Meant for one call per test on a fresh fixture, since it waits for signIns to be exactly 1.
    // A failed ASSERT in here leaves this helper only; the calling test goes on.
    void connectTo(ScriptedServer& server) {
        net->start({{kIp, server.port()}});
        ASSERT_TRUE(net->connect());
        ASSERT_TRUE(pumpUntil([&] { return signIns == 1; }));
        // The client can see its connect succeed before the server has taken the connection from
        // the listen queue, and a push or a drop needs a connection the server already holds.
        ASSERT_TRUE(server.waitAccepted(1)) << "the server holds the connection before it pushes";
    }

    std::string serialized(const std::string& name, const nlohmann::json& table) {
        return support::bytes(*schema, "texas.net.proto." + name, table);
    }

    // Wraps serialized bytes the way a signed frame carries them: the body beside a sign made from
    // the secret followed by the body. With corrupt set the body stays intact and just the sign is
    // wrong, so a refusal can come from the signature check alone.
    std::string signedBody(const std::string& inner, bool corrupt = false) {
        std::string sign = native::KoNative::md5WithBase64(upperHex(G().UNITY_PAY_SECRET + inner));
        if (corrupt) {
            // Choosing between A and B guarantees a different character, whatever stood there, and
            // keeps the length of the sign.
            sign[3] = sign[3] == 'A' ? 'B' : 'A';
        }
        return serialized("SignedBody", {{"body", inner}, {"sign", sign}});
    }

    // Declared before net, so it is also destroyed after it.
    ferry::ScriptFerry ferry;
    std::shared_ptr<native::pb::SchemaRuntime> schema;
    std::shared_ptr<TestPlatform> platform;
    std::shared_ptr<Net> net;
    int spinnerAdds = 0, spinnerRemoves = 0, reconnectAdds = 0, reconnectRemoves = 0, signIns = 0;
};

} // namespace

// Follows the rotation through both dead ports: three refused tries on the first, three on the
// second, then the platform is asked for new addresses.
TEST_F(NetTest, RefusedAddressesAreTriedThreeTimesEachThenTheHostIsAsked) {
    const uint16_t p1 = ScriptedServer::freePort();
    const uint16_t p2 = ScriptedServer::freePort();
    net->start({{kIp, p1}, {kIp, p2}});
    ASSERT_TRUE(net->connect());
    std::vector<int> tried = {G().SERVERPORT.value_or(0)};
    int seen = 1;
    ASSERT_TRUE(stepUntil([&] {
        // The try count is watched instead of the port because a repeated try leaves the port
        // unchanged. The first try is entered by hand above, and the counts 2 to 6 add the other
        // five ports.
        if (net->rotation().connectTryTimes() != seen) {
            seen = net->rotation().connectTryTimes();
            tried.push_back(G().SERVERPORT.value_or(0));
        }
        return platform->reObtainAsks > 0;
    }));
    EXPECT_EQ(tried, (std::vector<int>{p1, p1, p1, p2, p2, p2}));
    EXPECT_EQ(reconnectAdds, 0) << "failed opens show no overlay";
    EXPECT_EQ(net->connect(), std::nullopt) << "used up";

    // The host answers -1: one more try, which tries nothing; 0: the start-up reads the new list.
    int ipChanges = 0;
    ko::event().addEvent(ET::LOGIN_NET_IP_CHANGE, [&] { ++ipChanges; });
    platform->reObtainCallback(-1);
    EXPECT_EQ(ipChanges, 0);
    platform->reObtainCallback(0);
    EXPECT_EQ(ipChanges, 1);
}

TEST_F(NetTest, ReObtainAsksAreLimitedToOneInFiveSecondsUnlessForced) {
    double now = 1000.4;
    // The clock reads the local variable by reference, so assigning now is enough to move time.
    ko::setClock([&] { return now; });
    net->requestOxaReObtainIP(false);
    now = 1004.9; // whole seconds 1004 - 1000 < 5
    net->requestOxaReObtainIP(false);
    EXPECT_EQ(platform->reObtainAsks, 1);
    net->requestOxaReObtainIP(true);
    EXPECT_EQ(platform->reObtainAsks, 2);
    // Six whole seconds after the forced ask and ten after the first, so this passes whichever of
    // the two the limit counts from.
    now = 1010.0;
    net->requestOxaReObtainIP(false);
    EXPECT_EQ(platform->reObtainAsks, 3);
    // The clock refers to a local variable and must be replaced before the test returns.
    ko::setClock(nullptr);
}

TEST_F(NetTest, AnOpenOnTheThirdTryKeepsThatAddressAndACloseInTheBackgroundStillTriesIt) {
    const uint16_t p1 = ScriptedServer::freePort();
    const uint16_t p2 = ScriptedServer::freePort();
    // With the second address on record as the old one, an open on the first counts as a change
    // and is reported.
    G().SERVERIP_OLD = kIp;
    G().SERVERPORT_OLD = p2;
    net->start({{kIp, p1}, {kIp, p2}});
    ASSERT_TRUE(net->connect());
    // The server must not listen earlier: two refusals have to use up the first two tries, so that
    // the open falls on the last try address 1 has.
    ASSERT_TRUE(stepUntil([&] { return net->rotation().connectTryTimes() == 3; }));
    ScriptedServer server(p1); // listening while the third try is under way
    ASSERT_TRUE(stepUntil([&] { return signIns == 1; }));
    EXPECT_EQ(net->rotation().connectTryTimes(), 0) << "address 1 keeps its three tries";
    // An open raises the removal even though no overlay was shown before it, so removals can
    // outnumber adds.
    EXPECT_EQ(reconnectRemoves, 1);
    ASSERT_EQ(platform->reported.size(), 1u) << "the working address differs from the one last reported";
    EXPECT_EQ(platform->reported[0], (AddressList{{kIp, p1}, {kIp, p2}}));

    // In the background the socket library is not asked to reconnect; the rotation try is made.
    G().GAME_BACKGROUND = true;
    ASSERT_TRUE(server.waitAccepted(1));
    server.dropClient();
    ASSERT_TRUE(pumpUntil([&] { return reconnectAdds == 1; }));
    EXPECT_EQ(G().SERVERPORT, p1);
    // The open had set the count to 0, so the try after the close is number 1 and goes to address
    // 1 again.
    EXPECT_EQ(net->rotation().connectTryTimes(), 1);
    ASSERT_TRUE(pumpUntil([&] { return signIns == 2; }));
    EXPECT_EQ(reconnectRemoves, 2);
    EXPECT_EQ(platform->reported.size(), 1u) << "the same address is not reported again";
}

TEST_F(NetTest, RequestsGetOneCallbackAndKeepTheSpinnerBalanced) {
    ScriptedServer server;
    // Each command stands for one kind of outcome: silence, refusal, readable answer, empty
    // answer, no known message, unreadable bytes and a wrong sign.
    server.setScript([&](const ferry::Frame& req) -> std::vector<ferry::Frame> {
        // The answer repeats the command and sequence number of its request; the pushes in the
        // other tests carry sequence number 0.
        ferry::Frame answer{req.cmd, req.seq, 0, 0, ""};
        switch (req.cmd) {
        case CMD::FOLLOW:
            return {}; // never answered
        case CMD::USER_INFO:
            answer.ret = 1071;
            // The body is readable on purpose: the missing model then follows from the ret of 1071
            // and not from a failed parse.
            answer.body = serialized("UserInfoRsp", {{"nick", "x"}});
            return {answer};
        case CMD::AUTO_SIT_DOWN:
            answer.body = serialized("AutoSitDownRsp", {{"result", 7}});
            return {answer};
        case CMD::HEARTBEAT:
            answer.body = "no message names this";
            return {answer};
        case CMD::CMD_GAME_USER_SIT_DOWN:
            answer.body = "\xff\xff not a UserSitDownRsp";
            return {answer};
        case CMD::EXCAHNGE_CHIPS:
            answer.flag = 1; // signed, with a sign that does not match
            answer.body = signedBody(serialized("ExchangeChipsRsp", nlohmann::json::object()), true);
            return {answer};
        default:
            return {answer}; // ret 0, empty body
        }
    });
    connectTo(server);

    // A list per command makes a callback that runs twice visible as size 2.
    std::map<int, std::vector<NetResponse>> heard;
    auto request = [&](int cmd, std::optional<nlohmann::json> body, bool wait) {
        NetRequest r;
        r.cmd = cmd;
        r.body = std::move(body);
        r.wait = wait;
        // cmd is captured by value because the callback runs after request has returned; heard is
        // a reference and has to outlive the callbacks.
        r.callback = [&heard, cmd](const NetResponse& response) { heard[cmd].push_back(response); };
        net->send(std::move(r));
    };
    request(CMD::FOLLOW, nlohmann::json{{"chips", 200}}, true);
    request(CMD::USER_INFO, nlohmann::json{{"other_uin", 5}}, false);
    request(CMD::AUTO_SIT_DOWN, nlohmann::json::object(), false);
    request(CMD::STAND_UP, std::nullopt, false);
    request(CMD::HEARTBEAT, std::nullopt, true);
    request(CMD::CMD_GAME_USER_SIT_DOWN, std::nullopt, false);
    request(CMD::EXCAHNGE_CHIPS, std::nullopt, false);
    EXPECT_EQ(spinnerAdds, 2);

    // Seven requests are sent and FOLLOW stays silent, which leaves six commands. Of the two with
    // a spinner, HEARTBEAT is finished, so one removal is due. The wait does not move the request
    // clock, so FOLLOW cannot expire meanwhile.
    ASSERT_TRUE(pumpUntil([&] { return heard.size() == 6 && spinnerRemoves == 1; }));
    ASSERT_EQ(heard[CMD::USER_INFO].size(), 1u);
    EXPECT_EQ(heard[CMD::USER_INFO][0].ret, 1071);
    EXPECT_FALSE(heard[CMD::USER_INFO][0].hasModel()) << "a refusal has no model";
    ASSERT_EQ(heard[CMD::AUTO_SIT_DOWN].size(), 1u);
    EXPECT_EQ(heard[CMD::AUTO_SIT_DOWN][0].model.getInt("result"), 7);
    EXPECT_EQ(heard[CMD::AUTO_SIT_DOWN][0].cmd, CMD::AUTO_SIT_DOWN);
    ASSERT_EQ(heard[CMD::STAND_UP].size(), 1u);
    EXPECT_FALSE(heard[CMD::STAND_UP][0].hasModel()) << "an empty body has no model";
    // Answers that cannot be read fail the request like a lost answer, so no caller waits for ever.
    for (const int cmd : {CMD::HEARTBEAT, CMD::CMD_GAME_USER_SIT_DOWN, CMD::EXCAHNGE_CHIPS}) {
        ASSERT_EQ(heard[cmd].size(), 1u) << CMD::nameOf(cmd);
        EXPECT_EQ(heard[cmd][0].ret, -200) << CMD::nameOf(cmd);
        EXPECT_FALSE(heard[cmd][0].hasModel());
    }

    const auto frames = server.waitFrames(7);
    const auto follow =
        std::find_if(frames.begin(), frames.end(), [](const auto& f) { return f.cmd == CMD::FOLLOW; });
    ASSERT_NE(follow, frames.end());
    EXPECT_EQ(
        native::pb::MessageReader(schema->parse("texas.net.proto.FollowReq", follow->body)).getInt("chips"),
        200);

    // The unanswered request times out after the default 5 s of the socket library's clock.
    ferry.update(4.9f);
    // count is used because heard[CMD::FOLLOW] would insert an empty entry. The clock stands at
    // 4.9 s here and at 5.1 s after the next step.
    EXPECT_FALSE(heard.count(CMD::FOLLOW));
    ferry.update(0.2f);
    ASSERT_EQ(heard[CMD::FOLLOW].size(), 1u);
    EXPECT_EQ(heard[CMD::FOLLOW][0].ret, -200);
    // A time-out carries no command, unlike the answer to AUTO_SIT_DOWN above, so a callback
    // cannot rely on cmd being set.
    EXPECT_FALSE(heard[CMD::FOLLOW][0].cmd);
    EXPECT_EQ(spinnerRemoves, 2);
    ferry.update(10.f);
    EXPECT_EQ(heard[CMD::FOLLOW].size(), 1u) << "called once";
}

// A time-out the socket library cannot count takes the default 5 s instead of firing at once.
TEST_F(NetTest, AnUnusableTimeOutTakesTheDefault) {
    ScriptedServer server;
    // The server stays silent, so a callback can only come from a time-out.
    server.setScript([](const ferry::Frame&) { return std::vector<ferry::Frame>{}; });
    connectTo(server);
    // 1e39 is finite as a double but lies beyond the range of a float, whose largest value is
    // about 3.4e38.
    const double unusable[] = {-1.0, std::nan(""), std::numeric_limits<double>::infinity(), 1e39};
    int timedOut = 0;
    for (const double t : unusable) {
        NetRequest r;
        r.cmd = CMD::FOLLOW;
        r.timeout = t;
        r.callback = [&](const NetResponse& response) { timedOut += response.ret == -200; };
        net->send(std::move(r));
    }
    ferry.update(4.9f);
    EXPECT_EQ(timedOut, 0);
    ferry.update(0.2f);
    EXPECT_EQ(timedOut, 4);
}

// A request dropped by clean never reaches its callback, yet its spinner is taken down at once.
// The 10 s that follow run past the default time-out and show that neither a late callback nor a
// second removal comes.
TEST_F(NetTest, CleanDropsPendingCallbacksButClosesTheirSpinner) {
    ScriptedServer server;
    connectTo(server);
    int called = 0;
    NetRequest r;
    r.cmd = CMD::FOLLOW;
    r.wait = true;
    r.callback = [&](const NetResponse&) { ++called; };
    net->send(std::move(r));
    net->clean();
    EXPECT_EQ(spinnerAdds, 1);
    EXPECT_EQ(spinnerRemoves, 1);
    ferry.update(10.f);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(spinnerRemoves, 1);
}

// The fourth value of a frame is the flag: 1 marks a signed body, 0 a plain one. Two of the four
// frames are good, one signed and one plain, and both give room 10008.
TEST_F(NetTest, SignedBodiesAreCheckedBeforeTheyAreRead) {
    ScriptedServer server;
    connectTo(server);
    std::vector<int64_t> entered;
    ko::event().addEvent(ET::NET_INPUT_GAME_EVT, [&](const std::any& p) {
        const NetResponse* r = NetResponse::from(p);
        ASSERT_NE(r, nullptr);
        // A model without the room number would be recorded as -1 and fail the comparison below.
        entered.push_back(r->model.getInt("roomid").value_or(-1));
    });
    const std::string inner = serialized("EvtDeskUserEnter", {{"roomid", 10008}});
    server.sendFrame({CMD::INPUT_GAME_EVT, 0, 0, 1, signedBody(inner, true)});
    server.sendFrame({CMD::INPUT_GAME_EVT, 0, 0, 1, signedBody(inner)});
    server.sendFrame({CMD::INPUT_GAME_EVT, 0, 0, 1, "not a signed body at all"});
    server.sendFrame({CMD::INPUT_GAME_EVT, 0, 0, 0, inner});
    ASSERT_TRUE(pumpUntil([&] { return entered.size() == 2; }));
    // One more short wait lets a wrongly accepted frame show up as a third entry; the step of 0
    // delivers events without moving the clock.
    ferry.waitForIo(std::chrono::milliseconds(50));
    ferry.update(0.f);
    EXPECT_EQ(entered, (std::vector<int64_t>{10008, 10008})) << "the wrong sign and the garbage were dropped";

    const std::string config = serialized("GameConfig", {{"modules", 3}});
    const auto good = net->getDataBySignedBody(
        native::pb::MessageReader(schema->parse("texas.net.proto.SignedBody", signedBody(config))),
        CMD::CONFIG);
    ASSERT_TRUE(good);
    EXPECT_EQ(good->model.getInt("modules"), 3);
    EXPECT_FALSE(net->getDataBySignedBody(
        native::pb::MessageReader(schema->parse("texas.net.proto.SignedBody", signedBody(config, true))),
        CMD::CONFIG));
    // The sign is right here; the result is empty because HEARTBEAT names no message to read the
    // body as.
    EXPECT_FALSE(net->getDataBySignedBody(
        native::pb::MessageReader(schema->parse("texas.net.proto.SignedBody", signedBody(config))),
        CMD::HEARTBEAT));
}

// The retry waits 2 s on the director's clock, apart from the request clock: nothing at 1.9 s, a
// sign-in at 2.1 s.
TEST_F(NetTest, ReRegSignsInAgainOnlyOnAConnectionStillOpen) {
    auto server = std::make_unique<ScriptedServer>();
    connectTo(*server);
    net->reReg();
    eng::Director::getInstance()->tick(1.9f);
    EXPECT_EQ(signIns, 1);
    eng::Director::getInstance()->tick(0.2f);
    EXPECT_EQ(signIns, 2);

    // Two calls 1 s apart are two retries, 2 s after each.
    net->reReg();
    eng::Director::getInstance()->tick(1.f);
    net->reReg();
    // Counted from the first call, this reaches 2.1 s and fires the first retry; the second call
    // came at 1 s and is due at 3 s, which the next step passes.
    eng::Director::getInstance()->tick(1.1f);
    EXPECT_EQ(signIns, 3);
    eng::Director::getInstance()->tick(1.f);
    EXPECT_EQ(signIns, 4);

    net->reReg();
    G().GAME_BACKGROUND = true; // only the rotation reconnects, to a server that is gone
    ASSERT_TRUE(server->waitAccepted(1));
    server->dropClient();
    // With the server stopped, the rotation's try cannot open a connection before the pending
    // retry comes due.
    server->stop();
    ASSERT_TRUE(pumpUntil([&] { return reconnectAdds == 1; }));
    ASSERT_FALSE(net->isConnected());
    eng::Director::getInstance()->tick(2.1f);
    EXPECT_EQ(signIns, 4);
}

TEST_F(NetTest, PushesWithoutARowOrMessageAreDropped) {
    ScriptedServer server;
    connectTo(server);
    int chats = 0;
    ko::event().addEvent(ET::NET_CHAT_NOTICE_EVT, [&] { ++chats; });
    server.sendFrame({CMD::INPUT, 0, 0, 0, serialized("GameEnterDeskRsp", nlohmann::json::object())});
    server.sendFrame({9999, 0, 0, 0, "x"});
    // Sent last as a marker: TCP keeps the order, so once the chat event arrives the two frames
    // before it have been handled. Its empty body still raises the event.
    server.sendFrame({CMD::CHAT_NOTICE_EVT, 0, 0, 0, ""});
    ASSERT_TRUE(pumpUntil([&] { return chats == 1; }));
    EXPECT_TRUE(net->isConnected()) << "bad pushes do not touch the connection";
}

// A close in the foreground asks the socket library to reconnect and also makes the rotation try,
// two connects in a row: the second replaces the first, and one open follows.
TEST_F(NetTest, ACloseInTheForegroundReconnectsToTheSameAddress) {
    ScriptedServer server;
    connectTo(server);
    server.dropClient();
    ASSERT_TRUE(pumpUntil([&] { return reconnectAdds == 1; }));
    EXPECT_EQ(net->rotation().connectTryTimes(), 1);
    ASSERT_TRUE(pumpUntil([&] { return signIns == 2; }));
    // One removal belongs to the first open and one to the reopening.
    EXPECT_EQ(reconnectRemoves, 2);
    EXPECT_TRUE(net->isConnected());
}
