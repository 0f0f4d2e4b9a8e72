/*
 * Adds finished hands to per-player counts and works out the percentages only when they are asked
 * for. `add` does not recognise a hand it has already seen, so each must be passed in once. The
 * best hand is kept next to its strength, so later hands can be compared without evaluating the
 * old one again.
 */
#include "server/desk/PlayerTally.h"

#include "server/poker/HandEvaluator.h"

#include <cmath>

namespace srv {

namespace {
int percent(int part, int whole) {
    return whole > 0 ? static_cast<int>(std::lround(100.0 * part / whole)) : 0;
}
} // namespace

void PlayerTally::add(const DeskRecords::HandRecord& hand) {
    for (const DeskRecords::Row& row : hand.rows) {
        Counts& c = counts_[row.profile.uin];
        ++c.dealt;
        // `net` is `won` less what was put in, so the difference gives the stake back: won 300 and
        // net 200 means 100 put in.
        const std::int64_t contributed = row.won - row.net;
        if (contributed > 0) {
            ++c.putIn;
            c.wonPutIn += row.won > 0;
        }
        c.showdowns += row.showdown;
        // A fold, a board short of the flop or unknown hole cards still count in the figures
        // above, but give no five cards to rate.
        if (row.formation < 0 || hand.board.size() < 3 || row.cards[0] < 0 || row.cards[1] < 0) {
            continue;
        }
        std::vector<int> cards = {row.cards[0], row.cards[1]};
        cards.insert(cards.end(), hand.board.begin(), hand.board.end());
        const HandValue value = HandEvaluator::evaluate(cards);
        if (!c.best || value.strength > c.bestStrength) {
            c.best = value.best;
            c.bestStrength = value.strength;
        }
    }
}

PlayerTally::Figures PlayerTally::figures(std::int64_t uin) const {
    Figures f;
    const auto it = counts_.find(uin);
    if (it == counts_.end()) {
        return f;
    }
    const Counts& c = it->second;
    f.playTimes = c.dealt;
    f.ruchiRatio = percent(c.putIn, c.dealt);
    // Measured against the hands he put chips in, not those dealt: 10 dealt, 4 put in and 1 won
    // give 40 and 25.
    f.ruchiWinRatio = percent(c.wonPutIn, c.putIn);
    f.tanpaiRatio = percent(c.showdowns, c.dealt);
    if (c.best) {
        f.maxHistoryCards.assign(c.best->begin(), c.best->end());
    }
    return f;
}

} // namespace srv
