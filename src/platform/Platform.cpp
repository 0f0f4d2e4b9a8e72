/*
 * Holds the parts of the bridge that need no device call of their own: turning the address list,
 * signing and building the login record, and the vibration check.
 */
#include "platform/Platform.h"

#include "common/Util.h"
#include "native/konative/KoNative.h"
#include "res/config/GameGlobals.h"

AddressList Platform::reorderAddressList(const AddressList& list, const std::string& ip, int port) {
    AddressList front;
    AddressList back;
    bool found = false;
    for (const auto& entry : list) {
        if (!found && entry.ip == ip && entry.port == port) {
            // Stays set after the first match, so later entries also go to the front, even a
            // duplicate.
            found = true;
        }
        (found ? front : back).push_back(entry);
    }
    // With A, B, C and B working, front is B, C and back is A, giving B, C, A. Without a match
    // front is empty and the order stays.
    front.insert(front.end(), back.begin(), back.end());
    if (front.empty()) {
        front.push_back({ip, port});
    }
    return front;
}

std::string Platform::loginSign(const std::string& openid, const std::string& accessToken) {
    return native::KoNative::md5(G().UNITY_PAY_SECRET + "|" + openid + "|" + accessToken);
}

Platform::Json Platform::phoneLoginRecord(const Json& host, const std::string& os,
                                          const std::string& defaultChannel) {
    auto field = [&](const char* name, const std::string& fallback) {
        const auto it = host.is_object() ? host.find(name) : host.end();
        if (it != host.end() && it->is_string()) {
            return it->get<std::string>();
        }
        // A numeric field is written out as text, so 7 becomes "7"; other types take the fallback.
        if (it != host.end() && it->is_number()) {
            return it->dump();
        }
        return fallback;
    };
    // Each is read once, so the signature covers exactly the values put in the record.
    const std::string openid = getOxaOpenId();
    const std::string token = getOxaAccessToken();
    const GameGlobals& g = G();
    return Json{{"os", os},
                {"openid", openid},
                {"access_token", token},
                {"sign", loginSign(openid, token)},
                {"channel", field("channel", defaultChannel)},
                {"version", field("version", "1")},
                {"lang", g.GAME_LANG ? Json(*g.GAME_LANG) : Json()},
                {"nick", Util::subStringUTF8(field("nick", ""), 12)},
                {"pkg_name", field("pkg_name", "com.korvel.texas")},
                {"res_md5", g.STRING_UPDATE_FILE_MD5}};
}

bool Platform::mayVibrate() {
    // An unset hook counts as not recording.
    const auto& recording = stores_().isRecordingVoice;
    return !(recording && recording()) && G().SHOCK_SETTING;
}
