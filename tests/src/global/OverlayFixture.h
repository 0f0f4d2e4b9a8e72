// The overlay module in a built scene, as start-up leaves it: the registry's controllers, the overlay
// shown on the root layer Global, the resource and text tables, a fresh key-value store, and the
// network client on its own socket library (connected to a ScriptedServer when a test asks), on the
// harness of tests/support. The desktop stub (TestPlatform) records what the overlay asks of the host.
// Clocks are stepped by hand: step() ticks the engine and hands socket events over on the socket
// library's clock by the same time.
#pragma once

#include "support/Clock.h"
#include "support/Messages.h"
#include "support/Scene.h"
#include "support/ScriptedServer.h"
#include "support/SocketPump.h"
#include "support/TestPlatform.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "common/Util.h"
#include "core/ET.h"
#include "core/GameScene.h"
#include "core/LayerManager.h"
#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/services/UserDefault.h"
#include "framework/Ko.h"
#include "modules/ModuleManager.h"
#include "modules/game/GameController.h"
#include "modules/game/oxacomponents/VoiceManager.h"
#include "modules/global/GlobalController.h"
#include "modules/global/GlobalView.h"
#include "modules/global/GuideView.h"
#include "music/MusicPlayer.h"
#include "native/ferry/ScriptFerry.h"
#include "native/protobuf/SchemaRuntime.h"
#include "native/protobuf/TableFill.h"
#include "net/Net.h"
#include "platform/windows/WindowsPlatform.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"
#include "res/config/GameGlobals.h"
#include "src/res/TestRes.h"

#include <gtest/gtest.h>

#include <filesystem>

class OverlayTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.05f;
    static constexpr int64_t kMe = support::kMe;

    void SetUp() override {
        support::freshFramework();
        auto& g = G();
        g.GAME_HOT_UPDATE = false;
        g.GAME_BACKGROUND = false;
        dir = useTestResources("overlay");
        ASSERT_TRUE(support::loadResources());
        ASSERT_TRUE(support::loadTexts());
        support::freshStores(kMe);
        platform = std::make_shared<TestPlatform>();
        ko::get().platform = platform;
        VoiceManager::reset();
        MusicPlayer::load();
        ASSERT_TRUE(support::wireSchema(schema)) << schema->lastError();
        Net::load(ferry, schema);

        scene = support::runScene();
        ModuleManager::reset();
        ModuleManager::get().init();
        ModuleManager::get().global->show();
        count(ET::LOGIN_NET_GOTO_LOGIN, signIns);
        count(ET::GET_INTO_BACKGROUND, intoBackground);
        count(ET::BACKGROUND_TO_GAME, backToGame);
        count(ET::REFRESH_USER_GOLD, goldRefreshes);
    }

    void TearDown() override {
        ferry.disconnect();
        ferry.delAllRspCallbacks();
        ferry.clearEvents();
        Net::unload();
        ModuleManager::reset();
        eng::Director::getInstance()->reset();
        ko::get().platform.reset();
        eng::UserDefault::destroyInstance();
        std::filesystem::remove_all(dir);
    }

    void count(int id, int& counter) {
        ko::event().addEvent(id, [&counter] { ++counter; });
    }

    GlobalController& controller() { return *ModuleManager::get().global; }
    std::shared_ptr<GlobalView> view() { return std::dynamic_pointer_cast<GlobalView>(controller().view()); }
    static double now() { return support::engineTime(); }

    static void raise(int id, const nlohmann::json& payload) { ko::event().dispatchEvent(id, payload); }

    // One frame: the engine, then socket events and request time-outs on the socket library's clock
    // (so a request sent at engine time t times out at t + its time-out).
    void step(float dt = kStep) { support::runClock(dt, dt, &ferry); }
    void run(double seconds, float dt = kStep) { support::runClock(seconds, dt, &ferry); }
    // Hands socket events over (no time passes) until `done`, within a few seconds of real time.
    template <class Pred> bool pumpIo(Pred done) { return support::pumpIo(ferry, done); }

    void connectTo(ScriptedServer& server) {
        auto net = GameNetPtr();
        net->start({{"127.0.0.1", server.port()}});
        ASSERT_TRUE(net->connect());
        const int before = signIns;
        ASSERT_TRUE(pumpIo([&] { return signIns > before; }));
        ASSERT_TRUE(server.waitAccepted(1));
    }

    std::string serialized(const std::string& name, const nlohmann::json& table) {
        return support::bytes(*schema, "texas.net.proto." + name, table);
    }

    std::filesystem::path dir;
    ferry::ScriptFerry ferry;
    std::shared_ptr<native::pb::SchemaRuntime> schema;
    std::shared_ptr<TestPlatform> platform;
    std::shared_ptr<GameScene> scene;
    int signIns = 0, intoBackground = 0, backToGame = 0, goldRefreshes = 0;
};
