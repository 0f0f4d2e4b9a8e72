// Ranks poker hands of five to seven cards (card values as in CardValue.h). The result carries the
// hand type (0 high card, 1 one pair, 2 two pairs, 3 three of a kind, 4 straight, 5 flush,
// 6 full house, 7 four of a kind, 8 straight flush, 9 royal flush), the best five cards ordered by
// significance (the cards that make the type first, kickers after, highest first; a five-high
// straight ends with its ace) and a strength that compares hands: higher wins, equal splits.
// Stateless; safe to call from anywhere.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace srv {

struct HandValue {
    int type = 0;
    std::array<int, 5> best{};
    std::uint32_t strength = 0;
};

class HandEvaluator {
public:
    static constexpr const char* TAG = "HandEvaluator";

    // Best hand of 5 to 7 cards, chosen by rank without trying every five: where a rank has more
    // cards than the hand uses, its earliest cards in `cards` are the ones in `best` (as the first of
    // equal five-card hands would be). Fewer than five cards, more than seven, or a card outside the
    // deck give type 0 and strength 0.
    static HandValue evaluate(std::span<const int> cards);
    // One hand of exactly five cards.
    static HandValue evaluateFive(const std::array<int, 5>& cards);
};

} // namespace srv
