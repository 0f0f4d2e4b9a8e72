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

    // The profile-change push: the profile fields it carries replace the stored ones, the others stay.
    // Nothing when absent or when it names another player's uin.
    void updateCacheByProfileChange(const native::pb::MessageReader& change);
    // The beauty fields (beauty, is_beauty, got_beauty_day_reward, got_beauty_rank_week_reward,
    // last_week_beauty_rank) that a message carries replace the stored ones.
    void updateBeautyInfo(const native::pb::MessageReader& info);
    // The same from JSON text; false, and nothing changed, when the text is not a JSON object.
    bool updateBeautyInfoByJson(const std::string& text);
    // The stored beauty fields as a record (those set).
    nlohmann::json getBeautyInfo() const;

    // vip_days above 0.
    bool isVip() const;
    // A VIP whose hiding is 1.
    bool isHiding() const;

    std::optional<int64_t> uin() const { return getInt("uin"); }
    std::optional<int64_t> getInt(const std::string& field) const;
    std::string getText(const std::string& field) const;

    nlohmann::json data = nlohmann::json::object();
};
