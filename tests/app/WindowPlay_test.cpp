// `texas` in a real window on a virtual X display (Xvfb, 1280 x 1024), driven by xdotool's mouse as a
// person drives it: the window fits the screen, and clicks at the points where the table draws its
// buttons reach them. The client is not stepped (a window runs in real time), so each step waits, up
// to a deadline, for its request in the server's log: a click on a free seat's "+" (the sit-down
// check), on the buy-in popup's OK (the chips exchanged) and on the call or check button of the own
// action bar at the own turn (FOLLOW). A click that lands on the new-player guide, which takes the
// first touches after a first entry, is simply made again, as a person would.
#include "support/ChildProcess.h"
#include "support/ServerProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kScreenW = 1280;
constexpr int kScreenH = 1024;
constexpr double kDesignW = 750;
constexpr double kDesignH = 1334;
// Where the table draws the buttons clicked, in design points (origin at the bottom left), as the
// play driver reports them: the top free seat's "+", the buy-in popup's OK, the call or check button.
constexpr double kSeat[2] = {285, 1220};
constexpr double kBuyInOk[2] = {375, 419};
constexpr double kCall[2] = {635, 130};

std::string slurp(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::optional<std::string> program(const char* name) {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        const fs::path p = fs::path(dir) / name;
        if (access(p.c_str(), X_OK) == 0) {
            return p.string();
        }
    }
    return std::nullopt;
}

// Runs a tool to its end; its standard output.
std::string run(std::vector<std::string> argv, const std::string& display) {
    support::ChildProcess::Options o;
    o.argv = std::move(argv);
    o.env = {{"DISPLAY", display}};
    support::ChildProcess child(std::move(o));
    std::string out, line;
    while (child.readLine(line, 20000)) {
        out += line + "\n";
    }
    child.wait();
    return out;
}

// Polls `done` every 100 ms until it holds or `seconds` of real time have passed.
bool within(double seconds, const std::function<bool()>& done) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
}

int count(const std::string& text, const std::string& pattern) {
    const std::regex re(pattern);
    return static_cast<int>(
        std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

// The test's folder: removed when the test passes, however it ends; after a failure kept with its logs,
// and its place told.
struct TestFolder {
    fs::path dir;
    ~TestFolder() {
        if (::testing::Test::HasFailure()) {
            std::fprintf(stderr, "logs kept in %s\n", dir.c_str());
        } else {
            fs::remove_all(dir);
        }
    }
};

} // namespace

TEST(WindowPlay, MouseClicksOnTheFittedWindowReachTheTable) {
    const auto xvfb = program("Xvfb");
    const auto xdotool = program("xdotool");
    if (!xvfb || !xdotool) {
        GTEST_SKIP() << "needs Xvfb and xdotool (Debian's xvfb and xdotool, in tools/packages.txt)";
    }
    const fs::path dir = fs::temp_directory_path() / ("texas_window_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const TestFolder folder{dir};
    fs::create_directories(dir / "writable");

    // A display of its own: Xvfb picks a free number and writes it on its standard output.
    support::ChildProcess::Options xo;
    xo.argv = {*xvfb,       "-displayfd", "1",
               "-screen",   "0",          std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24",
               "-nolisten", "tcp"};
    xo.errors = (dir / "xvfb.log").string();
    support::ChildProcess x(std::move(xo));
    std::string number;
    ASSERT_TRUE(x.readLine(number, 30000)) << slurp(dir / "xvfb.log");
    const std::string display = ":" + number;

    ServerProcess server(
        {"--bots", "1", "--seed", "3", "--think", "0.5", "--hand-pause", "2", "--log-bodies"},
        (dir / "server.log").string());
    ASSERT_TRUE(server.ok());
    server.writeClientSettings((dir / "settings.json").string());

    support::ChildProcess::Options co;
    co.argv = {TEXAS_EXE, "--settings", (dir / "settings.json").string(), "--run-seconds", "240"};
    co.output = (dir / "client.log").string();
    co.env = {{"DISPLAY", display},
              {"SDL_VIDEODRIVER", "x11"},
              {"TEXAS_WRITABLE_DIR", (dir / "writable").string()}};
    support::ChildProcess client(std::move(co));
    const auto clientLog = [&] { return slurp(dir / "client.log"); };
    const auto serverLog = [&] { return slurp(dir / "server.log"); };
    ASSERT_TRUE(within(120, [&] { return clientLog().find("texas: table drawn") != std::string::npos; }))
        << clientLog();

    // The window keeps the table's shape and lies inside the screen.
    std::map<std::string, int> geometry;
    std::istringstream shell(
        run({*xdotool, "search", "--sync", "--name", "^texas$", "getwindowgeometry", "--shell"}, display));
    for (std::string line; std::getline(shell, line);) {
        if (const auto eq = line.find('='); eq != std::string::npos) {
            geometry[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
        }
    }
    const int wx = geometry["X"], wy = geometry["Y"], ww = geometry["WIDTH"], wh = geometry["HEIGHT"];
    ASSERT_GT(ww, 0);
    EXPECT_GE(wx, 0);
    EXPECT_GE(wy, 0);
    EXPECT_LE(wx + ww, kScreenW);
    EXPECT_LE(wy + wh, kScreenH);
    EXPECT_NEAR(static_cast<double>(wh) / ww, kDesignH / kDesignW, 0.01);
    const double scale = ww / kDesignW;

    auto click = [&](const double(&at)[2]) {
        const int sx = wx + static_cast<int>(at[0] * scale + 0.5);
        const int sy = wy + static_cast<int>((kDesignH - at[1]) * scale + 0.5);
        run({*xdotool, "mousemove", std::to_string(sx), std::to_string(sy), "sleep", "0.1", "click", "1"},
            display);
    };
    // Clicks `at` until the server has received `request` (a pattern of its log) once more than before,
    // or `tries` clicks went without it.
    auto clickUntil = [&](const double(&at)[2], const std::string& request, int tries) {
        const int before = count(serverLog(), request);
        for (int i = 0; i < tries; ++i) {
            click(at);
            if (within(5, [&] { return count(serverLog(), request) > before; })) {
                return true;
            }
        }
        return false;
    };

    EXPECT_TRUE(clickUntil(kSeat, R"(box in  conn=\d+ cmd=2004\(CHECK_CHIP_TO_SET_DOWN\))", 6))
        << "a click on the free seat's +";
    EXPECT_TRUE(clickUntil(kBuyInOk, R"(box in  conn=\d+ cmd=140\(EXCAHNGE_CHIPS\))", 6))
        << "a click on the buy-in's OK";

    // The own turn: a push naming the own uin as the next to act, then the call or check button.
    std::smatch uin;
    const std::string signedIn = serverLog();
    ASSERT_TRUE(std::regex_search(signedIn, uin, std::regex(R"(signed in as uin (\d+))")));
    const std::string ownTurn =
        "body out conn=\\d+ cmd=[^ ]+ [A-Za-z]+ \\{.*next_uin: " + uin[1].str() + "\\b";
    const int turnsBefore = count(serverLog(), ownTurn);
    ASSERT_TRUE(within(90, [&] { return count(serverLog(), ownTurn) > turnsBefore; })) << "no own turn came";
    EXPECT_TRUE(clickUntil(kCall, R"(box in  conn=\d+ cmd=120\(FOLLOW\))", 8))
        << "a click on the call or check button";

    client.stop();
}
