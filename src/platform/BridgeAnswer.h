// BridgeAnswer: how the phones' bridges read the result of a host call: a number (a boolean counts as
// 1 or 0) or a text, the caller's fallback when the call could not be made or answered something
// else. Plain functions; frame-loop thread.
#pragma once

#include "native/bridge/StaticBridge.h"

#include <string>

struct BridgeAnswer {
    static constexpr const char* TAG = "BridgeAnswer";

    static int number(const native::BridgeResult& result, int fallback);
    // "" when the call could not be made or its answer is not a text.
    static std::string text(const native::BridgeResult& result);
};
