// The server's sockets: an acceptor on 127.0.0.1, one connection per client with its frame decoder
// and write queue, and the clock tick that moves the desks along. Everything runs on the thread
// that runs the io_context, so GameServer never sees two calls at once. Bad bytes (a frame the
// decoder refuses) close that connection; nothing else is affected.
#pragma once

#include "native/ferry/FrameCodec.h"
#include "server/game/Transport.h"

#include <asio.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace srv {

class GameServer;

class TcpServer : public Transport {
public:
    static constexpr const char* TAG = "TcpServer";

    // Binds 127.0.0.1:port (0 picks a free port). Throws asio::system_error when the port is taken.
    TcpServer(asio::io_context& io, int port);
    ~TcpServer() override;

    void attach(GameServer& game) { game_ = &game; }
    int port() const { return port_; }
    // Starts accepting and the tick that calls GameServer::advance every `tickSeconds`.
    void start(double tickSeconds = 0.01);

    void send(ConnId conn, const ferry::Frame& frame) override;
    void close(ConnId conn) override;

private:
    struct Connection {
        explicit Connection(asio::io_context& io) : socket(io) {}
        asio::ip::tcp::socket socket;
        ferry::FrameDecoder decoder;
        std::array<char, 16384> buffer{};
        std::deque<std::string> writes;
        bool closing = false;
    };

    void accept();
    void read(ConnId id);
    void writeNext(ConnId id);
    void drop(ConnId id);
    void tick();

    asio::io_context& io_;
    asio::ip::tcp::acceptor acceptor_;
    asio::steady_timer timer_;
    std::chrono::steady_clock::time_point last_;
    std::chrono::duration<double> tickEvery_{0.01};
    GameServer* game_ = nullptr;
    std::map<ConnId, std::shared_ptr<Connection>> conns_;
    ConnId nextId_ = 1;
    int port_ = 0;
};

} // namespace srv
