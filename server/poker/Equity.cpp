/*
 * Compares hands by evaluating each one's two cards together with the board and ranking the
 * resulting strengths. leader does this once for the board as it is, outs once for each unseen
 * next card, and completions once for each way to fill the board to five cards. sharePercent then
 * turns the counts from completions into a whole per cent.
 */
#include "server/poker/Equity.h"

#include "server/poker/CardValue.h"
#include "server/poker/HandEvaluator.h"

#include <algorithm>

namespace srv {

namespace {

constexpr std::size_t kFullBoard = 5;

// Each hand's strength with the board.
std::vector<std::uint32_t> strengths(std::span<const HoleCards> hands, std::span<const int> board) {
    std::vector<std::uint32_t> out;
    out.reserve(hands.size());
    // One buffer serves all the hands: the board stays in front and only the last two places are
    // rewritten.
    std::vector<int> cards(board.begin(), board.end());
    cards.resize(board.size() + 2);
    for (const HoleCards& h : hands) {
        cards[board.size()] = h[0];
        cards[board.size() + 1] = h[1];
        out.push_back(HandEvaluator::evaluate(cards).strength);
    }
    return out;
}

bool boardFits(std::span<const int> board, std::size_t least) {
    return board.size() >= least && board.size() <= kFullBoard;
}

} // namespace

std::optional<std::size_t> Equity::leader(std::span<const HoleCards> hands, std::span<const int> board) {
    if (hands.size() < 2 || !boardFits(board, 3)) {
        return std::nullopt;
    }
    const std::vector<std::uint32_t> s = strengths(hands, board);
    const auto best = std::max_element(s.begin(), s.end());
    // A strength shared by several hands means that nobody leads.
    if (std::count(s.begin(), s.end(), *best) != 1) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(best - s.begin());
}

std::vector<int> Equity::unseen(std::span<const HoleCards> hands, std::span<const int> board) {
    std::vector<bool> seen(kLastCard + 1, false);
    for (int c : board) {
        if (isDeckCard(c)) {
            seen[c] = true;
        }
    }
    for (const HoleCards& h : hands) {
        for (int c : h) {
            if (isDeckCard(c)) {
                seen[c] = true;
            }
        }
    }
    std::vector<int> out;
    for (int c = kFirstCard; c <= kLastCard; ++c) {
        if (!seen[c]) {
            out.push_back(c);
        }
    }
    return out;
}

Outs Equity::outs(std::span<const HoleCards> hands, std::span<const int> board, std::size_t lead) {
    Outs out;
    out.byHand.assign(hands.size(), 0);
    if (lead >= hands.size() || board.size() < 3 || board.size() >= kFullBoard) {
        return out;
    }
    std::vector<int> next(board.begin(), board.end());
    // A placeholder for the next card, overwritten on each pass of the loop.
    next.push_back(0);
    for (int card : unseen(hands, board)) {
        next.back() = card;
        const std::vector<std::uint32_t> s = strengths(hands, next);
        bool isOut = false;
        for (std::size_t i = 0; i < hands.size(); ++i) {
            // A card that only brings another hand level with the leader is no out. A card that
            // puts two hands ahead counts for both in byHand but goes into cards once.
            if (i != lead && s[i] > s[lead]) {
                ++out.byHand[i];
                isOut = true;
            }
        }
        if (isOut) {
            out.cards.push_back(card);
        }
    }
    return out;
}

Completions Equity::completions(std::span<const HoleCards> hands, std::span<const int> board) {
    Completions c;
    c.wins.assign(hands.size(), 0);
    c.ties.assign(hands.size(), 0);
    c.shares.assign(hands.size(), 0);
    // Ten or more hands are refused because kShareUnit divides evenly only up to nine ways; the
    // counts then stay zero.
    if (hands.empty() || hands.size() > 9 || !boardFits(board, 3)) {
        return c;
    }
    const std::vector<int> rest = unseen(hands, board);
    std::vector<int> full(board.begin(), board.end());
    const std::size_t missing = kFullBoard - board.size();
    full.resize(kFullBoard);
    // Scores the board now in full, so the loops below must fill its missing places before each
    // call.
    const auto score = [&] {
        const std::vector<std::uint32_t> s = strengths(hands, full);
        const std::uint32_t best = *std::max_element(s.begin(), s.end());
        const auto winners = std::count(s.begin(), s.end(), best);
        for (std::size_t i = 0; i < hands.size(); ++i) {
            if (s[i] == best) {
                ++(winners == 1 ? c.wins : c.ties)[i];
                // A three-way tie adds 2520 / 3 = 840 to each tied hand, so the shares of one
                // completion add up to kShareUnit with nothing lost.
                c.shares[i] += kShareUnit / winners;
            }
        }
        ++c.count;
    };
    if (missing == 0) {
        score();
    } else if (missing == 1) {
        for (int a : rest) {
            full[4] = a;
            score();
        }
    } else {
        for (std::size_t i = 0; i < rest.size(); ++i) {
            full[3] = rest[i];
            // Starting at i + 1 takes each pair of cards once, whatever their order: 45 unseen
            // cards give 45 * 44 / 2 = 990 boards.
            for (std::size_t j = i + 1; j < rest.size(); ++j) {
                full[4] = rest[j];
                score();
            }
        }
    }
    return c;
}

int Equity::sharePercent(const Completions& c, std::size_t hand) {
    if (c.count == 0 || hand >= c.shares.size()) {
        return 0;
    }
    const std::int64_t whole = c.count * kShareUnit;
    // Adding half of the divisor rounds to the nearest in integers. A share of one eighth is 12.5
    // per cent: (25 + 1) / 2 = 13 in units of whole.
    return static_cast<int>((c.shares[hand] * 200 + whole) / (2 * whole));
}

} // namespace srv
