// FriendInfo: `Cache.FriendInfo`, the host app's remark names of friends and the list of online
// friends the invite panel shows; besides them the friend, message, request, collect (followed
// players) and gift (friends sent a gift today) lists, each a list of records with the server's field
// names, filled from the decoded entries of their answers. Made anew with the stores; frame-loop
// thread.
#pragma once

#include "native/protobuf/MessageReader.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class FriendInfo {
public:
    static constexpr const char* TAG = "FriendInfo";
    using List = std::vector<nlohmann::json>;

    // The host's remark list (an array, keyed here from 1, or an object keyed by the host's key):
    // remarklist is emptied and each entry kept as {nick, openid}.
    void saveRemarkList(const nlohmann::json& list);
    // The answer of the online-friends request, or an invalid reader: the list is made anew, one
    // record {desk_id, sex, nick, uin, gold, portrait, openid} per entry of `friends`.
    void updateOnLineFriendList(const native::pb::MessageReader& message);

    // Each list made anew from a list of entries (a decoded answer's repeated field), in order; an
    // entry that is not a record is skipped, anything but a list leaves the list empty.
    void updateFriendList(const nlohmann::json& entries);
    void updateCollectList(const nlohmann::json& entries);
    void updateGiftList(const nlohmann::json& entries);
    // Stops following `uin`: its records leave the collect list. False when it was not in it.
    bool cancelAttention(int64_t uin);
    // Whether a gift went to this friend (a record with `uin`) / this uin today.
    bool haveSendGift(const nlohmann::json& friendRecord) const;
    bool haveSendGiftByUin(int64_t uin) const;
    // Empties every list and the remark names; the counters start again.
    void clearInfo();

    std::map<std::string, nlohmann::json> remarklist;
    List onlineFriends;
    List friendList;
    List messageList;
    List requestList;
    List collectList;
    List giftList;
    bool isJustView = false;
    int redPointNum = 0;
};
