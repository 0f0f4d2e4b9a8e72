// The server's log: one line per record on stderr (stdout carries only the two start-up lines that
// tests read), or nothing when quiet. Never given secrets: callers log commands and ids, not bodies.
// Any thread (one write per line).
#pragma once

#include <string>

namespace srv {

class ServerLog {
public:
    static constexpr const char* TAG = "ServerLog";

    static void setQuiet(bool quiet);
    static void info(const char* tag, const std::string& text);
    static void error(const char* tag, const std::string& text);
};

} // namespace srv
