// What a desk needs of the server around it: sending a push to a player, the players' gold (the
// account balance that buy-ins and thrown emoticons come from and chips go back to), and where its
// finished hands are counted for the players' statistics. Implemented by GameServer; tests implement
// it to record pushes. Called on the server's one thread.
#pragma once

#include "server/desk/DeskRecords.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace srv {

class DeskHost {
public:
    virtual ~DeskHost() = default;
    // A push of command `cmd` carrying message `message` (short name in the schema) filled from `body`.
    virtual void push(std::int64_t uin, int cmd, const char* message, const nlohmann::json& body) = 0;
    virtual std::int64_t gold(std::int64_t uin) const = 0;
    // Takes gold for a buy-in; false (nothing taken) when the player has less.
    virtual bool takeGold(std::int64_t uin, std::int64_t amount) = 0;
    virtual void giveGold(std::int64_t uin, std::int64_t amount) = 0;
    // A hand of the desk is over, as its record keeps it; once per hand, after the result push.
    virtual void handRecorded(const DeskRecords::HandRecord& /*hand*/) {}
};

} // namespace srv
