// What the protocol tests share: the source tree's development settings and schema, and signing in
// as one of the settings file's accounts over a WireClient.
#pragma once

#include "WireClient.h"

#include "native/konative/KoNative.h"
#include "src/res/config/CMD.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>

inline const std::string kRoot = TEXAS_SOURCE_ROOT;

inline nlohmann::json devSettings() {
    std::ifstream in(kRoot + "/res/dev-settings.json");
    return nlohmann::json::parse(in);
}

inline std::shared_ptr<native::pb::SchemaRuntime> schema() {
    static auto runtime = [] {
        auto r = native::pb::SchemaRuntime::create({kRoot + "/res"});
        r->import("texas_net.proto");
        return r;
    }();
    return runtime;
}

// Signs in as the settings' test account, or with another token or key (to be refused), or as the
// account `openid` of the settings' further accounts (with its token).
inline Reply signIn(WireClient& c, const std::string& token = "", const std::string& key = "",
                    const std::string& openid = "") {
    nlohmann::json s = devSettings();
    std::string id = s["account_id"];
    std::string access = token.empty() ? s["access_token"].get<std::string>() : token;
    if (!openid.empty()) {
        id = openid;
        for (const auto& a : s["accounts"]) {
            if (a["openid"] == openid && token.empty()) {
                access = a["access_token"];
            }
        }
    }
    std::string signKey = key.empty() ? s["signing_key"].get<std::string>() : key;
    nlohmann::json body = {{"os", "ios"},
                           {"openid", id},
                           {"access_token", access},
                           {"sign", native::KoNative::md5(signKey + "|" + id + "|" + access)},
                           {"channel", "CN_NORMAL"},
                           {"version", 201},
                           {"lang", "en"},
                           {"res_md5", ""}};
    return c.request(CMD::CMD_OXA_USER_REG, "UserRegReq", body, "UserRegRsp");
}
