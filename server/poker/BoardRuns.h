// The rest of the board run two or three times after an all-in. Each run deals the cards the board
// still misses from the rest of the hand's deck, so no card shows twice across the hands, the board
// and the runs. The pot at stake is shared by the runs, the odd chips one each to the first runs
// (1,001 over 3 runs: 334, 334, 333); each run's share goes to that run's best hands, a tie splitting
// it with the odd chips as PotSplitter pays them. Pure computation: the caller moves the chips.
#pragma once

#include "server/poker/Equity.h"
#include "server/poker/HandEvaluator.h"
#include "server/poker/PotSplitter.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace srv {

class Deck;

struct RunContender {
    std::int64_t uin = 0;
    int seatid = 0;
    HoleCards cards{};
};

struct BoardRun {
    std::vector<int> dealt;         // the cards this run dealt, in order
    std::vector<int> board;         // the whole board of the run: the common cards, then `dealt`
    std::vector<HandValue> hands;   // per contender (same order): the best hand on this board
    std::vector<std::int64_t> uins; // the contenders, in the order of `hands`
    Pot pot;                        // the run's share: its chips, winners and what each takes

    // The best hand of the contender `uin` on this board; none for anybody else.
    const HandValue* handOf(std::int64_t uin) const;
};

class BoardRuns {
public:
    static constexpr const char* TAG = "BoardRuns";
    static constexpr int kMinRuns = 2;
    static constexpr int kMaxRuns = 3;

    // The runs of `pot` over `board` (fewer than five cards) for two or more contenders, dealing from
    // `deck` (cards already on the board or in a contender's hand are passed over). None, and nothing
    // dealt, for a run count other than 2 or 3, a pot below 1 chip, fewer than two contenders or a
    // full board; none when the deck runs out.
    static std::optional<std::vector<BoardRun>> settle(const std::vector<RunContender>& contenders,
                                                       const std::vector<int>& board, int runs,
                                                       std::int64_t pot, Deck& deck, int buttonSeat,
                                                       int seatLimit);
};

} // namespace srv
