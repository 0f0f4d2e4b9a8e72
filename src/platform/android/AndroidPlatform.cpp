/*
 * Turns platform operations into static Java method calls and the answers back into C++ values. An
 * operation names its method, lists its arguments and builds the matching JNI signature, then goes
 * through callOxa or callUtil, which differ only in the class they address, to the shared call.
 * BridgeAnswer reads the result with a fallback for an unusable answer, so most getters need no
 * error path of their own. Answers that come later arrive through callbacks, which decodeAnswer
 * turns into JSON. Failure and exit notices pass guards_ first, which may refuse them.
 */
#include "platform/android/AndroidPlatform.h"

#include "engine/core/Director.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "platform/BridgeAnswer.h"
#include "res/config/GameGlobals.h"
#include "res/config/HostFailure.h"

#include <ctime>

namespace {

// The JNI descriptor of a String, for arguments and results alike. The trailing semicolon belongs
// to it, so descriptors can be joined without a separator.
constexpr const char* kText = "Ljava/lang/String;";

// Builds a JNI method signature: sig(kText, "V") gives "(Ljava/lang/String;)V", a method that
// takes one String and returns nothing. The letters must match the Java declaration exactly,
// because JNI looks a method up by name and signature together.
std::string sig(const std::string& args, const std::string& result) {
    return "(" + args + ")" + result;
}

// A host answer handed to a callback: JSON text (or, from some hosts, the record itself).
nlohmann::json decodeAnswer(const nlohmann::json& argument) {
    // Text that cannot be decoded becomes a JSON null, so the callbacks still run and must be
    // ready for a value that is not a record.
    if (argument.is_string()) {
        return ko::json::decode(argument.get<std::string>()).value_or(nlohmann::json());
    }
    return argument;
}

// The current local time in the locale's own date and time format, for the header of a locally
// saved error block.
std::string clockText() {
    char when[128] = {};
    const auto now = static_cast<std::time_t>(ko::getTime());
    std::tm local{};
    // Fills the caller's own struct, where plain localtime would return a buffer shared by the
    // whole process.
    localtime_r(&now, &local);
    std::strftime(when, sizeof when, "%c", &local);
    return when;
}

} // namespace

// The class names are copied here, so later changes of the globals do not reach an existing
// bridge.
AndroidPlatform::AndroidPlatform()
    : CLASSNAME_OXA(G().ANDROID_CLASS_NAME_OXA), CLASSNAME(G().ANDROID_CLASS_NAME) {}

// The one way to the host for both classes. A missing bridge is logged as an error and gives a
// default result; a call that could not be made is logged as a warning and its result is still
// returned, so callers can tell failure by ok.
native::BridgeResult AndroidPlatform::call(const std::string& className, const std::string& method,
                                           const std::vector<native::BridgeArg>& args,
                                           const std::string& signature) {
    // Fetched anew for each call, so a static-method bridge installed after construction is still
    // found.
    const auto bridge = native::StaticBridge::installed();
    if (!bridge) {
        loge("no static-method bridge for " + method, TAG);
        return {};
    }
    native::BridgeResult result = bridge->callStaticMethod(className, method, args, signature);
    if (!result.ok) {
        logw("host call " + className + "." + method + " could not be made", TAG);
    }
    return result;
}

native::BridgeResult AndroidPlatform::callOxa(const std::string& method,
                                              const std::vector<native::BridgeArg>& args,
                                              const std::string& signature) {
    return call(CLASSNAME_OXA, method, args, signature);
}

native::BridgeResult AndroidPlatform::callUtil(const std::string& method,
                                               const std::vector<native::BridgeArg>& args,
                                               const std::string& signature) {
    return call(CLASSNAME, method, args, signature);
}

// --- host-app interface class ---

std::optional<Platform::Json> AndroidPlatform::getOxaRegInfo() {
    const native::BridgeResult info = callUtil("getRegInfo", {}, sig("", kText));
    if (!info.ok) {
        return std::nullopt;
    }
    // Only a failed call gives no record. Text that cannot be decoded goes on as an empty record,
    // and phoneLoginRecord works from that.
    return phoneLoginRecord(ko::json::decode(BridgeAnswer::text(info)).value_or(Json::object()), "android",
                            DEFAULT_CHANNEL);
}

std::string AndroidPlatform::getOxaOpenId() {
    return BridgeAnswer::text(callOxa("get_openid", {}, sig("", kText)));
}

std::string AndroidPlatform::getOxaAccessToken() {
    return BridgeAnswer::text(callOxa("get_access_token", {}, sig("", kText)));
}

AddressList AndroidPlatform::getOxaHost() {
    const auto list = ko::json::decode(BridgeAnswer::text(callOxa("get_host", {}, sig("", kText))));
    // Two fallbacks lead to an empty list: text that is not JSON, and JSON that is not an array.
    return list ? addressListFromJson(*list) : AddressList{};
}

int AndroidPlatform::getOxaPort() {
    return BridgeAnswer::number(callOxa("get_port", {}, sig("", "I")), 0);
}

void AndroidPlatform::updateOxaHostAndPort(const AddressList& list, const std::string& ip, int port) {
    const std::string json = addressListToJson(reorderAddressList(list, ip, port)).dump();
    callOxa("updateHostAndPort", {json}, sig(kText, "V"));
}

// Gives cb the host's "ret" number, or -1 when the answer holds none. The callback travels as an
// integer handle, hence the "I" in the signature.
void AndroidPlatform::requestOxaReObtainIP(IntCallback cb) {
    native::BridgeCallback answer = [cb](const nlohmann::json& argument) {
        const Json record = decodeAnswer(argument);
        const int ret = record.is_object() && record.contains("ret") && record["ret"].is_number()
                            ? record["ret"].get<int>()
                            : -1;
        if (cb) {
            cb(ret);
        }
    };
    // A call that was not made brings no answer from the host, so the failure is reported here and
    // a waiting caller can go on.
    if (!callOxa("requestOxaReObtainIP", {answer}, sig("I", "V")).ok && cb) {
        cb(-1);
    }
}

int AndroidPlatform::getOxaMethod() {
    return BridgeAnswer::number(callOxa("get_method", {}, sig("", "I")), 0);
}

void AndroidPlatform::setOxaMethod(int method) {
    callOxa("set_method", {method}, sig("I", "V"));
}

Platform::Json AndroidPlatform::getOxaCreateArgs() {
    Json args = ko::json::decode(BridgeAnswer::text(callOxa("getOxaCreateArgs", {}, sig("", kText))))
                    .value_or(Json::object());
    // Text such as [1] decodes well but is not a record, and indexing an array by name would
    // throw.
    if (!args.is_object()) {
        args = Json::object();
    }
    const auto name = args.find("room_name");
    // Afterwards room_name is present and is text: "My%20Room" becomes "My Room", while a missing
    // name or one of another type becomes "".
    args["room_name"] = name != args.end() && name->is_string() ? urlDecode(name->get<std::string>()) : "";
    return args;
}

std::string AndroidPlatform::getOxaInviteCode() {
    return BridgeAnswer::text(callOxa("get_invite_code", {}, sig("", kText)));
}

int AndroidPlatform::getOxaEnterSource() {
    return BridgeAnswer::number(callOxa("get_enter_source", {}, sig("", "I")), 0);
}

Platform::Json AndroidPlatform::getRemarksName() {
    return ko::json::decode(BridgeAnswer::text(callOxa("getRemarksName", {}, sig("", kText))))
        .value_or(Json::array());
}

void AndroidPlatform::notifyOxaSuccess(const Json& notice) {
    callOxa("notify_success", {notice.dump()}, sig(kText, "V"));
}

void AndroidPlatform::notifyOxaError(const std::optional<Json>& notice) {
    // The default type stands unless the notice is a record with a numeric "type". No other field
    // of the notice reaches the host.
    int type = hostFailureType(HostFailure::SignInFailed);
    if (notice && notice->is_object() && notice->contains("type") && (*notice)["type"].is_number()) {
        type = (*notice)["type"].get<int>();
    }
    // The guard receives the call as an action instead of a finished notice, so it decides when
    // the call runs. The type is captured by value because the notice may be gone by then, and the
    // bridge itself must outlive a pending action. The login try is reset only if the guard
    // accepts the notice.
    if (guards_.acceptError([this, type] { callOxa("notify_error", {type}, sig("I", "V")); })) {
        resetLoginTry();
    }
}

void AndroidPlatform::notifyOxaExit(const Json& notice) {
    // A refused exit changes nothing: the host is not told and the desk is not emptied.
    if (!guards_.acceptExit()) {
        return;
    }
    callOxa("notify_exit", {notice.dump()}, sig(kText, "V"));
    emptyDesk();
}

bool AndroidPlatform::judgeInBack() {
    // The host answers 0 for yes. The fallback is therefore -1, since 0 would turn an unusable
    // answer into a yes.
    return BridgeAnswer::number(callOxa("judgeInBack", {}, sig("", "I")), -1) == 0;
}

bool AndroidPlatform::getOxaIsAccountChange() {
    const std::string token = getOxaAccessToken();
    const std::string openid = getOxaOpenId();
    // Compares the host's present identity with the stored one; a difference in either part counts
    // as a change. A stored value that is absent differs from any text, even an empty one, so an
    // account store without these entries reports a change.
    return accountText("pre_access_token") != token || accountText("pre_openid") != openid;
}

void AndroidPlatform::inviteOxaFriend(const Json& invitation) {
    callOxa("inviteOxaFriend", {invitation.dump()}, sig(kText, "V"));
}

void AndroidPlatform::addOxaFriend(const std::string& openid, const std::string& message, JsonCallback cb) {
    native::BridgeCallback answer = [cb](const nlohmann::json& argument) {
        if (cb) {
            cb(decodeAnswer(argument));
        }
    };
    // The signature lists the two texts and then the callback's handle, in the order of the
    // arguments.
    callOxa("addOxaFriend", {openid, message, answer}, sig(std::string(kText) + kText + "I", "V"));
}

void AndroidPlatform::shareOxa(const std::string& filepath, int type) {
    callOxa("shareOxa", {filepath, type}, sig(std::string(kText) + "I", "V"));
}

std::optional<std::string> AndroidPlatform::produceQRCode(const std::string& qrText) {
    const std::string path = BridgeAnswer::text(callOxa("produceQRCode", {qrText}, sig(kText, kText)));
    // An empty path means no image was made, so callers test the optional and not the text.
    return path.empty() ? std::nullopt : std::optional<std::string>(path);
}

bool AndroidPlatform::isOpenSound() {
    return BridgeAnswer::number(callOxa("isOpenSound", {}, sig("", "I")), 0) == 1;
}

void AndroidPlatform::startRecordVoice(const std::string& filePath, int duration, JsonCallback cb) {
    native::BridgeCallback answer = [cb](const nlohmann::json& argument) {
        if (cb) {
            cb(decodeAnswer(argument));
        }
    };
    // Of the two integers the first is the duration and the second the callback's handle.
    callOxa("startRecordVoice", {filePath, duration, answer}, sig(std::string(kText) + "II", "V"));
}

void AndroidPlatform::stopRecordVoice(JsonCallback cb) {
    native::BridgeCallback answer = [cb](const nlohmann::json& argument) {
        if (cb) {
            cb(decodeAnswer(argument));
        }
    };
    // The caller waits for an answer to the stop, so a call that could not be made is answered at
    // once with the error record {"error": -1}.
    if (!callOxa("stopRecordVoice", {answer}, sig("I", "V")).ok && cb) {
        cb(ko::json::decode(R"({"error":-1})").value_or(Json{{"error", -1}}));
    }
}

void AndroidPlatform::cancelRecordVoice() {
    callOxa("cancelRecordVoice", {}, sig("", "V"));
}

void AndroidPlatform::playRecordVoice(const std::string& filePath) {
    callOxa("playRecordVoice", {filePath}, sig(kText, "V"));
}

void AndroidPlatform::stopPlayingVoice() {
    callOxa("stopPlayingVoice", {}, sig("", "V"));
}

bool AndroidPlatform::convertAmrToWav(const std::optional<std::string>& amrFilePath,
                                      const std::optional<std::string>& wavFilePath) {
    // Without both paths there is nothing to convert, and the host is not asked.
    if (!amrFilePath || !wavFilePath) {
        return false;
    }
    return BridgeAnswer::number(
               callOxa("convertAmrToWav", {*amrFilePath, *wavFilePath}, sig(std::string(kText) + kText, "I")),
               0) == 1;
}

std::string AndroidPlatform::getVoiceCacheDirectory() {
    return BridgeAnswer::text(callOxa("getVoiceCacheDirectory", {}, sig("", kText)));
}

std::string AndroidPlatform::getImageCacheDirectory() {
    return BridgeAnswer::text(callOxa("getImageCacheDirectory", {}, sig("", kText)));
}

void AndroidPlatform::toAuthorityLayer() {
    // The Java method has a different name from the operation.
    callOxa("getAuthorityNotify", {}, sig("", "V"));
}

void AndroidPlatform::goShop() {
    callOxa("goShop", {}, sig("", "V"));
}

// --- device-services class ---

std::string AndroidPlatform::getBaseVersion() {
    const native::BridgeResult result = callUtil("getBaseVersion", {}, sig("", kText));
    // The preset covers only a call that failed. A call that worked keeps its answer, even an
    // empty one.
    return result.ok ? BridgeAnswer::text(result) : "1.0.0";
}

std::string AndroidPlatform::getKey() {
    return BridgeAnswer::text(callUtil("getKey", {}, sig("", kText)));
}

bool AndroidPlatform::isDebugEnv() {
    // The Java method returns a boolean, "Z", unlike the other yes or no questions here, which
    // return an int and are compared with 1 or 0.
    return BridgeAnswer::number(callUtil("isDebugEnv", {}, sig("", "Z")), 0) != 0;
}

std::string AndroidPlatform::getLang() {
    const native::BridgeResult result = callUtil("getLang", {}, sig("", kText));
    return result.ok ? BridgeAnswer::text(result) : "cn";
}

void AndroidPlatform::playVibrate(std::optional<int> ms) {
    // The player's permission is asked before the duration is looked at, so a refusal makes no
    // host call.
    if (!mayVibrate()) {
        return;
    }
    callUtil("playVibrate", {ms.value_or(kDefaultVibrateMs)}, sig("I", "V"));
}

int AndroidPlatform::getBatteryLevel() {
    // An unusable answer counts as a full battery.
    return BridgeAnswer::number(callUtil("getBatteryLevel", {}, sig("", "I")), 100);
}

bool AndroidPlatform::isEnabledWifi() {
    return BridgeAnswer::number(callUtil("isEnabledWifi", {}, sig("", "I")), 0) == 1;
}

bool AndroidPlatform::isEnabledGPRS() {
    return BridgeAnswer::number(callUtil("isEnabledGPRS", {}, sig("", "I")), 0) == 1;
}

// Sends the whole report to the host. A report whose "debug" is the text "1" is also written to a
// local log as a readable block.
void AndroidPlatform::uploadError(const Json& report) {
    callUtil("uploadError", {report.dump()}, sig(kText, "V"));
    if (!report.is_object() || report.value("debug", std::string()) != "1") {
        return;
    }
    const GameGlobals& g = G();
    const Json content = report.value("content", Json());
    // The block starts with a line break and a rule of 44 equals signs, which separates it from
    // what was saved before; then come a line with channel, version and time, and the content.
    std::string block = "\r\n" + std::string(44, '=') + "\r\n";
    block += "CHANNEL:" + g.GAME_CHANNEL_NAME.value_or("") + " VERSION:" + g.GAME_VERSION_CODE.value_or("") +
             " TIME:" + clockText() + "\r\n";
    // Text is added as it is, since dump would put it in quotes and escape its line breaks.
    block += content.is_string() ? content.get<std::string>() : content.dump();
    callUtil("saveErrorToLocal", {block}, sig(kText, "V"));
}

void AndroidPlatform::uploadFile(const Json& upload) {
    // Works on a copy, so the caller's record keeps its "cb" entry while the host receives the
    // fields without it.
    Json fields = upload.is_object() ? upload : Json::object();
    fields.erase("cb");
    callUtil("uploadFile", {fields.dump()}, sig(kText, "V"));
}

void AndroidPlatform::removeWebView() {
    callUtil("removeWebView", {}, sig("", "V"));
}

int AndroidPlatform::getNetworkType() {
    return BridgeAnswer::number(callUtil("getNetworkType", {}, sig("", "I")), 0);
}

int AndroidPlatform::getMusicSet() {
    return BridgeAnswer::number(callUtil("getMusicSet", {}, sig("", "I")), 0);
}

void AndroidPlatform::updateGame(const std::string& url) {
    callUtil("updateGame", {url}, sig(kText, "V"));
}

void AndroidPlatform::exitGame() {
    callUtil("exitGame", {}, sig("", "V"));
}

void AndroidPlatform::restartGame() {
    callUtil("restartGame", {}, sig("", "V"));
}

void AndroidPlatform::takePhoto() {
    // Camera and gallery share one Java method, told apart by the source number.
    callUtil("uploadPhoto", {PHOTO_CAMERA}, sig("I", "V"));
}

void AndroidPlatform::selectPhoto() {
    callUtil("uploadPhoto", {PHOTO_GALLERY}, sig("I", "V"));
}

void AndroidPlatform::requestApplyAuth() {
    callUtil("requestApplyAuth", {}, sig("", "V"));
}

void AndroidPlatform::showWebView(const std::string& url) {
    callUtil("showWebView", {url}, sig(kText, "V"));
}

void AndroidPlatform::showExitDialog() {
    callUtil("exitDialog", {}, sig("", "V"));
}

void AndroidPlatform::feedBack() {
    callUtil("umengFeedBack", {}, sig("", "V"));
}

void AndroidPlatform::print_log(const std::string& line) {
    callUtil("print_log", {line}, sig(kText, "V"));
}

// Decodes byte by byte: "a%20b+c" gives "a b c", and "%41" gives 4 * 16 + 1 = 65, the letter A. A
// percent sign without two hex digits after it, as in "%zz" or a final "%4", is copied unchanged,
// so malformed text never fails.
std::string AndroidPlatform::urlDecode(const std::string& encoded) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    };
    std::string out;
    out.reserve(encoded.size());
    for (size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        // The length test comes first, so the two digits are read only when both exist.
        if (c == '%' && i + 2 < encoded.size() && hex(encoded[i + 1]) >= 0 && hex(encoded[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hex(encoded[i + 1]) * 16 + hex(encoded[i + 2])));
            // Skips the two digits; the loop's own step then passes the percent sign.
            i += 2;
        } else if (c == '+') {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}
