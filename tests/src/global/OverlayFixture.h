// The overlay module in a built scene, as start-up leaves it: the registry's controllers, the overlay
// shown on the root layer Global, the resource and text tables, a fresh key-value store, and the
// network client on its own socket library (connected to a ScriptedServer when a test asks). The
// desktop stub records what the overlay asks of the host. Clocks are stepped by hand: step() hands
// socket events over on the socket library's clock and ticks the engine by the same time.
#pragma once

#include "support/ScriptedServer.h"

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

class OverlayPlatform : public WindowsPlatform {
public:
    OverlayPlatform() : WindowsPlatform(DevSettings::defaults()) {}
    bool judgeInBack() override {
        calls.emplace_back("judgeInBack");
        return inBack;
    }
    bool getOxaIsAccountChange() override {
        calls.emplace_back("accountChange");
        return accountChange;
    }
    // Records whether the voice player still counted a recording when it was dropped.
    void cancelRecordVoice() override {
        calls.emplace_back(VoiceManager::get().isRecordingVoice ? "cancelRecordVoice(recording)"
                                                                : "cancelRecordVoice");
    }
    void notifyOxaError(const std::optional<Json>& notice) override {
        errors.emplace_back(notice ? notice->value("type", -1) : -1,
                            eng::Director::getInstance()->getTotalTime());
    }
    void setOxaMethod(int method) override { methods.push_back(method); }
    void removeWebView() override { calls.emplace_back("removeWebView"); }
    bool called(const std::string& name) const {
        return std::find(calls.begin(), calls.end(), name) != calls.end();
    }

    bool inBack = true;
    bool accountChange = false;
    std::vector<std::string> calls;
    std::vector<std::pair<int, double>> errors; // (type, engine time)
    std::vector<int> methods;
};

class OverlayTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.05f;
    static constexpr int64_t kMe = 10001;

    void SetUp() override {
        eng::Director::getInstance()->reset();
        ko::load();
        ET::build();
        auto& g = G();
        g.GAME_HOT_UPDATE = false;
        g.GAME_BACKGROUND = false;
        dir = useTestResources("overlay");
        ASSERT_TRUE(GameRes::load(readSourceRes));
        ASSERT_TRUE(GameTxt::load("en", readSourceRes));
        Desk::install();
        Cache::instance().reset();
        Cache::instance().user->data["uin"] = kMe;
        platform = std::make_shared<OverlayPlatform>();
        ko::get().platform = platform;
        VoiceManager::reset();
        MusicPlayer::load();
        schema = native::pb::SchemaRuntime::create({std::string(std::getenv("TEXAS_SOURCE_DIR")) + "/res"});
        ASSERT_TRUE(schema->import("texas_net.proto")) << schema->lastError();
        Net::load(ferry, schema);

        scene = GameScene::create();
        LayerManager::get().init(scene);
        eng::Director::getInstance()->runWithScene(scene);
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
    static double now() { return eng::Director::getInstance()->getTotalTime(); }

    static void raise(int id, const nlohmann::json& payload) { ko::event().dispatchEvent(id, payload); }

    // One frame: the engine, then socket events and request time-outs on the socket library's clock
    // (so a request sent at engine time t times out at t + its time-out).
    void step(float dt = kStep) {
        eng::Director::getInstance()->tick(dt);
        ferry.update(dt);
    }
    void run(double seconds, float dt = kStep) {
        const double end = now() + seconds - 1e-6;
        while (now() < end) {
            step(dt);
        }
    }
    // Hands socket events over (no time passes) until `done`, within a few seconds of real time.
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

    void connectTo(ScriptedServer& server) {
        auto net = GameNetPtr();
        net->start({{"127.0.0.1", server.port()}});
        ASSERT_TRUE(net->connect());
        const int before = signIns;
        ASSERT_TRUE(pumpIo([&] { return signIns > before; }));
        ASSERT_TRUE(server.waitAccepted(1));
    }

    std::string serialized(const std::string& name, const nlohmann::json& table) {
        auto message = schema->newMessage("texas.net.proto." + name);
        native::pb::TableFill::fill(*message, table);
        return native::pb::SchemaRuntime::serialize(*message);
    }

    std::filesystem::path dir;
    ferry::ScriptFerry ferry;
    std::shared_ptr<native::pb::SchemaRuntime> schema;
    std::shared_ptr<OverlayPlatform> platform;
    std::shared_ptr<GameScene> scene;
    int signIns = 0, intoBackground = 0, backToGame = 0, goldRefreshes = 0;
};
