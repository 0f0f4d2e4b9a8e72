/*
 * Keeps the player's account as one JSON object, `data`, fed from sign-in, profile, push and
 * beauty messages. Full replies go through copyFields, which erases what the reply lacks; partial
 * updates go through mergeFields, which leaves it alone. Sign-in stores the uin against which
 * later profiles and profile changes are checked, so it has to come first. The readers at the end
 * turn loosely typed fields into numbers, text and flags.
 */
#include "cache/User.h"

#include "framework/Ko.h"
#include "framework/log/Log.h"

#include <array>

namespace {

// Sign-in touches only the names listed here, besides the two fields rebuilt by hand. vip_days,
// hiding and portrait are not among them, so their stored values outlast a new sign-in.
constexpr std::array kLoginFields = {
    "uin",
    "key",
    "nick",
    "sex",
    "gold",
    "win",
    "lose",
    "day",
    "title",
    "vip_level",
    "got_day_reward",
    "got_vip_day_reward",
    "recharged",
    "view_times",
    "play_over_times",
    "play_times",
    "max_history_win_chips",
    "level",
    "beauty",
    "got_beauty_day_reward",
    "got_beauty_rank_week_reward",
    "last_week_beauty_rank",
    "invite_code",
    "online",
    "old_roomid",
    "room_type",
    "account_bind_status",
    "remain_times",
    "score",
    "pokerface",
};

// Some names, such as gold and level, are in kLoginFields too: the later message wins, and a full
// profile without one of them erases it.
constexpr std::array kProfileFields = {
    "nick",
    "gold",
    "win",
    "lose",
    "title",
    "sex",
    "vip_level",
    "last_week_beauty_rank",
    "is_friend",
    "is_beauty",
    "is_collect_player",
    "is_be_collected_player",
    "play_times",
    "ruju_prob",
    "tanpai_prob",
    "win_prob",
    "view_times",
    "play_over_times",
    "max_history_win_chips",
    "level",
    "decoration",
    "vip_days",
    "hiding",
    "portrait",
};

constexpr std::array kBeautyFields = {"beauty", "is_beauty", "got_beauty_day_reward",
                                      "got_beauty_rank_week_reward", "last_week_beauty_rank"};

constexpr std::array kPatchFields = {"patch_status", "patch_url_prefix", "patch_file_list", "patch_md5sum",
                                     "update_prompt"};

// Copies each named field of `from`; a field the message lacks leaves the record's field empty.
template <size_t N>
void copyFields(nlohmann::json& into, const nlohmann::json& from, const std::array<const char*, N>& fields) {
    for (const char* name : fields) {
        const auto it = from.find(name);
        if (it == from.end()) {
            // Erasing keeps an old value from passing for part of the new reply; getInt then gives
            // nothing for it.
            into.erase(name);
        } else {
            into[name] = *it;
        }
    }
}

// Copies each named field that `from` has; the others keep their stored value.
template <size_t N>
void mergeFields(nlohmann::json& into, const nlohmann::json& from, const std::array<const char*, N>& fields) {
    for (const char* name : fields) {
        // A null counts as not sent here, whereas copyFields would store it.
        if (const auto it = from.find(name); it != from.end() && !it->is_null()) {
            into[name] = *it;
        }
    }
}

// Anything but an array becomes an empty one, so callers can loop over the result unchecked.
nlohmann::json listOf(const nlohmann::json& from, const char* name) {
    const auto it = from.find(name);
    return it != from.end() && it->is_array() ? *it : nlohmann::json::array();
}

} // namespace

void User::updateCacheByLogin(const native::pb::MessageReader& reply) {
    if (!reply.valid()) {
        return;
    }
    const nlohmann::json table = reply.toTable();
    copyFields(data, table, kLoginFields);
    // Built from empty, so patch fields of an earlier sign-in cannot survive; a reply without
    // patch_update stores an empty object.
    nlohmann::json patch = nlohmann::json::object();
    if (const auto it = table.find("patch_update"); it != table.end()) {
        copyFields(patch, *it, kPatchFields);
    }
    data["patch_update"] = std::move(patch);
    data["max_history_cards"] = listOf(table, "max_history_cards");
}

void User::updateCacheByUseInfo(const native::pb::MessageReader& profile, std::optional<int64_t> uin) {
    // Both sides are optionals: with no uin stored yet, a given one compares unequal, so a profile
    // that arrives before sign-in is dropped.
    if (!profile.valid() || !uin || uin != this->uin()) {
        return;
    }
    const nlohmann::json table = profile.toTable();
    copyFields(data, table, kProfileFields);

    nlohmann::json sendGifts = nlohmann::json::array();
    for (const auto& gift : listOf(table, "send_gifts")) {
        nlohmann::json entry = nlohmann::json::object();
        copyFields(entry, gift, std::array{"price", "name", "id"});
        sendGifts.push_back(std::move(entry));
    }
    data["send_gifts"] = std::move(sendGifts);

    // Keyed by id + 1 with the category raised by 1: the readers count both from 1.
    nlohmann::json gifts = nlohmann::json::object();
    for (const auto& gift : listOf(table, "gifts")) {
        nlohmann::json entry = nlohmann::json::object();
        copyFields(entry, gift, std::array{"id", "num", "name", "price", "remain", "category"});
        if (entry.contains("category") && entry["category"].is_number_integer()) {
            entry["category"] = entry["category"].get<int64_t>() + 1;
        }
        // A gift with id 4 and category 0 is stored under "5" with category 1, while its own id
        // field stays 4. A missing id counts as 0 and gives the key "1"; of two gifts with the
        // same id the later one stays.
        const int64_t id =
            entry.contains("id") && entry["id"].is_number_integer() ? entry["id"].get<int64_t>() : 0;
        gifts[std::to_string(id + 1)] = std::move(entry);
    }
    data["gifts"] = std::move(gifts);
    data["max_history_cards"] = listOf(table, "max_history_cards");
}

void User::updateCacheByProfileChange(const native::pb::MessageReader& change) {
    if (!change.valid()) {
        return;
    }
    // A change that carries no uin is taken as the player's own.
    if (const auto uin = change.getInt("uin"); uin && uin != this->uin()) {
        logw("profile change of another player ignored", TAG);
        return;
    }
    mergeFields(data, change.toTable(), kProfileFields);
}

void User::updateBeautyInfo(const native::pb::MessageReader& info) {
    if (info.valid()) {
        mergeFields(data, info.toTable(), kBeautyFields);
    }
}

bool User::updateBeautyInfoByJson(const std::string& text) {
    const auto info = ko::json::decode(text);
    if (!info || !info->is_object()) {
        logw("beauty info is not a JSON object", TAG);
        return false;
    }
    mergeFields(data, *info, kBeautyFields);
    return true;
}

nlohmann::json User::getBeautyInfo() const {
    nlohmann::json info = nlohmann::json::object();
    // Going through mergeFields leaves null fields out, and the record is a copy that callers may
    // change without touching data.
    mergeFields(info, data, kBeautyFields);
    return info;
}

// The test is on vip_days, not vip_level; a missing or non-numeric vip_days means no VIP.
bool User::isVip() const {
    return getInt("vip_days").value_or(0) > 0;
}

// A stored hiding of 1 stops counting once vip_days is down to 0.
bool User::isHiding() const {
    return isVip() && getInt("hiding").value_or(0) == 1;
}

// Missing, null, text and boolean values give nothing rather than 0, so callers pick their own
// default. A fraction is cut toward zero: 3.9 gives 3.
std::optional<int64_t> User::getInt(const std::string& field) const {
    const auto it = data.find(field);
    if (it == data.end() || !it->is_number()) {
        return std::nullopt;
    }
    return it->is_number_integer() ? it->get<int64_t>() : static_cast<int64_t>(it->get<double>());
}

// Whole numbers are written in decimal, so a stored 1024 reads as "1024"; a fraction, boolean,
// null or missing field gives an empty string.
std::string User::getText(const std::string& field) const {
    const auto it = data.find(field);
    if (it == data.end()) {
        return {};
    }
    if (it->is_string()) {
        return it->get<std::string>();
    }
    return it->is_number_integer() ? std::to_string(it->get<int64_t>()) : std::string{};
}
