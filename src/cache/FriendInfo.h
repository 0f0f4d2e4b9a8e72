// FriendInfo: `Cache.FriendInfo`, the host app's remark names of friends and the list of online
// friends the invite panel shows. Made anew with the stores; frame-loop thread.
#pragma once

#include "native/protobuf/MessageReader.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

class FriendInfo {
public:
    static constexpr const char* TAG = "FriendInfo";

    // The host's remark list (an array, keyed here from 1, or an object keyed by the host's key):
    // remarklist is emptied and each entry kept as {nick, openid}.
    void saveRemarkList(const nlohmann::json& list);
    // The answer of the online-friends request, or an invalid reader: the list is made anew, one
    // record {desk_id, sex, nick, uin, gold, portrait, openid} per entry of `friends`.
    void updateOnLineFriendList(const native::pb::MessageReader& message);

    std::map<std::string, nlohmann::json> remarklist;
    std::vector<nlohmann::json> onlineFriends;
    bool isJustView = false;
    int redPointNum = 0;
};
