/*
 * Checks how an all-in pot is divided between two players, settled over several board runouts, or
 * insured, using results worked out by separate means. The key functions at the top rank hands by
 * brute force, so the randomised runout test compares BoardRuns with a second ranking instead of
 * with itself. A stacked-deck test then pins exact winners, their order and the odd chips, which
 * the randomised test leaves open. Cards leave a Deck in sequence, so hole cards, board and
 * runouts must be dealt in that order.
 */
#include "CardTexts.h"
#include "server/poker/BoardRuns.h"
#include "server/poker/CardValue.h"
#include "server/poker/Deck.h"
#include "server/poker/DivideSplit.h"
#include "server/poker/InsurancePool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace srv;
using srv::test::cards;

namespace {

// The ranking rules written out on their own: a five-card hand's key is its category (0 high card ..
// 8 straight flush) followed by its ranks in the order they compare; a straight compares by its top
// card, the five-high straight by the five.
std::vector<int> fiveKey(const std::vector<int>& five) {
    // Keys are compared lexicographically as vectors, so the category decides first and later
    // ranks only break ties. Three eights and two kings give {6, 8, 13}, which loses to three
    // nines and two deuces, {6, 9, 2}.
    std::map<int, int> count;
    std::set<int> suits;
    for (int c : five) {
        ++count[cardRank(c)];
        suits.insert(cardSuit(c));
    }
    std::vector<std::pair<int, int>> groups; // (count, rank), most first
    for (auto [rank, n] : count) {
        groups.push_back({n, rank});
    }
    // Sorting by count before rank puts the pair or triple ahead of the kickers: 4 4 A K 9 becomes
    // 4, 14, 13, 9, so a pair of fours can never outrank a pair of fives on its ace.
    std::sort(groups.rbegin(), groups.rend());
    std::vector<int> ranks;
    for (auto [n, rank] : groups) {
        ranks.push_back(rank);
    }
    const bool flush = suits.size() == 1;
    int straightTop = 0;
    // Five groups mean five different ranks, already in descending order, so a span of four is
    // enough to prove them consecutive. Without this guard, 9 9 8 6 5 would also span four.
    if (groups.size() == 5) {
        if (ranks.front() - ranks.back() == 4) {
            straightTop = ranks.front();
        } else if (ranks == std::vector<int>{14, 5, 4, 3, 2}) {
            // The ace sorts as 14, so this hand spans twelve and needs its own case. A top of 5
            // ranks it below the six-high straight.
            straightTop = 5;
        }
    }
    // The order of the tests matters: a straight flush must be caught before the plain flush and
    // straight, and a full house before three of a kind. Reading groups[1] is fine after a count
    // of 3 or 2, because five cards then leave at least one more group.
    int category = 0;
    if (straightTop && flush) {
        category = 8;
    } else if (groups[0].first == 4) {
        category = 7;
    } else if (groups[0].first == 3 && groups[1].first == 2) {
        category = 6;
    } else if (flush) {
        category = 5;
    } else if (straightTop) {
        category = 4;
    } else if (groups[0].first == 3) {
        category = 3;
    } else if (groups[0].first == 2 && groups[1].first == 2) {
        category = 2;
    } else if (groups[0].first == 2) {
        category = 1;
    }
    std::vector<int> key{category};
    if (straightTop) {
        // One number describes a straight completely. Adding the ranks would put the five-high
        // straight's ace back into the key.
        key.push_back(straightTop);
    } else {
        key.insert(key.end(), ranks.begin(), ranks.end());
    }
    return key;
}

// Tries every choice of five cards and keeps the greatest key; seven cards give 21 choices. At
// least five cards are required.
std::vector<int> sevenKey(const std::vector<int>& seven) {
    std::vector<int> best;
    std::vector<bool> pick(seven.size(), false);
    // The chosen marks start at the end because that is the lowest permutation. next_permutation
    // stops after the highest one, so any other start would skip some choices.
    std::fill(pick.end() - 5, pick.end(), true);
    do {
        std::vector<int> five;
        for (std::size_t i = 0; i < seven.size(); ++i) {
            if (pick[i]) {
                five.push_back(seven[i]);
            }
        }
        // The initial empty vector compares less than any key, so the first hand always replaces
        // it.
        best = std::max(best, fiveKey(five));
    } while (std::next_permutation(pick.begin(), pick.end()));
    return best;
}

// The contenders' uins holding the best hand on `board`.
std::set<std::int64_t> bestOnBoard(const std::vector<RunContender>& cs, const std::vector<int>& board) {
    // Keys stay in the same order as the contenders, so an index links a key to its uin. All
    // holders of the top key are returned, which makes a tie a set of several uins. The contender
    // list must not be empty, since the maximum is dereferenced.
    std::vector<std::vector<int>> keys;
    for (const RunContender& c : cs) {
        std::vector<int> seven = board;
        seven.insert(seven.end(), c.cards.begin(), c.cards.end());
        keys.push_back(sevenKey(seven));
    }
    const auto top = *std::max_element(keys.begin(), keys.end());
    std::set<std::int64_t> out;
    for (std::size_t i = 0; i < cs.size(); ++i) {
        if (keys[i] == top) {
            out.insert(cs[i].uin);
        }
    }
    return out;
}

} // namespace

TEST(DivideSplit, LeaderTakesHisShareRoundedUp) {
    struct Row {
        std::int64_t pot;
        int share;
        std::int64_t leader, opponent;
    };
    // 50% of 999 is 499.5, so the leader gets 500 and the opponent the remaining 499. Taking the
    // opponent's part as the remainder keeps the sum equal to the pot, even for a pot of 1, where
    // he gets nothing.
    for (const Row& r : {Row{999, 50, 500, 499}, Row{1000, 70, 700, 300}, Row{101, 1, 2, 99},
                         Row{1000, 99, 990, 10}, Row{1, 50, 1, 0}}) {
        const auto d = DivideSplit::split(r.pot, r.share);
        ASSERT_TRUE(d) << r.pot << " at " << r.share;
        EXPECT_EQ(d->leader, r.leader) << r.pot << " at " << r.share;
        EXPECT_EQ(d->opponent, r.opponent) << r.pot << " at " << r.share;
    }
    // A split needs a positive pot and a share from 1 to 99. The last row is a pot whose product
    // with 50 does not fit in 64 bits, and it must be refused too.
    for (auto [pot, share] : std::vector<std::pair<std::int64_t, int>>{
             {0, 50}, {-10, 50}, {1000, 0}, {1000, 100}, {1000, -1}, {INT64_MAX / 10, 50}}) {
        EXPECT_FALSE(DivideSplit::split(pot, share)) << pot << " at " << share;
    }
}

TEST(BoardRuns, RunsShareThePotAndPayEachRunsBestHands) {
    int ties = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        for (std::size_t boardSize : {3u, 4u}) {
            for (int runs : {2, 3}) {
                // The generator is seeded from the loop values alone, so a failure reported with
                // its seed can be reproduced.
                std::mt19937_64 rng(seed * 10 + boardSize + static_cast<unsigned>(runs));
                Deck deck(rng);
                const std::size_t players = 2 + seed % 2; // heads-up and three-way
                std::vector<RunContender> cs;
                for (std::size_t p = 0; p < players; ++p) {
                    RunContender c;
                    c.uin = 100 + static_cast<std::int64_t>(p);
                    c.seatid = static_cast<int>(p * 2 + 1);
                    c.cards = {deck.deal(), deck.deal()};
                    cs.push_back(c);
                }
                std::vector<int> board;
                while (board.size() < boardSize) {
                    board.push_back(deck.deal());
                }
                // Every other spot deals from a fresh deck that still holds the cards in play.
                std::mt19937_64 freshRng(seed);
                Deck fresh(freshRng);
                // Halving the seed first keeps the deck choice independent of the player count,
                // which uses the seed's lowest bit: seeds 2 and 3 use the dealt deck, 4 and 5 the
                // fresh one, each pair covering two and three players.
                Deck& from = seed / 2 % 2 ? deck : fresh;
                const std::int64_t pot = 1000 + static_cast<std::int64_t>(seed);
                const auto result = BoardRuns::settle(cs, board, runs, pot, from, 1, 9);
                ASSERT_TRUE(result);
                ASSERT_EQ(result->size(), static_cast<std::size_t>(runs));

                // Starts with the cards in play and grows with each run's cards, so a failed
                // insert below exposes a repeat of a hole card, a board card or an earlier run's
                // card.
                std::set<int> seen(board.begin(), board.end());
                for (const RunContender& c : cs) {
                    seen.insert(c.cards.begin(), c.cards.end());
                }
                std::int64_t paid = 0;
                for (std::size_t r = 0; r < result->size(); ++r) {
                    const BoardRun& run = (*result)[r];
                    ASSERT_EQ(run.board.size(), 5u);
                    ASSERT_EQ(run.dealt.size(), 5 - boardSize);
                    EXPECT_TRUE(std::equal(board.begin(), board.end(), run.board.begin()));
                    EXPECT_TRUE(
                        std::equal(run.dealt.begin(), run.dealt.end(), run.board.begin() + boardSize));
                    for (int c : run.dealt) {
                        EXPECT_TRUE(isDeckCard(c));
                        EXPECT_TRUE(seen.insert(c).second) << cardText(c) << " seen twice, seed " << seed;
                    }
                    // The remainder goes out one chip at a time from the first run: 1,001 over
                    // three runs gives 334, 334 and 333.
                    const std::int64_t share =
                        pot / runs + (static_cast<std::int64_t>(r) < pot % runs ? 1 : 0);
                    EXPECT_EQ(run.pot.chips, share);
                    // Compared as a set because only membership is checked here; the stacked-deck
                    // test covers the order.
                    const std::set<std::int64_t> winners(run.pot.winners.begin(), run.pot.winners.end());
                    EXPECT_EQ(winners, bestOnBoard(cs, run.board)) << "seed " << seed << " run " << r;
                    ASSERT_EQ(run.pot.shares.size(), run.pot.winners.size());
                    const auto low = *std::min_element(run.pot.shares.begin(), run.pot.shares.end());
                    const auto high = *std::max_element(run.pot.shares.begin(), run.pot.shares.end());
                    EXPECT_LE(high - low, 1);
                    EXPECT_EQ(std::accumulate(run.pot.shares.begin(), run.pot.shares.end(), std::int64_t{0}),
                              share);
                    ASSERT_EQ(run.hands.size(), cs.size());
                    for (std::size_t i = 0; i < cs.size(); ++i) {
                        std::vector<int> seven = run.board;
                        seven.insert(seven.end(), cs[i].cards.begin(), cs[i].cards.end());
                        const std::vector<int> key = sevenKey(seven);
                        const int category = key[0];
                        // The key has no royal category: an ace-high straight flush is {8, 14}
                        // here, while the settled hand reports type 9.
                        const bool royal = category == 8 && key[1] == 14;
                        EXPECT_EQ(run.hands[i].type, royal ? 9 : category);
                    }
                    ties += winners.size() > 1;
                    paid += share;
                }
                EXPECT_EQ(paid, pot);
            }
        }
    }
    // Guards the test itself: without a tied run, the checks on dividing shares would pass without
    // testing anything.
    EXPECT_GT(ties, 0); // the seeds give some tied runs
}

TEST(BoardRuns, OddChipsGoToTheFirstRunsAndATiedRunSplits) {
    // Seats 1 (the button) and 2, a board of As Ks Qs Js: the river Ts gives both a royal flush, 9d
    // the deuces a pair, 8d the eights a pair. The odd chip of a tie goes to seat 2, first left of
    // the button.
    std::mt19937_64 rng(7);
    // Read in dealing order: two cards for seat 1, two for seat 2, four for the board, then one
    // river per run.
    const std::vector<int> top = cards("2d 2c 8h 3c As Ks Qs Js Ts 9d 8d");
    Deck deck(top, rng);
    std::vector<RunContender> cs(2);
    cs[0] = {501, 1, {deck.deal(), deck.deal()}};
    cs[1] = {502, 2, {deck.deal(), deck.deal()}};
    std::vector<int> board;
    for (int i = 0; i < 4; ++i) {
        board.push_back(deck.deal());
    }
    const auto runs = BoardRuns::settle(cs, board, 3, 1001, deck, 1, 9);
    ASSERT_TRUE(runs);
    ASSERT_EQ(runs->size(), 3u);
    EXPECT_EQ((*runs)[0].dealt, cards("Ts"));
    EXPECT_EQ((*runs)[0].pot.chips, 334);
    EXPECT_EQ((*runs)[0].pot.winners, (std::vector<std::int64_t>{502, 501}));
    EXPECT_EQ((*runs)[0].pot.shares, (std::vector<std::int64_t>{167, 167}));
    EXPECT_EQ((*runs)[1].dealt, cards("9d"));
    EXPECT_EQ((*runs)[1].pot.winners, (std::vector<std::int64_t>{501}));
    EXPECT_EQ((*runs)[1].pot.shares, (std::vector<std::int64_t>{334}));
    EXPECT_EQ((*runs)[2].dealt, cards("8d"));
    EXPECT_EQ((*runs)[2].pot.winners, (std::vector<std::int64_t>{502}));
    EXPECT_EQ((*runs)[2].pot.shares, (std::vector<std::int64_t>{333}));

    // 1,001 over two runs: the tied first run's 501 pays 251 to seat 2 and 250 to seat 1.
    Deck again(top, rng);
    // Skips the four hole cards and four board cards dealt earlier, so this deck's next card is
    // again the Ts.
    for (int i = 0; i < 8; ++i) {
        again.deal();
    }
    const auto two = BoardRuns::settle(cs, board, 2, 1001, again, 1, 9);
    ASSERT_TRUE(two);
    EXPECT_EQ((*two)[0].pot.winners, (std::vector<std::int64_t>{502, 501}));
    EXPECT_EQ((*two)[0].pot.shares, (std::vector<std::int64_t>{251, 250}));
    EXPECT_EQ((*two)[1].pot.winners, (std::vector<std::int64_t>{501}));
    EXPECT_EQ((*two)[1].pot.shares, (std::vector<std::int64_t>{500}));
}

TEST(BoardRuns, RefusesWithoutDealing) {
    std::mt19937_64 rng(3);
    Deck deck(rng);
    std::vector<RunContender> cs(2);
    cs[0] = {1, 1, {deck.deal(), deck.deal()}};
    cs[1] = {2, 2, {deck.deal(), deck.deal()}};
    const std::vector<int> flop{deck.deal(), deck.deal(), deck.deal()};
    std::vector<int> full = flop;
    full.push_back(deck.deal());
    full.push_back(deck.deal());
    // Taken after the last setup deal, so the final comparison shows that none of the refused
    // calls used up a card.
    const std::size_t left = deck.remaining();
    EXPECT_FALSE(BoardRuns::settle(cs, flop, 1, 100, deck, 1, 9));
    EXPECT_FALSE(BoardRuns::settle(cs, flop, 4, 100, deck, 1, 9));
    EXPECT_FALSE(BoardRuns::settle(cs, flop, 2, 0, deck, 1, 9));
    EXPECT_FALSE(BoardRuns::settle({cs[0]}, flop, 2, 100, deck, 1, 9));
    // Five board cards leave nothing to run out, so the request is refused even with a valid pot
    // and run count.
    EXPECT_FALSE(BoardRuns::settle(cs, full, 2, 100, deck, 1, 9));
    EXPECT_EQ(deck.remaining(), left);
}

TEST(InsurancePool, GoldGateInvestmentAndTopUp) {
    struct Gate {
        std::int64_t gold, bigBlind;
        bool may;
    };
    // The first four rows put the threshold at 5,000 big blinds: 200 needs 1,000,000 and 10,000
    // needs 50,000,000. A zero blind is refused although any gold would cover it. In the last row
    // 5,000 blinds exceed the 64-bit range, and that must not wrap into a pass.
    for (const Gate& g : {Gate{999'999, 200, false}, Gate{1'000'000, 200, true},
                          Gate{49'999'999, 10'000, false}, Gate{50'000'000, 10'000, true},
                          Gate{1'000'000, 0, false}, Gate{INT64_MAX, INT64_MAX / 1000, false}}) {
        EXPECT_EQ(InsurancePool::mayInsure(g.gold, g.bigBlind), g.may) << g.gold << " at " << g.bigBlind;
    }

    // The minimum comes first, then the maximum, and both ends are accepted.
    const PoolBounds invest{1'000, 5'000};
    EXPECT_FALSE(InsurancePool::investFits(999, invest));
    EXPECT_TRUE(InsurancePool::investFits(1'000, invest));
    EXPECT_TRUE(InsurancePool::investFits(5'000, invest));
    EXPECT_FALSE(InsurancePool::investFits(5'001, invest));

    // A pool of 300 (max 500, min 1,000) cannot reach its minimum: every top-up is refused.
    const PoolBounds pool{1'000, 500};
    for (std::int64_t total : {300, 800, 1'000}) {
        EXPECT_FALSE(InsurancePool::topUp(total, 300, pool)) << total;
    }
    // The first argument is the wanted total, the second what the pool already holds, and the
    // result is the difference to add: 1,300 - 800 = 500, exactly the maximum.
    EXPECT_EQ(InsurancePool::topUp(1'300, 800, pool), 500);
    EXPECT_EQ(InsurancePool::topUp(1'000, 800, pool), 200);
    // Adding 501 breaks the maximum; a total of 999 adds only 199 but misses the minimum of 1,000.
    EXPECT_FALSE(InsurancePool::topUp(1'301, 800, pool));
    EXPECT_FALSE(InsurancePool::topUp(999, 800, pool));
    // Adding nothing to a pool already above its minimum succeeds with 0, which differs from the
    // empty result of a refusal. A total below the current pool is refused, so a top-up never
    // shrinks it.
    EXPECT_EQ(InsurancePool::topUp(2'000, 2'000, PoolBounds{1'000, 0}), 0);
    EXPECT_FALSE(InsurancePool::topUp(1'999, 2'000, PoolBounds{1'000, 500}));
}
