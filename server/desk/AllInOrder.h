// The all-in order of one street: what the desk opened for the player ahead (the leader) once the
// betting is over with cards to come, and where the leader's decision stands. Plain values, owned
// by the Desk (DeskAllIn*.cpp), which opens an order, changes it on the leader's requests and the
// desk's time, and ends it by dealing on. Also the insurance bought in the running hand, which the
// desk settles as the cards come and at the hand's end.
#pragma once

#include "server/poker/Equity.h"
#include "src/res/config/InsuranceMath.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace srv {

// The ways of an order (`risk_type`, the type of the way requests): 0 while the leader chooses
// (and, as a request, dealing on), then the way in force.
enum AllInWay : int { kWayChoose = 0, kWaySplit = 1, kWayRuns = 2, kWayInsurance = 3 };

// divide_count: the share the order offers (the even split), and the one a runs proposal carries.
inline constexpr int kEvenSplit = 50;
inline constexpr int kRunsShare = 100;

struct AllInUser {
    std::int64_t uin = 0;
    int seat = -1;
    HoleCards cards{-1, -1};
    int outs = 0; // the outs that put this player ahead of the leader (0 for the leader)
};

// A split or several runs the leader proposed on the order, waiting for the opponent's answer (the
// order's countdown stands still meanwhile).
struct AllInProposal {
    int type = 0;                      // kWaySplit or kWayRuns
    int share = 0;                     // divide_count: the leader's per cent of a split; 100 for runs
    int runs = 0;                      // multicard_count: 2 or 3 for runs, 0 for a split
    std::int64_t opponent = 0;         // the one player who answers
    std::vector<std::int64_t> potGold; // [the leader's part, the rest]
    double lapse = 0;                  // when no answer counts as a refusal
    double botDue = 0;                 // when a bot opponent answers; 0: the opponent is a person
};

struct AllInOrder {
    // The seconds the clients are given past the countdown before the desk deals on by itself.
    static constexpr double kGrace = 3.0;

    std::string id;
    std::int64_t leader = 0;
    std::vector<AllInUser> users; // the live hands, the leader among them, in hand order
    std::vector<int> outs;        // ascending
    int boardSize = 0;            // 3: the turn comes next, 4: the river
    std::int64_t stake = 0;       // the leader's chips in the pot
    InsuranceMath::Terms terms;   // the pot he contests, the premium's bounds, O(all outs)
    int percent = 0;              // the leader's share of every way the board can finish
    int way = kWayChoose;         // the way in force
    bool choosable = false;       // two ways or more were open: the leader may go back to choosing
    bool canDivide = false;
    bool canRuns = false;
    bool buyAllOuts = false;  // every out must be insured (the turn after a flop purchase)
    int delayTime = 0;        // seconds of the countdown
    int delayLeft = 0;        // time-bank uses left
    int delayTotal = 0;       // the uses the order opened with
    double deadline = 0;      // when the desk deals on by itself
    bool frozen = false;      // the countdown stands until the desk releases it
    double releaseAt = 0;     // when a frozen order is released
    double botDue = 0;        // when a bot leader plays next; 0: the leader is a person
    int botSteps = 0;         // what a bot leader has done: 0 nothing, 1 its live choice sent
    int botDelays = 0;        // time-bank uses a scripted bot still makes
    std::vector<int> botOuts; // the bot's live choice: the outs and the slider fraction
    std::int64_t botFraction = 0;
    std::optional<AllInProposal> proposal; // waiting for the opponent's answer
    double standLeft = 0;                  // seconds to the deadline when the proposal came
    bool botProposed = false;              // a bot leader has made its proposal

    bool heldBy(std::int64_t uin, const std::string& orderId) const { return uin == leader && orderId == id; }
    // The price in gold of the next time-bank use: nothing for the first, 100 more for each used.
    std::int64_t delayPrice() const { return static_cast<std::int64_t>(delayTotal - delayLeft) * 100; }
};

// One insurance purchase of the running hand: on the card after the order's board.
struct InsurancePurchase {
    std::string orderId;
    std::int64_t uin = 0;
    int round = 0;            // 1: the turn card, 2: the river card
    std::int64_t pot = 0;     // the pot it insures
    std::int64_t premium = 0; // the premium on the chosen outs
    std::int64_t payout = 0;  // what a chosen out pays
    std::int64_t systemBack = 0;
    std::vector<int> chosen; // ascending
    std::vector<int> rest;   // the outs left out, ascending
    InsuranceMath::Odds restOdds;
    bool claimed = false;   // the insured card has come
    std::int64_t claim = 0; // what it paid
    // What the leader pays for it: the premium and the refund bought on the outs left out.
    std::int64_t cost() const { return premium + systemBack; }
};

// The leader's live choice (the action request), echoed to the desk.
struct AllInAction {
    std::string orderId;
    int bought = 0;
    std::int64_t orderGold = 0; // insurance: the slider's fraction in hundred-millionths
    std::vector<int> buyCards;
    int divideCount = 0;
    int multicardCount = 0;
};

// The purchase request: the premium on the chosen outs, with the payout and the system refund the
// leader's table computed (the desk computes them again and refuses ones that differ).
struct InsuranceRequest {
    std::string orderId;
    std::int64_t orderGold = 0;
    std::int64_t claimGold = 0;
    int bought = 0;
    std::vector<int> buyCards;
    std::int64_t systemBack = 0;
};

// What the desk's insurer has taken and paid across hands; the chips at the desk are those brought
// in plus the claims less the premiums.
struct InsurerLedger {
    std::int64_t premiums = 0;
    std::int64_t claims = 0;
};

} // namespace srv
