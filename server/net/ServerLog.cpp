#include "server/net/ServerLog.h"

#include <atomic>
#include <cstdio>

namespace srv {

namespace {
std::atomic<bool> g_quiet{false};

void write(const char* level, const char* tag, const std::string& text) {
    if (g_quiet) {
        return;
    }
    std::string line = std::string(level) + " [" + tag + "] " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}
} // namespace

void ServerLog::setQuiet(bool quiet) {
    g_quiet = quiet;
}
void ServerLog::info(const char* tag, const std::string& text) {
    write("INFO", tag, text);
}
void ServerLog::error(const char* tag, const std::string& text) {
    write("ERROR", tag, text);
}

} // namespace srv
