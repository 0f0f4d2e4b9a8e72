/*
 * Builds the whole order of the deck in the constructor, so dealing is only a step of next_
 * through cards_ and a copied deck deals the same cards as its source. The stacked cards go in
 * first and the shuffle leaves them in place.
 */
#include "server/poker/Deck.h"

#include "server/poker/CardValue.h"

#include <algorithm>
#include <array>
#include <limits>

namespace srv {

namespace {
void shuffleTail(std::vector<int>& cards, std::size_t from, std::mt19937_64& rng) {
    // Each pass fixes one position from the end; the last card left needs no draw, hence from + 1.
    for (std::size_t i = cards.size(); i > from + 1; --i) {
        std::size_t j = from + static_cast<std::size_t>(Deck::uniform(rng, i - from));
        std::swap(cards[i - 1], cards[j]);
    }
}
} // namespace

std::uint64_t Deck::uniform(std::mt19937_64& rng, std::uint64_t bound) {
    if (bound <= 1) {
        return 0;
    }
    // limit is a multiple of bound; values at or above it are redrawn, so each remainder is
    // equally likely.
    const std::uint64_t limit =
        std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % bound;
    std::uint64_t x = rng();
    while (x >= limit) {
        x = rng();
    }
    return x % bound;
}

Deck::Deck(std::mt19937_64& rng) : Deck(std::vector<int>{}, rng) {}

Deck::Deck(const std::vector<int>& top, std::mt19937_64& rng) {
    std::array<bool, kLastCard + 1> used{};
    for (int c : top) {
        if (isDeckCard(c) && !used[c]) {
            used[c] = true;
            cards_.push_back(c);
        }
    }
    const std::size_t fixed = cards_.size();
    for (int c = kFirstCard; c <= kLastCard; ++c) {
        if (!used[c]) {
            cards_.push_back(c);
        }
    }
    shuffleTail(cards_, fixed, rng);
}

int Deck::deal() {
    if (next_ >= cards_.size()) {
        return kFaceDown;
    }
    return cards_[next_++];
}

} // namespace srv
