// The bots' way of playing: a seeded, simple policy that folds, checks, calls, raises and
// sometimes moves all-in, leaning on the strength of its hand. Deterministic for one seed and one
// sequence of questions. Owned by the desk that seats the bots; single-threaded.
#pragma once

#include "server/poker/Hand.h"

#include <cstdint>
#include <random>

namespace srv {

struct BotAction {
    bool fold = false;
    std::int64_t chips = 0; // what the bet adds when not folding (0 = check)
};

class BotPolicy {
public:
    static constexpr const char* TAG = "BotPolicy";

    explicit BotPolicy(std::uint64_t seed) : rng_(seed) {}

    // The bot's action in `hand` for player uin, whose turn it is.
    BotAction decide(const Hand& hand, std::int64_t uin);

private:
    // 0..100: a rough strength of the bot's cards with the board so far.
    int strength(const Hand& hand, std::int64_t uin) const;

    std::mt19937_64 rng_;
};

} // namespace srv
