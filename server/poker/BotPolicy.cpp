/*
 * decide draws one number from 0 to 99 for each question and reads it against bands: low rolls bet
 * the maximum, the next ones raise, the highest fold when there is a bet to face, and the rest
 * check or call. strength sets how wide the bands are, from the evaluated hand once there is one
 * and from the two hole cards before that.
 */
#include "server/poker/BotPolicy.h"

#include "server/poker/CardValue.h"

#include <algorithm>

namespace srv {

int BotPolicy::strength(const Hand& hand, std::int64_t uin) const {
    const HandPlayer* p = hand.player(uin);
    if (!p) {
        return 0;
    }
    if (auto best = hand.bestHand(uin)) {
        return std::min(100, 15 + best->type * 15);
    }
    int hi = std::max(cardRank(p->cards[0]), cardRank(p->cards[1]));
    int lo = std::min(cardRank(p->cards[0]), cardRank(p->cards[1]));
    // Ace-king suited scores (14 + 13) * 2 + 5 = 59, a pair of aces 56 + 35 = 91.
    int s = (hi + lo) * 2;
    if (hi == lo) {
        s += 35;
    }
    if (cardSuit(p->cards[0]) == cardSuit(p->cards[1])) {
        s += 5;
    }
    return std::min(s, 100);
}

BotAction BotPolicy::decide(const Hand& hand, std::int64_t uin) {
    ActionState s = hand.actionState(uin);
    const int power = strength(hand, uin);
    const int roll = static_cast<int>(Deck::uniform(rng_, 100));
    BotAction a;
    const bool canRaise = s.maxBet > s.minBet && s.defaultRaise > s.minBet;
    if (roll < 3 + power / 20) {
        a.chips = s.maxBet; // all-in, or the most it may add
        return a;
    }
    // With power 60, rolls 0 to 5 went to the band above and 6 to 23 raise here.
    if (canRaise && roll < 12 + power / 5) {
        a.chips = s.defaultRaise;
        return a;
    }
    if (s.minBet == 0) {
        return a; // check
    }
    // Facing a bet: weak hands fold more often, and a big bet more often still.
    const int foldChance = std::clamp(
        45 - power / 2 + static_cast<int>(s.minBet * 10 / std::max<std::int64_t>(s.maxBet, 1)), 5, 70);
    if (roll >= 100 - foldChance) {
        a.fold = true;
        return a;
    }
    a.chips = s.minBet;
    return a;
}

} // namespace srv
