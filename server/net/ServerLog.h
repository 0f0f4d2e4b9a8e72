// The server's log: one line per record on stderr (stdout carries only the two start-up lines that
// tests read), or nothing when quiet. Never given secrets: callers log commands and ids, not bodies.
// A record is always one line of at most kMaxLine bytes: control characters are written as escapes
// and a longer text is cut, so nothing a client sends can forge a line or flood the log. Text a
// client chose goes in through quote(), which also cuts it to a field's length. Any thread (one
// write per line).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace srv {

class ServerLog {
public:
    static constexpr const char* TAG = "ServerLog";
    static constexpr std::size_t kMaxLine = 1024; // bytes of a record, level and tag included
    static constexpr std::size_t kMaxField = 64;  // bytes of a quoted field before it is cut

    static void setQuiet(bool quiet);
    static void info(const char* tag, const std::string& text);
    static void error(const char* tag, const std::string& text);

    // `text` in double quotes with control characters, quotes and backslashes escaped, cut to
    // `max` bytes (on a character boundary) with the whole length noted: "abc..."(70000 bytes).
    static std::string quote(std::string_view text, std::size_t max = kMaxField);
    // The line as it is written (without its newline): escaped and cut to kMaxLine.
    static std::string line(const char* level, const char* tag, std::string_view text);
};

} // namespace srv
