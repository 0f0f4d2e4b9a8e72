// A small frame server on 127.0.0.1 for the socket library's tests. It runs its own asio thread,
// keeps every frame it receives, answers each request at once with "echo:" + body while `echo` is
// on, and lets the test send frames or raw bytes to the connected client, drop it, or stop.
#pragma once

#include "native/ferry/FrameCodec.h"

#include <asio.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class EchoServer {
public:
    explicit EchoServer(uint16_t port = 0) : acceptor_(io_) {
        tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), port);
        acceptor_.open(ep.protocol());
        acceptor_.set_option(tcp::acceptor::reuse_address(true));
        acceptor_.bind(ep);
        acceptor_.listen();
        port_ = acceptor_.local_endpoint().port();
        accept();
        thread_ = std::thread([this] { io_.run(); });
    }
    ~EchoServer() { stop(); }

    uint16_t port() const { return port_; }

    void stop() {
        if (!thread_.joinable()) {
            return;
        }
        io_.stop();
        thread_.join();
        asio::error_code ec;
        acceptor_.close(ec);
        if (client_) {
            client_->close(ec);
            client_.reset();
        }
    }

    std::atomic<bool> echo{true};

    // Waits (bounded) until at least n frames have arrived; returns a copy of all of them.
    std::vector<ferry::Frame> waitFrames(size_t n, std::chrono::milliseconds max = std::chrono::seconds(3)) {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait_for(lock, max, [&] { return frames_.size() >= n; });
        return frames_;
    }

    // Waits (bounded) until n connections have been accepted in all.
    bool waitAccepted(int n, std::chrono::milliseconds max = std::chrono::seconds(3)) {
        std::unique_lock<std::mutex> lock(mutex_);
        return cv_.wait_for(lock, max, [&] { return accepted_ >= n; });
    }

    void sendFrame(const ferry::Frame& f) { sendRaw(ferry::FrameCodec::encode(f)); }
    void sendRaw(std::string bytes) {
        auto data = std::make_shared<std::string>(std::move(bytes));
        asio::post(io_, [this, data] {
            if (client_) {
                asio::error_code ec;
                asio::write(*client_, asio::buffer(*data), ec);
            }
        });
    }
    void dropClient() {
        asio::post(io_, [this] {
            if (client_) {
                asio::error_code ec;
                client_->shutdown(tcp::socket::shutdown_both, ec);
                client_->close(ec);
                client_.reset();
            }
        });
    }

private:
    using tcp = asio::ip::tcp;

    void accept() {
        acceptor_.async_accept([this](const asio::error_code& ec, tcp::socket s) {
            if (ec) {
                return;
            }
            client_ = std::make_shared<tcp::socket>(std::move(s));
            decoder_.reset();
            {
                std::lock_guard<std::mutex> lock(mutex_);
                ++accepted_;
            }
            cv_.notify_all();
            read(client_);
            accept();
        });
    }

    void read(std::shared_ptr<tcp::socket> sock) {
        sock->async_read_some(asio::buffer(buf_), [this, sock](const asio::error_code& ec, size_t n) {
            if (ec || sock != client_) {
                return;
            }
            decoder_.feed(buf_.data(), n);
            ferry::Frame f;
            while (decoder_.next(f) == ferry::FrameDecoder::Result::Frame) {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    frames_.push_back(f);
                }
                cv_.notify_all();
                if (echo) {
                    ferry::Frame answer = f;
                    answer.body = "echo:" + f.body;
                    asio::error_code wec;
                    asio::write(*sock, asio::buffer(ferry::FrameCodec::encode(answer)), wec);
                }
            }
            read(sock);
        });
    }

    asio::io_context io_;
    tcp::acceptor acceptor_;
    uint16_t port_ = 0;
    std::shared_ptr<tcp::socket> client_;
    std::array<char, 4096> buf_{};
    ferry::FrameDecoder decoder_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<ferry::Frame> frames_;
    int accepted_ = 0;
};
