/*
 * Drives one blocking loopback socket under deadlines: each loop polls for no longer than the time
 * left, then does a single read or write. A failed connect leaves the descriptor at -1, which the
 * other methods take as closed and return at once. Received bytes pass through one decoder that
 * keeps partial and surplus frames between calls to answer(). closedByServer() bypasses that
 * decoder, so frames it reads are lost to a later answer().
 */
#include "RawClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

using Clock = std::chrono::steady_clock;

namespace {
// Clamped at 0 because poll() takes a negative timeout as no limit.
int msLeft(Clock::time_point until) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}
} // namespace

RawClient::RawClient(int port, int receiveBuffer) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        return;
    }
    // Must precede connect(), since TCP settles its window scaling in the handshake.
    if (receiveBuffer > 0) {
        setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd_);
        fd_ = -1;
    }
}

RawClient::~RawClient() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

bool RawClient::send(std::string_view bytes, int timeoutMs) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (fd_ >= 0 && !bytes.empty()) {
        pollfd p{fd_, POLLOUT, 0};
        if (poll(&p, 1, msLeft(until)) <= 0) {
            return false;
        }
        // POLLOUT promises only some room, so a blocking send of a large buffer could outlast the
        // deadline. MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE
        // that kills the test.
        ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        }
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    return fd_ >= 0;
}

bool RawClient::sendFrame(int cmd, const std::string& body, int seq) {
    ferry::Frame f;
    f.cmd = static_cast<uint32_t>(cmd);
    f.seq = static_cast<uint32_t>(seq);
    f.body = body;
    return send(ferry::FrameCodec::encode(f));
}

std::optional<ferry::Frame> RawClient::answer(int seq, int timeoutMs) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    ferry::Frame f;
    while (fd_ >= 0) {
        // Empties the decoder before polling, as one read can bring several frames. Frames with
        // another seq are dropped: after answer(2) has passed over frame 1, answer(1) cannot find
        // it.
        while (decoder_.next(f) == ferry::FrameDecoder::Result::Frame) {
            if (f.seq == static_cast<uint32_t>(seq)) {
                return f;
            }
        }
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, msLeft(until)) <= 0) {
            return std::nullopt;
        }
        char buf[65536];
        ssize_t n = recv(fd_, buf, sizeof buf, 0);
        if (n <= 0) {
            return std::nullopt;
        }
        decoder_.feed(buf, static_cast<std::size_t>(n));
    }
    return std::nullopt;
}

bool RawClient::closedByServer(int timeoutMs) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (fd_ >= 0) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, msLeft(until)) <= 0) {
            return false;
        }
        char buf[65536];
        ssize_t n = recv(fd_, buf, sizeof buf, 0);
        // A reset counts as closed too: a server closing with unread input may cause one instead
        // of an orderly end.
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
            return true;
        }
    }
    return false;
}
