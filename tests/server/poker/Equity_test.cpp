/*
 * Checks the equity calculations (current leader, outs, and wins and ties over the finished
 * boards) in two ways. Known spots have hand-worked answers. Random spots are compared with a slow
 * enumeration that rates hands only through five-card evaluations, trying every subset. The
 * enumeration takes the leader as an argument, so the random test first confirms the leader
 * against its own ratings and only then compares outs and completions.
 */
#include "CardTexts.h"
#include "server/poker/CardValue.h"
#include "server/poker/Deck.h"
#include "server/poker/Equity.h"
#include "server/poker/HandEvaluator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace srv;
using srv::test::cards;

namespace {

// Each text must hold at least two cards, as the first two are read without a check.
std::vector<HoleCards> hands(std::initializer_list<const char*> texts) {
    std::vector<HoleCards> out;
    for (const char* t : texts) {
        const std::vector<int> c = cards(t);
        out.push_back({c[0], c[1]});
    }
    return out;
}

// The rules, spelt out: a hand is worth its best five of the cards it can use; the board is finished
// with every set of the cards nobody holds and the board does not show.
std::uint32_t bestFive(const std::vector<int>& use) {
    // Fewer than five cards form no subset, so the result stays 0.
    std::uint32_t best = 0;
    const std::size_t n = use.size();
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = a + 1; b < n; ++b)
            for (std::size_t c = b + 1; c < n; ++c)
                for (std::size_t d = c + 1; d < n; ++d)
                    for (std::size_t e = d + 1; e < n; ++e) {
                        best = std::max(
                            best,
                            HandEvaluator::evaluateFive({use[a], use[b], use[c], use[d], use[e]}).strength);
                    }
    return best;
}

// One strength per hand, in the order of the hands. With a flop each hand has a single five-card
// choice, on the turn 6, on the river 21.
std::vector<std::uint32_t> worth(const std::vector<HoleCards>& hs, const std::vector<int>& board) {
    std::vector<std::uint32_t> out;
    for (const HoleCards& h : hs) {
        std::vector<int> use = board;
        use.insert(use.end(), h.begin(), h.end());
        out.push_back(bestFive(use));
    }
    return out;
}

// The unseen cards in ascending order. The outs are collected in this order, and the random test
// compares them as ordered lists.
std::vector<int> rest(const std::vector<HoleCards>& hs, const std::vector<int>& board) {
    std::set<int> seen(board.begin(), board.end());
    for (const HoleCards& h : hs) {
        seen.insert(h.begin(), h.end());
    }
    std::vector<int> out;
    for (int c = kFirstCard; c <= kLastCard; ++c) {
        if (!seen.count(c)) {
            out.push_back(c);
        }
    }
    return out;
}

// What the enumeration found; wins, ties and outsBy are indexed by hand. A card that lifts two
// hands past the leader counts once in outs but in outsBy for both, so outsBy can add up to more
// than the number of outs.
struct Enumerated {
    std::int64_t count = 0;
    std::vector<std::int64_t> wins, ties;
    std::vector<int> outs;
    std::vector<int> outsBy;
};

Enumerated enumerate(const std::vector<HoleCards>& hs, const std::vector<int>& board,
                     std::optional<std::size_t> lead) {
    Enumerated e;
    e.wins.assign(hs.size(), 0);
    e.ties.assign(hs.size(), 0);
    e.outsBy.assign(hs.size(), 0);
    const std::vector<int> left = rest(hs, board);
    std::vector<std::vector<int>> finishes;
    // Only boards of three or four cards fit here: four take one more card, anything else takes
    // two. Pairs are taken with i < j, so the same two cards in the other order are not counted
    // again.
    if (board.size() == 4) {
        for (int a : left)
            finishes.push_back({a});
    } else {
        for (std::size_t i = 0; i < left.size(); ++i)
            for (std::size_t j = i + 1; j < left.size(); ++j)
                finishes.push_back({left[i], left[j]});
    }
    for (const auto& f : finishes) {
        std::vector<int> full = board;
        full.insert(full.end(), f.begin(), f.end());
        const auto w = worth(hs, full);
        const std::uint32_t top = *std::max_element(w.begin(), w.end());
        const auto n = std::count(w.begin(), w.end(), top);
        for (std::size_t i = 0; i < hs.size(); ++i) {
            // A sole best hand scores a win; when several share the top strength, each of them
            // scores a tie and nobody a win.
            if (w[i] == top)
                ++(n == 1 ? e.wins : e.ties)[i];
        }
        ++e.count;
    }
    if (lead) {
        // Outs look one card ahead, even from the flop, where a second card is still to come. The
        // lead must be beaten outright: a card that only draws level is no out.
        for (int card : left) {
            std::vector<int> next = board;
            next.push_back(card);
            const auto w = worth(hs, next);
            bool out = false;
            for (std::size_t i = 0; i < hs.size(); ++i) {
                if (i != *lead && w[i] > w[*lead]) {
                    ++e.outsBy[i];
                    out = true;
                }
            }
            if (out)
                e.outs.push_back(card);
        }
    }
    return e;
}

} // namespace

TEST(Equity, KnownSpots) {
    struct Case {
        std::vector<HoleCards> hands;
        const char* board;
        std::optional<std::size_t> leader;
        std::size_t outs;
        std::int64_t completions;
    };
    // The completions follow from the unseen cards. Two hands and a flop leave 52 - 7 = 45 cards,
    // so 45 * 44 / 2 = 990 pairs; three hands leave 43, so 903; two hands on the turn leave 44
    // single cards.
    const std::vector<Case> cases = {
        {hands({"As Ah", "Ks Kh"}), "2c 7d 9h", 0, 2, 990},  // two kings left
        {hands({"As Ad", "8h 9h"}), "2h 7h Td", 0, 15, 990}, // nine hearts, three jacks, three sixes
        {hands({"As Ad", "8h 9h"}), "2h 7h Td 3c", 0, 15, 44},
        {hands({"2c 3d", "2d 3c"}), "Ah Ks Qd", std::nullopt, 0, 990}, // tied on the board: no leader
        {hands({"As Ad", "Ks Kd", "Qs Qd"}), "2h 7c 9c", 0, 4, 903},   // two kings, two queens
    };
    for (const Case& c : cases) {
        const std::vector<int> board = cards(c.board);
        EXPECT_EQ(Equity::leader(c.hands, board), c.leader) << c.board;
        // Outs are counted against a leader, so the tied spot skips this check.
        if (c.leader) {
            EXPECT_EQ(Equity::outs(c.hands, board, *c.leader).cards.size(), c.outs) << c.board;
        }
        EXPECT_EQ(Equity::completions(c.hands, board).count, c.completions) << c.board;
    }
    EXPECT_EQ(Equity::leader(hands({"As Ad"}), cards("2h 7c 9c")), std::nullopt) << "one hand leads nobody";
    EXPECT_EQ(Equity::leader(hands({"As Ad", "Ks Kd"}), cards("2h 7c")), std::nullopt) << "no flop yet";
    EXPECT_TRUE(Equity::outs(hands({"As Ad", "Ks Kd"}), cards("2h 7c 9c 3d 4s"), 0).cards.empty()) << "river";
}

TEST(Equity, SharesInWholePerCent) {
    // Quads on the board and nothing to improve: every completion is tied.
    const auto c = Equity::completions(hands({"2c 3d", "2d 3c"}), cards("Ah As Ad Ac Ks"));
    // A full board has exactly one completion, the board itself.
    EXPECT_EQ(c.count, 1);
    EXPECT_EQ(Equity::sharePercent(c, 0), 50);
    Completions third;
    third.count = 3;
    third.shares = {Equity::kShareUnit * 2, Equity::kShareUnit};
    EXPECT_EQ(Equity::sharePercent(third, 0), 67);
    EXPECT_EQ(Equity::sharePercent(third, 1), 33);
    EXPECT_EQ(Equity::sharePercent(Completions{}, 0), 0);
}

// Outs, wins and ties of random flop and turn spots, two and three hands, against the enumeration above.
TEST(Equity, MatchesEveryRemainingCardEnumerated) {
    std::mt19937_64 rng(5);
    // The two low bits of i pick two or three hands and a flop or turn board, so each of the four
    // combinations comes up six times.
    for (int i = 0; i < 24; ++i) {
        Deck deck(rng);
        std::vector<HoleCards> hs(2 + i % 2);
        for (auto& h : hs)
            h = {deck.deal(), deck.deal()};
        std::vector<int> board;
        for (int k = 0; k < 3 + (i / 2) % 2; ++k)
            board.push_back(deck.deal());

        const auto lead = Equity::leader(hs, board);
        const auto now = worth(hs, board);
        const std::uint32_t top = *std::max_element(now.begin(), now.end());
        if (std::count(now.begin(), now.end(), top) == 1) {
            // A wrong leader ends the test here, before it is passed on to the enumeration and the
            // outs.
            ASSERT_EQ(lead, std::size_t(std::max_element(now.begin(), now.end()) - now.begin())) << i;
        } else {
            ASSERT_EQ(lead, std::nullopt) << i;
        }
        const Enumerated e = enumerate(hs, board, lead);
        const Completions c = Equity::completions(hs, board);
        EXPECT_EQ(c.count, e.count) << i;
        EXPECT_EQ(c.wins, e.wins) << i;
        EXPECT_EQ(c.ties, e.ties) << i;
        if (lead) {
            const Outs o = Equity::outs(hs, board, *lead);
            EXPECT_EQ(o.cards, e.outs) << i;
            EXPECT_EQ(o.byHand, e.outsBy) << i;
        }
    }
}
