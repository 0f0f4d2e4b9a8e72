// The server's log: one line per record on stderr (stdout carries only the two start-up lines that
// tests read), or nothing when quiet. Never given secrets: callers log commands and ids, and bodies
// only through BodyText, which masks them.
// A record is always one line of at most kMaxLine bytes: control characters are written as escapes
// and a longer text is cut, so nothing a client sends can forge a line or flood the log. Text a
// client chose goes in through quote(), which also cuts it to a field's length. Any thread (one
// write per line).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace srv {

class ServerLog {
public:
    static constexpr const char* TAG = "ServerLog";
    static constexpr std::size_t kMaxLine = 1024; // bytes of a record, level and tag included
    static constexpr std::size_t kMaxField = 64;  // bytes of a quoted field before it is cut

    static void setQuiet(bool quiet);
    // Per connection: at most `linesPerSecond` lines a second (0: no bound) go out through infoFor;
    // the lines over it are counted, and that connection's next line after its second, or forget
    // when it closes, is preceded by one line saying how many were dropped.
    static void setConnectionRate(int linesPerSecond);
    static void infoFor(std::uint64_t conn, const char* tag, const std::string& text);
    static void forget(std::uint64_t conn);
    // Tests: the seconds the bound counts (the steady clock by default) and where lines go (stderr).
    static void setClock(std::function<double()> clock);
    static void setSink(std::function<void(const std::string&)> sink);
    static void info(const char* tag, const std::string& text);
    static void error(const char* tag, const std::string& text);

    // `text` in double quotes with control characters, quotes and backslashes escaped, cut to
    // `max` bytes (on a character boundary) with the whole length noted: "abc..."(70000 bytes).
    static std::string quote(std::string_view text, std::size_t max = kMaxField);
    // The line as it is written (without its newline): escaped and cut to kMaxLine.
    static std::string line(const char* level, const char* tag, std::string_view text);
};

} // namespace srv
