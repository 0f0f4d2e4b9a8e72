// Desks for the desk tests: a host that records every push and keeps the players' gold, the stakes
// of the tests (blinds 50/100, buy-ins 10000 to 30000) and the timing, with the chip check strict so
// that a hand that does not conserve chips stops the test program.
#pragma once

#include "native/protobuf/SchemaRuntime.h"
#include "native/protobuf/TableFill.h"
#include "server/desk/Desk.h"
#include "server/desk/ErrorCode.h"
#include "server/poker/CardValue.h"
#include "src/res/config/CMD.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace srv::test {

using nlohmann::json;

// Records every push; gold per uin.
class RecordingHost : public DeskHost {
public:
    static constexpr const char* TAG = "RecordingHost";

    struct Sent {
        std::int64_t uin;
        int cmd;
        json body;
        std::string message; // the push's message in the schema
    };
    void push(std::int64_t uin, int cmd, const char* message, const json& body) override {
        sent.push_back({uin, cmd, body, message});
    }
    std::int64_t gold(std::int64_t uin) const override { return golds.count(uin) ? golds.at(uin) : 0; }
    bool takeGold(std::int64_t uin, std::int64_t amount) override {
        if (gold(uin) < amount) {
            return false;
        }
        golds[uin] -= amount;
        return true;
    }
    void giveGold(std::int64_t uin, std::int64_t amount) override { golds[uin] += amount; }
    void handRecorded(const DeskRecords::HandRecord& hand) override { hands.push_back(hand); }

    std::vector<Sent> of(int cmd) const {
        std::vector<Sent> out;
        for (const auto& s : sent) {
            if (s.cmd == cmd) {
                out.push_back(s);
            }
        }
        return out;
    }
    // The pushes of `cmd` that `uin` received.
    std::vector<Sent> of(int cmd, std::int64_t uin) const {
        std::vector<Sent> out;
        for (const auto& s : sent) {
            if (s.cmd == cmd && s.uin == uin) {
                out.push_back(s);
            }
        }
        return out;
    }
    std::vector<Sent> sent;
    std::map<std::int64_t, std::int64_t> golds;
    std::vector<DeskRecords::HandRecord> hands; // every finished hand, as the desk recorded it
};

constexpr std::int64_t kMe = 10001, kBot = 900001;

inline DeskOptions options() {
    DeskOptions o;
    o.deskid = 7;
    o.roomid = 10009;
    o.smallBlind = 50;
    o.bigBlind = 100;
    o.carryUnit = 10000;
    o.opTime = 15;
    return o;
}

// Bots think 2 s, a turn lasts the desk's 15 s, 0.5 s between streets, 3 s between hands.
inline DeskTiming timing() {
    DeskTiming t;
    t.thinkTime = 2.0;
    t.streetPause = 0.5;
    t.handPause = 3.0;
    t.strictChips = true;
    return t;
}

// A desk with `bots` bots seated first (seats 0, 1, ...), then the humans kMe, kMe + 1, ... each
// with 1,000,000 gold at the given seats with 10000 chips; `script` fixes the hands.
struct Table {
    static constexpr const char* TAG = "Table";

    Table(const std::string& script, int bots, const std::vector<int>& humanSeats, DeskTiming t = timing(),
          DeskOptions o = options())
        : scenario(*Scenario::fromText(script, &error)), desk(o, t, host, 1, &scenario) {
        for (int i = 0; i < bots; ++i) {
            desk.addBot({kBot + i, "Bot " + std::to_string(i), 0, "", "", true});
        }
        for (std::size_t i = 0; i < humanSeats.size(); ++i) {
            const std::int64_t uin = kMe + static_cast<std::int64_t>(i);
            host.golds[uin] = 1'000'000;
            desk.enter({uin, "Player " + std::to_string(i), 1, "", std::to_string(1001 + i), false});
            EXPECT_EQ(desk.exchange(uin, 10000, 1, humanSeats[i]).code, kOk);
        }
        host.sent.clear();
    }
    std::string error;
    RecordingHost host;
    Scenario scenario;
    Desk desk;
};

// Lets `seconds` pass in steps of 0.1 s, so that timers chained one after another all fire (a
// microsecond more covers the rounding of the sums).
inline void run(Desk& desk, double seconds) {
    const int steps = static_cast<int>(seconds * 10 + 0.5);
    for (int i = 0; i < steps; ++i) {
        desk.advance(0.1);
    }
    desk.advance(1e-6);
}

// The uin whose turn the latest push names, -1 when none does.
inline std::int64_t turnOf(const RecordingHost& host) {
    for (auto it = host.sent.rbegin(); it != host.sent.rend(); ++it) {
        if (it->body.contains("next_uin")) {
            return it->body["next_uin"];
        }
    }
    return -1;
}

// The action state of the latest push that `uin` received.
inline json playInfoOf(const RecordingHost& host, std::int64_t uin) {
    for (auto it = host.sent.rbegin(); it != host.sent.rend(); ++it) {
        if (it->uin == uin && it->body.contains("play_info")) {
            return it->body["play_info"];
        }
    }
    return json::object();
}

inline int card(const char* text) {
    return cardFromText(text);
}

// The body of the latest push of `cmd`, null when there is none.
inline json last(const RecordingHost& host, int cmd) {
    const auto all = host.of(cmd);
    return all.empty() ? json() : all.back().body;
}

inline std::string orderId(const RecordingHost& host) {
    const json o = last(host, CMD::CMD_INRSURANCE_ORDER_INFO);
    return o.is_null() ? "" : o["order_id"].get<std::string>();
}

// Every push fills its message of the schema, key by key (a key the message lacks, or a value of
// the wrong kind, would be dropped on the wire).
inline void expectWellFormed(const RecordingHost& host) {
    static const auto runtime = [] {
        const char* root = std::getenv("TEXAS_SOURCE_DIR");
        auto r = native::pb::SchemaRuntime::create({std::string(root ? root : ".") + "/res"});
        r->import("texas_net.proto");
        return r;
    }();
    for (const auto& s : host.sent) {
        auto msg = runtime->newMessage("texas.net.proto." + s.message);
        ASSERT_TRUE(msg) << s.message;
        EXPECT_TRUE(native::pb::TableFill::fill(*msg, s.body)) << s.message << " " << s.body.dump();
    }
}

// Heads-up against one bot (seat 0), the player at seat 1 with 10000 chips.
struct HeadsUp : Table {
    explicit HeadsUp(const std::string& script) : Table(script, 1, {1}) {}
};

} // namespace srv::test
