/*
 * Turns JSON entries and a decoded message into the friend lists, and answers gift and follow
 * questions from them by uin. Remark and online entries are cut down to a few named fields, while
 * friend, collect and gift entries are kept whole. Each update replaces its list, so bad input
 * leaves it empty rather than stale.
 */
#include "cache/FriendInfo.h"

#include <algorithm>

namespace {

// The result is an object in every case, empty when the source is not one. A missing field is left
// out rather than set to null.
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

FriendInfo::List recordsOf(const nlohmann::json& entries) {
    FriendInfo::List out;
    if (!entries.is_array()) {
        return out;
    }
    for (const auto& entry : entries) {
        if (entry.is_object()) {
            out.push_back(entry);
        }
    }
    return out;
}

bool hasUin(const nlohmann::json& record, int64_t uin) {
    const auto it = record.find("uin");
    // The type is checked before the read because get would throw on a string; a uin sent as text
    // therefore matches nothing.
    return it != record.end() && it->is_number_integer() && it->get<int64_t>() == uin;
}

} // namespace

void FriendInfo::saveRemarkList(const nlohmann::json& list) {
    remarklist.clear();
    if (list.is_array()) {
        for (size_t i = 0; i < list.size(); ++i) {
            // Element 0 gets key "1". An entry that is not an object is kept as an empty record,
            // so the later numbers do not shift. The map sorts keys as text, which puts "10"
            // before "2".
            remarklist[std::to_string(i + 1)] = pick(list[i], {"nick", "openid"});
        }
    } else if (list.is_object()) {
        for (const auto& [key, value] : list.items()) {
            remarklist[key] = pick(value, {"nick", "openid"});
        }
    }
}

void FriendInfo::updateOnLineFriendList(const native::pb::MessageReader& message) {
    // Cleared before the reader is checked, so an invalid one empties the list.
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
        // An entry that is not an object becomes an empty record here, whereas recordsOf would
        // skip it.
        onlineFriends.push_back(pick(entry, {"desk_id", "sex", "nick", "uin", "gold", "portrait", "openid"}));
    }
}

void FriendInfo::updateFriendList(const nlohmann::json& entries) {
    friendList = recordsOf(entries);
}

void FriendInfo::updateCollectList(const nlohmann::json& entries) {
    collectList = recordsOf(entries);
}

void FriendInfo::updateGiftList(const nlohmann::json& entries) {
    giftList = recordsOf(entries);
}

// Removes every record with this uin, duplicates included; the removed count decides the answer.
bool FriendInfo::cancelAttention(int64_t uin) {
    return std::erase_if(collectList, [uin](const nlohmann::json& record) { return hasUin(record, uin); }) >
           0;
}

bool FriendInfo::haveSendGift(const nlohmann::json& friendRecord) const {
    // A value that is not an object takes its own end iterator, so the next line answers false
    // without a lookup.
    const auto it = friendRecord.is_object() ? friendRecord.find("uin") : friendRecord.end();
    return it != friendRecord.end() && it->is_number_integer() && haveSendGiftByUin(it->get<int64_t>());
}

// Answers from giftList as last filled, so it is false for everyone while that list is empty.
bool FriendInfo::haveSendGiftByUin(int64_t uin) const {
    return std::any_of(giftList.begin(), giftList.end(),
                       [uin](const nlohmann::json& record) { return hasUin(record, uin); });
}

// Each member is reset by name, so a newly added one has to be reset here too or it outlasts the
// clear.
void FriendInfo::clearInfo() {
    remarklist.clear();
    onlineFriends.clear();
    friendList.clear();
    messageList.clear();
    requestList.clear();
    collectList.clear();
    giftList.clear();
    isJustView = false;
    redPointNum = 0;
}
