/*
 * Runs a TCP client on one worker thread: callers post connects, disconnects and sends as asio
 * tasks, and the worker's handlers answer through a mutex-guarded report list that take() empties.
 * A connect passes through resolve and async_connect, then starts a read loop and a write loop
 * that re-arm themselves. Each asynchronous handler compares the connection id it captured with
 * conn_ and does nothing once endConnection() has moved that on. Work posted before start() waits
 * until the thread runs.
 */
#include "native/ferry/SocketWorker.h"

#include "engine/core/Wake.h"
#include "native/NativeLog.h"
#include "native/ferry/Event.h"

namespace ferry {
using asio::ip::tcp;

// The work guard keeps io_.run() from returning while nothing is queued, so the thread stays alive
// between connections.
SocketWorker::SocketWorker() : guard_(asio::make_work_guard(io_)), resolver_(io_) {}

SocketWorker::~SocketWorker() {
    if (running_) {
        asio::post(io_, [this] { endConnection(); });
        guard_.reset();
        io_.stop();
        thread_.join();
    }
}

void SocketWorker::start() {
    // Assigning to a std::thread that is still joinable terminates the process, so a second call
    // must stop here.
    if (running_) {
        return;
    }
    running_ = true;
    thread_ = std::thread([this] {
        try {
            io_.run();
        } catch (const std::exception& e) {
            native::log(native::LogLevel::Error, TAG, std::string("worker stopped: ") + e.what());
        }
    });
}

void SocketWorker::connect(uint64_t gen, std::string host, int port) {
    asio::post(io_, [this, gen, host = std::move(host), port] { doConnect(gen, host, port); });
}

void SocketWorker::disconnect(uint64_t gen) {
    asio::post(io_, [this, gen] {
        endConnection();
        // Reports made from now on, such as the error for a send while idle, carry this
        // generation.
        gen_ = gen;
    });
}

void SocketWorker::send(uint32_t seq, std::string bytes) {
    // The bytes must stay in place until the write ends, so the queue and the write handler share
    // ownership of them.
    auto data = std::make_shared<std::string>(std::move(bytes));
    asio::post(io_, [this, seq, data] {
        if (state_ == State::Idle) {
            report(EventType::error, ErrorCode::send, seq);
            return;
        }
        outbox_.push_back(data);
        flush();
    });
}

std::vector<SocketWorker::Report> SocketWorker::take() {
    std::lock_guard<std::mutex> lock(reportMutex_);
    std::vector<Report> out;
    // The swap hands over the whole batch under the lock and leaves an empty list for the worker.
    out.swap(reports_);
    return out;
}

bool SocketWorker::waitForReports(std::chrono::milliseconds max) {
    std::unique_lock<std::mutex> lock(reportMutex_);
    // The predicate catches a report queued before the wait began and sends a spurious wake-up
    // back to sleep.
    return reportReady_.wait_for(lock, max, [this] { return !reports_.empty(); });
}

void SocketWorker::doConnect(uint64_t gen, const std::string& host, int port) {
    endConnection();
    gen_ = gen;
    state_ = State::Connecting;
    socket_ = std::make_shared<tcp::socket>(io_);
    auto sock = socket_;
    // Taken after endConnection() has raised conn_, so this id matches until the next drop.
    const uint64_t id = conn_;
    if (port <= 0 || port > 65535) {
        endConnection();
        report(EventType::error, ErrorCode::open);
        return;
    }
    resolver_.async_resolve(
        host, std::to_string(port),
        [this, id, sock](const asio::error_code& ec, tcp::resolver::results_type results) {
            // Cancelling cannot recall a handler that is already queued, so the id has to be
            // compared here too.
            if (id != conn_) {
                return;
            }
            if (ec) {
                endConnection();
                report(EventType::error, ErrorCode::open);
                return;
            }
            asio::async_connect(*sock, results,
                                [this, id, sock](const asio::error_code& cec, const tcp::endpoint&) {
                                    if (id != conn_) {
                                        return;
                                    }
                                    if (cec) {
                                        endConnection();
                                        report(EventType::error, ErrorCode::open);
                                        return;
                                    }
                                    asio::error_code ignored;
                                    // Without Nagle's delay small frames leave at once; the
                                    // connection also works if the option is refused.
                                    socket_->set_option(tcp::no_delay(true), ignored);
                                    state_ = State::Open;
                                    // Set before the open report is queued, so whoever takes that
                                    // report already sees this generation as connected.
                                    connectedGen_ = gen_;
                                    report(EventType::open);
                                    startRead();
                                    flush();
                                });
        });
}

void SocketWorker::startRead() {
    const uint64_t id = conn_;
    auto sock = socket_;
    sock->async_read_some(
        asio::buffer(readBuf_), [this, id, sock](const asio::error_code& ec, std::size_t n) {
            if (id != conn_) {
                return;
            }
            if (ec) {
                // A frame cut short by the peer's close is bad bytes as well.
                const bool truncated = decoder_.pending() > 0;
                // This resets the decoder, which is why pending() is read before it.
                endConnection();
                if (truncated) {
                    report(EventType::error, ErrorCode::recv);
                }
                report(EventType::close);
                return;
            }
            decoder_.feed(readBuf_.data(), n);
            // One read can hold several frames or only part of one, so the decoder is drained
            // until it needs more bytes.
            for (;;) {
                Report r;
                auto result = decoder_.next(r.frame);
                if (result == FrameDecoder::Result::NeedMore) {
                    break;
                }
                if (result == FrameDecoder::Result::Error) {
                    native::log(native::LogLevel::Warn, TAG, "the peer sent a bad frame length; closing");
                    endConnection();
                    report(EventType::error, ErrorCode::recv);
                    report(EventType::close);
                    return;
                }
                r.gen = gen_;
                r.what = EventType::recv;
                r.seq = r.frame.seq;
                report(std::move(r));
            }
            startRead();
        });
}

void SocketWorker::flush() {
    // Only one async_write may run on the socket at a time, or the bytes of two frames could mix.
    // With three frames queued, the first is written and its handler calls flush() for the next.
    if (state_ != State::Open || writing_ || outbox_.empty()) {
        return;
    }
    writing_ = true;
    auto data = outbox_.front();
    const uint64_t id = conn_;
    auto sock = socket_;
    asio::async_write(*sock, asio::buffer(*data),
                      [this, id, data, sock](const asio::error_code& ec, std::size_t) {
                          if (id != conn_) {
                              return;
                          }
                          writing_ = false;
                          if (ec) {
                              endConnection();
                              report(EventType::error, ErrorCode::send);
                              return;
                          }
                          // The frame leaves the queue only once written; the id check above
                          // ensures that the front is still that frame.
                          outbox_.pop_front();
                          flush();
                      });
}

void SocketWorker::endConnection() {
    ++conn_;
    resolver_.cancel();
    if (socket_) {
        asio::error_code ignored;
        socket_->shutdown(tcp::socket::shutdown_both, ignored);
        socket_->close(ignored);
    }
    state_ = State::Idle;
    writing_ = false;
    outbox_.clear();
    decoder_.reset();
    connectedGen_ = 0;
}

void SocketWorker::report(Report r) {
    {
        // The lock is released before the notification, so a woken waiter can take the mutex
        // straight away.
        std::lock_guard<std::mutex> lock(reportMutex_);
        reports_.push_back(std::move(r));
    }
    reportReady_.notify_all();
    // A frame loop asleep has a report to hand over.
    eng::Wake::notify();
}

void SocketWorker::report(EventType what, ErrorCode code, uint32_t seq) {
    Report r;
    r.gen = gen_;
    r.what = what;
    r.code = code;
    r.seq = seq;
    report(std::move(r));
}

} // namespace ferry
