#include "server/net/TcpServer.h"

#include "server/game/GameServer.h"
#include "server/net/ServerLog.h"

namespace srv {

TcpServer::TcpServer(asio::io_context& io, int port)
    : io_(io), acceptor_(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"),
                                                     static_cast<unsigned short>(port))),
      timer_(io) {
    port_ = acceptor_.local_endpoint().port();
}

TcpServer::~TcpServer() {
    asio::error_code ignored;
    acceptor_.close(ignored);
    timer_.cancel();
    for (auto& [id, c] : conns_) {
        c->socket.close(ignored);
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
        if (ec) {
            if (ec != asio::error::operation_aborted) {
                ServerLog::error(TAG, "accept failed: " + ec.message());
                accept();
            }
            return;
        }
        asio::error_code ignored;
        conn->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
        ConnId id = nextId_++;
        conns_[id] = conn;
        if (game_) {
            game_->onOpen(id);
        }
        read(id);
        accept();
    });
}

void TcpServer::read(ConnId id) {
    auto it = conns_.find(id);
    if (it == conns_.end()) {
        return;
    }
    auto conn = it->second;
    conn->socket.async_read_some(
        asio::buffer(conn->buffer), [this, id, conn](const asio::error_code& ec, std::size_t n) {
            if (ec) {
                drop(id);
                return;
            }
            conn->decoder.feed(conn->buffer.data(), n);
            ferry::Frame frame;
            for (;;) {
                auto r = conn->decoder.next(frame);
                if (r == ferry::FrameDecoder::Result::NeedMore) {
                    break;
                }
                if (r == ferry::FrameDecoder::Result::Error) {
                    ServerLog::error(TAG, "connection " + std::to_string(id) + " sent a bad frame; closed");
                    drop(id);
                    return;
                }
                if (game_) {
                    game_->onFrame(id, frame);
                }
                if (!conns_.count(id)) {
                    return;
                }
            }
            read(id);
        });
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
                              drop(id);
                              return;
                          }
                          conn->writes.pop_front();
                          if (!conn->writes.empty()) {
                              writeNext(id);
                          } else if (conn->closing) {
                              drop(id);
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
        drop(id);
    }
}

void TcpServer::drop(ConnId id) {
    auto it = conns_.find(id);
    if (it == conns_.end()) {
        return;
    }
    auto conn = it->second;
    conns_.erase(it);
    asio::error_code ignored;
    conn->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    conn->socket.close(ignored);
    if (game_) {
        game_->onClose(id);
    }
}

} // namespace srv
