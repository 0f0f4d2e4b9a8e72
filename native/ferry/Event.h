// An event of the socket library as the frame loop receives it: its kind (`EventType`), an error code
// for `error` events (`ErrorCode`) and a box for `recv` events (and, for a request's `timeout` or
// `error`, the request's own box). Immutable once made.
#pragma once

#include "native/ferry/Box.h"

#include <memory>

namespace ferry {

struct EventType {
    static constexpr int open = 1;
    static constexpr int send = 2;
    static constexpr int recv = 3;
    static constexpr int close = 4;
    static constexpr int error = 5;
    static constexpr int timeout = 6;
};

struct ErrorCode {
    static constexpr int open = 1; // the connection could not be made
    static constexpr int send = 2; // writing failed, or a request could not be sent
    static constexpr int recv = 3; // the peer sent bytes that are not frames; the connection is closed
};

class Event {
public:
    Event(int what, int code = 0, BoxPtr box = nullptr) : what_(what), code_(code), box_(std::move(box)) {}

    int getWhat() const { return what_; }
    int getCode() const { return code_; }
    const BoxPtr& getBox() const { return box_; }

private:
    int what_;
    int code_;
    BoxPtr box_;
};

using EventPtr = std::shared_ptr<const Event>;

} // namespace ferry
