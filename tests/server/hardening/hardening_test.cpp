// texas-server under attack, each attack against its own server on 127.0.0.1 with its limits set
// small by flags. Every attack runs while a signed-in watcher, who sends nothing, follows the bots'
// hands at the settings' desk; afterwards the server's memory (from /proc) is within a margin of
// what it held idle in the same run, the watcher's hands are still going and its quiet connection
// is still open, and the log holds exactly one line per attacked event and no line over the cap.
#include "RawClient.h"
#include "server/protocol/WireClient.h"
#include "support/ServerProcess.h"

#include "native/konative/KoNative.h"
#include "native/protobuf/TableFill.h"
#include "server/net/ServerLog.h"
#include "src/res/config/CMD.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>

using native::pb::MessageReader;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

const std::string kRoot = TEXAS_SOURCE_ROOT;
constexpr long kMB = 1024; // in kB, as /proc gives memory
constexpr int kErrBadSign = 1002, kErrDeskNotFound = 1010, kErrDeskLimit = 1013;

json devSettings() {
    std::ifstream in(kRoot + "/res/dev-settings.json");
    return json::parse(in);
}

std::shared_ptr<native::pb::SchemaRuntime> schema() {
    static auto runtime = [] {
        auto r = native::pb::SchemaRuntime::create({kRoot + "/res"});
        r->import("texas_net.proto");
        return r;
    }();
    return runtime;
}

std::string writableDir() {
    const char* dir = std::getenv("TEXAS_WRITABLE_DIR");
    std::string path = dir && *dir ? dir : "/tmp/test_server_hardening";
    std::filesystem::create_directories(path);
    return path;
}

// The development settings with accounts acct1 to acct8 (token "token-N") besides its own.
std::string settingsFile() {
    static const std::string path = [] {
        json s = devSettings();
        s["accounts"] = json::array();
        for (int i = 1; i <= 8; ++i) {
            s["accounts"].push_back(
                {{"openid", "acct" + std::to_string(i)}, {"access_token", "token-" + std::to_string(i)}});
        }
        std::string file = writableDir() + "/hardening-settings.json";
        std::ofstream(file) << s.dump();
        return file;
    }();
    return path;
}

std::string encode(const std::string& message, const json& body) {
    auto msg = schema()->newMessage("texas.net.proto." + message);
    native::pb::TableFill::fill(*msg, body);
    return native::pb::SchemaRuntime::serialize(*msg);
}

MessageReader parse(const std::string& message, const std::string& bytes) {
    return MessageReader(schema()->parse("texas.net.proto." + message, bytes));
}

json signInBody(const std::string& openid, const std::string& token) {
    const std::string key = devSettings()["signing_key"];
    return {{"os", "ios"},
            {"openid", openid},
            {"access_token", token},
            {"sign", native::KoNative::md5(key + "|" + openid + "|" + token)},
            {"version", 201}};
}

json account(int n) {
    return n == 0 ? signInBody(devSettings()["account_id"], devSettings()["access_token"])
                  : signInBody("acct" + std::to_string(n), "token-" + std::to_string(n));
}

// Signs in account n on a raw connection; the answer's body (invalid when refused).
MessageReader rawSignIn(RawClient& c, int n) {
    if (!c.sendFrame(CMD::CMD_OXA_USER_REG, encode("UserRegReq", account(n)), 1)) {
        return {};
    }
    auto a = c.answer(1);
    return a && a->ret == 0 ? parse("UserRegRsp", a->body) : MessageReader();
}

std::optional<ferry::Frame> rawRequest(RawClient& c, int cmd, const std::string& message, const json& body,
                                       int seq) {
    if (!c.sendFrame(cmd, message.empty() ? "" : encode(message, body), seq)) {
        return std::nullopt;
    }
    return c.answer(seq);
}

Reply signIn(WireClient& c, int n) {
    return c.request(CMD::CMD_OXA_USER_REG, "UserRegReq", account(n), "UserRegRsp");
}

// A frame header announcing the largest frame, then `bodyBytes` of its body.
std::string partOfLargestFrame(std::size_t bodyBytes) {
    const std::uint32_t length = ferry::FrameCodec::kMaxFrameLength;
    std::string bytes;
    for (int shift : {24, 16, 8, 0}) {
        bytes += static_cast<char>((length >> shift) & 0xff);
    }
    bytes += std::string(ferry::FrameCodec::kHeaderLength, '\0');
    return bytes + std::string(bodyBytes, 'x');
}

long rssKb(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long value = 0;
    while (in >> key) {
        if (key == "VmRSS:") {
            in >> value;
            return value;
        }
        in.ignore(1 << 16, '\n');
    }
    return 0;
}

// User and system time the process has used, in seconds.
double cpuSeconds(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(all.substr(all.rfind(')') + 2));
    std::string f;
    long utime = 0, stime = 0;
    for (int i = 3; fields >> f; ++i) {
        if (i == 14) {
            utime = std::stol(f);
        } else if (i == 15) {
            stime = std::stol(f);
            break;
        }
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

int openFds(int pid) {
    int n = 0;
    for ([[maybe_unused]] const auto& e :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        ++n;
    }
    return n;
}

std::vector<std::string> logLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

int countOf(const std::vector<std::string>& lines, const std::string& needle) {
    int n = 0;
    for (const auto& l : lines) {
        n += l.find(needle) != std::string::npos;
    }
    return n;
}

// What is left of a wait that several clients share, so that a fault shows in one wait, not in one
// per client.
int msLeft(Clock::time_point until) {
    return static_cast<int>(std::max<long>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count()));
}

Clock::time_point waitEnd() {
    return Clock::now() + std::chrono::milliseconds(RawClient::kWaitMs);
}

// Waits (bounded, on the log file's growth) until `count` lines hold `needle`.
bool waitForLog(const std::string& path, const std::string& needle, int timeoutMs, int count = 1) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (countOf(logLines(path), needle) < count) {
        if (Clock::now() >= until) {
            return false;
        }
        poll(nullptr, 0, 20);
    }
    return true;
}

// Counts hand results reaching the client, up to `want`, within the wait.
int results(WireClient& c, int want, int timeoutMs) {
    int n = 0;
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (n < want && Clock::now() < until) {
        c.waitPush(50);
        while (!c.pushes().empty()) {
            n += c.pushes().front().cmd == CMD::RESULT_EVT;
            c.pushes().pop_front();
        }
    }
    return n;
}

// Bots at the settings' desk play a hand in a fraction of a second.
std::vector<std::string> baseFlags() {
    return {"--settings",      settingsFile(),
            "--bots",          "3",
            "--think",         "0.01",
            "--street-pause",  "0.01",
            "--straddle-time", "0.01",
            "--hand-pause",    "0.05",
            "--turn-time",     "5"};
}

struct Context {
    ServerProcess& server;
    std::string log;
    long idleKb = 0;
    long peakKb = 0;
    int port() const { return server.port(); }
    void sample() { peakKb = std::max(peakKb, rssKb(server.pid())); }
};

struct Attack {
    const char* name;
    std::vector<std::string> flags;
    std::function<void(Context&)> run;
    const char* logEvent; // the text of the one log line each attacked connection or seat gives
    int events;
    long marginKb = 8 * kMB; // memory over the idle server's allowed after (and while) attacked
};

// Five clients at a desk of their own never read and ask for the whole desk twenty thousand times
// each; the one seated loses its seat with its connection.
void slowReaders(Context& ctx) {
    std::vector<std::unique_ptr<RawClient>> readers;
    std::string invite;
    for (int n = 1; n <= 5; ++n) {
        auto c = std::make_unique<RawClient>(ctx.port(), 4096);
        ASSERT_TRUE(rawSignIn(*c, n).valid());
        json enter = n == 1 ? json{{"new_desk", 1}, {"roomid", 10009}} : json{{"invite_code", invite}};
        auto entered = rawRequest(*c, CMD::INPUT, "GameEnterDeskReq", enter, 2);
        ASSERT_TRUE(entered && entered->ret == 0);
        if (n == 1) {
            invite = parse("GameEnterDeskRsp", entered->body).getString("invite_code").value_or("");
        }
        readers.push_back(std::move(c));
    }
    auto seated = rawRequest(*readers.back(), CMD::EXCAHNGE_CHIPS, "ExchangeChipsReq",
                             {{"exchange_chips", 20000}, {"seat_id", 5}}, 3);
    ASSERT_TRUE(seated && seated->ret == 0);
    ferry::Frame query;
    query.cmd = CMD::QUERY_DESK_ON_SHOW;
    query.seq = 4;
    std::string queries;
    for (int i = 0; i < 20000; ++i) {
        ferry::FrameCodec::encode(query, queries);
    }
    for (auto& c : readers) {
        c->send(queries, 2000); // fails part way once the server has had enough
    }
    ctx.sample();
    const auto until = waitEnd();
    for (std::size_t i = 0; i < readers.size(); ++i) {
        EXPECT_TRUE(readers[i]->closedByServer(msLeft(until))) << "reader " << i;
    }
    RawClient again(ctx.port());
    MessageReader back = rawSignIn(again, 5);
    ASSERT_TRUE(back.valid());
    EXPECT_EQ(back.getInt("old_roomid"), 0) << "the seat was kept for a client closed for not reading";
}

// Five signed-in clients send 3.5 MB of a 4 MiB frame and stop.
void halfSentFrames(Context& ctx) {
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int n = 1; n <= 5; ++n) {
        clients.push_back(std::make_unique<RawClient>(ctx.port()));
        ASSERT_TRUE(rawSignIn(*clients.back(), n).valid());
        // On a slow machine the deadline may close the connection before all of it is sent.
        clients.back()->send(partOfLargestFrame(3500 * 1024));
    }
    const auto until = waitEnd();
    for (auto& c : clients) {
        EXPECT_TRUE(c->closedByServer(msLeft(until)));
    }
    ctx.sample(); // what they held is given back
}

// Twenty clients that have not signed in send 1 MB of a 4 MiB frame.
void inputBeforeSignIn(Context& ctx) {
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < 20; ++i) {
        clients.push_back(std::make_unique<RawClient>(ctx.port()));
        clients.back()->send(partOfLargestFrame(1024 * 1024), 2000);
    }
    ctx.sample();
    const auto until = waitEnd();
    for (auto& c : clients) {
        EXPECT_TRUE(c->closedByServer(msLeft(until)));
    }
}

// Two hundred connections that never sign in, and one that lost its sign-in to another (closed right
// after it hears so, not at the deadline: 200 lines for the deadline).
void idleBeforeSignIn(Context& ctx) {
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < 200; ++i) {
        idle.push_back(std::make_unique<RawClient>(ctx.port()));
        ASSERT_TRUE(idle.back()->ok());
    }
    RawClient first(ctx.port()), second(ctx.port());
    ASSERT_TRUE(rawSignIn(first, 1).valid());
    ASSERT_TRUE(rawSignIn(second, 1).valid());
    const auto until = waitEnd();
    for (auto& c : idle) {
        EXPECT_TRUE(c->closedByServer(msLeft(until)));
    }
    EXPECT_TRUE(first.closedByServer(msLeft(until)));
    EXPECT_FALSE(second.closedByServer(500)) << "a quiet signed-in connection was closed";
}

// The server's descriptors run out while thirty clients wait to be accepted.
void descriptorLimit(Context& ctx) {
    const int pid = ctx.server.pid();
    rlimit old{};
    ASSERT_EQ(prlimit(pid, RLIMIT_NOFILE, nullptr, &old), 0);
    rlimit low = old;
    low.rlim_cur = static_cast<rlim_t>(openFds(pid) + 4);
    ASSERT_EQ(prlimit(pid, RLIMIT_NOFILE, &low, nullptr), 0);
    std::vector<std::unique_ptr<RawClient>> waiting;
    for (int i = 0; i < 30; ++i) {
        waiting.push_back(std::make_unique<RawClient>(ctx.port()));
    }
    ASSERT_TRUE(waitForLog(ctx.log, "accept failed", RawClient::kWaitMs));
    const double cpu = cpuSeconds(pid);
    const auto from = Clock::now();
    poll(nullptr, 0, 500); // half a second at the limit
    const double share = (cpuSeconds(pid) - cpu) / std::chrono::duration<double>(Clock::now() - from).count();
    EXPECT_LT(share, 0.4) << "the accept loop spins";
    ASSERT_EQ(prlimit(pid, RLIMIT_NOFILE, &old, nullptr), 0);
    waiting.clear();
    RawClient late(ctx.port());
    EXPECT_TRUE(rawSignIn(late, 1).valid()) << "accepting did not resume";
    EXPECT_EQ(countOf(logLines(ctx.log), "accepting again after"), 1);
}

// One account opens two thousand desks in a row, a hundred requests at a time.
void deskFlood(Context& ctx) {
    auto client = std::make_unique<RawClient>(ctx.port());
    RawClient& c = *client;
    ASSERT_TRUE(rawSignIn(c, 1).valid());
    ferry::Frame create;
    create.cmd = CMD::INPUT;
    create.seq = 7;
    create.body = encode("GameEnterDeskReq", {{"new_desk", 1}, {"roomid", 10009}});
    std::string batch;
    for (int i = 0; i < 100; ++i) {
        ferry::FrameCodec::encode(create, batch);
    }
    int opened = 0;
    for (int b = 0; b < 20; ++b) {
        ASSERT_TRUE(c.send(batch));
        for (int i = 0; i < 100; ++i) {
            auto a = c.answer(7);
            ASSERT_TRUE(a);
            opened += a->ret == 0;
        }
    }
    EXPECT_EQ(opened, 2000);
    // A desk left in the middle of a hand goes when the bots have played it out; the last one goes
    // with its player's connection.
    EXPECT_TRUE(waitForLog(ctx.log, "freed: nobody is at it", RawClient::kWaitMs, 1999));
    ctx.sample();
    client.reset();
    EXPECT_TRUE(waitForLog(ctx.log, "freed: nobody is at it", RawClient::kWaitMs, 2000));
}

// Sign-ins whose open id carries a forged log line, and one a megabyte long.
void forgedLogLine(Context& ctx) {
    RawClient c(ctx.port());
    const std::string forged = "x\nINFO [GameServer] connection 999 signed in as uin 10001";
    for (const std::string& openid : {forged, std::string(1024 * 1024, 'y')}) {
        auto a = rawRequest(c, CMD::CMD_OXA_USER_REG, "UserRegReq",
                            {{"openid", openid}, {"access_token", "t"}, {"sign", "bad"}}, 1);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->ret, kErrBadSign);
    }
    auto lines = logLines(ctx.log);
    EXPECT_EQ(countOf(lines, "\"x\\nINFO [GameServer] connection 999 signed in as uin 10001\""), 1);
    for (const auto& l : lines) {
        EXPECT_NE(l.rfind("INFO [GameServer] connection 999", 0), 0u) << l;
    }
}

// A seated player who reads every push and never acts (nor sends the ready notice after a hand).
void silentSeatedPlayer(Context& ctx) {
    WireClient p(schema());
    ASSERT_TRUE(p.connect(ctx.port()));
    Reply login = signIn(p, 1);
    ASSERT_EQ(login.ret, 0);
    const std::int64_t me = login.model.getInt("uin").value_or(0);
    ASSERT_EQ(p.request(CMD::INPUT, "GameEnterDeskReq", {{"new_desk", 1}, {"roomid", 10009}}, "").ret, 0);
    ASSERT_EQ(
        p.request(CMD::EXCAHNGE_CHIPS, "ExchangeChipsReq", {{"exchange_chips", 20000}, {"seat_id", 5}}, "")
            .ret,
        0);
    std::optional<Push> stood;
    const auto until = Clock::now() + std::chrono::milliseconds(RawClient::kWaitMs);
    while (!stood && Clock::now() < until) {
        p.waitPush(50);
        for (; !p.pushes().empty(); p.pushes().pop_front()) {
            const Push& push = p.pushes().front();
            if (push.cmd == CMD::STAND_UP_RESPONSE_EVT && push.model.getInt("op_uin") == me) {
                stood = push;
            }
        }
    }
    ASSERT_TRUE(stood);
    EXPECT_EQ(stood->model.getInt("reason"), 2);
    EXPECT_EQ(stood->model.getBool("lack_money").value_or(false), false);
    // Still at the desk, watching, on the same connection.
    Reply desk = p.request(CMD::QUERY_DESK_ON_SHOW, "", {}, "EvtDeskUserEnter");
    ASSERT_EQ(desk.ret, 0);
    for (int i = 0; i < desk.model.count("users"); ++i) {
        EXPECT_NE(desk.model.getMessage("users", MessageReader::at(i)).getInt("uin"), me);
    }
    EXPECT_TRUE(p.connected());
}

const Attack kAttacks[] = {
    {"SlowReaders", {"--output-limit", "65536"}, slowReaders, "closed for not reading", 5},
    {"HalfSentFrames",
     {"--frame-deadline", "0.3"},
     halfSentFrames,
     "closed for leaving a frame half sent",
     5},
    {"InputBeforeSignIn", {}, inputBeforeSignIn, "closed for sending too much before signing in", 20},
    {"IdleBeforeSignIn",
     {"--signin-deadline", "0.3"},
     idleBeforeSignIn,
     "closed for not signing in in time",
     200},
    {"DescriptorLimit", {"--accept-pause", "0.2"}, descriptorLimit, "accept failed", 1},
    {"DeskFlood", {}, deskFlood, "freed: nobody is at it", 2000},
    {"ForgedLogLine", {"--signin-input-limit", "2000000"}, forgedLogLine, "refused: bad sign", 2},
    {"SilentSeatedPlayer",
     {"--missed-turns", "2", "--turn-time", "0.2", "--ready-limit", "0.1"},
     silentSeatedPlayer,
     "turns in a row run out; stood up",
     1},
};

class ServerAttack : public testing::TestWithParam<Attack> {};

TEST_P(ServerAttack, MemoryBoundedOtherHandsGoOnOneLogLinePerEvent) {
    const Attack& attack = GetParam();
    const std::string log = writableDir() + "/" + attack.name + ".log";
    std::vector<std::string> args = baseFlags();
    args.insert(args.end(), attack.flags.begin(), attack.flags.end());
    ServerProcess server(args, log);
    ASSERT_TRUE(server.ok());
    WireClient watcher(schema());
    ASSERT_TRUE(watcher.connect(server.port()));
    ASSERT_EQ(signIn(watcher, 0).ret, 0);
    ASSERT_EQ(watcher
                  .request(CMD::INPUT, "GameEnterDeskReq",
                           {{"just_view", 1}, {"invite_code", devSettings()["invite_code"]}}, "")
                  .ret,
              0);
    ASSERT_GE(results(watcher, 2, RawClient::kWaitMs), 2);

    Context ctx{server, log, rssKb(server.pid())};
    attack.run(ctx);
    ctx.sample();
    std::cout << attack.name << ": idle " << ctx.idleKb << " kB, at most " << ctx.peakKb - ctx.idleKb
              << " kB more\n";
    EXPECT_LE(ctx.peakKb - ctx.idleKb, attack.marginKb);
    EXPECT_GE(results(watcher, 3, RawClient::kWaitMs), 3) << "the hands at the other desk stopped";
    EXPECT_TRUE(watcher.connected() && !watcher.closed()) << "the quiet watcher was closed";
    EXPECT_TRUE(server.running());
    // The server writes a close's line after it has closed the socket, so a client may see the close
    // (and the watcher's results may already be waiting) before the line is there: wait for the
    // lines, then count them all.
    EXPECT_TRUE(waitForLog(log, attack.logEvent, RawClient::kWaitMs, attack.events));
    const auto lines = logLines(log);
    EXPECT_EQ(countOf(lines, attack.logEvent), attack.events);
    for (const auto& line : lines) {
        ASSERT_LE(line.size(), srv::ServerLog::kMaxLine);
    }
}

INSTANTIATE_TEST_SUITE_P(Attacks, ServerAttack, testing::ValuesIn(kAttacks),
                         [](const testing::TestParamInfo<Attack>& p) { return std::string(p.param.name); });

int exitCodeOf(const std::string& args) {
    int status = std::system((std::string(TEXAS_SERVER_EXE) + " " + args + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every limit is a flag that --help lists with its default; a value out of range is refused.
TEST(ServerLimits, FlagsListedInHelpAndCheckedAtStart) {
    FILE* help = popen((std::string(TEXAS_SERVER_EXE) + " --help").c_str(), "r");
    ASSERT_TRUE(help);
    std::string text;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, help)) > 0;) {
        text.append(buf, n);
    }
    EXPECT_EQ(pclose(help), 0);
    for (const char* flag :
         {"--output-limit BYTES", "--signin-deadline S", "--frame-deadline S", "--signin-input-limit BYTES",
          "--accept-pause S", "--desks-per-account N", "--missed-turns N"}) {
        auto at = text.find(flag);
        ASSERT_NE(at, std::string::npos) << flag;
        EXPECT_NE(text.substr(at, text.find('\n', at) - at).find("(default "), std::string::npos) << flag;
    }
    for (const char* bad :
         {"--output-limit -5", "--output-limit 0", "--signin-deadline soon", "--frame-deadline 1x",
          "--accept-pause 0", "--desks-per-account 0", "--missed-turns 1.5", "--desks-per-account"}) {
        EXPECT_EQ(exitCodeOf(bad), 2) << bad;
    }
}

// Desks an account has open count against its limit until they are freed; a desk is freed when
// nobody is left at it, but not while a player is seated away from it, and never the settings' desk.
TEST(ServerDesks, OpenDesksOfAnAccountAreLimitedAndFreedWhenLeft) {
    const std::string log = writableDir() + "/ServerDesks.log";
    ServerProcess server({"--settings", settingsFile(), "--bots", "2", "--think", "5", "--hand-pause", "30",
                          "--desks-per-account", "2"},
                         log);
    ASSERT_TRUE(server.ok());
    auto client = [&](int n) {
        auto c = std::make_unique<WireClient>(schema());
        EXPECT_TRUE(c->connect(server.port()));
        EXPECT_EQ(signIn(*c, n).ret, 0);
        return c;
    };
    auto create = [](WireClient& c) {
        return c.request(CMD::INPUT, "GameEnterDeskReq", {{"new_desk", 1}, {"roomid", 10009}},
                         "GameEnterDeskRsp");
    };
    auto join = [](WireClient& c, const std::string& invite) {
        return c.request(CMD::INPUT, "GameEnterDeskReq", {{"invite_code", invite}}, "GameEnterDeskRsp").ret;
    };
    auto owner = client(1), second = client(2), third = client(3), fourth = client(4);

    Reply first = create(*owner);
    ASSERT_EQ(first.ret, 0);
    const std::string invite1 = first.model.getString("invite_code").value_or("");
    ASSERT_EQ(join(*second, invite1), 0);
    Reply other = create(*owner); // the owner moves on; the second player keeps desk 1 open
    ASSERT_EQ(other.ret, 0);
    ASSERT_EQ(join(*third, other.model.getString("invite_code").value_or("")), 0);
    EXPECT_EQ(create(*owner).ret, kErrDeskLimit);

    ASSERT_EQ(second->request(CMD::EXIT, "", {}, "").ret, 0); // nobody left at desk 1: freed
    EXPECT_EQ(join(*fourth, invite1), kErrDeskNotFound);
    ASSERT_EQ(create(*owner).ret, 0);
    EXPECT_EQ(join(*fourth, devSettings()["invite_code"]), 0) << "the settings' desk was freed";

    // Seated, then gone: the desk waits for the player.
    ASSERT_EQ(owner
                  ->request(CMD::EXCAHNGE_CHIPS, "ExchangeChipsReq",
                            {{"exchange_chips", 20000}, {"seat_id", 5}}, "")
                  .ret,
              0);
    owner.reset();
    // The server has heard the close (acct1 is uin 10002), where a desk nobody is at any more is freed.
    ASSERT_TRUE(waitForLog(log, "closed by the peer (uin 10002)", RawClient::kWaitMs));
    auto back = std::make_unique<WireClient>(schema());
    ASSERT_TRUE(back->connect(server.port()));
    Reply again = signIn(*back, 1);
    ASSERT_EQ(again.ret, 0);
    EXPECT_EQ(again.model.getInt("old_roomid"), 10009);
    EXPECT_EQ(back->request(CMD::INPUT, "GameEnterDeskReq", {{"roomid", 10009}}, "").ret, 0);
}

} // namespace
