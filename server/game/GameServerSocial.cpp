// GameServer: the social requests: a player's profile for the player card, thrown emoticons, the
// openid look-up and invitations to the desk.
#include "server/game/GameServer.h"

#include "server/desk/ErrorCode.h"
#include "server/net/ServerLog.h"
#include "src/res/config/CMD.h"

#include <set>
#include <sstream>

namespace srv {

using native::pb::MessageReader;
using nlohmann::json;

// Routes each social command to one handler, which gets the uin of the requesting player and the
// request's fields. A handler tests its conditions first and returns a bare error code at the
// first one that fails; otherwise it adds the reply's message name and, where there is data, a
// json body. The handlers share the accounts, the settings and the desk look-up, and none relies
// on another having run before. A command without a case here is answered with kErrUnknownCommand.
GameServer::Answer GameServer::social(std::int64_t uin, int cmd, const MessageReader& req) {
    switch (cmd) {
    case CMD::USER_INFO:
        return userInfo(uin, req);
    case CMD::CMD_INTERACT_PHIZ:
        return interactPhiz(uin, req);
    case CMD::CMD_QUERY_OPEN_ID_BY_UIN:
        return openIdOf(uin, req);
    case CMD::CMD_INVITE_FRIEND:
        return inviteFriends(uin, req);
    default:
        return {kErrUnknownCommand};
    }
}

// A request without other_uin asks for the player's own card. No desk is needed, so any known
// account can be looked up.
GameServer::Answer GameServer::userInfo(std::int64_t uin, const MessageReader& req) {
    const std::int64_t other = req.getInt("other_uin").value_or(uin);
    const Player* p = accounts_.byUin(other);
    if (!p) {
        return {kErrUnknownAccount};
    }
    const PlayerTally::Figures f = tally_.figures(other);
    json expressions = json::array();
    // Ids on the wire start at 1 while the prices are indexed from 0: index 0 goes out as id 1.
    // interactPhiz takes the 1 off again, so the two must change together.
    for (std::size_t i = 0; i < settings_.phizPrices.size(); ++i) {
        expressions.push_back({{"id", static_cast<int>(i) + 1}, {"price", settings_.phizPrices[i]}});
    }
    json body = {{"uin", p->uin},
                 {"nick", p->nick},
                 {"gold", p->gold},
                 {"sex", p->sex},
                 {"win", 0},
                 {"lose", 0},
                 {"level", 1},
                 {"vip_level", 0},
                 {"vip_days", 0},
                 {"hiding", 0},
                 {"portrait", profileOf(other).portrait},
                 {"play_times", f.playTimes},
                 {"ruchi_ratio", f.ruchiRatio},
                 {"ruchi_win_ratio", f.ruchiWinRatio},
                 {"tanpai_ratio", f.tanpaiRatio},
                 {"expressions", expressions},
                 {"is_friend", 0}};
    // The best hand may be one that won without a showdown: its hole cards are the owner's alone.
    if (other == uin) {
        // For another player the key is left out altogether rather than sent empty.
        body["max_history_cards"] = f.maxHistoryCards;
    }
    // webPort must already hold the port the web host really bound; main stores it before it
    // builds the GameServer.
    if (p->voiceIntro) {
        body["voice_url"] = "http://127.0.0.1:" + std::to_string(settings_.webPort) + "/" +
                            Settings::kBotClip +
                            "?voice_time=" + std::to_string(Settings::kVoiceIntroSeconds);
    }
    return {kOk, "UserInfoRsp", body};
}

GameServer::Answer GameServer::interactPhiz(std::int64_t uin, const MessageReader& req) {
    Desk* desk = deskOf(uin);
    if (!desk) {
        return {kErrNotAtDesk};
    }
    const auto id = req.getInt("expression_id");
    // The range is tested on the 64-bit value, before the cast to int below could cut it down.
    // With five prices, ids 1 to 5 pass; 0, 6 and a missing id are refused.
    if (!id || *id < 1 || *id > static_cast<std::int64_t>(settings_.phizPrices.size())) {
        return {kErrBadPhiz};
    }
    // Id 3 is charged phizPrices[2]. A missing to_uin is passed on as 0, and the desk's own result
    // code becomes the answer's.
    const int rc = desk->throwPhiz(uin, req.getInt("to_uin").value_or(0), static_cast<int>(*id),
                                   settings_.phizPrices[static_cast<std::size_t>(*id - 1)]);
    return {rc, "InteractPhizRsp"};
}

GameServer::Answer GameServer::openIdOf(std::int64_t uin, const MessageReader& req) {
    // Only a user the player meets at the desk: the openid is the host app's handle on the account.
    const std::int64_t other = req.getInt("uin").value_or(0);
    Desk* desk = deskOf(uin);
    if (!desk || !desk->isMember(other)) {
        return {kErrNotAtDesk};
    }
    const Player* p = accounts_.byUin(other);
    // An account without an openid is answered like an unknown one, so a successful reply always
    // carries a handle.
    if (!p || p->openid.empty()) {
        return {kErrUnknownAccount};
    }
    return {kOk, "QueryOpenIdByUinRsp", json{{"openid", p->openid}}};
}

// The list is taken whole or not at all: the first entry that fails refuses the request, and the
// log line is written only once every entry has passed.
GameServer::Answer GameServer::inviteFriends(std::int64_t uin, const MessageReader& req) {
    const Desk* desk = deskOf(uin);
    if (!desk) {
        return {kErrNotAtDesk};
    }
    const std::string list = req.getString("openid_list").value_or("");
    std::vector<std::int64_t> invited;
    std::set<std::int64_t> seen;
    std::stringstream in(list);
    std::string openid;
    while (std::getline(in, openid, ',')) {
        // Online friends stand for the host app's: other players signed in now.
        const Player* p = accounts_.byOpenid(openid);
        // The order matters: p is tested before it is read, and insert both records the uin and
        // reports a repeat. The size is tested before the push, so the entry after the
        // kMaxInvites-th refuses the list.
        if (!p || p->uin == uin || !connOf_.count(p->uin) || !seen.insert(p->uin).second ||
            invited.size() >= Settings::kMaxInvites) {
            return {kErrBadInviteList};
        }
        invited.push_back(p->uin);
    }
    // getline yields no last item for "a,", so the loop cannot notice a trailing comma.
    // invited.empty() has to come first, because back() on an empty string is undefined.
    if (invited.empty() || list.back() == ',') {
        return {kErrBadInviteList};
    }
    std::string uins;
    for (std::int64_t other : invited) {
        uins += (uins.empty() ? "" : " ") + std::to_string(other);
    }
    ServerLog::info(TAG, "uin " + std::to_string(uin) + " invites " + std::to_string(invited.size()) +
                             " friends to desk " + std::to_string(desk->options().deskid) + ": " + uins);
    return {kOk, "InviteFriendRsp"};
}

} // namespace srv
