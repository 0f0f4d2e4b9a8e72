// The desk entry of TexasGame: which desk, its entry body, and the hand-over to the table module.
#include "TexasApi/TexasGame.h"

#include "cache/Cache.h"
#include "common/Util.h"
#include "core/ET.h"
#include "framework/Ko.h"
#include "modules/ModuleManager.h"
#include "modules/game/GameController.h"
#include "platform/Platform.h"
#include "update/UpdateManager.h"

#include <cmath>
#include <cstdlib>

namespace {

// These values are compared with the host's entry method and handed back to it through
// setOxaMethod, so they must match the host's numbering.
constexpr int kCreate = 1;
constexpr int kJoin = 2;
constexpr int64_t kDefaultRoom = 10009;

// The body as it may be logged: the desk password stays out of the log.
std::string loggable(nlohmann::json body) {
    // The body is a copy, so masking the password here leaves the one that is sent unchanged. A
    // body that is not an object contains no key and is dumped as it is.
    if (body.contains("password")) {
        body["password"] = "***";
    }
    return body.dump();
}

} // namespace

namespace {

// A host value (a number or numeric text) as a number; nothing otherwise.
std::optional<double> numberOf(const nlohmann::json& value) {
    // A JSON boolean is not a number, so true gives nothing instead of 1.
    if (value.is_number()) {
        return value.get<double>();
    }
    if (!value.is_string()) {
        return std::nullopt;
    }
    const std::string& text = value.get_ref<const std::string&>();
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The whole text must be consumed: "12.5" is accepted, while "12a" stops at the letter and is
    // refused, as is an empty text. strtod skips leading spaces, but a trailing one is refused.
    if (text.empty() || end == text.c_str() || *end != '\0') {
        return std::nullopt;
    }
    return v;
}

} // namespace

int64_t TexasGame::wholeNumber(const nlohmann::json& value) {
    const auto v = numberOf(value);
    if (!v || !std::isfinite(*v)) {
        return 0;
    }
    // A value beyond the 64-bit range has no whole number: converting it would be undefined.
    const double rounded = std::floor(*v + 0.5);
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    // The upper bound is excluded because the largest 64-bit value is 2^63 - 1, while -2^63 itself
    // fits.
    return rounded >= -kLimit && rounded < kLimit ? static_cast<int64_t>(rounded) : 0;
}

nlohmann::json TexasGame::createDeskBody(const nlohmann::json& hostArgs) {
    // Arguments that are not an object count as empty, so the body is still complete and made of
    // defaults.
    const nlohmann::json args = hostArgs.is_object() ? hostArgs : nlohmann::json::object();
    // The key is checked first because operator[] on a const JSON object must not be used with a
    // missing key.
    const auto get = [&args](const char* key) { return args.contains(key) ? args[key] : nlohmann::json(); };
    const auto whole = [&](const char* key) { return wholeNumber(get(key)); };
    // Fields read through whole() become 0 when absent or not numeric. The room has its own
    // default, used only for an absent or null room_id; a room_id such as "abc" gives 0 instead.
    // The carry limits default to 1 and 3 and are otherwise passed on unconverted.
    nlohmann::json body = {
        {"buyin_limit_multi", 0},
        {"dst_desk_id", 0},
        {"enter_source", 0},
        {"just_view", 0},
        {"need_password", 0},
        {"new_desk", 1},
        {"password", ""},
        {"src_deskid", 0},
        {"name", args.contains("room_name") && !args["room_name"].is_null() ? args["room_name"] : "欧克萨"},
        {"last_time", whole("last_time")},
        {"roomid", args.contains("room_id") && !args["room_id"].is_null() ? whole("room_id") : kDefaultRoom},
        {"insurance", whole("insurance")},
        {"straddle", whole("straddle")},
        {"op_time", whole("op_time")},
        {"call_time", whole("call_time")},
        {"seat_limit", whole("seat_limit")},
        {"carry_min_multi", args.contains("carry_min_multi") && !args["carry_min_multi"].is_null()
                                ? args["carry_min_multi"]
                                : nlohmann::json(1)},
        {"carry_max_multi", args.contains("carry_max_multi") && !args["carry_max_multi"].is_null()
                                ? args["carry_max_multi"]
                                : nlohmann::json(3)},
        {"need_authority", whole("need_authority")},
        {"need_protocolpool", whole("need_protocolpool")},
        {"need_multiplecard", whole("need_multiplecard")},
    };
    // The host gives must_spend in hundreds.
    const auto spend = numberOf(get("must_spend"));
    // Multiplied before rounding, so fractions survive: 1.5 gives 150. Rounding also absorbs
    // binary error, as 0.29 * 100 falls just under 29 and still gives 29. An absent value gives 0.
    body["must_spend"] = spend ? wholeNumber(*spend * 100.0) : 0;
    // These fields have no default: when absent or null, the key is left out of the body
    // altogether.
    for (const char* key : {"discussion_id", "group_id", "group_name", "dst_openid"}) {
        if (args.contains(key) && !args[key].is_null()) {
            body[key] = args[key];
        }
    }
    return body;
}

// Needs the player record in the cache, since it is read before the desk is chosen. A desk the
// player was in comes before the host's wish, and an unknown host method ends the entry with
// nothing sent.
void TexasGame::enterDesk() {
    const auto& platform = ko::get().platform;
    if (!platform) {
        loge("no platform bridge: no desk to enter", TAG);
        return;
    }
    const auto& user = *Cache::instance().user;
    int method = kJoin;
    nlohmann::json body;
    // A missing room_type counts as 0 and so does not rule the old room out. With room_type 1 and
    // old_roomid 77 the body is just roomid 77, entered as a join even if the host asked to create
    // a desk.
    if (user.getInt("room_type").value_or(0) != 5 && user.getInt("old_roomid").value_or(0) > 0) {
        body = {{"roomid", *user.getInt("old_roomid")}};
    } else {
        const int hostMethod = platform->getOxaMethod();
        if (hostMethod == kCreate) {
            body = createDeskBody(platform->getOxaCreateArgs());
            method = kCreate;
        } else if (hostMethod == kJoin) {
            body = {{"just_view", 1},
                    {"new_desk", 0},
                    {"invite_code", platform->getOxaInviteCode()},
                    {"enter_source", platform->getOxaEnterSource()}};
        } else {
            logw("the host app gave entry method " + std::to_string(hostMethod) + ": no desk is entered",
                 TAG);
            return;
        }
    }
    // Reports the method really used, which differs from the host's own when the old room was
    // chosen over a create request.
    platform->setOxaMethod(method);
    logi("desk entry " + loggable(body), TAG);
    if (const auto& friends = Cache::instance().FriendInfo) {
        friends->saveRemarkList(platform->getRemarksName());
    }
    requestEnterGame(body);
}

void TexasGame::requestEnterGame(const nlohmann::json& body) {
    const auto game = ModuleManager::get().game;
    if (!game) {
        loge("no table module to enter the desk with", TAG);
        return;
    }
    // The table module is removed before it is shown again, so the new desk does not start on top
    // of the earlier one.
    game->remove();
    // A weak pointer, so the delayed call does not keep alive a controller that a module reset has
    // dropped; the call then does nothing. The body is captured by copy because the caller's
    // object is gone by the time the delay ends.
    std::weak_ptr<GameController> weak = game;
    Util::delayRun(kEnterDelay, [weak, body] {
        const auto table = weak.lock();
        if (!table) {
            return;
        }
        UpdateManager::removeUI();
        // Shown before the request is dispatched, so the table is up before any answer to it can
        // arrive.
        table->show({{"name", "main"}});
        logi("entering the desk " + loggable(body), TAG);
        ko::event().dispatchEvent(ET::NET_INPUT_REQ, body);
    });
}
