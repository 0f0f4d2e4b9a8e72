// NetResponse: the response record that a request callback and a push listener receive: the box's
// command, its result code (0 success, any other value the server's error code) and the decoded
// message, which is absent (an invalid reader) when ret is not 0 or the body is empty. The time-out
// record is {ret = -200} alone, without cmd. Push events carry one as their payload.
#pragma once

#include "native/protobuf/MessageReader.h"

#include <any>
#include <optional>

struct NetResponse {
    static constexpr const char* TAG = "NetResponse";

    std::optional<int> cmd;
    int ret = 0;
    native::pb::MessageReader model;

    bool hasModel() const { return model.valid(); }

    // The response record of an event payload; nothing for a payload of another kind.
    static const NetResponse* from(const std::any& payload) { return std::any_cast<NetResponse>(&payload); }
};
