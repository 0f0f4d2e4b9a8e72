// A 52-card deck dealt from the top. Shuffled by a seeded Fisher-Yates over a 64-bit Mersenne
// Twister with rejection sampling, so one seed gives one order on every platform. A deck can also
// be stacked (scenario mode): the given cards come first, the rest follow in shuffled order.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace srv {

class Deck {
public:
    static constexpr const char* TAG = "Deck";

    // A shuffled deck drawn from rng.
    explicit Deck(std::mt19937_64& rng);
    // A deck whose first cards are `top` (values 4..55, no repeats; invalid or repeated ones are
    // dropped), followed by the remaining cards shuffled with rng.
    Deck(const std::vector<int>& top, std::mt19937_64& rng);

    // The next card; -1 when the deck is empty.
    int deal();
    std::size_t remaining() const { return cards_.size() - next_; }

    // A uniform integer in [0, bound) without modulo bias.
    static std::uint64_t uniform(std::mt19937_64& rng, std::uint64_t bound);

private:
    std::vector<int> cards_;
    std::size_t next_ = 0;
};

} // namespace srv
