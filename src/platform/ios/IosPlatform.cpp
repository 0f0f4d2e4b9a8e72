/*
 * Turns platform operations into static Objective-C method calls and the answers back into C++
 * values. Arguments travel as one record of named fields and callbacks as a second set of named
 * entries, so no signatures are needed and the names must match what the host reads. callOxa and
 * callUtil choose the class and share call, which checks for the bridge and logs failures. Results
 * arrive as JSON values, which some getters use directly while others still decode text. Failure
 * and exit notices pass guards_ first, which may refuse them.
 */
#include "platform/ios/IosPlatform.h"

#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "platform/BridgeAnswer.h"
#include "res/config/GameGlobals.h"
#include "res/config/HostFailure.h"

namespace {

// A host argument that should be a number ({"ret": n} is taken too).
int numberOf(const nlohmann::json& argument, int fallback) {
    // Accepts 3 and {"ret": 3} alike, both giving 3. The text "3", a null or a record without a
    // numeric "ret" gives the fallback.
    if (argument.is_number()) {
        return argument.get<int>();
    }
    if (argument.is_object() && argument.contains("ret") && argument["ret"].is_number()) {
        return argument["ret"].get<int>();
    }
    return fallback;
}

} // namespace

// The class names are copied here, so the globals must be filled before the bridge is made.
IosPlatform::IosPlatform() : CLASSNAME_OXA(G().OBJC_CLASS_NAME_OXA), CLASSNAME(G().OBJC_CLASS_NAME) {}

// The one way to the host for both classes. A missing bridge gives a default result after an error
// in the log; a call that could not be made is logged as a warning and returned, so callers can
// test ok.
native::BridgeResult IosPlatform::call(const std::string& className, const std::string& method,
                                       const Json& record, const Callbacks& callbacks) {
    const auto bridge = native::StaticBridge::installed();
    if (!bridge) {
        loge("no static-method bridge for " + method, TAG);
        return {};
    }
    native::BridgeResult result = bridge->callStaticMethod(className, method, record, callbacks);
    if (!result.ok) {
        logw("host call " + className + "." + method + " could not be made", TAG);
    }
    return result;
}

native::BridgeResult IosPlatform::callOxa(const std::string& method, const Json& record,
                                          const Callbacks& callbacks) {
    return call(CLASSNAME_OXA, method, record, callbacks);
}

native::BridgeResult IosPlatform::callUtil(const std::string& method, const Json& record,
                                           const Callbacks& callbacks) {
    return call(CLASSNAME, method, record, callbacks);
}

// --- host-app interface class ---

std::optional<Platform::Json> IosPlatform::getOxaRegInfo() {
    const native::BridgeResult info = callUtil("getRegInfo");
    // A host that cannot be asked gives no record, as on Android (the sign-in then fails with type 2).
    if (!info.ok) {
        return std::nullopt;
    }
    // The answer is already a record, so it goes on without the decoding that Android needs.
    return phoneLoginRecord(info.value, "ios", DEFAULT_CHANNEL);
}

std::string IosPlatform::getOxaOpenId() {
    return BridgeAnswer::text(callOxa("get_openid"));
}

std::string IosPlatform::getOxaAccessToken() {
    return BridgeAnswer::text(callOxa("get_access_token"));
}

AddressList IosPlatform::getOxaHost() {
    // The server list still comes as JSON text inside the answer, unlike the registration record,
    // and so has to be decoded.
    const auto list = ko::json::decode(BridgeAnswer::text(callOxa("get_host")));
    return list ? addressListFromJson(*list) : AddressList{};
}

int IosPlatform::getOxaPort() {
    return BridgeAnswer::number(callOxa("get_port"), 0);
}

void IosPlatform::updateOxaHostAndPort(const AddressList& list, const std::string& ip, int port) {
    // The reordered list is sent as text within the record, {"addressList": "[...]"}, not as a
    // nested array.
    callOxa("updateOxaHostAndPort",
            {{"addressList", addressListToJson(reorderAddressList(list, ip, port)).dump()}});
}

void IosPlatform::requestOxaReObtainIP(IntCallback cb) {
    // cb is captured by copy because the host may answer after this method has returned.
    const native::BridgeCallback answer = [cb](const nlohmann::json& argument) {
        if (cb) {
            cb(numberOf(argument, -1));
        }
    };
    // No answer will come from a call that was not made, so the waiting caller gets -1 here, the
    // same value as for an answer without a number.
    if (!callOxa("requestOxaReObtainIP", Json::object(), {{"cb", answer}}).ok && cb) {
        cb(-1);
    }
}

int IosPlatform::getOxaMethod() {
    return BridgeAnswer::number(callOxa("get_method"), 0);
}

void IosPlatform::setOxaMethod(int method) {
    callOxa("set_method", {{"method", method}});
}

Platform::Json IosPlatform::getOxaCreateArgs() {
    const native::BridgeResult args = callOxa("getOxaCreateArgs");
    // The record as the host gives it: room_name neither decoded nor filled in.
    return args.ok && args.value.is_object() ? args.value : Json::object();
}

std::string IosPlatform::getOxaInviteCode() {
    return BridgeAnswer::text(callOxa("get_invite_code"));
}

int IosPlatform::getOxaEnterSource() {
    return BridgeAnswer::number(callOxa("get_enter_source"), 0);
}

Platform::Json IosPlatform::getRemarksName() {
    return ko::json::decode(BridgeAnswer::text(callOxa("getRemarksName"))).value_or(Json::array());
}

void IosPlatform::notifyOxaSuccess(const Json& notice) {
    // A notice that is not a record is replaced by an empty one, so the host is still told of the
    // success.
    callOxa("notify_success", notice.is_object() ? notice : Json::object());
}

void IosPlatform::notifyOxaError(const std::optional<Json>& notice) {
    // Changes a copy of the notice. The other fields are kept and sent along, whereas Android
    // sends the type alone.
    Json record = notice && notice->is_object() ? *notice : Json::object();
    // Guarantees that the host finds a numeric type, even if the notice was absent or carried the
    // type as text.
    if (!record.contains("type") || !record["type"].is_number()) {
        record["type"] = hostFailureType(HostFailure::SignInFailed);
    }
    // The guard may run the action later, so the record is captured by value and the bridge must
    // still exist then. Only an accepted notice resets the login try.
    if (guards_.acceptError([this, record] { callOxa("notify_error", record); })) {
        resetLoginTry();
    }
}

void IosPlatform::notifyOxaExit(const Json& notice) {
    // The guard comes first, so a refused exit neither reaches the host nor empties the desk.
    if (!guards_.acceptExit()) {
        return;
    }
    callOxa("notify_exit", notice.is_object() ? notice : Json::object());
    emptyDesk();
}

void IosPlatform::notifyOxaLoginServer(const Json& record) {
    callOxa("notify_loginserver", record.is_object() ? record : Json::object());
}

bool IosPlatform::judgeInBack() {
    // 0 means yes, so the fallback must be something else.
    return BridgeAnswer::number(callOxa("judgeInBack"), -1) == 0;
}

bool IosPlatform::getOxaIsAccountChange() {
    // The host makes the comparison itself; the stored token and openid are not consulted as they
    // are on Android.
    return BridgeAnswer::number(callOxa("getOxaIsAccountChange"), 0) == 1;
}

void IosPlatform::inviteOxaFriend(const Json& invitation) {
    callOxa("inviteOxaFriend", invitation.is_object() ? invitation : Json::object());
}

void IosPlatform::addOxaFriend(const std::string& openid, const std::string& message, JsonCallback cb) {
    const native::BridgeCallback answer = [cb](const nlohmann::json& argument) {
        if (cb) {
            // The host may answer with a bare number, so it is wrapped again: 1 becomes {"ret":
            // 1}, and an answer without a number becomes {"ret": 0}. Callers thus read one record
            // shape.
            cb(Json{{"ret", numberOf(argument, 0)}});
        }
    };
    callOxa("addOxaFriend", {{"openid", openid}, {"message", message}}, {{"cb", answer}});
}

void IosPlatform::shareOxa(const std::string& filepath, int type) {
    callOxa("shareOxa", {{"filepath", filepath}, {"type", type}});
}

std::optional<std::string> IosPlatform::produceQRCode(const std::string& qrText) {
    const std::string path = BridgeAnswer::text(callOxa("produceQRCode", {{"url", qrText}}));
    // An empty path is turned into an absent one, so callers need a single test for failure.
    return path.empty() ? std::nullopt : std::optional<std::string>(path);
}

bool IosPlatform::isOpenSound() {
    return BridgeAnswer::number(callOxa("isOpenSound"), 0) == 1;
}

void IosPlatform::startRecordVoice(const std::string& filePath, int duration, JsonCallback cb) {
    const native::BridgeCallback answer = [cb](const nlohmann::json& argument) {
        if (cb) {
            // Passed on as it came; text is not decoded here, unlike on Android.
            cb(argument);
        }
    };
    callOxa("startRecordVoice", {{"filePath", filePath}, {"duration", duration}}, {{"cb", answer}});
}

void IosPlatform::stopRecordVoice(JsonCallback cb) {
    const native::BridgeCallback answer = [cb](const nlohmann::json& argument) {
        if (cb) {
            cb(argument);
        }
    };
    // Answers in place of a host that could not be called, so that whoever waits for the end of
    // the recording gets {"error": -1}.
    if (!callOxa("stopRecordVoice", Json::object(), {{"cb", answer}}).ok && cb) {
        cb(Json{{"error", -1}});
    }
}

void IosPlatform::cancelRecordVoice() {
    callOxa("cancelRecordVoice");
}

void IosPlatform::playRecordVoice(const std::string& filePath) {
    callOxa("playRecordVoice", {{"filePath", filePath}});
}

void IosPlatform::stopPlayingVoice() {
    callOxa("stopPlayingVoice");
}

bool IosPlatform::convertAmrToWav(const std::optional<std::string>& amrFilePath,
                                  const std::optional<std::string>& wavFilePath) {
    // Checked before the optionals are read below, since reading an empty one is undefined.
    if (!amrFilePath || !wavFilePath) {
        return false;
    }
    return BridgeAnswer::number(
               callOxa("convertAmrToWav", {{"amrFilePath", *amrFilePath}, {"wavFilePath", *wavFilePath}}),
               0) == 1;
}

std::string IosPlatform::getVoiceCacheDirectory() {
    return BridgeAnswer::text(callOxa("getVoiceCacheDirectory"));
}

std::string IosPlatform::getImageCacheDirectory() {
    return BridgeAnswer::text(callOxa("getImageCacheDirectory"));
}

void IosPlatform::toAuthorityLayer() {
    callOxa("getAuthorityNotify");
}

void IosPlatform::setHeaderStatus(int headerSwitch) {
    callOxa("setHeaderStatus", {{"switch", headerSwitch}});
}

void IosPlatform::goShop() {
    // The player's gold as the account store holds it (a whole number).
    const auto gold = accountText("gold");
    // The stored gold is text, so "1500" is decoded to the number 1500 before it is sent. An
    // absent entry, or text that is not a number, is sent as null and the shop still opens.
    const auto number = gold ? ko::json::decode(*gold) : std::nullopt;
    callOxa("goShop", {{"gold", number && number->is_number() ? *number : Json()}});
}

// Hands over two separate callbacks and ignores whatever argument the host passes. Both are tested
// before use because calling an empty std::function throws.
void IosPlatform::simpleAudioEngineEnd(std::function<void()> cb, std::function<void()> cb1) {
    callOxa("simpleAudioEngineEnd", Json::object(),
            {{"cb",
              [cb](const nlohmann::json&) {
                  if (cb) {
                      cb();
                  }
              }},
             {"cb1", [cb1](const nlohmann::json&) {
                  if (cb1) {
                      cb1();
                  }
              }}});
}

// --- device-services class ---

std::string IosPlatform::getBaseVersion() {
    // Here the version is a field of a record, not plain text. A failed call, an answer of another
    // shape or a version that is not text gives an empty string, which load then stores as
    // GAME_BASE_VERSION; the "1.0.0" preset belongs to Android.
    const native::BridgeResult result = callUtil("getBaseVersion");
    if (!result.ok || !result.value.is_object()) {
        return {};
    }
    const auto version = result.value.find("version");
    return version != result.value.end() && version->is_string() ? version->get<std::string>()
                                                                 : std::string();
}

std::string IosPlatform::getKey() {
    return BridgeAnswer::text(callUtil("getKey"));
}

std::string IosPlatform::getLang() {
    const native::BridgeResult result = callUtil("getLang");
    // The preset language is used only if the call failed; an empty answer is kept.
    return result.ok ? BridgeAnswer::text(result) : "cn";
}

// The duration is ignored, as the host call takes no argument for it.
void IosPlatform::playVibrate(std::optional<int>) {
    if (!mayVibrate()) {
        return;
    }
    callUtil("playVibrate");
}

int IosPlatform::getBatteryLevel() {
    // An unusable answer counts as an empty battery, where Android assumes a full one.
    return BridgeAnswer::number(callUtil("getBatteryLevel"), 0);
}

bool IosPlatform::isEnabledWifi() {
    return BridgeAnswer::number(callUtil("isEnabledWifi"), 0) == 1;
}

bool IosPlatform::isEnabledGPRS() {
    return BridgeAnswer::number(callUtil("isEnabledGPRS"), 0) == 1;
}

void IosPlatform::uploadError(const Json& report) {
    callUtil("uploadError", report.is_object() ? report : Json::object());
}

void IosPlatform::uploadFile(const Json& upload) {
    Json fields = upload.is_object() ? upload : Json::object();
    // The caller's "cb" entry is taken out of a copy of the record; the host gets a callback of
    // that name in the callback set instead, one that does nothing.
    fields.erase("cb");
    callUtil("uploadFile", fields, {{"cb", [](const nlohmann::json&) {}}});
}

void IosPlatform::removeWebView() {
    if (!callUtil("removeWebView").ok) {
        loge("removeWebView could not be called", TAG);
    }
}

void IosPlatform::sendUinToBugly(const std::string& uin) {
    callUtil("sendUinToBugly", {{"uin", uin}});
}

int IosPlatform::startVoiceRecognition(RecognitionCallback cb) {
    // The host keeps the callback while the recognition runs and calls it with each report, the
    // array [status, error code, text]; a report of another shape is dropped.
    const native::BridgeCallback report = [cb](const nlohmann::json& argument) {
        if (!cb) {
            return;
        }
        // The status must be a whole number in first place; without it the report has no meaning
        // for the caller. The empty test has to come before the first element is read.
        if (!argument.is_array() || argument.empty() || !argument[0].is_number_integer()) {
            logw("a speech recognition report of an unknown shape was dropped", TAG);
            return;
        }
        // Lets a short report through: a missing element reads as null, while indexing a constant
        // JSON array past its end is undefined.
        const auto field = [&](std::size_t i) {
            return i < argument.size() ? argument[i] : nlohmann::json();
        };
        const nlohmann::json text = field(2);
        // [1, 0, "hi"] calls cb(1, 0, "hi"), and [1] alone calls cb(1, 0, "").
        cb(numberOf(argument[0], 0), numberOf(field(1), 0), text.is_string() ? text.get<std::string>() : "");
    };
    // The number returned at once is the host's answer to the start request; the recognised text
    // comes only through the reports.
    return BridgeAnswer::number(callUtil("startVoiceRecognition", Json::object(), {{"cb", report}}), 0);
}

int IosPlatform::getVoiceRecognitionVolume() {
    return BridgeAnswer::number(callUtil("getVoiceRecognitionVolume"), 0);
}

void IosPlatform::finishVoiceRecognition() {
    callUtil("finishVoiceRecognition");
}

void IosPlatform::cancelVoiceRecognition() {
    callUtil("cancelVoiceRecognition");
}

void IosPlatform::takePhoto() {
    callUtil("takePhoto");
}

void IosPlatform::selectPhoto() {
    callUtil("selectPhoto");
}

void IosPlatform::requestApplyAuth() {
    callUtil("requestApplyAuth");
}

void IosPlatform::showWebView(const std::string& url) {
    callUtil("showWebView", {{"url", url}});
}

void IosPlatform::feedBack() {
    callUtil("feedBack");
}

void IosPlatform::sendMail(const Json& mail) {
    callUtil("sendMail", mail.is_object() ? mail : Json::object());
}

void IosPlatform::listenKeyboardShow(JsonCallback showCb, JsonCallback deleteCb, double xRate) {
    // Wraps a callback so that an empty one is skipped when the host calls it. The wrapper owns
    // the callback, which therefore outlives this method.
    auto forward = [](JsonCallback cb) {
        return [cb = std::move(cb)](const nlohmann::json& argument) {
            if (cb) {
                cb(argument);
            }
        };
    };
    // The scale goes in the record and the two callbacks in the callback set, under the names by
    // which the host tells them apart.
    callUtil("listenKeyboardShow", {{"x_rate", xRate}},
             {{"show_cb", forward(std::move(showCb))}, {"delete_cb", forward(std::move(deleteCb))}});
}

void IosPlatform::listenKeyboardHide(JsonCallback hideCb) {
    callUtil("listenKeyboardHide", Json::object(), {{"hide_cb", [hideCb](const nlohmann::json& argument) {
                                                         if (hideCb) {
                                                             hideCb(argument);
                                                         }
                                                     }}});
}

void IosPlatform::openKeyboard() {
    // The "close" field is 0 here and 1 in closeKeyboard, in step with the two method names.
    callUtil("openKeyboard", {{"close", 0}});
}

void IosPlatform::closeKeyboard() {
    callUtil("closeKeyboard", {{"close", 1}});
}

// The version is not returned but handed to cb when the host answers, as a number, or 0 if the
// answer holds none.
void IosPlatform::getIosVersion(IntCallback cb) {
    callUtil("getIosVersion", Json::object(), {{"cb", [cb](const nlohmann::json& argument) {
                                                    if (cb) {
                                                        cb(numberOf(argument, 0));
                                                    }
                                                }}});
}
