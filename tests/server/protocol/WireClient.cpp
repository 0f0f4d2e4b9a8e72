/*
 * Turns the event-driven socket library into blocking calls for tests. One callback keeps the
 * connection flags and queues the pushes; each request has a callback of its own for its answer.
 * The waiting methods loop on pump(), which runs the library's I/O and clock, until the state they
 * wait for changes or a real-time limit passes. Nothing here pumps between calls, so pushes are
 * collected during these waits.
 */
#include "WireClient.h"

#include "net/PBAdapter.h"

#include "native/protobuf/TableFill.h"
#include "src/res/config/CMD.h"

#include <chrono>

using namespace std::chrono;

std::string WireClient::messageOfPush(int cmd) {
    // The client's own message-name table: the server is read exactly as the client reads it.
    static const PBAdapter adapter;
    const auto& table = adapter.responseTable();
    auto it = table.find(cmd);
    return it == table.end() ? std::string() : it->second;
}

WireClient::WireClient(std::shared_ptr<native::pb::SchemaRuntime> schema) : schema_(std::move(schema)) {
    ferry_.addEventCallback([this](const ferry::EventPtr& e) {
        if (e->getWhat() == ferry::EventType::open) {
            open_ = true;
        } else if (e->getWhat() == ferry::EventType::close || e->getWhat() == ferry::EventType::error) {
            closed_ = true;
            open_ = false;
        } else if (e->getWhat() == ferry::EventType::recv && e->getBox()) {
            Push p;
            p.cmd = e->getBox()->getCmd();
            p.body = e->getBox()->getBody();
            std::string name = messageOfPush(p.cmd);
            // A command without a name in the table is still queued, with its raw body and an
            // empty model, so that a test can notice it.
            if (!name.empty()) {
                p.model = native::pb::MessageReader(schema_->parse("texas.net.proto." + name, p.body));
            }
            pushes_.push_back(std::move(p));
        }
    });
}

WireClient::~WireClient() {
    ferry_.disconnect();
}

void WireClient::pump(int ms) {
    // Taken before the wait, so the time spent waiting counts: a 20 ms wait woken after 3 ms
    // advances the library by about 0.003 seconds.
    const auto start = steady_clock::now();
    ferry_.waitForIo(milliseconds(ms));
    // The library's clock follows real time, as the server's does: a wait woken by a stream of
    // pushes does not use up an answer's time-out faster than the server can answer.
    ferry_.update(std::chrono::duration<float>(steady_clock::now() - start).count());
}

bool WireClient::connect(int port) {
    ferry_.init("127.0.0.1", port);
    // Cleared before connecting, or a flag left from an earlier connection would end the loop
    // below at once.
    open_ = false;
    closed_ = false;
    if (ferry_.isRunning()) {
        ferry_.connect();
    } else {
        ferry_.start();
    }
    auto until = steady_clock::now() + seconds(5);
    while (!open_ && !closed_ && steady_clock::now() < until) {
        pump(20);
    }
    return open_;
}

void WireClient::disconnect() {
    ferry_.disconnect();
    open_ = false;
}

bool WireClient::connected() const {
    return ferry_.isConnected();
}

Reply WireClient::requestRaw(int cmd, const std::string& bytes, const std::string& answer, float timeout) {
    auto box = ferry_.createBox();
    box->setCmd(cmd);
    box->setBody(bytes);
    Reply reply;
    bool done = false;
    // The callback writes to locals of this function, so it must run before the function returns;
    // the wait below is longer than the library's time-out for that reason.
    ferry_.send(
        box,
        [&](const ferry::EventPtr& e) {
            done = true;
            if (e->getWhat() != ferry::EventType::recv || !e->getBox()) {
                reply.ret = -200;
                return;
            }
            reply.ret = e->getBox()->getRet();
            reply.flag = e->getBox()->getFlag();
            reply.body = e->getBox()->getBody();
            // A refused request (ret not 0) keeps its ret, flag and body, but its model stays
            // empty.
            if (!answer.empty() && reply.ret == 0) {
                reply.model =
                    native::pb::MessageReader(schema_->parse("texas.net.proto." + answer, reply.body));
            }
        },
        timeout);
    // Real time bounds the wait; the library's own clock (advanced by pump) gives the time-out.
    auto until = steady_clock::now() + milliseconds(static_cast<int>(timeout * 1000) + 3000);
    while (!done && steady_clock::now() < until) {
        pump(20);
    }
    return reply;
}

Reply WireClient::request(int cmd, const std::string& message, const nlohmann::json& body,
                          const std::string& answer, float timeout) {
    std::string bytes;
    // Without a message name, `body` is ignored and the request goes out empty.
    if (!message.empty()) {
        auto msg = schema_->newMessage("texas.net.proto." + message);
        native::pb::TableFill::fill(*msg, body);
        bytes = native::pb::SchemaRuntime::serialize(*msg);
    }
    return requestRaw(cmd, bytes, answer, timeout);
}

Reply WireClient::call(int cmd, const nlohmann::json& body, float timeout) {
    static const PBAdapter adapter;
    auto name = [](const std::map<int, std::string>& table, int c) {
        auto it = table.find(c);
        // A command missing from a table gives an empty name, which means no request body or an
        // unparsed answer.
        return it == table.end() ? std::string() : it->second;
    };
    return request(cmd, name(adapter.requestTable(), cmd), body, name(adapter.responseTable(), cmd), timeout);
}

bool WireClient::waitPush(int ms) {
    auto until = steady_clock::now() + milliseconds(ms);
    // A push already queued ends the wait without any pumping, so callers must take pushes off the
    // queue to make progress.
    while (pushes_.empty() && steady_clock::now() < until) {
        pump(10);
    }
    return !pushes_.empty();
}
