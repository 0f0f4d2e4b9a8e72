// GameServer: the room owner's requests (pause, restart, disband, the desk settings), each handed to
// the desk, which checks that the owner asks, applies it and tells every member. The extra time of
// the settings is priced here from the server's own offers, never from the gold the client names.
#include "server/game/GameServer.h"

#include "server/desk/ErrorCode.h"
#include "server/game/Rooms.h"
#include "src/res/config/CMD.h"

namespace srv {

namespace {

std::optional<int> flagOf(const native::pb::MessageReader& req, const char* name) {
    const auto v = req.getInt(name);
    if (!v) {
        return std::nullopt;
    }
    // Outside an int the desk refuses it like any other value that is not 0 or 1.
    return *v == 0 || *v == 1 ? static_cast<int>(*v) : -1;
}

} // namespace

GameServer::Answer GameServer::owner(std::int64_t uin, Desk& desk, int cmd,
                                     const native::pb::MessageReader& req) {
    if (!uin || uin != desk.options().masterUin) {
        return {kErrNotOwner};
    }
    switch (cmd) {
    case CMD::CMD_PAUSE_DESK_REQ:
        return {desk.pauseDesk(uin), "PauseDeskRsp"};
    case CMD::CMD_RESTART_DESK_REQ:
        return {desk.restartDesk(uin), "RestartDeskRsp"};
    case CMD::CMD_DISBAND_OXA_DESK: {
        const std::int64_t deskid = desk.options().deskid;
        const int rc = desk.disband(uin);
        if (rc == kOk) {
            desks_.freeIfDone(deskid); // `desk` is gone from here on
        }
        return {rc, "DisbandOxaDeskRsp"};
    }
    case CMD::CMD_SETTING_DESK_REQ: {
        Desk::OwnerSettings s;
        const auto multiple = [&](const char* name) -> std::optional<int> {
            const auto v = req.getInt(name);
            return v ? std::optional<int>(*v >= 0 && *v <= 100 ? static_cast<int>(*v) : -1) : std::nullopt;
        };
        s.carryMinMulti = multiple("carry_min_multi");
        s.carryMaxMulti = multiple("carry_max_multi");
        s.needBuyinAuthority = flagOf(req, "need_buyin_authority");
        s.needEnterAuthority = flagOf(req, "need_enter_authority");
        const auto type = req.getInt("buy_type").value_or(1);
        const auto offer =
            type >= 0 && type <= 1000 ? Rooms::delayOffer(static_cast<int>(type)) : std::nullopt;
        if (!offer) {
            return {kErrBadSettings};
        }
        s.buyType = offer->type;
        s.extraSeconds = offer->hours * 3600;
        s.price = offer->multiSmallBlind * desk.options().smallBlind;
        return {desk.changeSettings(uin, s), "SettingDeskRsp"};
    }
    default:
        return {kErrUnknownCommand};
    }
}

} // namespace srv
