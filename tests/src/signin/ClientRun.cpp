/*
 * Runs the game client inside the test process against servers on the loopback addresses, on a
 * clock that moves only as the test steps it. The constructor puts the process-wide singletons
 * into a starting state and writes a settings file for this run; start() then boots the client,
 * either directly or with a scripted Android host behind it. After that pumpUntil() drives
 * network, web transfers, host and frames, and the helpers for the guide and for sitting down wait
 * through it. Because that state is shared by the whole process, two runs must not overlap; the
 * destructor takes it down again.
 */
#include "ClientRun.h"

#include "TexasApi/TexasApi.h"
#include "TexasApi/TexasConfig.h"
#include "TexasApi/TexasGame.h"
#include "cache/Cache.h"
#include "cache/Desk.h"
#include "core/ET.h"
#include "engine/core/Director.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/services/UserDefault.h"
#include "framework/Ko.h"
#include "modules/ModuleManager.h"
#include "modules/game/GameController.h"
#include "modules/global/GlobalController.h"
#include "modules/global/GlobalView.h"
#include "modules/global/GuideView.h"
#include "native/ferry/ScriptFerry.h"
#include "native/konative/KoNative.h"
#include "net/Net.h"
#include "platform/android/AndroidPlatform.h"
#include "platform/windows/DevSettings.h"
#include "res/config/CMD.h"
#include "res/config/GameGlobals.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The environment variable wins over the path compiled in.
std::string sourceRoot() {
    const char* root = std::getenv("TEXAS_SOURCE_DIR");
    return root ? root : TEXAS_SOURCE_ROOT;
}

nlohmann::json addressList(const std::vector<int>& ports) {
    nlohmann::json list = nlohmann::json::array();
    for (size_t i = 0; i < ports.size(); ++i) {
        list.push_back({{"ip", "127.0.0." + std::to_string(i + 1)}, {"port", ports[i]}});
    }
    return list;
}

} // namespace

// Reads the file anew on each call. If it cannot be opened the parser gets empty input and throws,
// so a wrong source root shows up here.
nlohmann::json ClientRun::devSettings() {
    std::ifstream in(sourceRoot() + "/res/dev-settings.json");
    return nlohmann::json::parse(in);
}

ClientRun::ClientRun(std::vector<int> ports, bool android, std::string inviteCode)
    : ports_(std::move(ports)), android_(android), inviteCode_(std::move(inviteCode)),
      signingKey_(devSettings()["signing_key"].get<std::string>()) {
    // The process id separates test processes running side by side and the counter separates runs
    // within one: the second run of process 4321 uses texas_signin_4321_2.
    static int runs = 0;
    dir_ = fs::temp_directory_path() /
           ("texas_signin_" + std::to_string(::getpid()) + "_" + std::to_string(++runs));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    eng::Director::getInstance()->reset();
    G().SCHEDULER_COLLECT.reset();
    // A fresh process in the foreground, whatever a run before this one ended in: the socket
    // library delivering, the app active, no update just applied.
    ferry::ScriptFerry::getInstance().resumeSchedule();
    native::KoNative::getInstance().registerApplicationActions(nullptr);
    native::KoNative::getInstance().setApplicationActive(true);
    G().GAME_BACKGROUND = false;
    G().ALREADY_HOTUPADED = false;
    G().STRING_UPDATE_FILE_MD5.clear();
    auto& files = eng::FileUtils::getInstance();
    files.setResourceRoots(
        {sourceRoot(), std::getenv("TEXAS_BUILD_DIR") ? std::getenv("TEXAS_BUILD_DIR") : "."});
    files.setWritablePath(dir_.string());
    eng::UserDefault::destroyInstance();
    native::KoNative::getInstance().setWritablePath(dir_.string());
    native::KoNative::getInstance().setUpdatePath((dir_ / "update").string());

    // The run's settings are the developer settings with only the addresses and the signing key
    // replaced.
    nlohmann::json settings = devSettings();
    settings["addresses"] = addressList(ports_);
    settings["signing_key"] = signingKey_;
    const fs::path file = dir_ / "settings.json";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is handed on.
    std::ofstream(file) << settings.dump();
    DevSettings::setSettingsPath(file.string());
}

// The connection and its callbacks go before the director is reset, so no late answer or push
// reaches a scene that has been torn down. The settings path is cleared before the directory
// holding that file is removed.
ClientRun::~ClientRun() {
    auto& ferry = ferry::ScriptFerry::getInstance();
    ferry.disconnect();
    ferry.delAllRspCallbacks();
    ferry.delAllEventCallbacks();
    ferry.clearEvents();
    eng::Director::getInstance()->reset();
    // The run's sounds go with it, as the audio engine is released when the client ends.
    eng::AudioEngine::end();
    native::StaticBridge::install(nullptr);
    ko::setClock(nullptr);
    eng::UserDefault::destroyInstance();
    DevSettings::setSettingsPath("");
    fs::remove_all(dir_);
}

// Returns false if the client's own start-up fails. Without android_ no host is created and `host`
// stays null, which is why pumpUntil() and errorNotices() test it. The clock is the engine time on
// a fixed base: after 12.5 stepped seconds it reads 1000000012.5.
bool ClientRun::start() {
    // The client's wall clock follows the engine clock, so the 5 s limit on asking for new
    // addresses counts the time the test steps.
    ko::setClock([] { return 1.0e9 + eng::Director::getInstance()->getTotalTime(); });
    if (!android_) {
        if (!TexasApi::run()) {
            return false;
        }
        // The flag is read only here and in the Android branch below, so it must be set before
        // start().
        if (recordOverlay) {
            watch(kToasts | kWaits);
        }
        return true;
    }
    if (!TexasConfig::get().init()) {
        return false;
    }
    // The host is installed and its answers scripted before the game loads, so they are in place
    // for whatever the client asks while starting.
    host = std::make_shared<native::FakeHost>();
    native::StaticBridge::install(host);
    scriptHost();
    native::KoNative::getInstance().setKey(signingKey_);
    G().UNITY_PAY_SECRET = signingKey_;
    ko::get().platform = std::make_shared<AndroidPlatform>();
    TexasGame::load();
    TexasGame::get().enterScene();
    if (recordOverlay) {
        watch(kToasts | kWaits);
    }
    return true;
}

// The keys read from `s` must exist in the developer settings, since operator[] on a const json
// cannot add a missing one.
void ClientRun::scriptHost() {
    const nlohmann::json s = devSettings();
    const auto give = [this](const char* cls, const char* method, nlohmann::json value) {
        host->answer(cls, method, {true, std::move(value), {}});
    };
    // Dumped to text: the client receives a string holding JSON here, not an object, and likewise
    // for get_host.
    give(UTIL, "getRegInfo",
         nlohmann::json{{"channel", "CN_NORMAL"}, {"version", "201"}, {"nick", "phone"}}.dump());
    give(UTIL, "getKey", signingKey_);
    give(UTIL, "getLang", "en");
    give(UTIL, "isDebugEnv", false);
    give(UTIL, "uploadError", nullptr);
    give(OXA, "get_openid", s["account_id"]);
    give(OXA, "get_access_token", s["access_token"]);
    give(OXA, "get_host", addressList(ports_).dump());
    give(OXA, "get_method", 2);
    // An empty invite code means the one in the settings. The json(...) wrapper gives both
    // branches the same type.
    give(OXA, "get_invite_code", inviteCode_.empty() ? s["invite_code"] : json(inviteCode_));
    give(OXA, "get_enter_source", 0);
    give(OXA, "getRemarksName", "[]");
    for (const char* m :
         {"set_method", "notify_success", "notify_error", "notify_exit", "updateHostAndPort"}) {
        give(OXA, m, nullptr);
    }
    // New addresses are "ready" half a second after each request: the same list again.
    host->answer(OXA, "requestOxaReObtainIP",
                 {true, nullptr, {{0, "", nlohmann::json{{"ret", 0}}.dump(), 0.5f}}});
}

bool ClientRun::atTheDesk() {
    const auto& game = ModuleManager::get().game;
    return game && game->desk_init_success && game->hasView() && Cache::instance().desk &&
           Cache::instance().desk->deskid;
}

// Limits the wait by real time, where pumpUntil() counts engine time. The limit is checked between
// slices of up to one engine second, so the wait can overrun by a slice; the slice's result is
// ignored because the loop tests done() again.
bool ClientRun::pumpForReal(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        pumpUntil(done, 1.0);
    }
    return true;
}

std::shared_ptr<eng::Node> ClientRun::guide() {
    const auto& global = ModuleManager::get().global;
    const auto overlay = global ? global->view() : nullptr;
    return overlay ? overlay->getChildByTag(GlobalView::TAG_GUIDE) : nullptr;
}

// If no guide appears within 5 engine seconds the loop does nothing and the result is true.
// Otherwise it taps at most once per step, and false means the guide is still up after the last
// tap.
bool ClientRun::passGuide() {
    pumpUntil([] { return guide() != nullptr; }, 5);
    for (int tap = 0; tap < GuideView::TOTAL_STEP && guide(); ++tap) {
        eng::Director::getInstance()->injectTap({375, 667});
        pump(0.1);
    }
    return guide() == nullptr;
}

std::shared_ptr<GameView> ClientRun::tableView() {
    const auto& game = ModuleManager::get().game;
    return game ? game->gameView() : nullptr;
}

// Needs a desk in the cache, so call it once atTheDesk() holds. An empty result means no answer
// came within 10 engine seconds, as distinct from any code the server returned.
std::optional<int> ClientRun::sitDown() {
    const Desk& desk = *Cache::instance().desk;
    std::set<int64_t> taken;
    for (const DeskUser* u : desk.getUserList()) {
        if (u->seatid) {
            taken.insert(*u->seatid);
        }
    }
    // Takes the lowest free seat: with 0, 1 and 3 taken, it asks for 2.
    int seat = 0;
    while (taken.count(seat)) {
        ++seat;
    }
    const RoomInfo* room = Cache::instance().Config->getRoom(desk.roomid.value_or(0));
    std::optional<int> answer;
    NetRequest r;
    r.cmd = CMD::CMD_GAME_USER_SIT_DOWN;
    r.body = nlohmann::json{{"seat_id", seat}, {"carry_chips", room ? room->carry_min.value_or(0) : 0}};
    r.callback = [&answer](const NetResponse& rsp) { answer = rsp.ret; };
    GameNet().send(std::move(r));
    pumpUntil([&] { return answer.has_value(); }, 10);
    return answer;
}

// done() is tested before the time limit, so a condition met by the last step still counts, and a
// limit of 0 succeeds if it already holds.
bool ClientRun::pumpUntil(const std::function<bool()>& done, double engineSeconds) {
    auto& ferry = ferry::ScriptFerry::getInstance();
    auto* director = eng::Director::getInstance();
    const double end = director->getTotalTime() + engineSeconds;
    while (!done()) {
        if (director->getTotalTime() >= end) {
            return false;
        }
        if (ferry.answerAwaited(kAnswerGrace)) {
            // The clocks stand still while the server answers; its pushes are handed over meanwhile.
            ferry.waitForIo(std::chrono::milliseconds(10));
            ferry.update(0.f);
            continue;
        }
        // Each step hands over network, web and host results first and ticks the director last, so
        // the frame sees what arrived in its own step. The tick is also what moves the time
        // measured against `end`.
        ferry.waitForIo(std::chrono::milliseconds(5));
        ferry.update(kStep);
        // Web transfers (portraits, the hot update) are handed over on the frame loop too.
        auto& http = eng::HttpClient::getInstance();
        // Up to 5 ms of real time per step while a transfer is pending, so the stepped clock does
        // not race far ahead of it.
        if (http.pendingCount() > 0) {
            http.waitForAnswer(std::chrono::milliseconds(5));
        }
        http.poll();
        if (host) {
            host->update(kStep);
        }
        director->tick(kStep);
    }
    return true;
}

// Gives the first argument of each notify_error call, or -1 for a call without an argument list.
// The result is also empty when the run has no host.
std::vector<int> ClientRun::errorNotices() const {
    std::vector<int> types;
    if (host) {
        for (const auto& call : host->callsOf("notify_error")) {
            types.push_back(call.args.is_array() && !call.args.empty() ? call.args[0].get<int>() : -1);
        }
    }
    return types;
}
