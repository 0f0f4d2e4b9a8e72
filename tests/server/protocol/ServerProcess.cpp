/*
 * Starts the server as a child with its standard output on a pipe, and learns its ports from the
 * first two lines it prints. The constructor blocks until both lines are read or a read fails; on
 * failure both ports stay 0, which is what ok() tests. The destructor ends the child and reaps it.
 */
#include "ServerProcess.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// One line from fd within the deadline (bounded wait for the child's start-up).
bool readLine(int fd, std::string& line, int timeoutMs) {
    line.clear();
    char c;
    while (true) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) {
            return false;
        }
        // Reading one byte at a time takes nothing past the newline, so the next call starts
        // exactly at the next line.
        if (read(fd, &c, 1) != 1) {
            return false;
        }
        if (c == '\n') {
            return true;
        }
        line += c;
    }
}

int portOf(const std::string& line) {
    auto colon = line.rfind(':');
    return colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
}

} // namespace

ServerProcess::ServerProcess(std::vector<std::string> args, const std::string& logFile) {
    int out[2];
    if (pipe(out) != 0) {
        return;
    }
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // A test program that dies (a crash, a time-out of the test runner) takes its server along.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl() took effect, no death signal would come; a changed
        // parent pid reveals that case.
        if (getppid() != parent) {
            _exit(127);
        }
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        if (!logFile.empty()) {
            int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(log, STDERR_FILENO);
            close(log);
            const char* given = std::getenv("ASAN_OPTIONS");
            std::string asan = given && *given ? std::string(given) + ":" : "";
            asan += "quarantine_size_mb=1:thread_local_quarantine_size_kb=16:allocator_release_to_os_"
                    "interval_ms=50";
            setenv("ASAN_OPTIONS", asan.c_str(), 1);
        }
        std::vector<std::string> all = {TEXAS_SERVER_EXE,
                                        "--port",
                                        "0",
                                        "--web-port",
                                        "0",
                                        "--settings",
                                        std::string(TEXAS_SOURCE_ROOT) + "/res/dev-settings.json",
                                        "--schema",
                                        std::string(TEXAS_SOURCE_ROOT) + "/res"};
        if (logFile.empty()) {
            all.push_back("--quiet");
        }
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // argv points into the strings of `all`, so the vector must not change between here and
        // execv().
        for (auto& a : all) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // With the parent's write end closed, a child that exits early ends the pipe, and readLine()
    // fails at once instead of waiting out its time.
    close(out[1]);
    std::string web;
    if (readLine(out[0], firstLine_, 20000) && readLine(out[0], web, 5000)) {
        port_ = portOf(firstLine_);
        webPort_ = portOf(web);
    }
    close(out[0]);
}

bool ServerProcess::running() const {
    if (pid_ <= 0) {
        return false;
    }
    int status = 0;
    // With WNOHANG, 0 means that the child has not exited yet.
    return waitpid(pid_, &status, WNOHANG) == 0;
}

ServerProcess::~ServerProcess() {
    if (pid_ <= 0) {
        return;
    }
    kill(pid_, SIGTERM);
    // 100 tries 20 ms apart give the server about 2 seconds to stop before SIGKILL.
    for (int i = 0; i < 100; ++i) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            return;
        }
        usleep(20000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}
