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
