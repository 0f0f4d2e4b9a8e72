#include "server/poker/BotPolicy.h"
#include "server/poker/CardValue.h"
#include "server/poker/Deck.h"
#include "server/poker/Hand.h"
#include "server/poker/HandEvaluator.h"
#include "server/poker/PotSplitter.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <sstream>

using namespace srv;

namespace {

std::vector<int> cards(const std::string& text) {
    std::vector<int> out;
    std::istringstream in(text);
    std::string c;
    while (in >> c) {
        out.push_back(cardFromText(c));
    }
    return out;
}

std::string rankText(const HandValue& v) {
    std::string s;
    for (int c : v.best) {
        int r = cardRank(c);
        s += std::string("23456789TJQKA")[r - 2];
    }
    return s;
}

} // namespace

TEST(CardValue, RanksSuitsAndText) {
    EXPECT_EQ(cardFromText("2h"), 4);
    EXPECT_EQ(cardFromText("Kd"), 51);
    EXPECT_EQ(cardFromText("Ah"), 52);
    EXPECT_EQ(cardFromText("Ad"), 55);
    EXPECT_EQ(cardFromText("Xx"), -1);
    for (int v = kFirstCard; v <= kLastCard; ++v) {
        EXPECT_EQ(cardFromText(cardText(v)), v);
    }
}

TEST(Deck, SeededOrderAndStackedTop) {
    std::mt19937_64 a(42), b(42), c(43);
    Deck d1(a), d2(b), d3(c);
    std::vector<int> s1, s2, s3;
    for (int i = 0; i < 52; ++i) {
        s1.push_back(d1.deal());
        s2.push_back(d2.deal());
        s3.push_back(d3.deal());
    }
    EXPECT_EQ(s1, s2);
    EXPECT_NE(s1, s3);
    EXPECT_EQ(std::set<int>(s1.begin(), s1.end()).size(), 52u);
    EXPECT_EQ(d1.deal(), -1);

    std::mt19937_64 r(1);
    Deck stacked(cards("As Ks As 99 Qh"), r); // repeats and bad values are dropped
    EXPECT_EQ(stacked.deal(), cardFromText("As"));
    EXPECT_EQ(stacked.deal(), cardFromText("Ks"));
    EXPECT_EQ(stacked.deal(), cardFromText("Qh"));
    EXPECT_EQ(stacked.remaining(), 49u);
}

TEST(HandEvaluator, TypesAndBestFive) {
    struct Case {
        const char* seven;
        int type;
        const char* ranks;
    } table[] = {
        {"Ah Kh Qh Jh Th 2c 3d", 9, "AKQJT"}, {"5s 4s 3s 2s As Kd Qd", 8, "5432A"},
        {"9c 9d 9h 9s 2c 3d Kd", 7, "9999K"}, {"Kh Kd Ks 2c 2d 2h Ah", 6, "KKK22"},
        {"Ah 9h 7h 5h 3h 2h Kd", 5, "A9753"}, {"As 2d 3c 4h 5s 9d Kc", 4, "5432A"},
        {"Tc 9d 8h 7s 6c 5d 4h", 4, "T9876"}, {"7h 7d 7c Ah Kd 2s 3c", 3, "777AK"},
        {"Ah Ad Kh Kd Qh Qd 2c", 2, "AAKKQ"}, {"Ah Ad 9c 7d 5s 3h 2c", 1, "AA975"},
        {"Ah Jd 9c 7d 5s 3h 2c", 0, "AJ975"},
    };
    for (const auto& c : table) {
        HandValue v = HandEvaluator::evaluate(cards(c.seven));
        EXPECT_EQ(v.type, c.type) << c.seven;
        EXPECT_EQ(rankText(v), c.ranks) << c.seven;
    }
    EXPECT_EQ(HandEvaluator::evaluate(cards("Ah Kh")).strength, 0u);
}

TEST(HandEvaluator, ComparesKickersAndTies) {
    auto s = [](const char* t) { return HandEvaluator::evaluate(cards(t)).strength; };
    EXPECT_GT(s("Ah Ad Kh Kd Qc 2c 3d"), s("Ah Ad Kh Kd Jc 2c 3d"));
    EXPECT_GT(s("6s 2d 3c 4h 5s 9d Kc"), s("As 2d 3c 4h 5s 9d Kc")); // six-high beats the wheel
    EXPECT_GT(s("Ah 9h 7h 5h 3h Kd Qc"), s("Ac Kd Qh Js Tc 2d 3h"));
    EXPECT_EQ(s("Ah Kd 9c 7d 5s 3h 2c"), s("As Kc 9d 7h 5c 3d 2h"));
    EXPECT_GT(s("Ah Ah Ah Kd Kd 2c 3c"), s("Kh Kd Ks Ac Ad 2c 3c"));
}

// The best five chosen by rank are the best of all five-card subsets: the same type, strength and
// cards (of equal subsets the first, taking the earliest cards), for random hands of five to seven
// cards, hands with the same rank more than once among them; and a hand holding a card outside the
// deck ranks nothing.
TEST(HandEvaluator, ChosenFiveAreTheBestOfEverySubset) {
    const auto bestOfSubsets = [](const std::vector<int>& h) {
        HandValue best;
        bool first = true;
        const std::size_t n = h.size();
        for (std::size_t a = 0; a < n; ++a)
            for (std::size_t b = a + 1; b < n; ++b)
                for (std::size_t c = b + 1; c < n; ++c)
                    for (std::size_t d = c + 1; d < n; ++d)
                        for (std::size_t e = d + 1; e < n; ++e) {
                            const HandValue v = HandEvaluator::evaluateFive({h[a], h[b], h[c], h[d], h[e]});
                            if (first || v.strength > best.strength) {
                                best = v;
                                first = false;
                            }
                        }
        return best;
    };
    std::mt19937_64 rng(11);
    std::array<int, 10> types{};
    for (int i = 0; i < 30000; ++i) {
        Deck deck(rng);
        std::vector<int> hand;
        const std::size_t n = 5 + static_cast<std::size_t>(i % 3);
        // Half the hands from the whole deck; a quarter from the tens to the aces (royal flushes,
        // quads, full houses), a quarter from the hearts and the fives down (flushes, straight
        // flushes, five-high straights).
        const auto fits = [i](int c) {
            switch (i % 4) {
            case 2:
                return cardRank(c) >= 10;
            case 3:
                return cardSuit(c) == 0 || cardRank(c) <= 5 || cardRank(c) == 14;
            default:
                return true;
            }
        };
        while (hand.size() < n) {
            if (const int c = deck.deal(); fits(c)) {
                hand.push_back(c);
            }
        }
        const HandValue want = bestOfSubsets(hand);
        const HandValue got = HandEvaluator::evaluate(hand);
        std::string text;
        for (int c : hand) {
            text += cardText(c) + " ";
        }
        ASSERT_EQ(got.type, want.type) << text;
        ASSERT_EQ(got.strength, want.strength) << text;
        ASSERT_EQ(got.best, want.best) << text;
        ++types[static_cast<std::size_t>(got.type)];
    }
    for (int t = 0; t < 10; ++t) {
        EXPECT_GT(types[static_cast<std::size_t>(t)], 0) << "no hand of type " << t;
    }
    EXPECT_EQ(HandEvaluator::evaluate(cards("Ah Kh Qh Jh Th 2c")).type, 9);
    std::vector<int> faceDown = cards("Ah Kh Qh Jh Th");
    faceDown.push_back(kFaceDown);
    EXPECT_EQ(HandEvaluator::evaluate(faceDown).strength, 0u);
}

// Side pots of all-in ladders: contributions, who folded, the hands' order, and the expected pots
// and payouts (odd chips to the first winner clockwise from the button).
TEST(PotSplitter, AllInLadders) {
    struct Case {
        const char* name;
        int button;
        std::vector<PotEntry> entries; // uin, seat, contributed, folded, strength
        std::vector<std::int64_t> pots;
        std::map<std::int64_t, std::int64_t> paid;
    } table[] = {
        {"three stacks",
         0,
         {{1, 1, 100, false, 30}, {2, 2, 300, false, 20}, {3, 0, 500, false, 10}},
         {300, 400, 200},
         {{1, 300}, {2, 400}, {3, 200}}},
        {"four with a folder",
         3,
         {{1, 0, 50, false, 40}, {2, 1, 200, false, 10}, {3, 2, 200, true, 0}, {4, 3, 400, false, 20}},
         {200, 450, 200},
         {{1, 200}, {2, 0}, {3, 0}, {4, 650}}},
        {"split, odd chip left of button",
         0,
         {{1, 0, 101, false, 5}, {2, 1, 101, false, 9}, {3, 2, 101, false, 9}},
         {303},
         {{1, 0}, {2, 152}, {3, 151}}},
        {"split, odd chip wraps past seat 0",
         1,
         {{1, 0, 101, false, 9}, {2, 1, 101, false, 5}, {3, 2, 101, false, 9}},
         {303},
         {{1, 151}, {2, 0}, {3, 152}}},
        {"three-way tie on the main pot",
         3,
         {{1, 0, 25, false, 9}, {2, 1, 75, false, 9}, {3, 2, 75, false, 9}, {4, 3, 75, false, 1}},
         {100, 150},
         {{1, 34}, {2, 108}, {3, 108}, {4, 0}}},
        {"all fold to one",
         0,
         {{1, 1, 5, true, 0}, {2, 2, 10, false, 0}, {3, 0, 0, true, 0}},
         {15},
         {{1, 0}, {2, 15}, {3, 0}}},
        {"both blinds left before the last player put anything in",
         2,
         {{1, 0, 100, true, 0}, {2, 1, 200, true, 0}, {3, 2, 0, false, 0}},
         {300},
         {{1, 0}, {2, 0}, {3, 300}}},
        {"odd chips one each in turn from left of the button",
         1,
         {{1, 0, 16950, false, 9}, {2, 1, 16950, false, 9}, {3, 2, 16950, false, 9}, {4, 3, 2, true, 0}},
         {50852},
         {{1, 16951}, {2, 16950}, {3, 16951}, {4, 0}}},
    };
    for (const auto& c : table) {
        auto pots = PotSplitter::settle(c.entries, c.button, 9);
        std::vector<std::int64_t> chips;
        std::map<std::int64_t, std::int64_t> paid;
        for (const auto& e : c.entries) {
            paid[e.uin] = 0;
        }
        std::int64_t total = 0;
        for (const auto& p : pots) {
            chips.push_back(p.chips);
            for (std::size_t i = 0; i < p.winners.size(); ++i) {
                paid[p.winners[i]] += p.shares[i];
                total += p.shares[i];
            }
        }
        std::int64_t in = 0;
        for (const auto& e : c.entries) {
            in += e.contributed;
        }
        EXPECT_EQ(chips, c.pots) << c.name;
        EXPECT_EQ(paid, c.paid) << c.name;
        EXPECT_EQ(total, in) << c.name;
    }
}

// The part of the top contribution nobody matched, with and without folded players and ties.
TEST(PotSplitter, UncalledTopBet) {
    struct Case {
        const char* name;
        std::vector<PotEntry> entries; // uin, seat, contributed, folded
        Uncalled back;
    } table[] = {
        {"raise over a folder", {{1, 0, 500, true}, {2, 1, 1500, false}}, {2, 1000}},
        {"top bet over a short all-in",
         {{1, 0, 300, false}, {2, 1, 1000, false}, {3, 2, 600, true}},
         {2, 400}},
        {"two share the top", {{1, 0, 800, false}, {2, 1, 800, false}, {3, 2, 200, false}}, {0, 0}},
        {"top contributor folded", {{1, 0, 900, true}, {2, 1, 400, false}}, {0, 0}},
        {"alone", {{1, 0, 40, false}}, {1, 40}},
    };
    for (const auto& c : table) {
        Uncalled got = PotSplitter::uncalled(c.entries);
        EXPECT_EQ(got.uin, c.back.uin) << c.name;
        EXPECT_EQ(got.amount, c.back.amount) << c.name;
    }
}

TEST(Hand, HeadsUpBlindsOrderAndRefusals) {
    std::mt19937_64 rng(3);
    Hand hand({5, 10, 0, 9}, {{1, 0, 1000}, {2, 3, 1000}}, 3, Deck(rng));
    hand.start();
    EXPECT_EQ(hand.smallBlindSeat(), 3); // heads-up the button posts the small blind and acts first
    EXPECT_EQ(hand.bigBlindSeat(), 0);
    ASSERT_EQ(hand.nextUin(), 2);
    ActionState s = hand.actionState(2);
    EXPECT_EQ(s.minBet, 5);
    EXPECT_EQ(s.maxBet, 995);
    EXPECT_EQ(s.defaultRaise, 15);
    EXPECT_EQ(s.roundBet, 10);
    EXPECT_EQ(s.roundChips, 5);

    struct Refusal {
        std::int64_t uin, chips;
        int code;
    } refusals[] = {{1, 5, kErrNotYourTurn}, {2, 0, kErrCannotCheck}, {2, 7, kErrBadAmount},
                    {2, 12, kErrBadAmount},  {2, 996, kErrBadAmount}, {2, -5, kErrBadAmount}};
    for (const auto& r : refusals) {
        EXPECT_EQ(hand.follow(r.uin, r.chips), r.code) << r.chips;
        EXPECT_EQ(hand.totalChips(), 15);
        EXPECT_EQ(hand.nextUin(), 2);
    }
    EXPECT_EQ(hand.giveUp(1), kErrNotYourTurn);

    EXPECT_EQ(hand.follow(2, 5), 0); // call
    EXPECT_EQ(hand.nextUin(), 1);    // the big blind's option
    EXPECT_EQ(hand.actionState(1).minBet, 0);
    EXPECT_EQ(hand.follow(1, 0), 0);
    EXPECT_TRUE(hand.needsDeal());
    EXPECT_EQ(hand.nextUin(), -1);
    EXPECT_EQ(hand.dealNextStreet().size(), 3u);
    EXPECT_EQ(hand.nextUin(), 1); // after the flop the big blind acts first heads-up
    EXPECT_EQ(hand.follow(1, 20), 0);
    EXPECT_EQ(hand.actionState(2).defaultRaise, 40);
    EXPECT_EQ(hand.follow(2, 39), kErrBadAmount); // a raise of 19 is below the last raise of 20
    EXPECT_EQ(hand.giveUp(2), 0);
    EXPECT_TRUE(hand.finished());
    HandOutcome out = hand.settle();
    EXPECT_FALSE(out.showdown);
    EXPECT_EQ(out.winners, std::vector<std::int64_t>{1});
    EXPECT_EQ(hand.player(1)->chips, 1010);
    EXPECT_EQ(hand.player(2)->chips, 990);
}

// An all-in below a full raise does not reopen raising to a player who already acted; a player who
// has not acted yet may still raise.
TEST(Hand, ShortAllInDoesNotReopenRaising) {
    std::mt19937_64 rng(5);
    Hand hand({5, 10, 0, 9}, {{1, 0, 40}, {2, 1, 1000}, {3, 2, 1000}}, 2, Deck(rng));
    hand.start();
    ASSERT_EQ(hand.nextUin(), 3);
    EXPECT_EQ(hand.follow(3, 30), 0); // a full raise to 30
    EXPECT_EQ(hand.follow(1, 35), 0); // the small blind all-in to 40: a raise of 10, short of 20
    ActionState bb = hand.actionState(2);
    EXPECT_EQ(bb.minBet, 30);
    EXPECT_EQ(bb.maxBet, 990);
    EXPECT_EQ(hand.follow(2, 30), 0);
    ActionState opener = hand.actionState(3);
    EXPECT_EQ(opener.minBet, 10);
    EXPECT_EQ(opener.maxBet, 10);
    EXPECT_EQ(opener.defaultRaise, 10);
    EXPECT_EQ(hand.follow(3, 50), kErrBadAmount);
    EXPECT_EQ(hand.follow(3, 10), 0);
    EXPECT_TRUE(hand.needsDeal());
}

// The part of a bet nobody matched goes back to its bettor at the settlement: a raise that
// everybody folds to, and a top all-in over the callers' stacks, leave no pot of the bettor's own,
// and the chips stay the same.
TEST(Hand, UncalledBetGoesBackBeforeThePots) {
    struct Case {
        const char* name;
        std::vector<HandSeat> seats; // button at seat 2: seat 0 small blind, seat 1 big blind
        std::vector<std::pair<std::int64_t, std::int64_t>> actions; // uin, chips (-1: fold)
        std::vector<std::int64_t> pots;
        std::map<std::int64_t, std::int64_t> contributed; // after the settlement
    } table[] = {
        {"raise folded to",
         {{1, 0, 1000}, {2, 1, 1000}, {3, 2, 1000}},
         {{3, 300}, {1, -1}, {2, -1}},
         {25},
         {{1, 5}, {2, 10}, {3, 10}}},
        {"top all-in over a short call and a folder",
         {{1, 0, 1000}, {2, 1, 200}, {3, 2, 500}},
         {{3, 500}, {1, -1}, {2, 190}},
         {405},
         {{1, 5}, {2, 200}, {3, 200}}},
        {"top all-in over two shorter all-ins",
         {{1, 0, 100}, {2, 1, 250}, {3, 2, 900}},
         {{3, 900}, {1, 95}, {2, 240}},
         {300, 300},
         {{1, 100}, {2, 250}, {3, 250}}},
    };
    for (const auto& c : table) {
        std::mt19937_64 rng(21);
        Hand hand({5, 10, 0, 9}, c.seats, 2, Deck(rng));
        hand.start();
        for (auto [uin, chips] : c.actions) {
            ASSERT_EQ(hand.nextUin(), uin) << c.name;
            ASSERT_EQ(chips < 0 ? hand.giveUp(uin) : hand.follow(uin, chips), 0) << c.name;
        }
        while (hand.needsDeal()) {
            hand.dealNextStreet();
        }
        ASSERT_TRUE(hand.finished()) << c.name;
        HandOutcome out = hand.settle();
        std::map<std::int64_t, std::int64_t> contributed;
        for (const auto& p : hand.players()) {
            contributed[p.uin] = p.contributed;
        }
        EXPECT_EQ(contributed, c.contributed) << c.name;
        std::vector<std::int64_t> settled;
        for (const auto& pot : out.pots) {
            settled.push_back(pot.chips);
            EXPECT_FALSE(pot.eligible.size() == 1 && out.showdown) << c.name << ": a pot of its own";
        }
        EXPECT_EQ(settled, c.pots) << c.name;
        std::int64_t before = 0, after = 0;
        for (const auto& s : c.seats) {
            before += s.chips;
        }
        for (const auto& p : hand.players()) {
            after += p.chips;
        }
        EXPECT_EQ(after, before) << c.name;
    }
}

// A street's first bet puts chips in above a bet of 0: the bet push tags it a raise, as it tags a
// raise of a bet; matching it is a call.
TEST(Hand, FirstBetOfAStreetIsARaise) {
    std::mt19937_64 rng(23);
    Hand hand({5, 10, 0, 9}, {{1, 0, 1000}, {2, 1, 1000}, {3, 2, 1000}}, 2, Deck(rng));
    hand.start();
    EXPECT_EQ(hand.follow(3, 10), 0);
    EXPECT_EQ(hand.player(3)->lastBetKind, kBetCall);
    EXPECT_EQ(hand.follow(1, 5), 0);
    EXPECT_EQ(hand.follow(2, 0), 0);
    EXPECT_EQ(hand.player(2)->lastBetKind, kBetCheck);
    ASSERT_TRUE(hand.needsDeal());
    hand.dealNextStreet();
    ASSERT_EQ(hand.nextUin(), 1);
    EXPECT_EQ(hand.follow(1, 0), 0);
    EXPECT_EQ(hand.follow(2, 20), 0); // the flop's first bet
    EXPECT_EQ(hand.player(2)->lastBetKind, kBetRaise);
    EXPECT_EQ(hand.follow(3, 20), 0);
    EXPECT_EQ(hand.player(3)->lastBetKind, kBetCall);
    EXPECT_EQ(hand.follow(1, 60), 0); // a raise of the bet
    EXPECT_EQ(hand.player(1)->lastBetKind, kBetRaise);
}

TEST(Hand, FourStackAllInLadderRunsOutAndPays) {
    std::mt19937_64 rng(9);
    // Dealt from the seat left of the button: seat 0 AA, seat 1 KK, seat 2 QQ, seat 3 JJ; a dry board.
    Deck deck(cards("As Ks Qs Js Ah Kh Qh Jh 2c 7d 9h 3s 4c"), rng);
    Hand hand({5, 10, 0, 9}, {{10, 0, 100}, {11, 1, 300}, {12, 2, 500}, {13, 3, 1000}}, 3, std::move(deck));
    hand.start();
    ASSERT_EQ(hand.nextUin(), 12);
    EXPECT_EQ(hand.follow(12, 500), 0);
    EXPECT_EQ(hand.player(12)->status, kStateAllIn);
    EXPECT_EQ(hand.actionState(13).maxBet, 1000);
    EXPECT_EQ(hand.follow(13, 500), 0);
    EXPECT_EQ(hand.follow(10, 95), 0);
    EXPECT_EQ(hand.actionState(11).maxBet, 290); // nobody could answer a raise any more
    EXPECT_EQ(hand.follow(11, 290), 0);
    int streets = 0;
    while (hand.needsDeal()) {
        EXPECT_TRUE(hand.runningOut() || hand.board().size() == 5);
        EXPECT_EQ(hand.nextUin(), -1);
        hand.dealNextStreet();
        ++streets;
    }
    EXPECT_EQ(streets, 4);
    EXPECT_EQ(hand.board(), cards("2c 7d 9h 3s 4c"));
    HandOutcome out = hand.settle();
    ASSERT_EQ(out.pots.size(), 3u);
    EXPECT_EQ(out.pots[0].chips, 400);
    EXPECT_EQ(out.pots[1].chips, 600);
    EXPECT_EQ(out.pots[2].chips, 400);
    EXPECT_EQ(out.winners, (std::vector<std::int64_t>{10, 11, 12}));
    std::map<std::int64_t, std::int64_t> chips;
    for (const auto& p : hand.players()) {
        chips[p.uin] = p.chips;
    }
    EXPECT_EQ(chips, (std::map<std::int64_t, std::int64_t>{{10, 400}, {11, 600}, {12, 400}, {13, 500}}));
    EXPECT_EQ(out.hands[0]->type, 1);
}

// Seeded bots play many hands at random desks: every hand ends, nobody acts out of turn, and the
// chips at the desk never change.
TEST(Hand, BotsConserveChipsOverManyHands) {
    std::mt19937_64 rng(2024);
    BotPolicy bots(77);
    int showdowns = 0, sidePots = 0;
    for (int round = 0; round < 400; ++round) {
        int n = 2 + static_cast<int>(Deck::uniform(rng, 8));
        std::vector<HandSeat> seats;
        std::int64_t before = 0;
        for (int i = 0; i < n; ++i) {
            std::int64_t chips = 1 + static_cast<std::int64_t>(Deck::uniform(rng, 2000));
            seats.push_back({100 + i, i, chips});
            before += chips;
        }
        Hand hand({10, 20, static_cast<std::int64_t>(round % 3 == 0 ? 5 : 0), 9}, seats,
                  static_cast<int>(Deck::uniform(rng, static_cast<std::uint64_t>(n))), Deck(rng));
        hand.start();
        int steps = 0;
        while (!hand.finished() && steps < 500) {
            ++steps;
            if (hand.needsDeal()) {
                hand.dealNextStreet();
                continue;
            }
            std::int64_t uin = hand.nextUin();
            ASSERT_NE(uin, -1);
            BotAction a = bots.decide(hand, uin);
            int rc = a.fold ? hand.giveUp(uin) : hand.follow(uin, a.chips);
            ASSERT_EQ(rc, 0) << "round " << round << " chips " << a.chips;
        }
        ASSERT_TRUE(hand.finished());
        HandOutcome out = hand.settle();
        std::int64_t total = hand.totalChips();
        std::int64_t potSum = 0;
        for (const auto& p : out.pots) {
            potSum += p.chips;
            sidePots += p.eligible.size() >= 2 && &p != &out.pots.front();
        }
        EXPECT_EQ(potSum, total);
        std::int64_t after = 0;
        for (const auto& p : hand.players()) {
            after += p.chips;
        }
        EXPECT_EQ(after, before) << "round " << round;
        showdowns += out.showdown;
    }
    EXPECT_GT(showdowns, 20);
    EXPECT_GT(sidePots, 5);
}

// The blinds of a three-handed hand stand up before the button acts: the hand ends and the button,
// the player left, takes the blinds.
TEST(Hand, PlayerLeftWinsTheBlindsOfLeavers) {
    std::mt19937_64 rng(7);
    Hand hand({100, 200, 0, 9}, {{1, 0, 5000}, {2, 1, 5000}, {3, 2, 5000}}, 2, Deck(rng));
    hand.start();
    ASSERT_EQ(hand.nextUin(), 3);
    EXPECT_TRUE(hand.forfeit(1));
    EXPECT_FALSE(hand.finished());
    EXPECT_TRUE(hand.forfeit(2));
    ASSERT_TRUE(hand.finished());
    HandOutcome out = hand.settle();
    EXPECT_EQ(out.winners, std::vector<std::int64_t>{3});
    EXPECT_EQ(hand.player(3)->chips, 5300);
    EXPECT_EQ(hand.player(1)->chips + hand.player(2)->chips + hand.player(3)->chips, 15000 - 300 + 300);
}

// A player all in who stands up keeps the hand: the forfeit changes nothing and the showdown pays
// that player.
TEST(Hand, AllInPlayerWhoLeavesGoesToShowdown) {
    std::mt19937_64 rng(9);
    // Seat 0 (left of the button) is dealt aces, seat 1 kings; a dry board.
    Deck deck(cards("As Ks Ah Kh 2c 7d 9h 3s 4c"), rng);
    Hand hand({5, 10, 0, 9}, {{1, 0, 100}, {2, 1, 1000}}, 1, std::move(deck));
    hand.start();
    ASSERT_EQ(hand.nextUin(), 2); // heads-up the button (seat 1) posts the small blind and acts first
    EXPECT_EQ(hand.follow(2, 95), 0);
    EXPECT_EQ(hand.follow(1, 90), 0); // all in
    EXPECT_EQ(hand.follow(2, 0), kErrNoHand);
    EXPECT_FALSE(hand.forfeit(1));
    EXPECT_EQ(hand.player(1)->status, kStateAllIn);
    while (hand.needsDeal()) {
        hand.dealNextStreet();
    }
    ASSERT_TRUE(hand.finished());
    hand.settle();
    EXPECT_EQ(hand.player(1)->chips, 200);
    EXPECT_EQ(hand.player(2)->chips, 900);
}

// A big blind all in for less than a full blind: the others still call the full blind and raise
// from it; alone against the short blind, a player matches only what is there.
TEST(Hand, ShortAllInBigBlindKeepsTheFullBlind) {
    struct Case {
        const char* name;
        std::vector<HandSeat> seats; // button at seat 2
        std::int64_t first;
        std::int64_t minBet, maxBet, defaultRaise; // of the first player to act; -1: nobody acts
    } table[] = {
        {"three-handed, blind of 30", {{1, 0, 1000}, {2, 1, 30}, {3, 2, 1000}}, 3, 100, 1000, 200},
        {"heads-up, blind below the small blind", {{1, 2, 1000}, {2, 0, 30}}, -1, -1, -1, -1},
        {"heads-up, blind of 70 over the small blind", {{1, 2, 1000}, {2, 0, 70}}, 1, 20, 20, 20},
    };
    for (const auto& c : table) {
        std::mt19937_64 rng(11);
        Hand hand({50, 100, 0, 9}, c.seats, 2, Deck(rng));
        hand.start();
        EXPECT_EQ(hand.nextUin(), c.first) << c.name;
        if (c.first < 0) {
            EXPECT_TRUE(hand.needsDeal()) << c.name;
            continue;
        }
        ActionState s = hand.actionState(c.first);
        EXPECT_EQ(s.minBet, c.minBet) << c.name;
        EXPECT_EQ(s.maxBet, c.maxBet) << c.name;
        EXPECT_EQ(s.defaultRaise, c.defaultRaise) << c.name;
    }
    // Three-handed, the small blind completes to the full blind after the button calls it.
    std::mt19937_64 rng(12);
    Hand hand({50, 100, 0, 9}, {{1, 0, 1000}, {2, 1, 30}, {3, 2, 1000}}, 2, Deck(rng));
    hand.start();
    EXPECT_EQ(hand.follow(3, 100), 0);
    EXPECT_EQ(hand.actionState(1).minBet, 50);
    EXPECT_EQ(hand.follow(1, 50), 0);
    EXPECT_TRUE(hand.needsDeal());
}
