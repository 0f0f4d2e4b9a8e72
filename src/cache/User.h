// User: the player's own account, `Cache.user`. A plain table with the server's field names, filled
// from the sign-in reply and the own profile; other modules add fields of their own (gold, come_back,
// pre_openid, pre_access_token, meIndex, playNum) through `data`. Made anew with the stores, never
// written to disk or to the log (it holds the sign-in key and the kept access token).
// Frame-loop thread.
#pragma once

#include "native/protobuf/MessageReader.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

class User {
public:
    static constexpr const char* TAG = "User";

    // The sign-in reply: the account fields, patch_update afresh, max_history_cards rebuilt. Nothing
    // when the reply is absent.
    void updateCacheByLogin(const native::pb::MessageReader& reply);
    // The profile of `uin`: nothing unless uin is the own one and a profile is given.
    void updateCacheByUseInfo(const native::pb::MessageReader& profile, std::optional<int64_t> uin);

    // vip_days above 0.
    bool isVip() const;
    // A VIP whose hiding is 1.
    bool isHiding() const;

    std::optional<int64_t> uin() const { return getInt("uin"); }
    std::optional<int64_t> getInt(const std::string& field) const;
    std::string getText(const std::string& field) const;

    nlohmann::json data = nlohmann::json::object();
};
