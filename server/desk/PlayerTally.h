// Each account's play across every desk of the server's life, for the player card: the hands it was
// dealt, those it put chips in, those of them it won, those that went to its showdown, and the best
// five cards it held at a hand's end. Fed by the desks, one finished hand at a time (Desk::recordHand
// through DeskHost::handRecorded); owned by the GameServer and kept while it runs, never stored.
// Single-threaded (the server's one thread).
#pragma once

#include "server/desk/DeskRecords.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace srv {

class PlayerTally {
public:
    static constexpr const char* TAG = "PlayerTally";

    // The card's figures of one account; ratios in whole per cent (rounded), 0 without a hand.
    struct Figures {
        int playTimes = 0;
        int ruchiRatio = 0;    // hands with chips put in, of the hands dealt
        int ruchiWinRatio = 0; // hands won, of those with chips put in
        int tanpaiRatio = 0;   // hands shown at the showdown, of the hands dealt
        // The best five cards held at the end of a hand not folded, strongest first; empty before
        // such a hand reached the flop.
        std::vector<int> maxHistoryCards;
    };

    // Every player of a finished hand: dealt, chips put in (blinds count), won (any chips back
    // beyond nothing), shown at the showdown; the best five of the hole cards and the board when the
    // player did not fold and the board has three cards or more.
    void add(const DeskRecords::HandRecord& hand);
    Figures figures(std::int64_t uin) const;

private:
    struct Counts {
        int dealt = 0, putIn = 0, wonPutIn = 0, showdowns = 0;
        std::uint32_t bestStrength = 0;
        std::optional<std::array<int, 5>> best;
    };
    std::map<std::int64_t, Counts> counts_;
};

} // namespace srv
