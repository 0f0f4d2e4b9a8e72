/*
 * Turns a loosely typed bridge result into a plain int or string, testing the call's success
 * before the JSON type.
 */
#include "platform/BridgeAnswer.h"

int BridgeAnswer::number(const native::BridgeResult& result, int fallback) {
    if (!result.ok) {
        return fallback;
    }
    if (result.value.is_number()) {
        // A fraction is cut off: 3.7 gives 3.
        return result.value.get<int>();
    }
    if (result.value.is_boolean()) {
        return result.value.get<bool>() ? 1 : 0;
    }
    return fallback;
}

std::string BridgeAnswer::text(const native::BridgeResult& result) {
    return result.ok && result.value.is_string() ? result.value.get<std::string>() : std::string();
}
