/*
 * Settles one pot over several completions of the same board. Each run draws its missing cards
 * from the shared deck, evaluates every contender against that board and awards its own share of
 * the chips. Cards drawn in one run stay marked for the later ones, so the runs must be dealt in
 * order.
 */
#include "server/poker/BoardRuns.h"

#include "server/poker/CardValue.h"
#include "server/poker/Deck.h"

#include <algorithm>

namespace srv {

namespace {

constexpr std::size_t kFullBoard = 5;

} // namespace

// hands and uins are filled in step, so a position in one is valid in the other.
const HandValue* BoardRun::handOf(std::int64_t uin) const {
    const auto it = std::find(uins.begin(), uins.end(), uin);
    return it == uins.end() ? nullptr : &hands[static_cast<std::size_t>(it - uins.begin())];
}

std::optional<std::vector<BoardRun>> BoardRuns::settle(const std::vector<RunContender>& contenders,
                                                       const std::vector<int>& board, int runs,
                                                       std::int64_t pot, Deck& deck, int buttonSeat,
                                                       int seatLimit) {
    if (runs < kMinRuns || runs > kMaxRuns || pot < 1 || contenders.size() < 2 ||
        board.size() >= kFullBoard) {
        return std::nullopt;
    }
    std::vector<bool> seen(kLastCard + 1, false);
    const auto mark = [&seen](int card) {
        if (isDeckCard(card)) {
            seen[static_cast<std::size_t>(card)] = true;
        }
    };
    std::for_each(board.begin(), board.end(), mark);
    for (const RunContender& c : contenders) {
        std::for_each(c.cards.begin(), c.cards.end(), mark);
    }

    std::vector<BoardRun> out(static_cast<std::size_t>(runs));
    const std::int64_t each = pot / runs;
    const std::int64_t odd = pot % runs;
    for (std::size_t r = 0; r < out.size(); ++r) {
        BoardRun& run = out[r];
        run.board = board;
        while (run.board.size() < kFullBoard) {
            int card = deck.deal();
            // The deck may still hold cards already on the board or in a hand, so those are
            // skipped; -1 is tested first because it cannot index `seen`.
            while (card != -1 && seen[static_cast<std::size_t>(card)]) {
                card = deck.deal();
            }
            // The whole settlement is abandoned, but cards already drawn stay drawn from the deck.
            if (card == -1) {
                return std::nullopt;
            }
            seen[static_cast<std::size_t>(card)] = true;
            run.dealt.push_back(card);
            run.board.push_back(card);
        }
        std::vector<PotEntry> entries;
        std::vector<int> seven = run.board;
        // The last two places are overwritten for each contender, while the first five keep the
        // run's board.
        seven.resize(kFullBoard + 2);
        for (const RunContender& c : contenders) {
            seven[kFullBoard] = c.cards[0];
            seven[kFullBoard + 1] = c.cards[1];
            run.hands.push_back(HandEvaluator::evaluate(seven));
            run.uins.push_back(c.uin);
            PotEntry e;
            e.uin = c.uin;
            e.seatid = c.seatid;
            e.strength = run.hands.back().strength;
            entries.push_back(e);
        }
        // The first `odd` runs take one extra chip, so the shares add up to the pot: 101 over two
        // runs gives 51 and 50.
        const std::int64_t chips = each + (static_cast<std::int64_t>(r) < odd ? 1 : 0);
        run.pot = PotSplitter::award(chips, entries, buttonSeat, seatLimit);
    }
    return out;
}

} // namespace srv
