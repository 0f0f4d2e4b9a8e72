// EchoServer: the frame server of the socket library's tests. While `echo` is on it answers each
// request at once with the same frame, its body prefixed with "echo:".
#pragma once

#include "support/ScriptedServer.h"

#include <atomic>

class EchoServer : public ScriptedServer {
public:
    explicit EchoServer(uint16_t port = 0) : ScriptedServer(port) {
        setScript([this](const ferry::Frame& f) {
            std::vector<ferry::Frame> answers;
            if (echo) {
                ferry::Frame answer = f;
                answer.body = "echo:" + f.body;
                answers.push_back(std::move(answer));
            }
            return answers;
        });
    }
    // The script reads `echo`: the server thread stops before the flag goes.
    ~EchoServer() { stop(); }

    std::atomic<bool> echo{true};
};
