// Prints random all-in spots with this server's equity counts, one a line, for the oracle script
// tools/oracle/compare_equity.js: "h1a h1b,h2a h2b[,..]|b1 .. bn|count|w1 t1,w2 t2[,..]|lead|outs"
// (cards as text such as "Ah"; a board of 3 or 4 cards; 2 or 3 hands; lead -1 when no hand is
// strictly best now, outs the number of outs against the leader).
// Usage: equity_oracle_dump COUNT SEED
#include "server/poker/CardValue.h"
#include "server/poker/Deck.h"
#include "server/poker/Equity.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 2000;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 11;
    std::mt19937_64 rng(seed);
    for (long i = 0; i < count; ++i) {
        srv::Deck deck(rng);
        const std::size_t players = 2 + i % 2;
        const std::size_t boardSize = 3 + (i / 2) % 2;
        std::vector<srv::HoleCards> hands(players);
        for (auto& h : hands) {
            h = {deck.deal(), deck.deal()};
        }
        std::vector<int> board;
        for (std::size_t k = 0; k < boardSize; ++k) {
            board.push_back(deck.deal());
        }
        const srv::Completions c = srv::Equity::completions(hands, board);
        const auto lead = srv::Equity::leader(hands, board);
        const std::size_t outs = lead ? srv::Equity::outs(hands, board, *lead).cards.size() : 0;
        std::string line;
        for (std::size_t p = 0; p < players; ++p) {
            line += (p ? "," : "") + srv::cardText(hands[p][0]) + " " + srv::cardText(hands[p][1]);
        }
        line += "|";
        for (std::size_t k = 0; k < boardSize; ++k) {
            line += (k ? " " : "") + srv::cardText(board[k]);
        }
        line += "|" + std::to_string(c.count) + "|";
        for (std::size_t p = 0; p < players; ++p) {
            line += (p ? "," : "") + std::to_string(c.wins[p]) + " " + std::to_string(c.ties[p]);
        }
        line += "|" + std::to_string(lead ? static_cast<long>(*lead) : -1L) + "|" + std::to_string(outs);
        std::puts(line.c_str());
    }
    return 0;
}
