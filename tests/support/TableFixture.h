// TableFixture: a table screen for view tests, without a network: the shipped resource, text and
// layout tables (English), the generated art, a fresh desk model with the own uin and one room, the
// scene with its root layers, and a real GameView made as the table module makes it, with a recording
// host (FakeGameViewHost) or the real controller's host writes (GameController). Pushes are applied to
// the desk model from plain tables, the way the table controller applies them before it calls the
// view. The engine clock is stepped by hand (`run`). Frames can be drawn with SDL's software renderer.
#pragma once

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "core/ET.h"
#include "core/GameScene.h"
#include "core/LayerManager.h"
#include "engine/core/Director.h"
#include "engine/render/RenderPaths.h"
#include "engine/render/Renderer.h"
#include "engine/services/FileUtils.h"
#include "framework/Ko.h"
#include "modules/game/GameView.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"
#include "support/FakeGameViewHost.h"

#include "native/protobuf/MessageReader.h"
#include "native/protobuf/SchemaRuntime.h"
#include "native/protobuf/TableFill.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace tablefixture {

inline std::string sourceDir() {
    const char* root = std::getenv("TEXAS_SOURCE_DIR");
    return root ? root : ".";
}

inline std::string buildDir() {
    const char* root = std::getenv("TEXAS_BUILD_DIR");
    return root ? root : ".";
}

inline std::optional<std::string> readSourceRes(const std::string& path) {
    std::ifstream in(sourceDir() + "/res/" + path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A wire message ("EvtDeskUserEnter", ...) of the shipped schema, filled from a table.
inline native::pb::MessageReader wire(const std::string& name, const nlohmann::json& table) {
    static const auto rt = [] {
        auto r = native::pb::SchemaRuntime::create({sourceDir() + "/res"});
        EXPECT_TRUE(r->import("texas_net.proto")) << r->lastError();
        return r;
    }();
    auto message = rt->newMessage("texas.net.proto." + name);
    EXPECT_NE(message, nullptr) << name;
    EXPECT_TRUE(native::pb::TableFill::fill(*message, table)) << table.dump();
    return native::pb::MessageReader(message);
}

inline nlohmann::json user(int64_t uin, int seat, int status, int64_t chips, nlohmann::json extra = {}) {
    nlohmann::json u = {{"uin", uin},   {"seatid", seat}, {"status", status},
                        {"chips", chips}, {"nick", "p" + std::to_string(uin)}};
    if (extra.is_object()) {
        u.update(extra);
    }
    return u;
}

} // namespace tablefixture

class TableFixture : public ::testing::Test {
protected:
    static constexpr int64_t kMe = 1001;
    static constexpr int64_t kRoom = 10009;

    void SetUp() override {
        eng::Director::getInstance()->reset();
        auto& files = eng::FileUtils::getInstance();
        files.setResourceRoots({tablefixture::sourceDir() + "/", tablefixture::buildDir() + "/"});
        files.setSearchPaths({"res/"});
        eng::RenderPaths::setResolver(
            [](const std::string& name) { return eng::FileUtils::getInstance().fullPathForFilename(name); });
        ko::load();
        ET::build();
        ASSERT_TRUE(GameRes::load(tablefixture::readSourceRes));
        ASSERT_TRUE(GameTxt::load("en", tablefixture::readSourceRes));
        Desk::install();
        auto& cache = Cache::instance();
        cache.reset();
        cache.user->data["uin"] = kMe;
        RoomInfo room;
        room.id = kRoom;
        room.carry_min = 200;
        room.small_blind = 5;
        room.big_blind = 10;
        room.show_rest_card_gold = 20;
        cache.Config->_roomList[kRoom] = room;
        scene = GameScene::create();
        LayerManager::get().init(scene);
        eng::Director::getInstance()->runWithScene(scene);
        fake = std::make_shared<FakeGameViewHost>();
    }

    void TearDown() override {
        view.reset();
        eng::Director::getInstance()->reset();
    }

    Desk& desk() { return *Cache::instance().desk; }

    // The table as the table module shows it, with the recording host.
    std::shared_ptr<GameView> makeView(std::weak_ptr<GameViewHost> host = {}) {
        if (host.expired()) {
            host = fake;
        }
        view = GameView::create({{"name", "main"}}, host);
        return view;
    }

    // An enter push's table: 9 seats, room kRoom, a running hand unless `extra` says otherwise.
    static nlohmann::json enterTable(int64_t op, nlohmann::json users, nlohmann::json extra = {}) {
        nlohmann::json t = {{"roomid", kRoom},       {"op_uin", op},          {"status", 1},
                            {"deskid", 77},          {"next_uin", -1},        {"total_chips", 0},
                            {"users", std::move(users)}, {"carry_min_multi", 1}, {"carry_max_multi", 3},
                            {"seat_limit", 9},       {"invite_code", "483920"}, {"cm_data", {{"name", "Friday"}}}};
        if (extra.is_object()) {
            t.update(extra);
        }
        return t;
    }

    // The player's own entry as the table controller applies it: model, seats, then the entrant.
    void ownEntry(const nlohmann::json& table) {
        desk().isMyGameSettling = false;
        desk().isGameOverSettling = false;
        desk().updateCacheByInput(tablefixture::wire("EvtDeskUserEnter", table));
        if (desk().status.value_or(0) != 0) {
            desk().isGameSettling = false;
        }
        view->riverDelay = 1.4;
        view->initUser();
        view->userEnter(kMe);
    }

    // Steps the engine clock by `step` until `seconds` have passed.
    static void run(double seconds, float step = 0.05f) {
        for (double t = 0; t < seconds - 1e-6; t += step) {
            eng::Director::getInstance()->tick(step);
        }
    }

    // Draws the running scene with SDL's software renderer at 375 x 667 and saves it under the build.
    bool snapshot(const std::string& name) {
        auto renderer = eng::Renderer::create({375, 667, true, true});
        if (!renderer) {
            return false;
        }
        renderer->render(scene);
        return renderer->saveScreenshot(tablefixture::buildDir() + "/" + name);
    }

    std::shared_ptr<GameScene> scene;
    std::shared_ptr<FakeGameViewHost> fake;
    std::shared_ptr<GameView> view;
};
