// Desk: thrown emoticons between its seated players.
#include "server/desk/Desk.h"

#include "server/desk/ErrorCode.h"
#include "src/res/config/CMD.h"

namespace srv {

using nlohmann::json;

int Desk::throwPhiz(std::int64_t from, std::int64_t to, int id, std::int64_t price) {
    if (!isMember(from)) {
        return kErrNotAtDesk;
    }
    if (from == to) {
        return kErrBadBody;
    }
    // A seat held for a buy-in that waits for the owner is not a seat at the table yet; a seat kept
    // for a player who is away is.
    auto seated = [](const Member* m) { return m && m->seat >= 0 && m->keep != Member::Keep::Approval; };
    if (!seated(member(from)) || !seated(member(to))) {
        return kErrPhizNotSeated;
    }
    if (price < 0 || !host_.takeGold(from, price)) {
        return kErrNotEnoughGold;
    }
    const json body = {{"from_uin", from}, {"to_uin", to}, {"expression_id", id}};
    pushAll(CMD::CMD_INTERACT_PHIZ_NTF, "EvtInteractPhizNtf", [&](std::int64_t) { return body; });
    return kOk;
}

} // namespace srv
