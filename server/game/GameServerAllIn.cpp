// GameServer: the all-in requests (the way chosen, insurance, the pot split, several runs, time
// bought for an order, the insurance pool), each handed to the desk that runs the order.
#include "server/game/GameServer.h"

#include "server/desk/ErrorCode.h"

namespace srv {

GameServer::Answer GameServer::allIn(std::int64_t, Desk&, int, const native::pb::MessageReader&) {
    return {kErrUnknownCommand};
}

} // namespace srv
