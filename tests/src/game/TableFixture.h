// TableFixture: the real table controller with its real table view on a scene, the real network client
// connected to a scripted server on 127.0.0.1, and fresh stores with the own uin (support::kMe) and the
// room 10009 (blinds 1/2), on the harness of tests/support. The server answers each request command as
// the test scripts it (no script: no answer) and keeps every request it receives; pushes are
// dispatched to the controller as the push table would, with messages built from plain tables. The
// engine clock and the request clock are stepped by hand; socket I/O is waited for with short bounded
// waits. Records what the controller asks of the overlay (OverlayWatch) and the host app
// (TestPlatform).
#pragma once

#include "src/desk/DeskFixture.h"
#include "src/res/TestRes.h"
#include "support/Clock.h"
#include "support/Messages.h"
#include "support/OverlayWatch.h"
#include "support/Scene.h"
#include "support/ScriptedServer.h"
#include "support/SocketPump.h"
#include "support/TestPlatform.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "core/ET.h"
#include "core/GameScene.h"
#include "core/LayerManager.h"
#include "engine/core/Director.h"
#include "framework/Ko.h"
#include "modules/game/GameController.h"
#include "modules/game/GameView.h"
#include "native/protobuf/MessageReader.h"
#include "native/protobuf/SchemaRuntime.h"
#include "native/protobuf/TableFill.h"
#include "net/Net.h"
#include "platform/windows/WindowsPlatform.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"
#include "res/config/GameGlobals.h"
#include "res/config/GameStatus.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace tablefixture {

constexpr int64_t kMe = support::kMe;

class TableFixture : public ::testing::Test, public support::OverlayWatch {
protected:
    struct Answer {
        Answer(int code = 0, std::string name = {}, nlohmann::json table = nlohmann::json::object())
            : ret(code), message(std::move(name)), body(std::move(table)) {}
        int ret = 0;
        std::string message; // empty: no body
        nlohmann::json body = nlohmann::json::object();
    };

    void SetUp() override {
        support::freshFramework();
        deskfixture::freshDesk(kMe);
        ASSERT_TRUE(support::loadTexts());
        scene = support::runScene();
        ASSERT_TRUE(support::wireSchema(schema)) << schema->lastError();
        platform = std::make_shared<TestPlatform>();
        ko::get().platform = platform;
        watch(kToasts | kDialogs | kResyncs);
        server.setScript([this](const ferry::Frame& f) { return answerOf(f); });
        Net::load(ferry, schema);
        int opened = 0;
        ko::event().addEvent(ET::LOGIN_NET_GOTO_LOGIN, [&opened] { ++opened; });
        GameNet().start({{"127.0.0.1", server.port()}});
        ASSERT_TRUE(GameNet().connect());
        ASSERT_TRUE(pumpUntil([&] { return opened == 1; }));
        ko::event().removeEvent(ET::LOGIN_NET_GOTO_LOGIN);

        game = Controller::make<GameController>();
        game->show({{"name", "main"}});
        ASSERT_TRUE(game->gameView());
    }

    void TearDown() override {
        game->remove();
        game.reset();
        Net::unload();
        ferry.disconnect();
        server.stop();
        eng::Director::getInstance()->reset();
    }

    // --- the scripted server ---
    void answer(int cmd, Answer a) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_[cmd] = std::move(a);
    }
    void noAnswer(int cmd) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_.erase(cmd);
    }
    // The bodies of every request of that command the server has received, decoded.
    std::vector<nlohmann::json> requests(int cmd) {
        std::vector<nlohmann::json> out;
        for (const auto& f : server.waitFrames(0, std::chrono::milliseconds(0))) {
            if (static_cast<int>(f.cmd) != cmd) {
                continue;
            }
            const auto name = GameNet().pbAdapter().requestTable().find(cmd);
            if (name == GameNet().pbAdapter().requestTable().end() || f.body.empty()) {
                out.push_back(nlohmann::json());
                continue;
            }
            out.push_back(native::pb::MessageReader(schema->parse("texas.net.proto." + name->second, f.body))
                              .toTable());
        }
        return out;
    }
    // Waits (bounded) until the server has received n requests of that command.
    bool waitRequests(int cmd, size_t n) {
        return pumpUntil([&] { return requests(cmd).size() >= n; });
    }

    // Waits (bounded) until every answer to the requests sent so far has been handled, and the server
    // has received them all: a probe sent now is received and answered after them on the one
    // connection, and the client hands answers over in order. Needs no guess of how long that takes.
    bool settle() {
        answer(kProbe, {0});
        const auto answered = std::make_shared<bool>(false);
        NetRequest probe;
        probe.cmd = kProbe;
        probe.callback = [answered](const NetResponse&) { *answered = true; };
        GameNet().send(std::move(probe));
        return pumpUntil([&] { return *answered; });
    }
    // A command the table never sends.
    static constexpr int kProbe = CMD::GAME_CANCER_PAYATTENTION;

    // --- pushes ---
    native::pb::MessageReader message(const std::string& name, const nlohmann::json& table) {
        return support::message(*schema, "texas.net.proto." + name, table);
    }
    void push(int event, int cmd, const std::string& name, const nlohmann::json& table, int ret = 0) {
        NetResponse r;
        r.cmd = cmd;
        r.ret = ret;
        if (ret == 0) {
            r.model = message(name, table);
        }
        ko::event().dispatchEvent(event, r);
    }
    static nlohmann::json user(int64_t uin, int seat, int status, int64_t chips) {
        return {{"uin", uin},
                {"seatid", seat},
                {"status", status},
                {"chips", chips},
                {"nick", "u" + std::to_string(uin)}};
    }
    // The player's own entry into desk 7 of room 10009 with two seated bots and the player watching.
    void enterOwn(nlohmann::json extra = nlohmann::json::object()) {
        nlohmann::json enter = {{"op_uin", kMe},
                                {"deskid", 7},
                                {"roomid", 10009},
                                {"seat_limit", 9},
                                {"status", 0},
                                {"users", {user(2001, 0, 1020, 500), user(2002, 1, 1020, 500)}},
                                {"cm_data", {{"name", "desk"}, {"remain_time", 3600}, {"master_uin", 2001}}}};
        enter.update(extra);
        push(ET::NET_INPUT_GAME_EVT, CMD::INPUT_GAME_EVT, "EvtDeskUserEnter", enter);
    }

    // --- clocks ---
    // Hands socket events to the frame loop (the request clock unchanged) until done or the bound.
    template <class Pred> bool pumpUntil(Pred done, std::chrono::milliseconds max = std::chrono::seconds(5)) {
        return support::pumpIo(ferry, done, max);
    }
    // Steps the engine clock and the request clock together by `seconds`.
    void step(double seconds, double dt = 0.05) { support::runClock(seconds, dt, &ferry); }

    Desk& desk() { return *Cache::instance().desk; }

    std::shared_ptr<GameScene> scene;
    ferry::ScriptFerry ferry;
    ScriptedServer server;
    std::shared_ptr<native::pb::SchemaRuntime> schema;
    std::shared_ptr<TestPlatform> platform;
    std::shared_ptr<GameController> game;

private:
    std::vector<ferry::Frame> answerOf(const ferry::Frame& request) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = answers_.find(static_cast<int>(request.cmd));
        if (it == answers_.end()) {
            return {};
        }
        ferry::Frame f;
        f.cmd = request.cmd;
        f.seq = request.seq;
        f.ret = it->second.ret;
        if (!it->second.message.empty()) {
            f.body = support::bytes(*schema, "texas.net.proto." + it->second.message, it->second.body);
        }
        return {f};
    }

    std::mutex mutex_;
    std::map<int, Answer> answers_;
};

} // namespace tablefixture
