/*
 * Routes app-wide events to the overlay view and drives the passage through background and
 * foreground. The listeners unpack a payload as a JSON table or a net response and call a handler,
 * which reaches the view through globalView and other modules by raising further events. Requests
 * for the ordinary spinner are counted here, while the view just draws or removes it. On a return
 * to the foreground the connection is cleaned and resumed before the desk query goes out, and the
 * answer, the retry and the failure come back through callbacks that hold the controller weakly.
 */
#include "modules/global/GlobalController.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "common/SK.h"
#include "common/Util.h"
#include "core/ET.h"
#include "engine/services/UserDefault.h"
#include "framework/Ko.h"
#include "framework/event/Payload.h"
#include "framework/log/Log.h"
#include "modules/ModuleManager.h"
#include "modules/game/GameController.h"
#include "modules/game/oxacomponents/VoiceManager.h"
#include "modules/global/GlobalView.h"
#include "music/MusicPlayer.h"
#include "net/Net.h"
#include "platform/Platform.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"
#include "res/config/GameGlobals.h"
#include "res/config/GameStatus.h"

#include <string_view>

namespace {

constexpr const char* kRecharge = "GAME_WANT_RECHARGE";

// Goes through the event, so processWaitEvent treats it like a request from elsewhere. Without a
// text the key is left out, and the view falls back to its own default.
void raiseWait(const char* method, const std::optional<std::string>& txt = std::nullopt) {
    nlohmann::json wait = {{"method", method}};
    if (txt) {
        wait["txt"] = *txt;
    }
    ko::event().dispatchEvent(ET::GLOBAL_WAIT_EVENT, wait);
}

// A request of the client to the server, which a server notice must never raise.
bool isRequestEvent(std::string_view name) {
    // The prefix and suffix take 8 characters together, so something must stand between them:
    // NET_A_REQ passes, while NET__REQ, exactly 8 long, does not.
    return name.size() > 8 && name.substr(0, 4) == "NET_" && name.substr(name.size() - 4) == "_REQ";
}

nlohmann::json tableShowArgs() {
    nlohmann::json args = {{"name", "main"}};
    // With no cached desk or no game type the key is absent rather than null.
    if (const auto& desk = Cache::instance().desk; desk && desk->game_type) {
        args["type"] = *desk->game_type;
    }
    return args;
}

const NetResponse* response(const std::any& p) {
    return NetResponse::from(p);
}

} // namespace

// The listeners capture a bare this, so the controller must outlive them. An id added here belongs
// in the list of removeGlobalEvent too, or it would stay registered after the removal.
void GlobalController::initGlobalEvent() {
    listen(ET::GAME_GENERAL_NOTICE, [this](const std::any& p) {
        if (const auto* rsp = response(p)) {
            onGeneralNotice(*rsp);
        }
    });
    listen(ET::GAME_ENTER_GAME, [] {
        ko::event().dispatchEvent(ET::MAIN_BUTTON_CLICK, nlohmann::json{{"name", "start"}});
    });
    listen(ET::NET_UPDATA_GOLD_EVT, [this](const std::any& p) { onGoldUpdate(p); });
    listen(ET::GLOBAL_WAIT_NETREQ, [this](const std::any& p) { processWaitReq(payload::table(p)); });
    listen(ET::NET_LOGIN_NOTICE_EVT, [this](const std::any& p) {
        if (const auto* rsp = response(p)) {
            showDaylyEvent(*rsp);
        }
    });
    listen(ET::GLOBAL_TOAST, [this](const std::any& p) { showToast(payload::table(p)); });
    listen(ET::GLOBAL_LEFTCARD_TOAST, [this](const std::any& p) { showLeftCardToast(payload::table(p)); });
    listen(ET::GLOBAL_REMOVE_TOAST, [this] { removeToast(); });
    listen(ET::GLOBAL_COIN_ANIMATION_SHOW,
           [this](const std::any& p) { processCoinAnimation(payload::table(p)); });
    listen(ET::GLOBAL_WAIT_EVENT, [this](const std::any& p) { processWaitEvent(payload::table(p)); });
    listen(ET::APPLICATION_ACTIONS_EVENT,
           [this](const std::any& p) { onApplicationActions(payload::table(p)); });
    listen(ET::EVENT_USER_LOGIN_ELSEWHERE, [this] { userLoginElseWhere(); });
    listen(ET::EVT_NEW_PLAYER_GUIDE, [this] { handleNewPlayerGuide(); });
}

void GlobalController::removeGlobalEvent() {
    for (const int id :
         {ET::GAME_GENERAL_NOTICE, ET::GAME_ENTER_GAME, ET::NET_UPDATA_GOLD_EVT, ET::GLOBAL_WAIT_NETREQ,
          ET::NET_LOGIN_NOTICE_EVT, ET::GLOBAL_TOAST, ET::GLOBAL_LEFTCARD_TOAST, ET::GLOBAL_REMOVE_TOAST,
          ET::GLOBAL_COIN_ANIMATION_SHOW, ET::GLOBAL_WAIT_EVENT, ET::APPLICATION_ACTIONS_EVENT,
          ET::EVENT_USER_LOGIN_ELSEWHERE, ET::EVT_NEW_PLAYER_GUIDE}) {
        ko::event().removeEvent(id);
    }
}

std::shared_ptr<View> GlobalController::initView(const Args&) {
    return View::make<GlobalView>();
}

// Null when there is no view or it is of another type; the callers test for that before they use
// it.
std::shared_ptr<GlobalView> GlobalController::globalView() const {
    return std::dynamic_pointer_cast<GlobalView>(view());
}

void GlobalController::removeExistView() {
    if (const auto v = globalView()) {
        v->removeExistView();
    }
}

// --- pushes ---

void GlobalController::onGeneralNotice(const NetResponse& rsp) {
    if (!rsp.hasModel()) {
        return;
    }
    const std::string command = rsp.model.getString("command").value_or("");
    // The web view is closed before the command is looked up, so this happens even when the
    // command names no known event.
    if (command == kRecharge) {
        if (const auto& platform = ko::get().platform) {
            platform->removeWebView();
        }
    }
    const auto id = ET::byText(command);
    if (!id) {
        logi("general notice names no event: " + command, TAG);
        return;
    }
    if (isRequestEvent(command)) {
        logw("general notice names a request event; not raised: " + command, TAG);
        return;
    }
    logi("general notice raises " + command, TAG);
    // The event is raised bare: nothing else from the notice reaches its listeners.
    ko::event().dispatchEvent(*id);
}

void GlobalController::onGoldUpdate(const std::any& p) {
    // The amount comes either from a net response with a model or from a plain table with an
    // integer gold. Any other shape leaves it unset.
    std::optional<int64_t> gold;
    if (const auto* rsp = response(p); rsp && rsp->hasModel()) {
        gold = rsp->model.getInt("gold");
    } else if (const auto table = payload::table(p);
               table.is_object() && table.contains("gold") && table["gold"].is_number_integer()) {
        gold = table["gold"].get<int64_t>();
    }
    // Without an amount or a cached user the cache stays as it is, but the refresh event below is
    // still raised, so its listeners run in every case.
    if (gold && Cache::instance().user) {
        Cache::instance().user->data["gold"] = *gold;
    }
    ko::event().dispatchEvent(ET::REFRESH_USER_GOLD);
}

void GlobalController::showDaylyEvent(const NetResponse& rsp) {
    if (rsp.ret != 0 || !rsp.hasModel() || !globalView()) {
        return;
    }
    logi("login notice received; the overlay has no display for it", TAG);
}

void GlobalController::userLoginElseWhere() {
    // The other sign-in holds the account now: a reconnect of ours would throw it out in turn, and
    // the two would take turns for ever. The connection is dropped without a close, so nothing
    // reconnects by itself; the host app decides what comes next.
    if (const auto net = GameNetPtr()) {
        net->disconnect();
    }
    ModuleManager::get().removeExistView();
    ko::event().dispatchEvent(ET::GLOBAL_TOAST,
                              nlohmann::json{{"time", 2}, {"txt", GameTxt::text("tip_error_desc_1")}});
    if (const auto& platform = ko::get().platform) {
        platform->notifyOxaError(nlohmann::json{{"type", ELSEWHERE_FAIL_TYPE}});
    }
}

// --- overlay events ---

void GlobalController::processWaitReq(const nlohmann::json& payload) {
    if (!payload.is_object() || !payload.contains("method") || !payload["method"].is_string()) {
        return;
    }
    const std::string method = payload["method"].get<std::string>();
    // Just the number 1 marks a reconnect request. A boolean true does not compare equal to it and
    // takes the counted path.
    const bool reConnect = payload.contains("reConnect") && payload["reConnect"] == 1;
    const std::string txt = payload.contains("txt") && payload["txt"].is_string()
                                ? payload["txt"].get<std::string>()
                                : std::string(DEFAULT_WAIT_TEXT);
    const auto v = globalView();
    if (method == "add") {
        // The reconnect overlay is a plain flag, not a count: however many adds came before, one
        // remove takes it away. It returns early so that it leaves the count of the ordinary
        // spinner untouched.
        if (reConnect) {
            if (!loginWaitting && v) {
                v->addWaitting(txt, true);
                loginWaitting = true;
            }
            return;
        }
        // Counted even when there is no view. As waitting then stays false, the next add can still
        // draw the spinner once the view exists.
        ++waittingCount;
        if (!waitting && v) {
            v->addWaitting(txt, false);
            waitting = true;
        }
    } else if (method == "remove") {
        if (reConnect) {
            if (loginWaitting) {
                if (v) {
                    v->removeWaitting(true);
                }
                loginWaitting = false;
            }
            return;
        }
        // Each add needs its own remove: after add, add, remove the count is 1 and the spinner
        // stays; the next remove brings 0 and takes it down. The floor at 0 absorbs a stray
        // remove. Without it the count would drop to -1, and a following add and remove would end
        // at -1 again, not at 0, leaving the spinner up.
        waittingCount = std::max(0, waittingCount - 1);
        if (waitting && waittingCount == 0) {
            if (v) {
                v->removeWaitting(false);
            }
            waitting = false;
        }
    }
}

void GlobalController::showToast(const nlohmann::json& payload) {
    if (const auto v = globalView()) {
        v->showToast(payload);
    }
}

void GlobalController::showLeftCardToast(const nlohmann::json& payload) {
    if (const auto v = globalView()) {
        v->showLeftCardToast(payload);
    }
}

void GlobalController::removeToast() {
    if (const auto v = globalView(); v && v->isRunning()) {
        v->removeToast();
    }
}

void GlobalController::processCoinAnimation(const nlohmann::json& payload) {
    MusicPlayer::get().playMyEffect("TASK_GOLD");
    if (const auto v = globalView()) {
        v->showCoinAnimation(payload);
    }
    // Counts as one remove of the ordinary spinner, even when there is no view to show the coins.
    // If other requests are still open, the spinner stays.
    processWaitReq({{"method", "remove"}});
}

// Unlike the spinner, the full-screen wait is not counted: one hide ends it, however many shows
// came before. A method other than these two is ignored.
void GlobalController::processWaitEvent(const nlohmann::json& payload) {
    const auto v = globalView();
    if (!v || !payload.is_object() || !payload.contains("method")) {
        return;
    }
    const auto& method = payload["method"];
    if (method == "show") {
        std::optional<std::string> txt;
        if (payload.contains("txt") && payload["txt"].is_string()) {
            txt = payload["txt"].get<std::string>();
        }
        v->showFullWait(txt);
    } else if (method == "hide") {
        v->hideFullWait();
    }
}

void GlobalController::handleNewPlayerGuide() {
    const auto v = globalView();
    if (!v || !v->isRunning()) {
        return;
    }
    // The flag is read here but stored by GlobalView at the moment the guide opens, so a run that
    // ends during the view's delay leaves the player unguided and the next event asks again.
    if (!eng::UserDefault::getInstance().getBoolForKey(SK::IS_GUIDED, SK::IS_GUIDED_DEFAULT)) {
        v->showNewPlayerGuide();
    }
}

// --- background and foreground ---

void GlobalController::onApplicationActions(const nlohmann::json& payload) {
    if (!payload.is_object() || !payload.contains("type") || G().GAME_HOT_UPDATE.value_or(false)) {
        return;
    }
    const auto& type = payload["type"];
    if (type == "hide") {
        enterBackground();
    } else if (type == "show") {
        returnToForeground();
    }
}

void GlobalController::enterBackground() {
    logi("to the background", TAG);
    G().GAME_BACKGROUND = true;
    if (const auto& platform = ko::get().platform) {
        platform->cancelRecordVoice();
    }
    VoiceManager::get().stopPlaying();
    MusicPlayer::get().stopBackGround();
    if (const auto net = GameNetPtr()) {
        net->pause();
    }
    // Raised last, so its listeners find the background flag set, the sound stopped and the socket
    // paused.
    ko::event().dispatchEvent(ET::GET_INTO_BACKGROUND);
}

void GlobalController::returnToForeground() {
    logi("back to the foreground", TAG);
    ko::event().dispatchEvent(ET::GLOBAL_REMOVE_TOAST);
    // Cleared before BACKGROUND_TO_GAME is raised, so the listeners of that event already see the
    // app as in the foreground.
    G().GAME_BACKGROUND = false;
    const auto& platform = ko::get().platform;

    auto& music = MusicPlayer::get();
    if (ko::device().platform == "ios") {
        music.destroyInstance();
    }
    music.initSetting();
    music.setEffectMute(false);
    auto& voice = VoiceManager::get();
    // A forced resync can come while the player records: the recording is dropped before its flag
    // goes, so no recording runs on unseen.
    if (voice.isRecordingVoice && platform) {
        platform->cancelRecordVoice();
    }
    voice.setIsRecordingVoice(false);
    // The slot that ran when the app went away (or, on a resync, still runs) ends here with its timers
    // and sound: clearing its flag alone let the next clip start over it, and its end timer fire later.
    voice.stopPlaying();

    ko::event().dispatchEvent(ET::BACKGROUND_TO_GAME);
    // Each return starts with the full allowance of desk queries again.
    queryDeskNum = 0;
    const auto net = GameNetPtr();
    if (!net) {
        loge("no network client on the return to the foreground", TAG);
        return;
    }
    // Cleaning comes first, so that what queued up during the pause is dropped instead of
    // delivered once the connection resumes. It also drops pending callbacks, so queryDesk must be
    // called after it or its answer would be lost.
    net->clean();
    net->resume();

    if (platform && platform->getOxaIsAccountChange()) {
        logi("the host's account changed: signing in again", TAG);
        raiseWait("show", Util::loadingTip());
        // The socket library reports no close for a connection dropped on purpose, so the client
        // connects again itself; the sign-in on the new connection uses the host's current account.
        if (net->isConnected()) {
            net->disconnect();
        }
        net->onDisconnect();
        return;
    }
    // Two facts decide the rest: whether the host reports the same desk, and whether the
    // connection still stands. Same desk, connected: the table is removed and the desk queried.
    // Same desk, not connected: the table stays and the client reconnects. Other desk: the table
    // is rebuilt at once, then the client signs in if connected and reconnects if not. Without a
    // platform the desk counts as another one.
    const bool sameDesk = platform && platform->judgeInBack();
    const auto& game = ModuleManager::get().game;
    if (!sameDesk) {
        ko::event().dispatchEvent(ET::GLOBAL_REMOVE_TOAST);
        if (game) {
            game->remove();
            game->show(tableShowArgs());
        }
    } else if (net->isConnected()) {
        if (game) {
            // The table is not shown again here: onQueryDesk does that when the server has
            // answered. The full-screen wait is asked for meanwhile.
            game->remove();
        }
        raiseWait("show", Util::loadingTip());
        queryDesk();
    }
    if (!net->isConnected()) {
        net->onDisconnect();
    } else if (!sameDesk) {
        raiseWait("show", GameTxt::text("login007"));
        ko::event().dispatchEvent(ET::LOGIN_NET_GOTO_LOGIN);
    }
}

void GlobalController::queryDesk() {
    const auto net = GameNetPtr();
    if (!net) {
        return;
    }
    // Counts sends, not failures; onQueryDesk compares it with the limit.
    ++queryDeskNum;
    logi("desk re-query " + std::to_string(queryDeskNum), TAG);
    std::weak_ptr<Controller> weak = weak_from_this();
    NetRequest request;
    request.cmd = CMD::QUERY_DESK_ON_SHOW;
    request.callback = [weak](const NetResponse& rsp) {
        if (const auto self = std::static_pointer_cast<GlobalController>(weak.lock())) {
            self->onQueryDesk(rsp);
        }
    };
    net->send(std::move(request));
}

void GlobalController::onQueryDesk(const NetResponse& rsp) {
    std::weak_ptr<Controller> weak = weak_from_this();
    if (rsp.ret == 0) {
        if (const auto& user = Cache::instance().user) {
            // Set before the table is shown, so that code run by show can already read it.
            user->data["come_back"] = true;
        }
        const auto& game = ModuleManager::get().game;
        if (!game) {
            loge("no table controller for the re-queried desk", TAG);
            return;
        }
        // The table was removed before the query, so it must be shown again before the answer is
        // fed into it.
        game->show(tableShowArgs());
        if (const auto& platform = ko::get().platform) {
            platform->setOxaMethod(2);
        }
        game->processInputGameEvt(rsp, true);
        return;
    }
    // The first send makes the count 1. Time-outs at 1 and 2 lead to the second and third send; at
    // 3 the test 3 < 3 fails and the time-out is treated as a failure. Any other error code is not
    // retried at all.
    if (queryDeskNum < MAX_QUERY_DESK && rsp.ret == NET_WORK_ERROR::TIMEOUT) {
        Util::delayRun(QUERY_RETRY_DELAY, [weak] {
            if (const auto self = std::static_pointer_cast<GlobalController>(weak.lock())) {
                self->queryDesk();
            }
        });
        return;
    }
    logw("desk re-query failed with code " + std::to_string(rsp.ret), TAG);
    Util::delayRun(QUERY_FAIL_DELAY, [weak] {
        if (const auto self = std::static_pointer_cast<GlobalController>(weak.lock())) {
            self->queryDeskFailed();
        }
    });
}

// Tells the player first and the host second. It neither rebuilds the removed table nor touches
// the connection.
void GlobalController::queryDeskFailed() {
    ko::event().dispatchEvent(ET::GLOBAL_TOAST,
                              nlohmann::json{{"time", 2}, {"txt", GameTxt::text("tip_error_desc_6")}});
    if (const auto& platform = ko::get().platform) {
        platform->notifyOxaError(nlohmann::json{{"type", QUERY_FAIL_TYPE}});
    }
}
