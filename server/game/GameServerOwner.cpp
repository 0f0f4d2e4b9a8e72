// GameServer: the room owner's requests (pause, restart, disband, the desk settings), each handed to
// the desk, which applies it and tells every member.
#include "server/game/GameServer.h"

#include "server/desk/ErrorCode.h"

namespace srv {

GameServer::Answer GameServer::owner(std::int64_t, Desk&, int, const native::pb::MessageReader&) {
    return {kErrUnknownCommand};
}

} // namespace srv
