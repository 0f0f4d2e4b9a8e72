// A texas-server child process for one test: started on port 0 with the given options, its chosen
// ports read from its first two lines, stopped (SIGTERM, then SIGKILL) when the object goes or when
// the test program dies. Quiet, unless a log file is given: then its log goes there, and a sanitizer
// build keeps little freed memory aside, so that the memory the test reads from /proc is what the
// server holds.
#pragma once

#include <string>
#include <vector>

class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> args, const std::string& logFile = "");
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool ok() const { return port_ > 0; }
    int port() const { return port_; }
    int pid() const { return pid_; }
    int webPort() const { return webPort_; }
    const std::string& firstLine() const { return firstLine_; }
    bool running() const;

private:
    int pid_ = -1;
    int port_ = 0;
    int webPort_ = 0;
    std::string firstLine_;
};
