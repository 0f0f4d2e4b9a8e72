#include "update/UpdateManager.h"

#include "TexasApi/TexasApi.h"
#include "cache/Cache.h"
#include "common/Downloader.h"
#include "core/ET.h"
#include "engine/core/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/services/UserDefault.h"
#include "engine/services/WallClock.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "native/ferry/ScriptFerry.h"
#include "native/konative/KoNative.h"
#include "platform/Platform.h"
#include "res/GameTxt.h"
#include "res/config/GameGlobals.h"
#include "update/UpdateCheck.h"
#include "update/UpdateLayer.h"
#include "update/UpdateStage.h"

#include <algorithm>

namespace {

using Entry = UpdateManifest::Entry;

struct State {
    std::weak_ptr<UpdateLayer> layer;
    nlohmann::json patch = nlohmann::json::object();
    UpdateManifest local;
    UpdateManifest remote;
    std::vector<Entry> pending;
    std::uint64_t kb = 0;
    int done = 0;
    int total = 1;
    UpdateManager::Step step = UpdateManager::STEP_NONE;
    int request = 0;
    bool timerPending = false;
    int retries = 0;
    bool gaveUp = false;
    std::string staging;
    unsigned generation = 0; // tells the answers of an earlier load apart
};

State& S() {
    static State s;
    return s;
}

// The identity owning the module's one timer.
const char kTimerOwner = 0;
constexpr const char* kSlot = "UpdateManager.slot";

eng::Scheduler& scheduler() {
    return eng::Director::getInstance()->getScheduler();
}

eng::HttpClient& http() {
    return eng::HttpClient::getInstance();
}

std::string updateRoot() {
    return native::KoNative::getInstance().getUpdatePath() + "/";
}

std::string localManifestPath() {
    return updateRoot() + UpdateStage::MANIFEST;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string patchText(const char* field) {
    const auto it = S().patch.find(field);
    return it != S().patch.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int64_t patchStatus() {
    const auto it = S().patch.find("patch_status");
    return it != S().patch.end() && it->is_number() ? it->get<int64_t>() : 0;
}

UpdateStage stage() {
    return UpdateStage(updateRoot(), S().staging);
}

// The one timer slot: a request while a call is pending is ignored; the slot is freed before the call.
void performWithDelayGlobal(float delay, std::function<void()> fn) {
    if (S().timerPending) {
        return;
    }
    S().timerPending = true;
    scheduler().scheduleOnce(
        &kTimerOwner, kSlot,
        [fn = std::move(fn)](float) {
            S().timerPending = false;
            fn();
        },
        delay);
}

void removeScheduler() {
    scheduler().unschedule(&kTimerOwner, kSlot);
    S().timerPending = false;
}

void abortRequest() {
    if (S().request != 0) {
        http().abort(S().request);
        S().request = 0;
    }
}

void fetch(UpdateManager::Step step);

// The patch given up last and when, so that no sign-in fetches it again for a while.
void rememberGivenUp(const std::string& name) {
    if (UpdateManifest::isMd5(name)) {
        eng::UserDefault::getInstance().setStringForKey(
            UpdateManager::GIVEN_UP_KEY,
            nlohmann::json{{"patch", name}, {"at", eng::WallClock::now()}}.dump());
    }
}

// The update is not applied: the installed files stay, and the start-up goes on to the desk.
void giveUp(const std::string& why) {
    loge("hot update given up: " + why, UpdateManager::TAG);
    rememberGivenUp(lower(patchText("patch_md5sum")));
    abortRequest();
    removeScheduler();
    S().gaveUp = true;
    S().step = UpdateManager::STEP_NONE;
    UpdateManager::removeUI();
    ko::event().dispatchEvent(ET::GLOBAL_WAIT_EVENT,
                              nlohmann::json{{"method", "show"}, {"txt", GameTxt::text("login007")}});
    ko::event().dispatchEvent(ET::LOGIN_HOT_UPDATE_CACEL_ENTER_GAME);
}

void updateFail() {
    if (++S().retries > UpdateManager::MAX_RETRIES) {
        giveUp("the fetch failed " + std::to_string(S().retries) + " times in a row");
        return;
    }
    performWithDelayGlobal(UpdateManager::RETRY_DELAY, [] { fetch(S().step); });
}

// cleanLuaCache and enterGame: every module torn down and built anew on the open socket. An update
// that passed its check but still stops the start-up is taken away by the entry (the previous files
// start instead) and given up like one refused before the switch.
void restart() {
    const std::string patch = lower(patchText("patch_md5sum"));
    abortRequest();
    removeScheduler();
    ko::event().removeAllEvent();
    ferry::ScriptFerry::getInstance().delAllEventCallbacks();
    G().STRING_UPDATE_FILE_MD5 = UpdateManager::manifestDigest();
    G().ALREADY_HOTUPADED = true;
    logi("update in place; restarting the client", UpdateManager::TAG);
    const bool started = TexasApi::run();
    if (TexasApi::fellBack()) {
        loge("hot update given up: the client did not start with it", UpdateManager::TAG);
        rememberGivenUp(patch);
    }
    if (!started) {
        loge("the restarted client did not start", UpdateManager::TAG);
    }
}

void finish() {
    State& s = S();
    const std::vector<std::string> kept = stage().keepVerified(s.remote);
    // A staged file that no longer passes its MD5 was deleted just now: it is fetched again.
    if (auto missing = UpdateManifest::pending(s.remote, s.local, kept); !missing.empty()) {
        logw(missing.front().path + " went bad after it was staged; fetched again", UpdateManager::TAG);
        s.done = std::max(0, s.total - static_cast<int>(missing.size()));
        s.pending = std::move(missing);
        if (++s.retries > UpdateManager::MAX_RETRIES) {
            giveUp("staged files kept going bad");
            return;
        }
        fetch(UpdateManager::STEP_FILE);
        return;
    }
    if (const auto why = UpdateCheck::firstFailure(stage().stagingDir(), s.remote.entries)) {
        stage().discard();
        giveUp("the update would not load: " + *why);
        return;
    }
    const bool changed = !kept.empty() || !(s.remote.entries == s.local.entries);
    if (changed && !stage().switchIn(s.remote, s.local)) {
        giveUp("the staged files could not be put in place");
        return;
    }
    s.done = s.total;
    if (const auto l = s.layer.lock()) {
        l->showProgress(100);
        l->hideProgress();
    }
    restart();
}

void updateStart() {
    S().done = 0;
    S().total = static_cast<int>(S().pending.size());
    if (const auto l = S().layer.lock()) {
        l->showProgress(0);
    }
    fetch(UpdateManager::STEP_FILE);
}

void skip() {
    const bool optional = patchStatus() == 1;
    S().step = UpdateManager::STEP_NONE;
    UpdateManager::removeUI();
    ko::event().dispatchEvent(ET::GLOBAL_WAIT_EVENT,
                              nlohmann::json{{"method", "show"}, {"txt", GameTxt::text("login007")}});
    ko::event().dispatchEvent(ET::LOGIN_HOT_UPDATE_CACEL_ENTER_GAME);
    if (optional) {
        G().ADVICE_HOTUPADED_SKIP = true;
    }
}

// The network rule.
void connectUpdate() {
    const auto& platform = ko::get().platform;
    const bool wifi = platform && platform->isEnabledWifi();
    if (patchStatus() == 2 || wifi) {
        updateStart();
        return;
    }
    if (platform && platform->isEnabledGPRS()) {
        if (S().kb < UpdateManager::PROMPT_KB) {
            updateStart();
        } else if (const auto l = S().layer.lock()) {
            l->showPrompt(S().kb, patchText("update_prompt"), skip, [] {
                if (const auto layer = S().layer.lock()) {
                    layer->removePrompt();
                }
                updateStart();
            });
        }
        return;
    }
    if (const auto l = S().layer.lock()) {
        l->showToast(GameTxt::text("login005"));
    }
}

void onManifest(const std::string& body) {
    State& s = S();
    if (const auto l = s.layer.lock()) {
        l->hideLoading();
    }
    std::string error;
    auto remote = UpdateManifest::parse(body, &error);
    if (!remote) {
        giveUp("the patch's manifest is refused: " + error);
        return;
    }
    if (!stage().stageManifest(body)) {
        updateFail();
        return;
    }
    s.remote = std::move(*remote);
    s.pending = UpdateManifest::pending(s.remote, s.local, stage().keepVerified(s.remote));
    s.kb = UpdateManifest::sizeKB(s.pending);
    s.retries = 0;
    if (s.pending.empty()) {
        finish();
        return;
    }
    connectUpdate();
}

void onFile(const std::string& body) {
    State& s = S();
    const Entry entry = s.pending.front();
    bool accepted = false;
    if (native::KoNative::md5(body) != entry.md5) {
        logw(entry.path + " does not match its MD5", UpdateManager::TAG);
    } else if (!stage().stageFile(entry.path, body)) {
        logw(entry.path + " could not be staged", UpdateManager::TAG);
    } else {
        accepted = true;
    }
    if (accepted) {
        s.pending.erase(s.pending.begin());
        ++s.done;
        s.retries = 0;
    } else if (++s.retries > UpdateManager::MAX_RETRIES) {
        giveUp(entry.path + " failed its check " + std::to_string(s.retries) + " times in a row");
        return;
    }
    if (s.pending.empty()) {
        finish();
        return;
    }
    if (const auto l = s.layer.lock()) {
        l->showProgress(s.done * 100 / std::max(1, s.total));
    }
    fetch(UpdateManager::STEP_FILE);
}

void onReadyStateChange(const eng::HttpResponse& response) {
    removeScheduler();
    S().request = 0;
    if (response.outcome != eng::HttpResponse::Outcome::Answered || response.status != 200) {
        logw("update fetch failed (status " + std::to_string(response.status) + ")", UpdateManager::TAG);
        updateFail();
        return;
    }
    if (S().step == UpdateManager::STEP_MANIFEST) {
        onManifest(response.body);
    } else {
        onFile(response.body);
    }
}

// loadLastedFile.
void fetch(UpdateManager::Step step) {
    State& s = S();
    s.step = step;
    const bool manifest = step == UpdateManager::STEP_MANIFEST;
    const std::string url =
        manifest ? patchText("patch_file_list") : patchText("patch_url_prefix") + s.pending.front().path;
    if (!Downloader::isFetchable(url)) {
        giveUp("not an http(s) address: " + url.substr(0, url.find_first_of("?#")));
        return;
    }
    const std::size_t cap = manifest ? UpdateManager::MANIFEST_MAX_BYTES
                                     : static_cast<std::size_t>(std::min<std::uint64_t>(
                                           s.pending.front().size, eng::HttpClient::MAX_BODY_BYTES));
    abortRequest();
    const unsigned generation = s.generation;
    s.request = http().get(
        url, UpdateManager::FETCH_TIMEOUT,
        [generation](const eng::HttpResponse& response) {
            if (S().generation == generation) {
                onReadyStateChange(response);
            }
        },
        cap);
    performWithDelayGlobal(UpdateManager::FETCH_TIMEOUT, [] {
        abortRequest();
        logw("update fetch timed out", UpdateManager::TAG);
        updateFail();
    });
}

// readMd5ListFile's local half: the packaged manifest is copied into place when there is none.
void readLocalManifest() {
    auto& files = eng::FileUtils::getInstance();
    std::optional<std::string> text;
    if (files.isFileExist(localManifestPath())) {
        text = files.getStringFromFile(localManifestPath());
    } else if ((text = files.getStringFromFile(UpdateStage::MANIFEST))) {
        files.createDirectory(updateRoot());
        files.writeStringToFile(*text, localManifestPath());
    }
    S().local = UpdateManifest::parseLenient(text.value_or(""));
}

void begin() {
    State& s = S();
    s.patch = Cache::instance().user
                  ? Cache::instance().user->data.value("patch_update", nlohmann::json::object())
                  : nlohmann::json::object();
    const std::string name = lower(patchText("patch_md5sum"));
    if (!UpdateManifest::isMd5(name)) {
        giveUp("the patch's name is not 32 hex digits");
        return;
    }
    readLocalManifest();
    s.staging = eng::FileUtils::getInstance().getWritablePath() + "download/" + name + "/";
    if (!stage().prepare()) {
        giveUp("cannot make the staging directory");
        return;
    }
    fetch(UpdateManager::STEP_MANIFEST);
}

} // namespace

void UpdateManager::load() {
    abortRequest();
    removeScheduler();
    const unsigned generation = S().generation + 1;
    S() = State{};
    S().generation = generation;
}

std::shared_ptr<UpdateLayer> UpdateManager::layer() {
    return S().layer.lock();
}

void UpdateManager::initUI(const std::shared_ptr<eng::Node>& scene) {
    if (!scene) {
        return;
    }
    removeUI();
    auto l = UpdateLayer::create();
    scene->addChild(l, ZORDER);
    S().layer = l;
}

void UpdateManager::removeUI() {
    if (const auto l = layer()) {
        l->removeFromParent(true);
    }
    S().layer.reset();
}

void UpdateManager::enterUIAfter() {
    removeScheduler();
    abortRequest();
    S().retries = 0;
    S().gaveUp = false;
    performWithDelayGlobal(START_DELAY, begin);
}

bool UpdateManager::isUpdateDue(const nlohmann::json& patch, bool alreadyUpdated, bool skippedOptional) {
    const auto status = patch.is_object() ? patch.find("patch_status") : patch.end();
    const int64_t patchStatus =
        patch.is_object() && status != patch.end() && status->is_number() ? status->get<int64_t>() : 0;
    if (patchStatus == 0 || alreadyUpdated || (patchStatus == 1 && skippedOptional)) {
        return false;
    }
    const auto name = patch.find("patch_md5sum");
    if (name == patch.end() || !name->is_string()) {
        return true;
    }
    const auto given = nlohmann::json::parse(
        eng::UserDefault::getInstance().getStringForKey(GIVEN_UP_KEY, "{}"), nullptr, false);
    if (!given.is_object() || given.value("patch", "") != lower(name->get<std::string>())) {
        return true;
    }
    const auto at = given.find("at");
    const double since =
        eng::WallClock::now() - (at != given.end() && at->is_number() ? at->get<double>() : 0.);
    if (since >= 0 && since < GIVEN_UP_SECONDS) {
        logi("the patch was given up " + std::to_string(static_cast<long long>(since)) +
                 " s ago; not fetched again yet",
             TAG);
        return false;
    }
    return true;
}

UpdateManager::Step UpdateManager::step() {
    return S().step;
}

int UpdateManager::doneCount() {
    return S().done;
}

int UpdateManager::totalCount() {
    return S().total;
}

const std::vector<UpdateManifest::Entry>& UpdateManager::pendingList() {
    return S().pending;
}

std::uint64_t UpdateManager::pendingKB() {
    return S().kb;
}

std::optional<int> UpdateManager::progressPercent() {
    const auto l = layer();
    return l ? l->progressPercent() : std::nullopt;
}

bool UpdateManager::gaveUp() {
    return S().gaveUp;
}

std::string UpdateManager::manifestDigest() {
    auto& files = eng::FileUtils::getInstance();
    auto text =
        files.isFileExist(localManifestPath()) ? files.getStringFromFile(localManifestPath()) : std::nullopt;
    if (!text) {
        text = files.getStringFromFile(UpdateStage::MANIFEST);
    }
    return text ? native::KoNative::md5(*text) : std::string();
}
