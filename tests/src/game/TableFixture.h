// TableFixture: the real table controller with its real table view on a scene, the real network client
// connected to a scripted server on 127.0.0.1, and fresh stores with the own uin 1001 and the room
// 10009 (blinds 1/2). The server answers each request command as the test scripts it (no script: no
// answer) and keeps every request it receives; pushes are dispatched to the controller as the push
// table would, with messages built from plain tables. The engine clock and the request clock are
// stepped by hand; socket I/O is waited for with short bounded waits. Records what the controller asks
// of the overlay and the host app.
#pragma once

#include "src/desk/DeskFixture.h"
#include "src/res/TestRes.h"
#include "support/ScriptedServer.h"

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

constexpr int64_t kMe = 1001;

// The desktop stub, recording what the table tells the host app and asks of the device.
class RecordingPlatform : public WindowsPlatform {
public:
    RecordingPlatform() : WindowsPlatform(DevSettings::defaults()) {}
    void notifyOxaSuccess(const Json& notice) override { successes.push_back(notice); }
    void notifyOxaError(const std::optional<Json>& notice) override {
        errors.push_back(notice.value_or(Json()));
    }
    void notifyOxaExit(const Json& notice) override { exits.push_back(notice); }
    void startRecordVoice(const std::string& path, int, JsonCallback cb) override {
        recordPaths.push_back(path);
        startAnswer = std::move(cb);
    }
    void stopRecordVoice(JsonCallback cb) override { stopAnswer = std::move(cb); }
    void uploadFile(const Json& upload) override { uploads.push_back(upload); }

    std::vector<Json> successes, errors, exits, uploads;
    std::vector<std::string> recordPaths;
    JsonCallback startAnswer, stopAnswer;
};

class TableFixture : public ::testing::Test {
protected:
    struct Answer {
        Answer(int code = 0, std::string name = {}, nlohmann::json table = nlohmann::json::object())
            : ret(code), message(std::move(name)), body(std::move(table)) {}
        int ret = 0;
        std::string message; // empty: no body
        nlohmann::json body = nlohmann::json::object();
    };

    void SetUp() override {
        eng::Director::getInstance()->reset();
        ko::load();
        ET::build();
        deskfixture::freshDesk(kMe);
        ASSERT_TRUE(GameTxt::load("en", readSourceRes));
        scene = GameScene::create();
        LayerManager::get().init(scene);
        eng::Director::getInstance()->runWithScene(scene);

        const char* root = std::getenv("TEXAS_SOURCE_DIR");
        schema = native::pb::SchemaRuntime::create({std::string(root ? root : ".") + "/res"});
        ASSERT_TRUE(schema->import("texas_net.proto")) << schema->lastError();
        platform = std::make_shared<RecordingPlatform>();
        ko::get().platform = platform;
        watchOverlay();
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
        auto m = schema->newMessage("texas.net.proto." + name);
        EXPECT_TRUE(m) << name;
        EXPECT_TRUE(native::pb::TableFill::fill(*m, table)) << name << " " << table.dump();
        return native::pb::MessageReader(m);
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
    // Steps the engine clock and the request clock together by `seconds`.
    void step(double seconds, double dt = 0.05) {
        for (double t = 0; t < seconds - 1e-9; t += dt) {
            eng::Director::getInstance()->tick(static_cast<float>(dt));
            ferry.update(static_cast<float>(dt));
        }
    }

    Desk& desk() { return *Cache::instance().desk; }

    std::shared_ptr<GameScene> scene;
    ferry::ScriptFerry ferry;
    ScriptedServer server;
    std::shared_ptr<native::pb::SchemaRuntime> schema;
    std::shared_ptr<RecordingPlatform> platform;
    std::shared_ptr<GameController> game;
    std::vector<std::string> toasts;
    std::vector<nlohmann::json> dialogs; // OPEN_VIEW_DIALOG payloads
    int resyncs = 0;

private:
    void watchOverlay() {
        ko::event().addEvent(ET::GLOBAL_TOAST, [this](const std::any& p) {
            if (const auto* t = std::any_cast<nlohmann::json>(&p)) {
                toasts.push_back(t->value("txt", ""));
            }
        });
        ko::event().addEvent(ET::OPEN_VIEW_DIALOG, [this](const std::any& p) {
            if (const auto* t = std::any_cast<nlohmann::json>(&p)) {
                dialogs.push_back(*t);
            }
        });
        ko::event().addEvent(ET::APPLICATION_ACTIONS_EVENT, [this] { ++resyncs; });
    }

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
            auto m = schema->newMessage("texas.net.proto." + it->second.message);
            native::pb::TableFill::fill(*m, it->second.body);
            f.body = native::pb::SchemaRuntime::serialize(*m);
        }
        return {f};
    }

    std::mutex mutex_;
    std::map<int, Answer> answers_;
};

} // namespace tablefixture
