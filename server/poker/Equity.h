// Equity: where an all-in stands before the rest of the board, for the all-in order. Given the live
// hands and a board of 3 or 4 cards it tells the leader (the one hand strictly best on the board as
// it is), the outs (the unseen cards that, dealt next, put some other hand strictly ahead of the
// leader) and, over every way to finish the board from the unseen cards, how often each hand wins
// alone or ties for the best. Unseen: neither on the board nor in a live hand (folded hands count as
// unseen, as nobody at the table has seen them). Cards are card values (CardValue.h). Pure and
// stateless; safe to call from anywhere.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace srv {

using HoleCards = std::array<int, 2>;

struct Outs {
    std::vector<int> cards;  // every out, ascending
    std::vector<int> byHand; // per hand: the outs that put it ahead of the leader (0 for him)
};

struct Completions {
    std::int64_t count = 0;           // ways to finish the board (990 at a heads-up flop, 44 at the turn)
    std::vector<std::int64_t> wins;   // per hand: completions it wins alone
    std::vector<std::int64_t> ties;   // per hand: completions it shares the best hand in
    std::vector<std::int64_t> shares; // per hand: its part of the pots, in kShareUnit per completion
};

class Equity {
public:
    static constexpr const char* TAG = "Equity";
    // One completion's pot, divisible by any number of tied hands up to nine.
    static constexpr std::int64_t kShareUnit = 2520;

    // The hand strictly best with the board; none on a tie for the best, with fewer than two hands
    // or a board outside 3 to 5 cards.
    static std::optional<std::size_t> leader(std::span<const HoleCards> hands, std::span<const int> board);
    // The unseen cards, ascending.
    static std::vector<int> unseen(std::span<const HoleCards> hands, std::span<const int> board);
    // The outs against the leader `lead` on a board of 3 or 4 (none on any other board).
    static Outs outs(std::span<const HoleCards> hands, std::span<const int> board, std::size_t lead);
    // Every way to finish a board of 3 to 5 cards (a full board is its one completion); empty
    // counts on any other board.
    static Completions completions(std::span<const HoleCards> hands, std::span<const int> board);
    // A hand's share of all completions in whole per cent, rounded to the nearest (half up).
    static int sharePercent(const Completions& c, std::size_t hand);
};

} // namespace srv
