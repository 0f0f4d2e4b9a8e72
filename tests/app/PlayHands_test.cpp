// `texas --play-hands 2` headless against texas-server on 127.0.0.1, with the engine clock stepped
// (--fixed-step) so that nothing waits on real time: the client takes a seat through the sit-down
// button and the buy-in popup and plays two hands against one bot through its own action bar. Its
// lines say what it pressed; the server's log says what reached the server, so every own action the
// server received must be one of the touches the client reports, and the one buy-in its popup's OK.
// After the first result it takes the menu visit (`--visit menu`), whose touches send nothing. Each
// screenshot is checked for drawing faults.
#include "support/ChildProcess.h"
#include "support/ServerProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int count(const std::string& text, const std::regex& re) {
    return static_cast<int>(
        std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

// Runs the client with `args`, its output into `log`; the exit code (-1 when it did not exit).
int runClient(const std::vector<std::string>& args, const fs::path& log, const fs::path& writable) {
    support::ChildProcess::Options o;
    o.argv = {TEXAS_EXE};
    o.argv.insert(o.argv.end(), args.begin(), args.end());
    o.output = log.string();
    o.env = {{"TEXAS_WRITABLE_DIR", writable.string()}};
    support::ChildProcess client(std::move(o));
    return client.wait();
}

// One play of the client against a fresh texas-server with one bot, in `dir`: the exit code, the
// client's and the server's logs.
struct Play {
    int rc = -1;
    std::string client, serverLog;
};
Play play(const fs::path& dir, std::vector<std::string> playArgs) {
    fs::remove_all(dir);
    fs::create_directories(dir / "writable");
    ServerProcess server(
        {"--bots", "1", "--seed", "7", "--think", "0", "--street-pause", "0", "--hand-pause", "0"},
        (dir / "server.log").string());
    if (!server.ok()) {
        ADD_FAILURE() << "texas-server did not start";
        return {};
    }
    server.writeClientSettings((dir / "settings.json").string());

    std::vector<std::string> args = {
        "--settings", (dir / "settings.json").string(), "--headless", "--fixed-step", "0.05", "--run-seconds",
        "600"};
    args.push_back("--screenshot-dir");
    args.push_back(dir.string());
    args.insert(args.end(), playArgs.begin(), playArgs.end());
    Play p;
    p.rc = runClient(args, dir / "client.log", dir / "writable");
    p.client = slurp(dir / "client.log");
    p.serverLog = slurp(dir / "server.log");
    return p;
}

} // namespace

TEST(PlayHands, TwoHandsThroughTheTablesOwnButtons) {
    const fs::path dir = fs::temp_directory_path() / ("texas_playhands_" + std::to_string(::getpid()));
    const Play p = play(dir, {"--play-hands", "2", "--visit", "menu"});
    const int rc = p.rc;
    const std::string& client = p.client;
    const std::string& serverLog = p.serverLog;
    EXPECT_EQ(rc, 0) << client.substr(client.size() > 4000 ? client.size() - 4000 : 0);

    std::smatch summary;
    ASSERT_TRUE(std::regex_search(
        client, summary, std::regex(R"(texas: hands (\d+), fingerprint checks (\d+), mismatches (\d+))")));
    EXPECT_EQ(summary[1], "2");
    EXPECT_GT(std::stoi(summary[2]), 0);
    EXPECT_EQ(summary[3], "0");

    // One buy-in, through the popup's OK, which sat the player down.
    EXPECT_EQ(count(client, std::regex(R"(texas: a touch on the sit-down button btn_sitdown at)")), 1);
    EXPECT_EQ(count(client, std::regex(R"(texas: buy-in through the popup "supply": a touch on btn_ok)")), 1);
    EXPECT_EQ(count(serverLog, std::regex(R"(box in  conn=\d+ cmd=140\(EXCAHNGE_CHIPS\))")), 1);
    EXPECT_NE(client.find("texas: seated at seat"), std::string::npos);

    // Every own action the server received is a touch the client made on its action bar.
    const int touches = count(client, std::regex(R"(texas: hand \d, \w+: \w+ by a touch on btn_\w+ at)"));
    const int received =
        count(serverLog, std::regex(R"(box in  conn=\d+ cmd=(120\(FOLLOW\)|128\(GIVEUP\)))"));
    EXPECT_GE(touches, 2) << "at least one action a hand";
    EXPECT_EQ(received, touches);
    std::smatch played;
    ASSERT_TRUE(std::regex_search(
        client, played,
        std::regex(R"(texas: played 2 hands through the table's buttons: (\d+) own actions)")));
    EXPECT_EQ(std::stoi(played[1]), touches);

    // The menu visit, after the first settlement: the menu opened by a touch on its button, drawn,
    // closed by a touch beside it.
    const auto settled = client.find("texas: hand 1 settled");
    const auto visited = client.find("texas: visit menu done");
    ASSERT_NE(visited, std::string::npos);
    EXPECT_LT(settled, client.find("texas: visit menu\n"));
    EXPECT_NE(client.find("texas: visit menu: a touch on bnt_menu at"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "menu_open.png"));

    // Every screenshot was checked for drawing faults, each fault a line of its own, and none was
    // found.
    std::smatch layout;
    ASSERT_TRUE(std::regex_search(client, layout, std::regex(R"(texas: layout checks (\d+), faults (\d+))")));
    EXPECT_GE(std::stoi(layout[1]), 5);
    EXPECT_EQ(count(client, std::regex(R"(texas: layout fault in \w+\.png: )")), std::stoi(layout[2]));
    EXPECT_EQ(layout[2], "0") << "nothing cut by the screen's edge or covered";

    // A screenshot at each street reached and at each settlement.
    for (const char* name :
         {"hand01_preflop.png", "hand01_result.png", "hand02_preflop.png", "hand02_result.png"}) {
        EXPECT_TRUE(fs::exists(dir / name)) << name;
    }
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, std::regex(R"(hand\d\d_\w+\.png)"))) {
            EXPECT_TRUE(
                std::regex_match(name, std::regex(R"(hand0[12]_(preflop|flop|turn|river|result)\.png)")))
                << name;
        }
    }
    if (!HasFailure()) {
        fs::remove_all(dir);
    }
}

// A visit that needs two results (the records) waits for the second, and the play goes on past the
// hands asked for until it is taken: its pages are those of two hands at least.
TEST(PlayHands, TheRecordsVisitWaitsForTheSecondResult) {
    const fs::path dir = fs::temp_directory_path() / ("texas_playrecords_" + std::to_string(::getpid()));
    const Play p = play(dir, {"--play-hands", "1", "--visit", "records"});
    EXPECT_EQ(p.rc, 0) << p.client.substr(p.client.size() > 4000 ? p.client.size() - 4000 : 0);
    const auto second = p.client.find("texas: hand 2 settled");
    const auto visit = p.client.find("texas: visit records\n");
    ASSERT_NE(second, std::string::npos) << "played on past the one hand asked for";
    ASSERT_NE(visit, std::string::npos);
    EXPECT_LT(second, visit);
    EXPECT_NE(p.client.find("texas: visit records done"), std::string::npos);
    for (const char* name : {"records.png", "records_page1.png", "hand_chart.png"}) {
        EXPECT_TRUE(fs::exists(dir / name)) << name;
    }
    if (!HasFailure()) {
        fs::remove_all(dir);
    }
}

// Options that cannot be run stop the client before anything starts, with the list of known visits.
TEST(PlayHands, BadVisitOrScenarioStopsAtStartWithTheKnownVisits) {
    const fs::path dir = fs::temp_directory_path() / ("texas_playopts_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "broken.json") << "{\"play\": ";
    std::ofstream(dir / "scenario.json") << R"({"hands": [], "play": {"x": 1}})";
    const std::string scenario = (dir / "scenario.json").string();
    const struct {
        std::vector<std::string> args;
        int rc;
        const char* says;
    } rows[] = {
        {{"--play-hands", "1", "--visit", "menu"}, 0, ""},
        {{"--play-hands", "1", "--visit", "all", "--scenario", scenario}, 0, ""},
        {{"--play-hands", "1", "--visit", "menu,nosuch"}, 2, "unknown visit \"nosuch\""},
        {{"--visit", "menu"}, 2, "--visit needs --play-hands"},
        {{"--play-hands", "1", "--scenario", (dir / "missing.json").string()}, 2, "cannot be read"},
        {{"--play-hands", "1", "--scenario", (dir / "broken.json").string()}, 2, "cannot be read"},
    };
    for (const auto& row : rows) {
        std::vector<std::string> args = row.args;
        args.push_back("--check-options");
        const fs::path log = dir / "client.log";
        EXPECT_EQ(runClient(args, log, dir), row.rc) << row.args.back();
        const std::string out = slurp(log);
        EXPECT_NE(out.find(row.says), std::string::npos) << out;
        if (row.rc == 2) {
            EXPECT_NE(out.find("known visits"), std::string::npos) << out;
            EXPECT_NE(out.find("  menu  "), std::string::npos) << out;
        }
    }
    fs::remove_all(dir);
}
