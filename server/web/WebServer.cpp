/*
 * Carries an accepted connection from the choice to refuse or serve it until its socket is closed.
 * process_and_close_socket makes that choice and is the one place that closes the socket. serve
 * alternates awaitRequest, which holds an idle connection, with the library's process_request,
 * which reads and writes through a ConnectionStream. Socket waits go through ready, a poll with a
 * deadline.
 */
#include "server/web/WebServer.h"

#include "server/web/WebWorkers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

namespace srv {

namespace {

// An idle connection looks at the listening socket between waits of this length, so a worker
// notices a stop soon instead of after the whole keep-alive timeout.
constexpr int kStopCheckMs = 50;

// Waits for the socket to become ready for `events` at most `ms` milliseconds (interrupted waits
// resumed); true when ready (an error or a hang-up counts: the next call says which).
bool ready(socket_t sock, short events, long long ms) {
    // The end is fixed once, so a wait resumed after a signal gets only the time left, not the
    // full span again.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        pollfd p{sock, events, 0};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())
                .count();
        // Clamped at 0 because poll takes a negative timeout as no timeout at all and could block
        // for good.
        const int n = ::poll(&p, 1, static_cast<int>(std::max<long long>(0, left)));
        if (n > 0) {
            return true;
        }
        if (n == 0 || errno != EINTR) {
            return false;
        }
    }
}

long long millis(time_t sec, time_t usec) {
    // Parts of a millisecond are dropped: 5 s and 250900 us give 5250.
    return static_cast<long long>(sec) * 1000 + static_cast<long long>(usec) / 1000;
}

// For a family other than IPv4 or IPv6, ip becomes empty and port keeps the caller's value.
void address(const sockaddr_storage& a, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (a.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(a);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (a.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(a);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

// One accepted connection as the library's stream: reads buffered (the library reads a request's
// head a byte at a time), each read and write bounded by the library's timeouts.
class ConnectionStream : public httplib::Stream {
public:
    ConnectionStream(socket_t sock, long long readMs, long long writeMs)
        : sock_(sock), readMs_(readMs), writeMs_(writeMs) {}

    bool is_readable() const override { return ready(sock_, POLLIN, readMs_); }
    bool is_writable() const override { return ready(sock_, POLLOUT, writeMs_); }

    ssize_t read(char* ptr, size_t size) override {
        // The socket is touched only when the buffer is used up, so bytes already received are
        // handed out without a wait or a system call.
        if (begin_ == end_) {
            if (!is_readable()) {
                return -1;
            }
            ssize_t n = 0;
            do {
                n = ::recv(sock_, buffer_, sizeof buffer_, 0);
            } while (n < 0 && errno == EINTR);
            // 0 means the peer closed its side and -1 an error; both go to the library with the
            // buffer left empty.
            if (n <= 0) {
                return n;
            }
            begin_ = 0;
            end_ = static_cast<size_t>(n);
        }
        // May give fewer bytes than asked: with 10 left in the buffer and 100 wanted, it returns
        // 10 and the next call receives again.
        const size_t n = std::min(size, end_ - begin_);
        std::memcpy(ptr, buffer_ + begin_, n);
        begin_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) {
            return -1;
        }
        ssize_t n = 0;
        do {
            // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a
            // SIGPIPE that would end the process. The count sent may be less than size.
            n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        return n;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage a{};
        socklen_t len = sizeof a;
        if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
            address(a, ip, port);
        }
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage a{};
        socklen_t len = sizeof a;
        if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
            address(a, ip, port);
        }
    }
    socket_t socket() const override { return sock_; }

private:
    socket_t sock_;
    long long readMs_, writeMs_;
    char buffer_[4096];
    size_t begin_ = 0, end_ = 0;
};

} // namespace

bool WebServer::process_and_close_socket(socket_t sock) {
    bool ok = false;
    // True only while WebWorkers::enqueue runs this job on the calling thread, so this branch must
    // not block.
    if (WebWorkers::refusing()) {
        static constexpr char kBusy[] = "HTTP/1.1 503 Service Unavailable\r\n"
                                        "Content-Length: 0\r\n"
                                        "Connection: close\r\n\r\n";
        // A fresh connection's send buffer takes these few bytes at once: the accept thread never waits.
        (void)::send(sock, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    } else {
        ok = serve(sock);
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
}

bool WebServer::serve(socket_t sock) {
    bool ok = false;
    // At least one request is served even when the count is set to 0.
    const std::size_t most = std::max<std::size_t>(1, keep_alive_max_count_);
    for (std::size_t served = 0; served < most && awaitRequest(sock); ++served) {
        ConnectionStream stream(sock, millis(read_timeout_sec_, read_timeout_usec_),
                                millis(write_timeout_sec_, write_timeout_usec_));
        bool closed = false;
        // The second argument asks the library to close after this answer: with a count of 100 it
        // is true when served is 99.
        ok = process_request(stream, served + 1 == most, closed, nullptr);
        if (!ok || closed) {
            break;
        }
    }
    return ok;
}

bool WebServer::awaitRequest(socket_t sock) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
    while (svr_sock_ != INVALID_SOCKET) {
        if (ready(sock, POLLIN, kStopCheckMs)) {
            return true;
        }
        // Looked at after the wait, so even a zero timeout gives the peer one short wait.
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
    }
    return false;
}

} // namespace srv
