#include "server/poker/HandEvaluator.h"

#include "server/poker/CardValue.h"

#include <algorithm>
#include <utility>

namespace srv {

namespace {

enum HandType {
    kHigh,
    kPair,
    kTwoPair,
    kTrips,
    kStraight,
    kFlush,
    kFullHouse,
    kQuads,
    kStraightFlush,
    kRoyal
};

// Strength: the type in the top bits, then up to five ranks of 4 bits each in order of significance.
std::uint32_t packStrength(int type, const std::array<int, 5>& ranks) {
    std::uint32_t s = static_cast<std::uint32_t>(type);
    for (int r : ranks) {
        s = (s << 4) | static_cast<std::uint32_t>(r);
    }
    return s;
}

} // namespace

HandValue HandEvaluator::evaluateFive(const std::array<int, 5>& cards) {
    std::array<int, 5> sorted = cards;
    // Order by rank count, then rank, both descending: pairs and trips come before kickers.
    std::array<int, 15> count{};
    for (int c : cards) {
        ++count[cardRank(c)];
    }
    std::sort(sorted.begin(), sorted.end(), [&](int a, int b) {
        int ra = cardRank(a), rb = cardRank(b);
        if (count[ra] != count[rb]) {
            return count[ra] > count[rb];
        }
        if (ra != rb) {
            return ra > rb;
        }
        return a < b;
    });

    bool flush =
        std::all_of(cards.begin(), cards.end(), [&](int c) { return cardSuit(c) == cardSuit(cards[0]); });
    std::array<int, 5> ranks{};
    for (int i = 0; i < 5; ++i) {
        ranks[i] = cardRank(sorted[i]);
    }
    bool distinct = count[ranks[0]] == 1;
    bool straight = distinct && ranks[0] - ranks[4] == 4;
    bool wheel = distinct && ranks[0] == 14 && ranks[1] == 5;
    if (wheel) {
        // A five-high straight: the ace plays low, so it goes last.
        std::rotate(sorted.begin(), sorted.begin() + 1, sorted.end());
        ranks = {5, 4, 3, 2, 1};
        straight = true;
    }

    int type = kHigh;
    int top = count[ranks[0]];
    int second = count[ranks[top < 5 ? top : 4]];
    if (straight && flush) {
        type = ranks[0] == 14 ? kRoyal : kStraightFlush;
    } else if (top == 4) {
        type = kQuads;
    } else if (top == 3 && second == 2) {
        type = kFullHouse;
    } else if (flush) {
        type = kFlush;
    } else if (straight) {
        type = kStraight;
    } else if (top == 3) {
        type = kTrips;
    } else if (top == 2 && second == 2) {
        type = kTwoPair;
    } else if (top == 2) {
        type = kPair;
    }
    return HandValue{type, sorted, packStrength(type, ranks)};
}

namespace {

constexpr int kAce = 14;
constexpr int kMaxCards = 7;

// The cards of a hand grouped for choosing its best five: the positions of each rank's cards (in
// the hand's order) and of each suit's.
struct Groups {
    std::array<std::array<int, kMaxCards>, kAce + 1> byRank{};
    std::array<int, kAce + 1> rankCount{};
    std::array<std::array<int, kMaxCards>, 4> bySuit{};
    std::array<int, 4> suitCount{};
};

// The top of the highest run of five ranks in `has` (an ace also plays as 1), 0 for none.
int straightTop(const std::array<bool, kAce + 1>& has) {
    for (int top = kAce; top >= 5; --top) {
        bool run = true;
        for (int r = top; r > top - 5 && run; --r) {
            run = has[r == 1 ? kAce : r];
        }
        if (run) {
            return top;
        }
    }
    return 0;
}

} // namespace

HandValue HandEvaluator::evaluate(std::span<const int> cards) {
    const std::size_t n = cards.size();
    if (n < 5 || n > kMaxCards) {
        return {};
    }
    if (!std::all_of(cards.begin(), cards.end(), isDeckCard)) {
        return {};
    }
    Groups g;
    for (std::size_t i = 0; i < n; ++i) {
        const int r = cardRank(cards[i]);
        const int s = cardSuit(cards[i]);
        g.byRank[r][g.rankCount[r]++] = static_cast<int>(i);
        g.bySuit[s][g.suitCount[s]++] = static_cast<int>(i);
    }
    // The best five are chosen by rank; where a rank has more cards than the hand uses, the earliest
    // ones of the hand are taken. evaluateFive then orders them and gives the type and strength.
    std::array<int, 5> five{};
    int k = 0;
    const auto take = [&](int rank, int count) {
        for (int j = 0; j < count && j < g.rankCount[rank] && k < 5; ++j) {
            five[k++] = cards[g.byRank[rank][j]];
        }
    };
    // The ranks, highest first, with at least `least` cards, leaving out `skip` ranks.
    const auto ranksWith = [&](int least, int skipA, int skipB) {
        std::array<int, kAce + 1> out{};
        int m = 0;
        for (int r = kAce; r >= 2; --r) {
            if (g.rankCount[r] >= least && r != skipA && r != skipB) {
                out[m++] = r;
            }
        }
        return std::pair{out, m};
    };

    // At most one suit has five cards or more.
    int flushSuit = -1;
    std::array<bool, kAce + 1> inSuit{};
    std::array<int, kAce + 1> suitAt{}; // the position of the suit's earliest card of each rank
    for (int s = 0; s < 4; ++s) {
        if (g.suitCount[s] >= 5) {
            flushSuit = s;
            for (int j = g.suitCount[s] - 1; j >= 0; --j) {
                const int r = cardRank(cards[g.bySuit[s][j]]);
                inSuit[r] = true;
                suitAt[r] = g.bySuit[s][j];
            }
        }
    }
    if (flushSuit >= 0) {
        if (const int top = straightTop(inSuit)) {
            for (int r = top; r > top - 5; --r) {
                five[k++] = cards[suitAt[r == 1 ? kAce : r]];
            }
            return evaluateFive(five);
        }
    }
    const auto [quads, nQuads] = ranksWith(4, 0, 0);
    if (nQuads > 0) {
        take(quads[0], 4);
        take(ranksWith(1, quads[0], 0).first[0], 1);
        return evaluateFive(five);
    }
    const auto [trips, nTrips] = ranksWith(3, 0, 0);
    if (nTrips > 0) {
        const auto [pairs, nPairs] = ranksWith(2, trips[0], 0);
        if (nPairs > 0) {
            take(trips[0], 3);
            take(pairs[0], 2);
            return evaluateFive(five);
        }
    }
    if (flushSuit >= 0) {
        for (int r = kAce; r >= 2 && k < 5; --r) {
            if (inSuit[r]) {
                five[k++] = cards[suitAt[r]];
            }
        }
        return evaluateFive(five);
    }
    std::array<bool, kAce + 1> has{};
    for (int r = 2; r <= kAce; ++r) {
        has[r] = g.rankCount[r] > 0;
    }
    if (const int top = straightTop(has)) {
        for (int r = top; r > top - 5; --r) {
            take(r == 1 ? kAce : r, 1);
        }
        return evaluateFive(five);
    }
    // Trips, two pairs, a pair or high card: the groups that make the type, then the highest
    // kickers of what is left.
    const auto [pairs, nPairs] = ranksWith(2, 0, 0);
    int skipA = 0, skipB = 0;
    if (nTrips > 0) {
        take(skipA = trips[0], 3);
    } else if (nPairs >= 2) {
        take(skipA = pairs[0], 2);
        take(skipB = pairs[1], 2);
    } else if (nPairs == 1) {
        take(skipA = pairs[0], 2);
    }
    const auto [rest, nRest] = ranksWith(1, skipA, skipB);
    for (int j = 0; j < nRest && k < 5; ++j) {
        take(rest[j], 1);
    }
    return evaluateFive(five);
}

} // namespace srv
