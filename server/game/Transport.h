// How GameServer reaches a connection: send one frame, or drop the connection. Implemented by the
// TCP server (asio) and by tests. Called on the server's one thread.
#pragma once

#include "native/ferry/Frame.h"

#include <cstdint>

namespace srv {

using ConnId = std::uint64_t;

class Transport {
public:
    virtual ~Transport() = default;
    virtual void send(ConnId conn, const ferry::Frame& frame) = 0;
    virtual void close(ConnId conn) = 0;
};

} // namespace srv
