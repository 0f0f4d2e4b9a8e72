// The sign-in chain of TexasGame: the sign-in request, the checked configuration, the hot-update
// decision and the own profile.
#include "TexasApi/TexasApi.h"
#include "TexasApi/TexasGame.h"

#include "cache/Cache.h"
#include "common/Util.h"
#include "core/ET.h"
#include "engine/core/Director.h"
#include "engine/services/UserDefault.h"
#include "framework/Ko.h"
#include "native/protobuf/TextDump.h"
#include "net/Net.h"
#include "platform/Platform.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"
#include "res/config/GameGlobals.h"
#include "update/UpdateManager.h"

namespace {

void toast(const std::string& txt, double time) {
    ko::event().dispatchEvent(ET::GLOBAL_TOAST, nlohmann::json{{"time", time}, {"txt", txt}});
}

} // namespace

// Types outside 1 to 4, zero and negatives included, fall back to the plain REG command, so a new
// login type needs its own case here.
int TexasGame::signInCommand(int loginType) {
    switch (loginType) {
    case 1:
        return CMD::QQ_REG;
    case 2:
        return CMD::WX_REG;
    case 3:
        return CMD::FACEBOOK_REG;
    case 4:
        return CMD::CMD_OXA_USER_REG;
    default:
        return CMD::REG;
    }
}

// Starts one sign-in attempt from the host app's login record. A missing record, or one that is
// not a JSON object, counts as a failed attempt and goes to failLogin like a refused request.
void TexasGame::login() {
    ko::event().dispatchEvent(ET::GLOBAL_REMOVE_TOAST, nlohmann::json::object());
    // Counted before anything can fail, so failLogin already includes the current attempt when it
    // compares with kLoginRetries.
    ++loginTryNum;
    const auto& platform = ko::get().platform;
    std::optional<nlohmann::json> info = platform ? platform->getOxaRegInfo() : std::nullopt;
    if (!info || !info->is_object()) {
        loge("the host app gave no login record", TAG);
        failLogin(HostFailure::SignInFailed);
        return;
    }
    // These two keys are dropped before the record becomes the request body; erasing an absent key
    // does nothing. The other keys go out unchanged, and onLoginSuccess later reads openid and
    // access_token from the same body.
    info->erase("pkg_name");
    info->erase("nick");
    const int cmd = signInCommand(platform->getOxaLoginType());
    logi("signing in, attempt " + std::to_string(loginTryNum) + ", command " + std::to_string(cmd), TAG);
    signIn(cmd, *info);
}

void TexasGame::signIn(int cmd, const nlohmann::json& body) {
    ko::event().dispatchEvent(ET::GLOBAL_WAIT_NETREQ, nlohmann::json{{"method", "remove"}});
    const auto net = GameNetPtr();
    if (!net) {
        loge("no network client to sign in with", TAG);
        return;
    }
    NetRequest request;
    request.cmd = cmd;
    request.body = body;
    // The chain belongs to the run that started it: a hot-update restart makes a new TexasGame.
    const uint64_t run = runId();
    // The reply arrives after signIn has returned, so the callback holds its own copies of the run
    // id and the body. It works in a fixed order: fill the user store, check the signed
    // configuration, store it, and only then go on to the hot-update decision.
    request.callback = [run, body](const NetResponse& rsp) {
        // A reply to an earlier run is dropped before it can touch the stores or the attempt
        // counter of the new one.
        if (TexasGame::get().runId() != run) {
            return;
        }
        TexasGame* self = &TexasGame::get();
        if (rsp.ret != 0) {
            logw("sign-in refused or timed out: " + std::to_string(rsp.ret), TAG);
            self->failLogin(HostFailure::SignInFailed);
            return;
        }
        auto& cache = Cache::instance();
        // The user store must take the reply first: the uin just below and patch_update in
        // enterHotUpdate are both read from it.
        cache.user->updateCacheByLogin(rsp.model);
        self->onLoginSuccess(body);
        const auto uin = cache.user->uin();
        if (const auto& platform = ko::get().platform) {
            platform->sendUinToBugly(std::to_string(uin.value_or(0)));
        }
        eng::UserDefault::getInstance().setIntegerForKey("__uin", uin.value_or(0));

        const auto client = GameNetPtr();
        // No client, no result and a result without a model all end in the same
        // ConfigSignatureInvalid failure.
        const auto config =
            client ? client->getDataBySignedBody(rsp.model.getMessage("config"), CMD::CONFIG) : std::nullopt;
        if (!config || !config->hasModel()) {
            loge("the configuration's signature does not check out", TAG);
            self->failLogin(HostFailure::ConfigSignatureInvalid);
            return;
        }
        // Collects both ways storing can fail, a false return and an exception. Either text
        // contains at least a newline, so an empty string can only mean success.
        std::string failure;
        try {
            if (!cache.Config->saveConfig(config->model)) {
                failure = "the configuration could not be stored\n" + TexasApi::stackTrace();
            }
        } catch (const std::exception& e) {
            failure = std::string(e.what()) + "\n" + TexasApi::stackTrace();
        }
        if (!failure.empty()) {
            loge("storing the configuration failed", TAG);
            self->uploadError(failure);
            self->uploadError(" 存储config出错的model-->>" +
                              native::pb::TextDump::dump(*config->model.message()));
            self->failLogin(HostFailure::ConfigNotStored);
            return;
        }
        // Zeroed only once the configuration is stored, so an accepted sign-in with an unusable
        // configuration still uses up an attempt.
        self->loginTryNum = 0;
        self->doneConfig();
    };
    net->send(std::move(request));
}

// Decides between another attempt and giving up. Counting from zero, if kLoginRetries were 3,
// failed attempts 1 to 3 would each schedule a reReg and the fourth would report the failure.
void TexasGame::failLogin(HostFailure type) {
    if (loginTryNum <= kLoginRetries) {
        // The client is looked up when the delay ends, not when it starts, so the one in place at
        // that moment is used, or none.
        Util::delayRun(kLoginRetryDelay, [] {
            if (const auto net = GameNetPtr()) {
                net->reReg();
            }
        });
        return;
    }
    reportFailure(type);
}

// One number drives both outputs: a failure of type 3 shows the text tip_error_desc_3 and sends
// the host app {"type": 3}.
void TexasGame::reportFailure(HostFailure failure) {
    const int type = hostFailureType(failure);
    toast(GameTxt::text("tip_error_desc_" + std::to_string(type)), 2.0);
    if (const auto& platform = ko::get().platform) {
        platform->notifyOxaError(nlohmann::json{{"type", type}});
    }
}

// Keeps the credentials this sign-in used in the user data, with an empty string for an absent
// key. The body must be a JSON object, since value() throws on other types; login checks that.
void TexasGame::onLoginSuccess(const nlohmann::json& body) {
    auto& data = Cache::instance().user->data;
    data["pre_openid"] = body.value("openid", "");
    data["pre_access_token"] = body.value("access_token", "");
}

void TexasGame::doneConfig() {
    enterHotUpdate();
}

// Either opens the update UI or goes straight on to the profile request. An absent patch_update is
// passed on as an empty object.
void TexasGame::enterHotUpdate() {
    auto& g = G();
    const nlohmann::json patch = Cache::instance().user->data.value("patch_update", nlohmann::json::object());
    if (UpdateManager::isUpdateDue(patch, g.ALREADY_HOTUPADED, g.ADVICE_HOTUPADED_SKIP)) {
        g.GAME_HOT_UPDATE = true;
        UpdateManager::removeUI();
        UpdateManager::initUI(eng::Director::getInstance()->getRunningScene());
        UpdateManager::enterUIAfter();
    } else {
        getUserInfoFromServer();
    }
    // Cleared on both branches, but only after isUpdateDue has read it, so the flag influences a
    // single decision.
    g.ALREADY_HOTUPADED = false;
}

// Begins a fresh series of profile requests: a short first delay and no repeats used yet.
void TexasGame::getUserInfoFromServer() {
    G().GAME_HOT_UPDATE = false;
    loadingDelayTime = 0.1;
    inputDeskTryNum = 0;
    requestUserInfo();
}

// Waits loadingDelayTime, sends the profile request and calls itself again on failure, with the
// delay raised to 1. The counter starts at 0, so if kProfileRepeats were 2, three requests would
// go out before the failure is reported.
void TexasGame::requestUserInfo() {
    const uint64_t run = runId();
    Util::delayRun(static_cast<float>(loadingDelayTime), [run] {
        const auto net = GameNetPtr();
        // The run is checked here after the delay and again in the reply, because a restart can
        // happen during either wait.
        if (TexasGame::get().runId() != run || !net) {
            return;
        }
        const auto uin = Cache::instance().user->uin();
        NetRequest request;
        request.cmd = CMD::USER_INFO;
        request.body = nlohmann::json{{"other_uin", uin.value_or(0)}};
        request.timeout = kProfileTimeout;
        request.callback = [run, uin](const NetResponse& rsp) {
            if (TexasGame::get().runId() != run) {
                return;
            }
            TexasGame* self = &TexasGame::get();
            if (rsp.ret == 0 && rsp.hasModel()) {
                // The uin was captured when the request was built, so the store is given the one
                // that was asked for, not one read later.
                Cache::instance().user->updateCacheByUseInfo(rsp.model, uin);
                self->enterDesk();
                return;
            }
            if (self->inputDeskTryNum < kProfileRepeats) {
                self->loadingDelayTime = 1;
                ++self->inputDeskTryNum;
                self->requestUserInfo();
                return;
            }
            self->inputDeskTryNum = 0;
            reportFailure(HostFailure::ProfileNotReceived);
        };
        net->send(std::move(request));
    });
}
