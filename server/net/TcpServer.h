// The server's sockets: an acceptor on 127.0.0.1, one connection per client with its frame decoder
// and write queue, and the clock tick that moves the desks along. Everything runs on the thread
// that runs the io_context, so GameServer never sees two calls at once. Bad bytes (a frame the
// decoder refuses) close that connection; nothing else is affected.
//
// Limits (Limits.h): a connection whose queued output passes the output limit is closed (the
// close runs after the current handler, never inside GameServer's call); a connection that has not
// signed in within the sign-in deadline, or that holds more than the sign-in input limit before it
// does, is closed; a frame that stays incomplete past the frame deadline closes its connection. A
// signed-in connection that sends nothing is never closed for it. One connection's requests are
// served a few at a time, so a client that sends thousands at once holds up nobody else; a
// connection on its way out has nothing more served. A failed accept (descriptors run
// out) pauses accepting for the accept pause instead of retrying at once, and is logged once per
// run of failures. GameServer::onClose hears every close once, with its cause.
#pragma once

#include "native/ferry/FrameCodec.h"
#include "server/config/Limits.h"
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
    // Frames of one connection served before the others and the clock get a turn.
    static constexpr int kFramesPerTurn = 32;

    // Binds 127.0.0.1:port (0 picks a free port). Throws asio::system_error when the port is taken.
    TcpServer(asio::io_context& io, int port, const Limits& limits = {});
    ~TcpServer() override;

    void attach(GameServer& game) { game_ = &game; }
    int port() const { return port_; }
    // Starts accepting and the tick that calls GameServer::advance every `tickSeconds`.
    void start(double tickSeconds = 0.01);

    void send(ConnId conn, const ferry::Frame& frame) override;
    void close(ConnId conn) override;
    void setSignedIn(ConnId conn, bool signedIn) override;

private:
    struct Connection {
        explicit Connection(asio::io_context& io) : socket(io), signInTimer(io), frameTimer(io) {}
        asio::ip::tcp::socket socket;
        asio::steady_timer signInTimer;
        asio::steady_timer frameTimer;
        ferry::FrameDecoder decoder;
        std::array<char, 16384> buffer{};
        std::deque<std::string> writes;
        std::size_t queued = 0;                     // bytes in `writes`
        bool closing = false;                       // no more output is taken
        CloseCause closeCause = CloseCause::Server; // told to GameServer when `closing` ends in a drop
        bool signedIn = false;
        bool frameTimed = false; // the frame timer runs for the frame in progress
    };

    void accept();
    void read(ConnId id);
    // Serves up to kFramesPerTurn whole frames of what was read, then reads on (or yields).
    void handleFrames(ConnId id);
    void writeNext(ConnId id);
    void drop(ConnId id, CloseCause cause);
    // Drops the connection after the running handler returns.
    void dropLater(ConnId id, CloseCause cause);
    void armSignIn(ConnId id, Connection& conn);
    void armFrame(ConnId id, Connection& conn);
    void tick();

    asio::io_context& io_;
    Limits limits_;
    asio::ip::tcp::acceptor acceptor_;
    asio::steady_timer timer_;
    asio::steady_timer acceptPause_;
    std::chrono::steady_clock::time_point last_;
    std::chrono::duration<double> tickEvery_{0.01};
    GameServer* game_ = nullptr;
    std::map<ConnId, std::shared_ptr<Connection>> conns_;
    ConnId nextId_ = 1;
    int port_ = 0;
    long failedAccepts_ = 0; // in the current run of failures
};

} // namespace srv
