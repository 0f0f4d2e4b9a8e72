/*
 * The game module is one replaceable instance that builds the scene and opens the connection.
 * Entering the scene first starts connecting, then sets up layers, modules and overlay, runs the
 * scene and registers the event handlers that carry the sign-in on. Those handlers fetch the
 * current instance when they fire, so they hold no pointer to one that a later run has replaced.
 * Errors are turned into a report here and leave through the platform bridge.
 */
#include "TexasApi/TexasGame.h"

#include "cache/Cache.h"
#include "core/ET.h"
#include "core/LayerManager.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "framework/Ko.h"
#include "modules/ModuleManager.h"
#include "modules/game/oxacomponents/InteractPhizManager.h"
#include "modules/game/oxacomponents/VoiceManager.h"
#include "modules/global/GlobalController.h"
#include "net/Net.h"
#include "platform/Platform.h"
#include "res/GameRes.h"
#include "res/config/GameGlobals.h"
#include "update/UpdateManager.h"

namespace {
std::unique_ptr<TexasGame>& slot() {
    static std::unique_ptr<TexasGame> g;
    return g;
}
} // namespace

void TexasGame::load() {
    VoiceManager::reset();
    InteractPhizManager::reset();
    InteractPhizManager::get().init();
    UpdateManager::load();
    slot() = std::make_unique<TexasGame>();
    if (const auto& platform = ko::get().platform) {
        // Goes through get() instead of capturing the instance, so the reset reaches whichever
        // instance is current when the platform calls it.
        platform->setLoginTryReset([] { TexasGame::get().loginTryNum = 0; });
    }
}

// Creates a plain instance when load() has not run yet, which lets the error handler report
// failures of the configuration step.
TexasGame& TexasGame::get() {
    if (!slot()) {
        slot() = std::make_unique<TexasGame>();
    }
    return *slot();
}

void TexasGame::enterScene() {
    loginTryNum = 0;
    // The result is ignored: the scene is built even when there is no server list or no bridge.
    init();
    scene_ = GameScene::create();
    LayerManager::get().init(scene_);
    ModuleManager::get().init();
    if (const auto& global = ModuleManager::get().global) {
        global->show();
    }
    // Warms the texture cache; the images are small and the result is not needed.
    for (const auto& image : GameRes::list("preLoadingImg")) {
        eng::TextureCache::getInstance().addImage(image);
    }
    eng::Director::getInstance()->runWithScene(scene_);
    G().GAME_HOT_UPDATE = true;
    UpdateManager::initUI(scene_);
    computeUpdateFileMd5();
    ko::event().addEvent(ET::LOGIN_NET_GOTO_LOGIN, [] { TexasGame::get().login(); });
    ko::event().addEvent(ET::LOGIN_NET_IP_CHANGE, [] { TexasGame::get().reLogin(); });
    ko::event().addEvent(ET::LOGIN_HOT_UPDATE_CACEL_ENTER_GAME,
                         [] { TexasGame::get().getUserInfoFromServer(); });
}

bool TexasGame::init() {
    const auto& platform = ko::get().platform;
    const auto net = GameNetPtr();
    if (!platform || !net) {
        logw("no platform bridge or network client: not connecting", TAG);
        return false;
    }
    const AddressList list = platform->getOxaHost();
    if (list.empty()) {
        // With no address to try, a new list is requested, and this call ends without connecting.
        net->requestOxaReObtainIP(true);
        return false;
    }
    auto& g = G();
    // The first entry becomes the current address and is also kept as the old one, while the
    // network client below gets the whole list.
    g.SERVERIP = list.front().ip;
    g.SERVERPORT = list.front().port;
    g.SERVERIP_OLD = g.SERVERIP;
    g.SERVERPORT_OLD = g.SERVERPORT;
    // An open connection is kept and not started again. Sign-in is then called directly, but only
    // once the hot update is marked as done.
    if (net->isConnected()) {
        if (g.ALREADY_HOTUPADED) {
            login();
        }
        return true;
    }
    net->start(list);
    net->connect();
    return true;
}

void TexasGame::reLogin() {
    init();
}

void TexasGame::computeUpdateFileMd5() {
    G().STRING_UPDATE_FILE_MD5 = UpdateManager::manifestDigest();
}

// Works with whatever is loaded at the time: without a user or its uin the uid is "0", without a
// channel the text is empty, and without a platform debug is "0".
nlohmann::json TexasGame::errorReport(const std::string& text) {
    const auto& g = G();
    const auto& platform = ko::get().platform;
    std::string uid = "0";
    if (const auto& user = Cache::instance().user) {
        if (const auto uin = user->uin()) {
            uid = std::to_string(*uin);
        }
    }
    return {{"host", "http://" + g.HOST_NAME + "/client/exc/record"},
            {"content", text},
            {"channel", g.GAME_CHANNEL_NAME.value_or("")},
            {"uid", uid},
            {"debug", platform && platform->isDebugEnv() ? "1" : "0"},
            {"version", g.GAME_BASE_VERSION}};
}

void TexasGame::uploadError(const std::string& text) {
    if (const auto& platform = ko::get().platform) {
        platform->uploadError(errorReport(text));
    } else {
        loge("no platform bridge to upload the error report", TAG);
    }
}
