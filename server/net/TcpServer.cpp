#include "server/net/TcpServer.h"

#include "server/game/GameServer.h"
#include "server/net/ServerLog.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace srv {

namespace {

std::chrono::steady_clock::duration after(double seconds) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds));
}

// A dropped connection that held this much (queued output, a half-received frame) is followed by
// handing the freed heap back to the system.
constexpr std::size_t kGiveBackAfter = 256 * 1024;

void giveBackMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

std::string secondsText(double s) {
    std::string t = std::to_string(s);
    t.erase(t.find_last_not_of('0') + 1);
    if (!t.empty() && t.back() == '.') {
        t.pop_back();
    }
    return t;
}

} // namespace

TcpServer::TcpServer(asio::io_context& io, int port, const Limits& limits)
    : io_(io), limits_(limits), acceptor_(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"),
                                                                      static_cast<unsigned short>(port))),
      timer_(io), acceptPause_(io) {
    port_ = acceptor_.local_endpoint().port();
}

TcpServer::~TcpServer() {
    asio::error_code ignored;
    acceptor_.close(ignored);
    timer_.cancel();
    acceptPause_.cancel();
    for (auto& [id, c] : conns_) {
        c->socket.close(ignored);
        c->signInTimer.cancel();
        c->frameTimer.cancel();
    }
}

void TcpServer::start(double tickSeconds) {
    tickEvery_ = std::chrono::duration<double>(tickSeconds);
    last_ = std::chrono::steady_clock::now();
    accept();
    tick();
}

void TcpServer::tick() {
    timer_.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(tickEvery_));
    timer_.async_wait([this](const asio::error_code& ec) {
        if (ec) {
            return;
        }
        auto now = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        if (game_) {
            game_->advance(dt);
        }
        tick();
    });
}

void TcpServer::accept() {
    auto conn = std::make_shared<Connection>(io_);
    acceptor_.async_accept(conn->socket, [this, conn](const asio::error_code& ec) {
        if (ec == asio::error::operation_aborted) {
            return;
        }
        if (ec == asio::error::connection_aborted) {
            accept(); // the client gave up before it was accepted; nothing is short
            return;
        }
        if (ec) {
            // Out of descriptors (or memory): retrying at once would spin and flood the log.
            if (failedAccepts_++ == 0) {
                ServerLog::error(TAG, "accept failed: " + ec.message() + "; accepting pauses " +
                                          secondsText(limits_.acceptPause) + " s at a time until it works");
            }
            acceptPause_.expires_after(after(limits_.acceptPause));
            acceptPause_.async_wait([this](const asio::error_code& waited) {
                if (!waited) {
                    accept();
                }
            });
            return;
        }
        if (failedAccepts_ > 0) {
            ServerLog::info(TAG,
                            "accepting again after " + std::to_string(failedAccepts_) + " failed accepts");
            failedAccepts_ = 0;
        }
        asio::error_code ignored;
        conn->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
        ConnId id = nextId_++;
        conns_[id] = conn;
        armSignIn(id, *conn);
        if (game_) {
            game_->onOpen(id);
        }
        read(id);
        accept();
    });
}

void TcpServer::armSignIn(ConnId id, Connection& conn) {
    if (limits_.signInDeadline <= 0) {
        return;
    }
    conn.signInTimer.expires_after(after(limits_.signInDeadline));
    conn.signInTimer.async_wait([this, id](const asio::error_code& ec) {
        auto it = conns_.find(id);
        if (!ec && it != conns_.end() && !it->second->signedIn) {
            drop(id, CloseCause::SignInDeadline);
        }
    });
}

void TcpServer::armFrame(ConnId id, Connection& conn) {
    if (limits_.frameDeadline <= 0) {
        return;
    }
    conn.frameTimed = true;
    conn.frameTimer.expires_after(after(limits_.frameDeadline)); // a wait for an earlier frame ends
    conn.frameTimer.async_wait([this, id](const asio::error_code& ec) {
        auto it = conns_.find(id);
        if (!ec && it != conns_.end() && it->second->frameTimed) {
            drop(id, CloseCause::FrameDeadline);
        }
    });
}

void TcpServer::setSignedIn(ConnId id, bool signedIn) {
    auto it = conns_.find(id);
    if (it == conns_.end() || it->second->signedIn == signedIn) {
        return;
    }
    Connection& conn = *it->second;
    conn.signedIn = signedIn;
    if (signedIn) {
        conn.signInTimer.cancel();
    } else {
        armSignIn(id, conn);
    }
}

void TcpServer::read(ConnId id) {
    auto it = conns_.find(id);
    if (it == conns_.end()) {
        return;
    }
    auto conn = it->second;
    conn->socket.async_read_some(asio::buffer(conn->buffer),
                                 [this, id, conn](const asio::error_code& ec, std::size_t n) {
                                     if (ec) {
                                         drop(id, CloseCause::Peer);
                                         return;
                                     }
                                     conn->decoder.feed(conn->buffer.data(), n);
                                     handleFrames(id);
                                 });
}

void TcpServer::handleFrames(ConnId id) {
    auto it = conns_.find(id);
    if (it == conns_.end()) {
        return;
    }
    auto conn = it->second;
    ferry::Frame frame;
    bool completed = false;
    for (int handled = 0; handled < kFramesPerTurn; ++handled) {
        if (conn->closing) {
            return; // on its way out: its requests are not served, and nothing more is read
        }
        auto r = conn->decoder.next(frame);
        if (r == ferry::FrameDecoder::Result::Error) {
            drop(id, CloseCause::BadFrame);
            return;
        }
        if (r == ferry::FrameDecoder::Result::NeedMore) {
            const std::size_t pending = conn->decoder.pending();
            if (!conn->signedIn && pending > limits_.signInInputLimit) {
                drop(id, CloseCause::InputFull);
                return;
            }
            if (pending == 0) {
                conn->frameTimed = false;
                conn->frameTimer.cancel();
            } else if (completed || !conn->frameTimed) {
                armFrame(id, *conn); // a new frame began
            }
            read(id);
            return;
        }
        completed = true;
        if (game_) {
            game_->onFrame(id, frame);
        }
        if (!conns_.count(id)) {
            return;
        }
    }
    // More frames may be waiting: the clock and the other connections have their turn first. The
    // frame in progress is not stalled meanwhile, so its deadline starts again when it is reached.
    conn->frameTimed = false;
    conn->frameTimer.cancel();
    asio::post(io_, [this, id] { handleFrames(id); });
}

void TcpServer::send(ConnId id, const ferry::Frame& frame) {
    auto it = conns_.find(id);
    if (it == conns_.end() || it->second->closing) {
        return;
    }
    std::string bytes;
    if (!ferry::FrameCodec::encode(frame, bytes)) {
        ServerLog::error(TAG, "frame too large for connection " + std::to_string(id));
        return;
    }
    auto& conn = *it->second;
    if (conn.queued + bytes.size() > limits_.outputLimit) {
        // Called from inside GameServer (a desk's push to all): the close must wait for it to return.
        conn.closing = true;
        conn.closeCause = CloseCause::OutputFull;
        dropLater(id, CloseCause::OutputFull);
        return;
    }
    conn.queued += bytes.size();
    conn.writes.push_back(std::move(bytes));
    if (conn.writes.size() == 1) {
        writeNext(id);
    }
}

void TcpServer::writeNext(ConnId id) {
    auto it = conns_.find(id);
    if (it == conns_.end() || it->second->writes.empty()) {
        return;
    }
    auto conn = it->second;
    asio::async_write(conn->socket, asio::buffer(conn->writes.front()),
                      [this, id, conn](const asio::error_code& ec, std::size_t) {
                          if (ec) {
                              drop(id, CloseCause::Peer);
                              return;
                          }
                          conn->queued -= conn->writes.front().size();
                          conn->writes.pop_front();
                          if (!conn->writes.empty()) {
                              writeNext(id);
                          } else if (conn->closing) {
                              drop(id, conn->closeCause);
                          }
                      });
}

void TcpServer::close(ConnId id) {
    auto it = conns_.find(id);
    if (it == conns_.end()) {
        return;
    }
    // Whatever is queued still goes out first.
    it->second->closing = true;
    if (it->second->writes.empty()) {
        dropLater(id, CloseCause::Server);
    }
}

void TcpServer::dropLater(ConnId id, CloseCause cause) {
    asio::post(io_, [this, id, cause] { drop(id, cause); });
}

void TcpServer::drop(ConnId id, CloseCause cause) {
    auto it = conns_.find(id);
    if (it == conns_.end()) {
        return;
    }
    auto conn = it->second;
    conns_.erase(it);
    const bool held = conn->queued + conn->decoder.pending() >= kGiveBackAfter;
    asio::error_code ignored;
    if (cause == CloseCause::OutputFull) {
        // Reset at once, dropping what the kernel still holds for a client that may never read it,
        // instead of a close that waits for the output to drain.
        conn->socket.set_option(asio::socket_base::linger(true, 0), ignored);
    } else {
        conn->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    }
    conn->socket.close(ignored);
    conn->signInTimer.cancel();
    conn->frameTimer.cancel();
    // A half-received frame can be megabytes: free it now rather than when the last handler holding
    // the connection has run.
    conn->decoder = ferry::FrameDecoder();
    if (game_) {
        game_->onClose(id, cause);
    }
    if (held) {
        // After the handlers the close cancelled have run and let the connection go.
        asio::post(io_, giveBackMemory);
    }
}

} // namespace srv
