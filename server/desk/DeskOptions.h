// The fixed settings of one desk (from the room owner's create arguments and the room's stakes) and
// the timing and test switches the server runs it with. Plain values.
#pragma once

#include <cstdint>
#include <string>

namespace srv {

struct DeskOptions {
    std::int64_t deskid = 0;
    std::int64_t roomid = 0;
    std::string inviteCode;
    std::string name;
    std::string password;
    std::int64_t masterUin = 0;
    std::string masterName;
    int seatLimit = 9;
    int opTime = 20;       // seconds of a turn
    int lastTime = 0;      // seconds the desk runs
    std::int64_t ante = 0; // must_spend: every player's ante per hand
    int carryMinMulti = 1;
    int carryMaxMulti = 3;
    int insurance = 0;
    int straddle = 0;
    int callTime = 0;
    int needAuthority = 0;
    int needProtocolpool = 0;
    int needMultiplecard = 0;
    std::int64_t groupId = 0;
    std::string groupName;
    std::int64_t smallBlind = 1;
    std::int64_t bigBlind = 2;
    std::int64_t carryUnit =
        200; // the room's carry_min: buy-ins run from carryMinMulti to carryMaxMulti of it

    std::int64_t carryMin() const { return carryUnit * carryMinMulti; }
    std::int64_t carryMax() const { return carryUnit * carryMaxMulti; }
};

struct DeskTiming {
    double thinkTime = 1.0;
    double turnTime = 0; // 0: the desk's opTime
    double streetPause = 1.0;
    double handPause = 5.0;
    bool corruptFingerprint = false;
    bool strictChips = false; // a hand that does not conserve chips stops the process
    // After a result the next hand waits for the ready notice of every seated player dealt in (their
    // table has finished the settlement), at most this many seconds after the result.
    double readyLimit = 12.0;
    int botsComeAndGo = 0; // every this many hands a bot leaves the desk, and comes back a hand later
};

} // namespace srv
