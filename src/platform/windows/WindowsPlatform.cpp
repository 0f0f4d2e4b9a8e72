/*
 * Gives the desktop answers that take more than a constant. Construction keeps its own copy of the
 * settings and pushes the signing key and web host into process-wide objects, so the latest
 * instance built decides both. Delayed answers run on the engine's scheduler under this object as
 * owner, and the destructor withdraws them. The hook that ends the game is shared by every
 * instance and outlives them. Error reports pile up in the engine's user store instead of leaving
 * the machine.
 */
#include "platform/windows/WindowsPlatform.h"

#include "engine/core/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "native/konative/KoNative.h"
#include "res/config/GameGlobals.h"
#include "res/config/HostFailure.h"

#include <ctime>

// The settings are copied here, so a later DevSettings::reset changes nothing in a platform
// already built.
WindowsPlatform::WindowsPlatform() : WindowsPlatform(DevSettings::current()) {}

WindowsPlatform::WindowsPlatform(DevSettings settings) : settings_(std::move(settings)) {
    // The desktop has no native side to hold the signing key: the settings give it to KoNative.
    native::KoNative::getInstance().setKey(settings_.signingKey);
    // The test web host of the development build is a setting too (the stub is a debug environment).
    if (!settings_.webHost.empty()) {
        // An empty web host leaves the global name as it was.
        G().HOST_TEST_NAME = settings_.webHost;
    }
}

WindowsPlatform::~WindowsPlatform() {
    // Answers still waiting are dropped, so a caller that asked within the last half second before
    // destruction never hears back.
    eng::Director::getInstance()->getScheduler().unscheduleAllForOwner(this);
}

void WindowsPlatform::requestOxaReObtainIP(IntCallback cb) {
    if (!cb) {
        return;
    }
    logi("new addresses asked for: the settings' list is ready in " +
             std::to_string(static_cast<int>(kReObtainAnswerSeconds * 1000)) + " ms",
         TAG);
    // The counter gives each request its own key ("reObtain1", "reObtain2"), so a second request
    // inside the delay does not share the first one's timer. The lambda owns the callback and does
    // not touch this object.
    eng::Director::getInstance()->getScheduler().scheduleOnce(
        this, "reObtain" + std::to_string(++reObtainAsks_), [cb = std::move(cb)](float) { cb(0); },
        kReObtainAnswerSeconds);
}

namespace {
// Function-local, so the hook exists from its first use, whether or not a platform has been built
// yet.
std::function<void()>& gameEnd() {
    static std::function<void()> end;
    return end;
}
} // namespace

void WindowsPlatform::setGameEnd(std::function<void()> end) {
    gameEnd() = std::move(end);
}

void WindowsPlatform::notifyOxaError(const std::optional<Json>& notice) {
    int type = 0;
    if (notice && notice->is_object()) {
        const auto it = notice->find("type");
        // A missing notice, one that is not an object, and a type that is not a whole number all
        // count as 0; a type sent as the text "1" therefore does not end the game.
        type = it != notice->end() && it->is_number_integer() ? it->get<int>() : 0;
    }
    logi("failure notice of type " + std::to_string(type), TAG);
    if (type != hostFailureType(HostFailure::LoggedInElsewhere)) {
        return;
    }
    logi("the account signed in elsewhere: the game ends", TAG);
    if (const auto& end = gameEnd()) {
        end();
    }
}

// Calling this also writes the signing key into the game globals, so it is more than a getter.
// "lang" is JSON null while no language is set, rather than an absent key.
std::optional<Platform::Json> WindowsPlatform::getOxaRegInfo() {
    GameGlobals& g = G();
    g.UNITY_PAY_SECRET = getKey();
    const std::string openid = getOxaOpenId();
    const std::string token = getOxaAccessToken();
    Json record = {{"channel", "CN_NORMAL"},
                   {"nick", "ABCDEF"},
                   {"os", "ios"},
                   {"version", 201},
                   {"openid", openid},
                   {"access_token", token},
                   {"sign", loginSign(openid, token)},
                   {"lang", g.GAME_LANG ? Json(*g.GAME_LANG) : Json()},
                   {"res_md5", g.STRING_UPDATE_FILE_MD5}};
    // The erasing is done on a copy, because the caller needs the token and sign in the returned
    // record.
    Json shown = record;
    shown.erase("access_token");
    shown.erase("sign");
    logi("login record " + shown.dump(), TAG);
    return record;
}

Platform::Json WindowsPlatform::getOxaCreateArgs() {
    return {{"buyin_limit", 0},       {"call_time", 1},      {"carry_max_multi", 3},
            {"carry_min_multi", 1},   {"insurance", 1},      {"last_time", 21600},
            {"must_spend", 0},        {"need_authority", 0}, {"need_multiplecard", 1},
            {"need_protocolpool", 1}, {"room_id", 10008},    {"room_name", "windows测试"},
            {"straddle", 1}};
}

void WindowsPlatform::notifyOxaSuccess(const Json& notice) {
    logi("desk entered " + notice.dump(), TAG);
}

std::optional<std::string> WindowsPlatform::produceQRCode(const std::string& text) {
    logi("QR code asked for " + text, TAG);
    // No value tells the caller that there is no image file to show.
    return std::nullopt;
}

void WindowsPlatform::takePhoto() {
    logi("take a photo: no camera on the desktop", TAG);
}

void WindowsPlatform::selectPhoto() {
    logi("select a photo: no gallery on the desktop", TAG);
}

std::string WindowsPlatform::getVoiceCacheDirectory() {
    // The path ends in a slash, so a file name can be appended directly. The folder is not created
    // here.
    return eng::FileUtils::getInstance().getWritablePath() + "download/voice/";
}

std::string WindowsPlatform::getImageCacheDirectory() {
    return eng::FileUtils::getInstance().getWritablePath() + "download/image/";
}

void WindowsPlatform::uploadError(const Json& report) {
    if (!report.is_object() || report.value("debug", std::string()) != "1") {
        return;
    }
    const GameGlobals& g = G();
    char when[128] = {};
    const std::time_t now = static_cast<std::time_t>(ko::getTime());
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(when, sizeof when, "%c", &local);
    const Json content = report.value("content", Json());
    // Each block opens with a line break and a rule of 44 equals signs, which keeps consecutive
    // reports apart in the one stored text.
    std::string block = "\n" + std::string(44, '=') + "\n";
    block += "uin:" + accountText("uin").value_or("") + "\n";
    block += "nick:" + accountText("nick").value_or("") + "\n";
    block += "CHANNEL:" + g.GAME_CHANNEL_NAME.value_or("") + " VERSION:" + g.GAME_VERSION_CODE.value_or("") +
             " TIME:" + when + "\n";
    // Text is taken raw, since dump would add quotes and turn its line breaks into \n escapes.
    // Other kinds are dumped, so a report without content ends in "null".
    block += content.is_string() ? content.get<std::string>() : content.dump();
    eng::UserDefault& store = eng::UserDefault::getInstance();
    // Read, append and write back, which leaves the oldest report first. The flush has to follow
    // the write to include this block.
    store.setStringForKey("error", store.getStringForKey("error") + block);
    store.flush();
}
