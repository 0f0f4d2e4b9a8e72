// ControlsFixture: the scene the tests of the player's controls stand on (the action bar, the
// pre-action boxes, the time-bank button, the menu, the small widgets, the self-check): the engine's
// director with the game scene and its root layers, the framework's bus and log, the event names, the
// resources as the client finds them (layouts and generated art), the English text table, the stores
// with an empty desk model and the own uin, the desktop stub as platform (sound off, vibrations recorded),
// and a bare table view on the game layer with a recording host, all from the harness of
// tests/support. The clock is stepped by hand (`run`); `listen` records the payloads of an event;
// touches are injected at design points.
#pragma once

#include "support/Clock.h"
#include "support/EventRecorder.h"
#include "support/Messages.h"
#include "support/Scene.h"
#include "support/SceneQuery.h"
#include "support/ScriptedServer.h"
#include "support/SocketPump.h"
#include "support/TestPlatform.h"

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

class ControlsFixture : public ::testing::Test, public support::EventRecorder {
protected:
    static constexpr int64_t kMe = support::kMe;
    static constexpr int64_t kRoom = 10009;

    void SetUp() override {
        support::freshFramework();
        captureLog();
        dir = useTestResources("controls");
        ASSERT_TRUE(support::loadResources());
        ASSERT_TRUE(support::loadTexts());
        platform = std::make_shared<TestPlatform>();
        // No sound: the sound player made here outlives the test, and nothing here listens to sounds.
        platform->soundOn = false;
        ko::get().platform = platform;
        MusicPlayer::load();
        support::freshStores(kMe);
        RoomInfo room;
        room.id = kRoom;
        room.small_blind = 10;
        room.big_blind = 20;
        Cache::instance().Config->_roomList[kRoom] = room;
        desk().roomid = kRoom;
        scene = support::runScene();
        host = std::make_shared<FakeGameViewHost>();
        view = support::bareView(host);
    }
    void TearDown() override {
        if (server) {
            ferry.disconnect();
            ferry.delAllRspCallbacks();
            ferry.clearEvents();
            Net::unload();
            server.reset();
        }
        releaseLog();
        eng::Director::getInstance()->reset();
        ko::get().platform.reset();
        eng::UserDefault::destroyInstance();
        std::filesystem::remove_all(dir);
    }

    // Steps the clock by `seconds` in frames of `step`.
    static void run(double seconds, double step = 0.05) { support::runClock(seconds, step); }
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
    static eng::Vec2 centre(const std::shared_ptr<eng::Node>& node) { return support::centreOf(node); }
    static bool tap(const std::shared_ptr<eng::Node>& node) { return support::tap(node); }

    // --- the network client against a scripted server on 127.0.0.1 (for the widgets' own requests) ---
    void startNet(ScriptedServer::Script script) {
        ASSERT_TRUE(support::wireSchema(schema)) << schema->lastError();
        Net::load(ferry, schema);
        server = std::make_unique<ScriptedServer>();
        server->setScript(std::move(script));
        GameNetPtr()->start({{"127.0.0.1", server->port()}});
        ASSERT_TRUE(GameNetPtr()->connect());
        ASSERT_TRUE(server->waitAccepted(1));
    }
    std::string serialized(const std::string& name, const nlohmann::json& table) {
        return support::bytes(*schema, "texas.net.proto." + name, table);
    }
    // Hands socket events over (no engine time passes) until `done`, within a few seconds of real time.
    template <class Pred> bool pumpIo(Pred done) { return support::pumpIo(ferry, done); }

    ferry::ScriptFerry ferry;
    std::shared_ptr<native::pb::SchemaRuntime> schema;
    std::unique_ptr<ScriptedServer> server;

    std::filesystem::path dir;
    std::shared_ptr<TestPlatform> platform;
    std::shared_ptr<GameScene> scene;
    std::shared_ptr<GameView> view;
    std::shared_ptr<FakeGameViewHost> host;
};
