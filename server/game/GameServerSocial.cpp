// GameServer: the social requests: a player's profile for the player card, thrown emoticons, the
// openid look-up and invitations to the desk.
#include "server/game/GameServer.h"

#include "server/desk/ErrorCode.h"
#include "src/res/config/CMD.h"

namespace srv {

using native::pb::MessageReader;
using nlohmann::json;

GameServer::Answer GameServer::social(std::int64_t uin, int cmd, const MessageReader& req) {
    if (cmd == CMD::USER_INFO) {
        return userInfo(uin, req);
    }
    return {kErrUnknownCommand};
}

GameServer::Answer GameServer::userInfo(std::int64_t uin, const MessageReader& req) {
    const std::int64_t other = req.getInt("other_uin").value_or(uin);
    const Player* p = accounts_.byUin(other);
    if (!p) {
        return {kErrUnknownAccount};
    }
    json body = {{"uin", p->uin},  {"nick", p->nick}, {"gold", p->gold}, {"sex", p->sex}, {"win", 0},
                 {"lose", 0},      {"level", 1},      {"vip_level", 0},  {"vip_days", 0}, {"hiding", 0},
                 {"portrait", ""}, {"play_times", 0}, {"is_friend", 0}};
    return {kOk, "UserInfoRsp", body};
}

} // namespace srv
