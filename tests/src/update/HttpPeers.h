// HTTP peers on 127.0.0.1 for the downloader and hot-update tests, besides the server's own web host:
// a peer that takes connections and never answers, and a pump that hands finished transfers to the
// frame loop while the engine clock is stepped by hand (transfers are waited for with bounded waits;
// no test waits on real time for time to pass).
#pragma once

#include "engine/core/Director.h"
#include "engine/services/HttpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

// Listens and never accepts: the kernel completes each connection, the request waits for ever.
class SilentPeer {
public:
    SilentPeer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 64);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentPeer() { ::close(fd_); }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Hands finished transfers to the frame loop until `done`. While a transfer is under way the engine
// clock stands still and the pump waits for its answer, up to `wallSeconds` of real time, so a slow
// machine never lets an engine time-out pass first; with nothing under way it steps the engine clock
// by `step`, at most `frames` times. True when done.
inline bool pumpUntil(eng::HttpClient& http, const std::function<bool()>& done, int frames = 400,
                      float step = 0.01f, double wallSeconds = 30) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    int stepped = 0;
    while (!done()) {
        if (http.pendingCount() > 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            http.waitForAnswer(std::chrono::milliseconds(10));
            http.poll();
            continue;
        }
        if (stepped++ >= frames) {
            return false;
        }
        http.poll();
        eng::Director::getInstance()->tick(step);
    }
    return true;
}
