// ServerProcess: a texas-server child process for one test (ChildProcess): started on port 0 (and web
// port 0) with the development settings, the schema and the given options, its chosen ports read from
// its first two lines, stopped (SIGTERM, then SIGKILL) when the object goes or when the test program
// dies. Quiet, unless a log file is given: then its log goes there, and a sanitizer build keeps little
// freed memory aside, so that the memory the test reads from /proc is what the server holds. Needs
// TEXAS_SERVER_EXE and TEXAS_SOURCE_ROOT from the test's build.
#pragma once

#include "support/ChildProcess.h"

#include <string>
#include <vector>

class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> args, const std::string& logFile = "");
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool ok() const { return port_ > 0; }
    int port() const { return port_; }
    int pid() const { return child_.pid(); }
    int webPort() const { return webPort_; }
    const std::string& firstLine() const { return firstLine_; }
    bool running() const { return child_.running(); }
    // Writes the client's development settings (res/dev-settings.json) pointed at this server.
    void writeClientSettings(const std::string& path) const;

private:
    static support::ChildProcess::Options optionsFor(std::vector<std::string> args,
                                                     const std::string& logFile);

    support::ChildProcess child_;
    int port_ = 0;
    int webPort_ = 0;
    std::string firstLine_;
};
