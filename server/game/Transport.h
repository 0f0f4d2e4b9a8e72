// How GameServer reaches a connection: send one frame, or drop the connection, and tell the
// transport when a connection has signed in (the limits of a connection that has not are tighter).
// Implemented by the TCP server (asio) and by tests. Called on the server's one thread.
#pragma once

#include "native/ferry/Frame.h"

#include <cstdint>

namespace srv {

using ConnId = std::uint64_t;

// Why a connection went away.
enum class CloseCause {
    Peer,           // the client closed it, or the socket failed
    Server,         // GameServer asked (Transport::close)
    BadFrame,       // bytes the frame decoder refused
    OutputFull,     // the client does not read: its queued output passed the limit
    SignInDeadline, // not signed in in time
    FrameDeadline,  // a frame left half sent too long
    InputFull,      // sent more than the limit before signing in
};

inline const char* describe(CloseCause cause) {
    switch (cause) {
    case CloseCause::Peer:
        return "by the peer";
    case CloseCause::Server:
        return "by the server";
    case CloseCause::BadFrame:
        return "for a bad frame";
    case CloseCause::OutputFull:
        return "for not reading: its output queue is full";
    case CloseCause::SignInDeadline:
        return "for not signing in in time";
    case CloseCause::FrameDeadline:
        return "for leaving a frame half sent";
    case CloseCause::InputFull:
        return "for sending too much before signing in";
    }
    return "";
}

class Transport {
public:
    virtual ~Transport() = default;
    virtual void send(ConnId conn, const ferry::Frame& frame) = 0;
    virtual void close(ConnId conn) = 0;
    // The connection signed in (true) or lost its sign-in to another connection (false).
    virtual void setSignedIn(ConnId conn, bool signedIn) = 0;
};

} // namespace srv
