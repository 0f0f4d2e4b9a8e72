// A bare TCP client for attacks on texas-server: it writes the bytes it is given and reads only
// when asked, so it can play a client that never reads, stops halfway through a frame or never
// signs in. Every wait is bounded, and ends as soon as what it waits for has happened: the bounds
// are generous (kWaitMs) so that a loaded machine only makes a test slower, never makes it fail.
// Frames are encoded and decoded with the shared wire codec.
#pragma once

#include "native/ferry/FrameCodec.h"

#include <optional>
#include <string>
#include <string_view>

class RawClient {
public:
    // The bound of a wait for what must happen.
    static constexpr int kWaitMs = 30000;

    // Connects to 127.0.0.1:port; a receive buffer above 0 is set first (a small one makes the
    // server's output back up sooner).
    explicit RawClient(int port, int receiveBuffer = 0);
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool ok() const { return fd_ >= 0; }
    // Writes all of `bytes` within the wait; false when the server closed or the wait ran out.
    bool send(std::string_view bytes, int timeoutMs = kWaitMs);
    bool sendFrame(int cmd, const std::string& body, int seq);
    // Reads until the answer of `seq` arrives (pushes are passed over); none on close or time-out.
    std::optional<ferry::Frame> answer(int seq, int timeoutMs = kWaitMs);
    // Reads and throws away what arrives until the server closes the connection: true when it
    // did within the wait.
    bool closedByServer(int timeoutMs = kWaitMs);

private:
    int fd_ = -1;
    ferry::FrameDecoder decoder_;
};
