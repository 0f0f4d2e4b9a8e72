// Prints random seven-card hands with this server's ranking, one a line, for the oracle script
// tools/oracle/compare.js: "c1 .. c7|type|strength|b1 .. b5" (cards as text such as "Ah").
// Usage: hand_oracle_dump COUNT SEED
#include "server/poker/CardValue.h"
#include "server/poker/Deck.h"
#include "server/poker/HandEvaluator.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 7;
    std::mt19937_64 rng(seed);
    std::string line;
    for (long i = 0; i < count; ++i) {
        srv::Deck deck(rng);
        std::vector<int> cards;
        for (int k = 0; k < 7; ++k) {
            cards.push_back(deck.deal());
        }
        srv::HandValue v = srv::HandEvaluator::evaluate(cards);
        line.clear();
        for (int k = 0; k < 7; ++k) {
            line += (k ? " " : "") + srv::cardText(cards[k]);
        }
        line += "|" + std::to_string(v.type) + "|" + std::to_string(v.strength) + "|";
        for (int k = 0; k < 5; ++k) {
            line += (k ? " " : "") + srv::cardText(v.best[k]);
        }
        std::puts(line.c_str());
    }
    return 0;
}
