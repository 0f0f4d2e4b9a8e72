// The fixed settings of one desk (from the room owner's create arguments and the room's stakes) and
// the timing and test switches the server runs it with. Plain values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
    int needAuthority = 0;      // need_buyin_authority: buy-ins wait for the owner's approval
    int needEnterAuthority = 0; // entering needs the owner's approval (told, not enforced here)
    int needProtocolpool = 0;
    int needMultiplecard = 0;
    std::int64_t groupId = 0;
    std::string groupName;
    std::int64_t smallBlind = 1;
    std::int64_t bigBlind = 2;
    std::int64_t carryUnit =
        200;                   // the room's carry_min: buy-ins run from carryMinMulti to carryMaxMulti of it
    double serviceRate = 0.05; // the room's fee rate of a buy-in, shown by the buy-in popup
    std::int64_t showRestPrice = 5;                          // gold to see the rest of the board
    std::vector<std::int64_t> callTimePrices = {10, 20, 40}; // gold of the time bank's uses, in order
    std::int64_t callTimePrice = 10;                         // gold of a use beyond the list
    int callTimeSeconds = 20;                                // seconds one use adds
    static constexpr int kCallTimeUses = 3;                  // uses a player has in a hand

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
    int botsComeAndGo = 0;     // every this many hands a bot leaves the desk, and comes back a hand later
    double straddleTime = 3.0; // seconds of the straddle window at a desk that plays with one
    // The room owner's decision on a buy-in at a desk that needs approval: taken this many seconds
    // after the request, approving unless told to refuse (a scenario can decide request by request).
    double approvalDelay = 2.0;
    bool approveBuyIns = true;
    double keepSeconds = 180; // how long a seat is kept for a player away
    int missedTurnsLimit = 0; // turns in a row a seated player may miss before standing up; 0: any
    int allInDelay = 25;      // seconds of an all-in order's countdown
    int allInGrant = 20;      // seconds one time-bank use adds to an order
    int consentTime = 10;     // seconds the opponent has to answer a split or runs (2 s of grace follow)
    bool confirmRuns = true;  // several runs wait for the opponent's consent (a scenario hand may say)
    // Hands running a seated player may send no ready notice before the next hands stop waiting for
    // it (until a notice of his comes again); 0: always waited for.
    int readyMisses = 3;
};

} // namespace srv
