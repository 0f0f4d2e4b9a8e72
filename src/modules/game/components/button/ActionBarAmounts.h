// ActionBarAmounts: the amounts and button states of the own action bar for one turn, as pure state
// (no engine, no model): the bar fills an Input when it opens and draws what compute() gives. Every
// amount is a total for the betting round with the player's own pile included; chips are 64-bit.
//
//   m  the chips to add to call (0: checking is free)    R  the own chips already in this round
//   P  the whole pot, this round's bets included          bb the desk's big blind
//   S  the own stack behind the line                      B  the pile shown in front of the own seat
//
// Quick raises: 1 and 2 take their label sets from the situation (board dealt or not, checking free
// or not, the pot raised above the big blind or not), 3 is always the pot. In all-in mode (S <= m) the
// call button stands for S and shows "ALL IN"; raise and the quick raises are disabled. A quick raise
// is enabled when S >= A, A <= max_bet and A >= 2m, and only when S >= dft_improve_bet. A raise adds
// at most what the server lets the player add now (max_bet), never more than S: with max_bet at or
// below m (nobody left who could answer a raise) raising is over and only the call is left.
// The values come from the server as they are: every sum, difference and multiple of them stops at
// the 64-bit limits instead of wrapping, so an amount too big for 64 bits reads as the largest one.
#pragma once

#include <array>
#include <cstdint>

namespace table {

struct ActionBarAmounts {
    static constexpr const char* TAG = "ActionBarAmounts";

    // The label sets of the quick raises.
    enum Set {
        SET_POT = 1,
        SET_HALF_POT = 2,
        SET_TWO_THIRDS_POT = 3,
        SET_3BB = 4,
        SET_4BB = 5,
        SET_2X = 6,
        SET_3X = 7
    };

    struct Input {
        int64_t m = 0;
        int64_t maxBet = 0;
        int64_t dft = 0;
        int64_t R = 0;
        int64_t P = 0;
        int64_t bb = 0;
        int64_t S = 0;
        int64_t B = 0;
        bool boardDealt = false; // at least one community card is on the table
    };

    static ActionBarAmounts compute(const Input& in);
    // Chip arithmetic that stops at the 64-bit limits (the bar and its slider use these for every
    // amount that comes from the server).
    static int64_t sum(int64_t a, int64_t b);
    static int64_t difference(int64_t a, int64_t b);
    static int64_t times(int64_t k, int64_t a);
    // The amount of a label set (set 1 and anything unknown: the pot).
    int64_t amountOf(int set) const;

    Input in;
    // The amounts, named as the bar's fields.
    int64_t twoJiaZhu = 0;     // 2x: 2m + R
    int64_t threeJiaZhu = 0;   // 3x: 3m + R
    int64_t oneTwoDiChi = 0;   // 1/2 pot: floor((P + m) / 2 + m)
    int64_t twoThreeDiChi = 0; // 2/3 pot: floor((P + m) * 2 / 3 + m)
    int64_t oneTimeDiChi = 0;  // pot: P + 2m
    int64_t twoTimeDiChi = 0;  // twice the pot (slider only)
    int64_t threeBigBlinds = 0;
    int64_t fourBigBlinds = 0;
    int64_t minReasBetNum = 0; // the slider's minimum raise

    // The three quick raises: label set, amount, enabled; `quickRefreshed` is false when their
    // amounts are left as they were (all-in mode, or a stack below dft_improve_bet).
    std::array<int, 3> sets{SET_3BB, SET_4BB, SET_POT};
    std::array<int64_t, 3> quick{};
    std::array<bool, 3> quickEnabled{};
    bool quickRefreshed = false;

    bool allInMode = false;    // S <= m
    bool raiseEnabled = false; // outside all-in mode, with max_bet above m
    int64_t raiseTop = 0;      // the most a raise adds: min(S, max_bet)
    bool showCall = false;     // call (or all-in) shown; otherwise check shown
    int64_t callAmount = 0;    // what a press of call sends: m, or S in all-in mode
};

} // namespace table
