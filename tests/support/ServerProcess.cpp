/*
 * Starts the server from a built command line and learns its ports from what it prints. The
 * constructor hands the result of optionsFor to child_, then takes port_ from the first line and
 * webPort_ from the second. writeClientSettings copies both into a client's settings, so it needs
 * ok() to be true first.
 */
#include "support/ServerProcess.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

int portOf(const std::string& line) {
    auto colon = line.rfind(':');
    return colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
}

} // namespace

support::ChildProcess::Options ServerProcess::optionsFor(std::vector<std::string> args,
                                                         const std::string& logFile) {
    support::ChildProcess::Options o;
    o.argv = {TEXAS_SERVER_EXE,
              "--port",
              "0",
              "--web-port",
              "0",
              "--settings",
              std::string(TEXAS_SOURCE_ROOT) + "/res/dev-settings.json",
              "--schema",
              std::string(TEXAS_SOURCE_ROOT) + "/res"};
    if (logFile.empty()) {
        o.argv.push_back("--quiet");
    } else {
        o.errors = logFile;
        const char* given = std::getenv("ASAN_OPTIONS");
        // Options already in the environment stay in front: "a=1" becomes
        // "a=1:quarantine_size_mb=1:...".
        std::string asan = given && *given ? std::string(given) + ":" : "";
        asan +=
            "quarantine_size_mb=1:thread_local_quarantine_size_kb=16:allocator_release_to_os_interval_ms=50";
        o.env.emplace_back("ASAN_OPTIONS", asan);
    }
    o.argv.insert(o.argv.end(), args.begin(), args.end());
    return o;
}

ServerProcess::ServerProcess(std::vector<std::string> args, const std::string& logFile)
    : child_(optionsFor(std::move(args), logFile)) {
    std::string web;
    // If either line fails to arrive, both ports stay 0.
    if (child_.readLine(firstLine_, 20000) && child_.readLine(web, 5000)) {
        port_ = portOf(firstLine_);
        webPort_ = portOf(web);
    }
    child_.closeOutput();
}

void ServerProcess::writeClientSettings(const std::string& path) const {
    std::ifstream in(std::string(TEXAS_SOURCE_ROOT) + "/res/dev-settings.json");
    std::stringstream text;
    text << in.rdbuf();
    // A missing or empty settings file makes parse throw.
    nlohmann::json settings = nlohmann::json::parse(text.str());
    settings["addresses"] = nlohmann::json::array({{{"ip", "127.0.0.1"}, {"port", port_}}});
    settings["web_host"] = "127.0.0.1:" + std::to_string(webPort_);
    std::ofstream(path) << settings.dump();
}
