// Splits what the players of one hand put in into the main pot and side pots, and pays them out.
// A pot is one contribution level of the players still in the hand; chips of folded players are
// dead money in the pots their contributions reach. Each pot goes to its best eligible hands; an
// amount that does not divide evenly gives the odd chips one each to those winners in turn, clockwise
// from the first seat left of the button. Pure computation: the caller moves the chips.
#pragma once

#include <cstdint>
#include <vector>

namespace srv {

struct PotEntry {
    std::int64_t uin = 0;
    int seatid = 0;
    std::int64_t contributed = 0; // everything put in this hand: ante, blinds, bets
    bool folded = false;
    std::uint32_t strength = 0; // hand strength of a player still in; ignored for folded ones
};

struct Pot {
    std::int64_t chips = 0;
    std::vector<std::int64_t> eligible; // uins that may win it, in seat order from the button
    std::vector<std::int64_t> winners;
    std::vector<std::int64_t> shares; // chips each winner takes, same order as winners
};

// The part of the highest contribution that nobody matched: it goes back to its bettor before the
// pots are built. Nothing (amount 0) when two players share the highest contribution or the highest
// contributor folded (a folded player's chips stay in the pots as dead money).
struct Uncalled {
    std::int64_t uin = 0;
    std::int64_t amount = 0;
};

class PotSplitter {
public:
    static constexpr const char* TAG = "PotSplitter";

    // The pots in order, main pot first, without paying them out (winners empty).
    static std::vector<Pot> pots(const std::vector<PotEntry>& entries, int buttonSeat, int seatLimit);
    static Uncalled uncalled(const std::vector<PotEntry>& entries);
    // The pots with their winners and shares.
    static std::vector<Pot> settle(const std::vector<PotEntry>& entries, int buttonSeat, int seatLimit);
    // One pot of `chips` contested by `contenders` (their `contributed` and `folded` ignored): its
    // best hands win it, the odd chips going as in settle.
    static Pot award(std::int64_t chips, const std::vector<PotEntry>& contenders, int buttonSeat,
                     int seatLimit);
};

} // namespace srv
