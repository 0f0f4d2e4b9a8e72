// The socket pump of the tests: hands the socket library's events to the frame loop, with no engine or
// request time passing, until done() holds or `max` of real time has gone by. It waits for I/O only
// (a bounded wait on the socket), never for time to pass; false when the bound was reached.
#pragma once

#include "native/ferry/ScriptFerry.h"

#include <chrono>

namespace support {

template <class Pred>
bool pumpIo(ferry::ScriptFerry& ferry, Pred done, std::chrono::milliseconds max = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + max;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        ferry.waitForIo(std::chrono::milliseconds(10));
        ferry.update(0.f);
    }
    return true;
}

} // namespace support
