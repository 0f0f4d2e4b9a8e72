// An event of the socket library as the frame loop receives it: its kind (`EventType`), an error code
// for `error` events (`ErrorCode`) and a box for `recv` events (and, for a request's `timeout` or
// `error`, the request's own box). Immutable once made.
#pragma once

#include "native/ferry/Box.h"

#include <memory>

namespace ferry {

// The kinds of event, with the library's numbers.
enum class EventType : int {
    open = 1,
    send = 2,
    recv = 3,
    close = 4,
    error = 5,
    timeout = 6,
};

// The error code of an `error` event (none for every other event).
enum class ErrorCode : int {
    none = 0,
    open = 1, // the connection could not be made
    send = 2, // writing failed, or a request could not be sent
    recv = 3, // the peer sent bytes that are not frames; the connection is closed
};

class Event {
public:
    Event(EventType what, ErrorCode code = ErrorCode::none, BoxPtr box = nullptr)
        : what_(what), code_(code), box_(std::move(box)) {}

    EventType getWhat() const { return what_; }
    ErrorCode getCode() const { return code_; }
    const BoxPtr& getBox() const { return box_; }

private:
    EventType what_;
    ErrorCode code_;
    BoxPtr box_;
};

using EventPtr = std::shared_ptr<const Event>;

} // namespace ferry
