// ChildProcess: a program of the build started by a test as a child process (the server, the desktop
// client). The child gets the arguments as given (argv[0] is the program's path), the environment
// variables set on top of the test's own, and its standard output on a pipe the test reads
// (readLine, bounded) or, with `output`, its standard output and error in that file; with `errors`
// only its standard error goes there. A child started with `dieWithParent` is ended when the test
// program dies (a crash, the runner's time-out). The object ends the child when it goes: SIGTERM,
// then SIGKILL after two seconds. Header-only; used from the test's thread.
#pragma once

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace support {

class ChildProcess {
public:
    struct Options {
        std::vector<std::string> argv;
        std::vector<std::pair<std::string, std::string>> env;
        std::string output; // stdout and stderr into this file; empty: stdout on the pipe
        std::string errors; // stderr into this file (with the pipe); empty: the test's own stderr
        bool dieWithParent = true;
    };

    explicit ChildProcess(Options options) {
        int out[2] = {-1, -1};
        if (options.output.empty() && pipe(out) != 0) {
            return;
        }
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            if (options.dieWithParent) {
                prctl(PR_SET_PDEATHSIG, SIGTERM);
                if (getppid() != parent) {
                    _exit(127);
                }
            }
            if (options.output.empty()) {
                dup2(out[1], STDOUT_FILENO);
                close(out[0]);
                close(out[1]);
            } else {
                redirect(options.output, {STDOUT_FILENO, STDERR_FILENO});
            }
            if (!options.errors.empty()) {
                redirect(options.errors, {STDERR_FILENO});
            }
            for (const auto& [name, value] : options.env) {
                setenv(name.c_str(), value.c_str(), 1);
            }
            std::vector<char*> argv;
            for (auto& a : options.argv) {
                argv.push_back(a.data());
            }
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        if (out[1] >= 0) {
            close(out[1]);
        }
        if (pid_ < 0) {
            if (out[0] >= 0) {
                close(out[0]);
            }
            return;
        }
        out_ = out[0];
    }
    ~ChildProcess() {
        stop();
        if (out_ >= 0) {
            close(out_);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    int pid() const { return pid_; }

    // One line of the child's standard output within `timeoutMs` (without its newline).
    bool readLine(std::string& line, int timeoutMs) {
        line.clear();
        char c;
        while (out_ >= 0) {
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0 || read(out_, &c, 1) != 1) {
                return false;
            }
            if (c == '\n') {
                return true;
            }
            line += c;
        }
        return false;
    }
    // No more lines are read: the pipe is closed.
    void closeOutput() {
        if (out_ >= 0) {
            close(out_);
            out_ = -1;
        }
    }

    bool running() const {
        int status = 0;
        if (pid_ <= 0 || exited_) {
            return false;
        }
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return !exited_;
    }
    // Waits for the child's exit: its exit code, -1 when it did not exit normally (or never ran).
    int wait() {
        if (pid_ <= 0 || exited_) {
            return code_;
        }
        int status = 0;
        if (waitpid(pid_, &status, 0) == pid_) {
            exited_ = true;
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return code_;
    }
    // SIGTERM, then SIGKILL when the child is still there two seconds later.
    void stop() {
        if (pid_ <= 0 || exited_) {
            return;
        }
        kill(pid_, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return;
            }
            usleep(20000);
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        exited_ = true;
    }

private:
    static void redirect(const std::string& file, std::initializer_list<int> fds) {
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) {
            return;
        }
        for (const int target : fds) {
            dup2(fd, target);
        }
        close(fd);
    }

    int pid_ = -1;
    int out_ = -1;
    mutable bool exited_ = false;
    mutable int code_ = -1;
};

} // namespace support
