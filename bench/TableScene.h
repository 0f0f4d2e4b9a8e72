// TableScene: the real table screen for the benchmarks, with no network: the shipped resource and
// text tables, the schema, the generated art, a desk model holding the player's own entry into a desk
// of nine seated players in the middle of a hand (the turn, the flop and its bets, two pots, one player
// all-in and one folded), and the table view built for it as the table controller builds it at the
// own entry. Header-only; frame-loop thread only.
#pragma once

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "core/ET.h"
#include "core/GameScene.h"
#include "core/LayerManager.h"
#include "engine/core/Director.h"
#include "engine/render/RenderPaths.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/LayoutLoader.h"
#include "framework/Ko.h"
#include "modules/game/GameView.h"
#include "native/protobuf/MessageReader.h"
#include "native/protobuf/SchemaRuntime.h"
#include "native/protobuf/TableFill.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace tablebench {

constexpr int64_t kMe = 1001;
constexpr int64_t kRoom = 10009;

// Where the shipped resources and the generated art are: <source>/res and <build>/res.
inline void useResources() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path build = fs::canonical("/proc/self/exe", ec).parent_path().parent_path();
    auto& files = eng::FileUtils::getInstance();
    files.setResourceRoots({std::string(TEXAS_SOURCE_ROOT) + "/", build.string() + "/"});
    files.setSearchPaths({"res/"});
    eng::RenderPaths::setResolver(
        [](const std::string& name) { return eng::FileUtils::getInstance().fullPathForFilename(name); });
}

inline std::optional<std::string> readRes(const std::string& path) {
    std::ifstream in(std::string(TEXAS_SOURCE_ROOT) + "/res/" + path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::shared_ptr<native::pb::SchemaRuntime> importSchema() {
    auto rt = native::pb::SchemaRuntime::create({std::string(TEXAS_SOURCE_ROOT) + "/res"});
    return rt->import("texas_net.proto") ? rt : nullptr;
}

// The configuration: tables, stores with the own uin and the desk's room. Only errors are logged.
inline bool configure() {
    ko::load();
    ko::log().setLogLvl(1);
    ET::build();
    if (!GameRes::load(readRes) || !GameTxt::load("en", readRes)) {
        return false;
    }
    Desk::install();
    auto& cache = Cache::instance();
    cache.reset();
    cache.user->data["uin"] = kMe;
    RoomInfo room;
    room.id = kRoom;
    room.carry_min = 200;
    room.small_blind = 50;
    room.big_blind = 100;
    cache.Config->_roomList[kRoom] = room;
    return true;
}

// The own entry's answer in the middle of a hand on the turn.
inline nlohmann::json midHandEntry() {
    nlohmann::json users = nlohmann::json::array();
    for (int seat = 0; seat < 9; ++seat) {
        const int64_t uin = seat == 0 ? kMe : 2000 + seat;
        const int status = seat == 4 ? 1040 : seat == 7 ? 1050 : 1030;
        users.push_back({{"uin", uin},
                         {"seatid", seat},
                         {"status", status},
                         {"chips", seat == 4 ? 0 : 12000 + seat * 731},
                         {"round_chips", seat % 3 == 0 ? 0 : 200 * seat},
                         {"nick", "Player " + std::to_string(seat + 1)},
                         {"cards", seat == 0 ? nlohmann::json({1, 51}) : nlohmann::json::array()}});
    }
    return {{"roomid", kRoom},
            {"op_uin", kMe},
            {"status", 1},
            {"deskid", 77},
            {"dealer_seatid", 3},
            {"next_uin", 2005},
            {"player_op_past_time", 6},
            {"total_chips", 9400},
            {"users", users},
            {"share_cards", {13, 34, 47, 20}},
            {"play_info", {{"cards", {1, 51}}, {"min_bet", 600}, {"max_bet", 12000}, {"status", 1030}}},
            {"total_chips_detail", {{{"chips", 6000}}, {{"chips", 1400}}}},
            {"seat_limit", 9},
            {"invite_code", "483920"},
            {"carry_min_multi", 1},
            {"carry_max_multi", 3},
            {"cm_data", {{"name", "Friday"}}}};
}

// The own entry's answer between two hands: the same nine players seated and ready, no cards, no
// bets, nobody to act.
inline nlohmann::json betweenHandsEntry() {
    nlohmann::json entry = midHandEntry();
    entry["status"] = 0;
    for (const char* gone :
         {"next_uin", "player_op_past_time", "share_cards", "play_info", "total_chips_detail"}) {
        entry.erase(gone);
    }
    entry["total_chips"] = 0;
    for (auto& user : entry["users"]) {
        user["status"] = 1020;
        user["round_chips"] = 0;
        user["cards"] = nlohmann::json::array();
    }
    return entry;
}

// The entry answer (by default mid-hand) applied to the desk model as the table controller applies
// the own entry.
inline bool applyEntry(native::pb::SchemaRuntime& schema, const nlohmann::json& entry = midHandEntry()) {
    auto message = schema.newMessage("texas.net.proto.EvtDeskUserEnter");
    if (!message || !native::pb::TableFill::fill(*message, entry)) {
        return false;
    }
    Desk& desk = *Cache::instance().desk;
    desk.updateCacheByInput(native::pb::MessageReader(message));
    desk.isGameSettling = false;
    return true;
}

// The scene with its root layers and the table view built for the entry, as the table module shows it
// and the controller applies the own entry.
inline std::shared_ptr<GameView> buildTable(std::shared_ptr<GameScene>& scene) {
    scene = GameScene::create();
    LayerManager::get().init(scene);
    eng::Director::getInstance()->runWithScene(scene);
    auto view = GameView::create({{"name", "main"}}, {});
    view->setRiverDelay(1.4);
    view->initUser();
    view->userEnter(kMe);
    return view;
}

} // namespace tablebench
