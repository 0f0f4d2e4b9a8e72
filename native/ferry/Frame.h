// One message box as it travels on the wire. Plain value; the socket library wraps it in a `Box`
// for the client, and the server uses it directly.
#pragma once

#include <cstdint>
#include <string>

namespace ferry {

struct Frame {
    uint32_t cmd = 0;
    uint32_t seq = 0; // pairs an answer with its request; 0 marks a push
    int32_t ret = 0;
    uint8_t flag = 0; // 1: the body is a signed body
    std::string body;

    bool operator==(const Frame&) const = default;
};

} // namespace ferry
