// ScriptedServer: a frame server on 127.0.0.1 for tests of the socket library and the network client.
// It runs its own asio thread and serves one client at a time (a new connection replaces the old).
// It keeps every frame it receives and hands each to the script, whose frames are sent back at
// once; the test can also send frames or raw bytes to the client, drop it, or stop listening.
// A subclass whose script reads its own members stops the server in its own destructor.
#pragma once

#include "native/ferry/FrameCodec.h"

#include <asio.hpp>

#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ScriptedServer {
public:
    using Script = std::function<std::vector<ferry::Frame>(const ferry::Frame& request)>;

    explicit ScriptedServer(uint16_t port = 0) : acceptor_(io_) {
        const tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), port);
        acceptor_.open(ep.protocol());
        acceptor_.set_option(tcp::acceptor::reuse_address(true));
        acceptor_.bind(ep);
        acceptor_.listen();
        port_ = acceptor_.local_endpoint().port();
        accept();
        thread_ = std::thread([this] { io_.run(); });
    }
    ~ScriptedServer() { stop(); }

    // A loopback port on which nothing listens (bound, then released).
    static uint16_t freePort() {
        asio::io_context io;
        tcp::acceptor a(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
        return a.local_endpoint().port();
    }

    uint16_t port() const { return port_; }

    void setScript(Script script) {
        std::lock_guard<std::mutex> lock(mutex_);
        script_ = std::move(script);
    }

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
                Script script;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    frames_.push_back(f);
                    script = script_;
                }
                cv_.notify_all();
                if (script) {
                    for (const auto& answer : script(f)) {
                        asio::error_code wec;
                        asio::write(*sock, asio::buffer(ferry::FrameCodec::encode(answer)), wec);
                    }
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
    Script script_;
    int accepted_ = 0;
};
