// The socket library's worker: one thread running an asio context that owns the TCP socket.
// The frame loop calls connect/disconnect/send, which only post work to the worker and return; the
// worker reports what happened (open, close, errors, received frames) into a locked list that the
// frame loop drains with take(). Every report carries the generation of the connect or disconnect
// call it belongs to, so the frame loop can tell reports of a connection it has already replaced.
// Life cycle: start() launches the thread once; the destructor closes the socket and joins it.
#pragma once

#include "native/ferry/Event.h"
#include "native/ferry/Frame.h"
#include "native/ferry/FrameCodec.h"

#include <asio.hpp>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ferry {

class SocketWorker {
public:
    static constexpr const char* TAG = "SocketWorker";

    struct Report {
        uint64_t gen = 0;
        EventType what = EventType::open;
        ErrorCode code = ErrorCode::none; // for errors
        uint32_t seq = 0;                 // the request an error is about (0: about the connection)
        Frame frame;                      // for recv
    };

    SocketWorker();
    ~SocketWorker();
    SocketWorker(const SocketWorker&) = delete;
    SocketWorker& operator=(const SocketWorker&) = delete;

    // Frame loop side.
    void start();
    bool running() const { return running_; }
    // Drops any current connection (without a close report) and connects to host:port.
    void connect(uint64_t gen, std::string host, int port);
    // Drops the current connection without a close report.
    void disconnect(uint64_t gen);
    // Writes one encoded frame; held until the connection opens while connecting, reported back as a
    // send error for `seq` when there is no connection at all.
    void send(uint32_t seq, std::string bytes);
    std::vector<Report> take();
    // The generation of the open connection, or 0.
    uint64_t connectedGen() const { return connectedGen_; }
    // Blocks until a report is waiting or `max` has passed; true when one is waiting.
    bool waitForReports(std::chrono::milliseconds max);

private:
    // Worker thread side. A connection is ended before its end is reported, so that isConnected is
    // already false when the frame loop sees the report.
    void doConnect(uint64_t gen, const std::string& host, int port);
    void startRead();
    void flush();
    void endConnection();
    void report(Report r);
    void report(EventType what, ErrorCode code = ErrorCode::none, uint32_t seq = 0);

    enum class State { Idle, Connecting, Open };

    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> guard_;
    asio::ip::tcp::resolver resolver_;
    // Shared with the handlers in flight, so a socket replaced by a new connect outlives its
    // cancelled operations.
    std::shared_ptr<asio::ip::tcp::socket> socket_;
    std::thread thread_;
    bool running_ = false; // frame loop only

    // Owned by the worker thread.
    State state_ = State::Idle;
    uint64_t gen_ = 0;
    uint64_t conn_ = 0; // bumped whenever a socket is dropped, so stale handlers do nothing
    std::deque<std::shared_ptr<std::string>> outbox_;
    bool writing_ = false;
    std::array<char, 16384> readBuf_{};
    FrameDecoder decoder_;

    std::atomic<uint64_t> connectedGen_{0};
    std::mutex reportMutex_;
    std::condition_variable reportReady_;
    std::vector<Report> reports_;
};

} // namespace ferry
