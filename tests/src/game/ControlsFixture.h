// ControlsFixture: the scene the tests of the player's controls stand on (the action bar, the
// pre-action boxes, the time-bank button, the menu, the small widgets, the self-check): the engine's
// director with the game scene and its root layers, the framework's bus and log, the event names, the
// resources as the client finds them (layouts and generated art), the English text table, the stores
// with an empty desk model and the own uin, the desktop stub as platform (sound off, vibrations recorded),
// and a bare table view on the game layer with a recording host. The clock is stepped by hand (`run`);
// `listen` records the payloads of an event; touches are injected at design points.
#pragma once

#include "support/ScriptedServer.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "core/ET.h"
#include "core/GameScene.h"
#include "core/LayerManager.h"
#include "engine/core/Director.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Widget.h"
#include "framework/Ko.h"
#include "modules/game/GameView.h"
#include "music/MusicPlayer.h"
#include "native/ferry/ScriptFerry.h"
#include "native/protobuf/SchemaRuntime.h"
#include "native/protobuf/TableFill.h"
#include "net/Net.h"
#include "platform/windows/WindowsPlatform.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"
#include "src/res/TestRes.h"
#include "support/FakeGameViewHost.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <any>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ControlsPlatform : public WindowsPlatform {
public:
    ControlsPlatform() : WindowsPlatform(DevSettings::defaults()) {}
    void playVibrate(std::optional<int> ms) override { vibrations.push_back(ms.value_or(0)); }
    int getBatteryLevel() override { return battery; }
    void setHeaderStatus(int headerSwitch) override { headerSwitches.push_back(headerSwitch); }
    // No sound: the sound player made here outlives the test, and nothing here listens to sounds.
    bool isOpenSound() override { return false; }
    std::vector<int> vibrations;
    std::vector<int> headerSwitches;
    int battery = 50;
};

class ControlsFixture : public ::testing::Test {
protected:
    static constexpr int64_t kMe = 10001;
    static constexpr int64_t kRoom = 10009;

    void SetUp() override {
        eng::Director::getInstance()->reset();
        ko::load();
        ko::log().setSink([this](const std::string& record) { logged.push_back(record); });
        ET::build();
        dir = useTestResources("controls");
        ASSERT_TRUE(GameRes::load(readSourceRes));
        ASSERT_TRUE(GameTxt::load("en", readSourceRes));
        platform = std::make_shared<ControlsPlatform>();
        ko::get().platform = platform;
        MusicPlayer::load();
        Desk::install();
        Cache::instance().reset();
        Cache::instance().user->data["uin"] = kMe;
        RoomInfo room;
        room.id = kRoom;
        room.small_blind = 10;
        room.big_blind = 20;
        Cache::instance().Config->_roomList[kRoom] = room;
        desk().roomid = kRoom;
        scene = GameScene::create();
        LayerManager::get().init(scene);
        eng::Director::getInstance()->runWithScene(scene);
        view = std::make_shared<GameView>();
        host = std::make_shared<FakeGameViewHost>();
        view->setHost(host);
        LayerManager::get().GameLayer->addChild(view);
    }
    void TearDown() override {
        if (server) {
            ferry.disconnect();
            ferry.delAllRspCallbacks();
            ferry.clearEvents();
            Net::unload();
            server.reset();
        }
        ko::log().setSink({});
        eng::Director::getInstance()->reset();
        ko::get().platform.reset();
        eng::UserDefault::destroyInstance();
        std::filesystem::remove_all(dir);
    }

    // Steps the clock by `seconds` in frames of `step`.
    static void run(double seconds, double step = 0.05) {
        const int frames = static_cast<int>(std::lround(seconds / step));
        for (int i = 0; i < frames; ++i) {
            eng::Director::getInstance()->tick(static_cast<float>(step));
        }
    }
    static eng::Director& director() { return *eng::Director::getInstance(); }
    static Desk& desk() { return *Cache::instance().desk; }

    // A layout part added to the view at its own position; the tree, or null.
    std::shared_ptr<eng::ui::Widget> loadPart(const std::string& file, int z = 0) {
        auto part = eng::ui::LayoutLoader::load(file);
        if (part) {
            view->addChild(part, z);
        }
        return part;
    }
    // The centre of a node in world (design) points.
    static eng::Vec2 centre(const std::shared_ptr<eng::Node>& node) {
        const eng::Size s = node->getContentSize();
        return node->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    static bool tap(const std::shared_ptr<eng::Node>& node) { return director().injectTap(centre(node)); }

    // Records every payload of the event; tables read back with `tables`.
    void listen(int id) {
        ko::event().addEvent(id, [this, id](const std::any& p) { heard[id].push_back(p); });
    }
    std::vector<nlohmann::json> tables(int id) {
        std::vector<nlohmann::json> out;
        for (const auto& p : heard[id]) {
            const auto* j = std::any_cast<nlohmann::json>(&p);
            out.push_back(j ? *j : nlohmann::json());
        }
        return out;
    }
    int count(int id) { return static_cast<int>(heard[id].size()); }
    int loggedWith(const std::string& text) const {
        int n = 0;
        for (const auto& r : logged) {
            n += r.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    // --- the network client against a scripted server on 127.0.0.1 (for the widgets' own requests) ---
    void startNet(ScriptedServer::Script script) {
        schema = native::pb::SchemaRuntime::create({std::string(std::getenv("TEXAS_SOURCE_DIR")) + "/res"});
        ASSERT_TRUE(schema->import("texas_net.proto")) << schema->lastError();
        Net::load(ferry, schema);
        server = std::make_unique<ScriptedServer>();
        server->setScript(std::move(script));
        GameNetPtr()->start({{"127.0.0.1", server->port()}});
        ASSERT_TRUE(GameNetPtr()->connect());
        ASSERT_TRUE(server->waitAccepted(1));
    }
    std::string serialized(const std::string& name, const nlohmann::json& table) {
        auto message = schema->newMessage("texas.net.proto." + name);
        native::pb::TableFill::fill(*message, table);
        return native::pb::SchemaRuntime::serialize(*message);
    }
    // Hands socket events over (no engine time passes) until `done`, within a few seconds of real time.
    template <class Pred> bool pumpIo(Pred done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            ferry.waitForIo(std::chrono::milliseconds(10));
            ferry.update(0.f);
        }
        return true;
    }

    ferry::ScriptFerry ferry;
    std::shared_ptr<native::pb::SchemaRuntime> schema;
    std::unique_ptr<ScriptedServer> server;

    std::filesystem::path dir;
    std::shared_ptr<ControlsPlatform> platform;
    std::shared_ptr<GameScene> scene;
    std::shared_ptr<GameView> view;
    std::shared_ptr<FakeGameViewHost> host;
    std::map<int, std::vector<std::any>> heard;
    std::vector<std::string> logged;
};
