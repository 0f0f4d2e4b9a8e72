// Log records stay one line of bounded length whatever text a client chose.
#include "server/net/ServerLog.h"

#include <gtest/gtest.h>

using srv::ServerLog;

TEST(ServerLog, QuotedFieldsAreEscapedAndCut) {
    const std::string e = "\xc3\xa9"; // two bytes
    struct Case {
        std::string text;
        std::size_t max;
        std::string quoted;
    } cases[] = {
        {"1001", 64, "\"1001\""},
        {"a\nINFO [GameServer] b\r\t\"\\", 64, "\"a\\nINFO [GameServer] b\\r\\t\\\"\\\\\""},
        {std::string("\x1b[31m\x00", 6), 64, "\"\\x1b[31m\\x00\""},
        {std::string(70, 'x'), 64, "\"" + std::string(64, 'x') + "...\"(70 bytes)"},
        {e + e + e, 5, "\"" + e + e + "...\"(6 bytes)"}, // never half a character
        {"ab\n", 3, "\"ab...\"(3 bytes)"},               // never half an escape
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ServerLog::quote(c.text, c.max), c.quoted) << c.text;
    }
}

TEST(ServerLog, ALineIsOneLineUnderTheCap) {
    EXPECT_EQ(ServerLog::line("INFO", "T", "one\ntwo"), "INFO [T] one\\ntwo");
    std::string huge = ServerLog::line("INFO", "T", std::string(1 << 20, '\n'));
    EXPECT_LE(huge.size(), ServerLog::kMaxLine);
    EXPECT_EQ(huge.find('\n'), std::string::npos);
    EXPECT_EQ(huge.substr(huge.size() - 9), " ...(cut)");
}

// One connection may put at most N lines a second in the log; the rest are counted, and one line
// says how many were dropped before that connection's next line (or when it closes). Other
// connections keep their own count. The clock is stepped by hand.
TEST(ServerLog, LinesOfOneConnectionAreBoundedPerSecond) {
    std::vector<std::string> lines;
    double now = 100.0;
    ServerLog::setSink([&](const std::string& line) { lines.push_back(line); });
    ServerLog::setClock([&] { return now; });
    ServerLog::setConnectionRate(3);
    for (int i = 0; i < 10; ++i) {
        ServerLog::infoFor(1, "T", "frame " + std::to_string(i));
    }
    ServerLog::infoFor(2, "T", "another connection");
    EXPECT_EQ(lines, (std::vector<std::string>{"INFO [T] frame 0", "INFO [T] frame 1", "INFO [T] frame 2",
                                               "INFO [T] another connection"}));
    lines.clear();
    now = 101.2;
    ServerLog::infoFor(1, "T", "next second");
    ServerLog::infoFor(1, "T", "again");
    now = 101.9;
    for (int i = 0; i < 5; ++i) {
        ServerLog::infoFor(1, "T", "more");
    }
    ServerLog::forget(1);
    ServerLog::forget(2);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "INFO [ServerLog] connection 1: 7 lines dropped (more than 3 a second)",
                         "INFO [T] next second", "INFO [T] again", "INFO [T] more",
                         "INFO [ServerLog] connection 1: 4 lines dropped (more than 3 a second)"}));
    ServerLog::setConnectionRate(0);
    lines.clear();
    for (int i = 0; i < 10; ++i) {
        ServerLog::infoFor(3, "T", "unbounded");
    }
    EXPECT_EQ(lines.size(), 10u);
    ServerLog::forget(3);
    ServerLog::setSink(nullptr);
    ServerLog::setClock(nullptr);
}
