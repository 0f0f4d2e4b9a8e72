#include "cache/FriendInfo.h"

namespace {

nlohmann::json pick(const nlohmann::json& from, std::initializer_list<const char*> fields) {
    nlohmann::json out = nlohmann::json::object();
    if (!from.is_object()) {
        return out;
    }
    for (const char* name : fields) {
        if (const auto it = from.find(name); it != from.end()) {
            out[name] = *it;
        }
    }
    return out;
}

} // namespace

void FriendInfo::saveRemarkList(const nlohmann::json& list) {
    remarklist.clear();
    if (list.is_array()) {
        for (size_t i = 0; i < list.size(); ++i) {
            remarklist[std::to_string(i + 1)] = pick(list[i], {"nick", "openid"});
        }
    } else if (list.is_object()) {
        for (const auto& [key, value] : list.items()) {
            remarklist[key] = pick(value, {"nick", "openid"});
        }
    }
}

void FriendInfo::updateOnLineFriendList(const native::pb::MessageReader& message) {
    onlineFriends.clear();
    if (!message.valid()) {
        return;
    }
    const nlohmann::json table = message.toTable();
    const auto friends = table.find("friends");
    if (friends == table.end() || !friends->is_array()) {
        return;
    }
    for (const auto& entry : *friends) {
        onlineFriends.push_back(pick(entry, {"desk_id", "sex", "nick", "uin", "gold", "portrait", "openid"}));
    }
}
