// A test client built on the native layer: the socket library for boxes, the schema runtime for
// messages, KoNative for the digests, and the client's message-name table (PBAdapter) for the
// messages of pushes and of call(). request() sends and waits (bounded, on real I/O) for the answer;
// pushes are kept in arrival order.
#pragma once

#include "native/ferry/ScriptFerry.h"
#include "native/protobuf/MessageReader.h"
#include "native/protobuf/SchemaRuntime.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <memory>
#include <optional>
#include <string>

struct Reply {
    int ret = -999; // -200: time-out or transport failure; -999: no answer at all
    native::pb::MessageReader model;
    int flag = 0;
    std::string body;
};

struct Push {
    int cmd = 0;
    native::pb::MessageReader model; // invalid when the body did not parse
    std::string body;
};

class WireClient {
public:
    explicit WireClient(std::shared_ptr<native::pb::SchemaRuntime> schema);
    ~WireClient();

    bool connect(int port);
    void disconnect();
    bool connected() const;

    // Sends cmd with `message` filled from body (no body when message is empty) and waits for the
    // answer, parsed as `answer` (empty: not parsed).
    Reply request(int cmd, const std::string& message, const nlohmann::json& body, const std::string& answer,
                  float timeout = 5.0f);
    Reply requestRaw(int cmd, const std::string& bytes, const std::string& answer, float timeout = 5.0f);
    // The same with the request and answer messages that the client's message-name table gives cmd.
    Reply call(int cmd, const nlohmann::json& body = nlohmann::json::object(), float timeout = 5.0f);

    // Pumps the socket for up to `ms` of real time, or until a push is waiting.
    bool waitPush(int ms);
    std::deque<Push>& pushes() { return pushes_; }
    bool closed() const { return closed_; }

    static std::string messageOfPush(int cmd);

private:
    void pump(int ms);

    std::shared_ptr<native::pb::SchemaRuntime> schema_;
    ferry::ScriptFerry ferry_;
    std::deque<Push> pushes_;
    bool open_ = false;
    bool closed_ = false;
};
