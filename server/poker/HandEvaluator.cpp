#include "server/poker/HandEvaluator.h"

#include "server/poker/CardValue.h"

#include <algorithm>
#include <vector>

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

HandValue HandEvaluator::evaluate(std::span<const int> cards) {
    HandValue best;
    const std::size_t n = cards.size();
    if (n < 5) {
        return best;
    }
    // Every five-card subset: at most 21 for seven cards.
    std::vector<bool> pick(n, false);
    std::fill(pick.begin(), pick.begin() + 5, true);
    bool first = true;
    do {
        std::array<int, 5> five{};
        int k = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (pick[i]) {
                five[k++] = cards[i];
            }
        }
        HandValue v = evaluateFive(five);
        if (first || v.strength > best.strength) {
            best = v;
            first = false;
        }
    } while (std::prev_permutation(pick.begin(), pick.end()));
    return best;
}

} // namespace srv
