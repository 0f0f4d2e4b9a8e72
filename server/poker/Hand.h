// One hand of no-limit hold'em from the blinds to the settlement: antes, blinds, hole cards, the
// four betting rounds, all-in and the run-out, the showdown and the pots. It knows players by
// uin and seat only; the desk (server/desk) owns the seats, timers and pushes and drives a hand
// through start(), follow()/giveUp() for each action, dealNextStreet() whenever a round has closed,
// and settle() once finished(). Single-threaded, no I/O.
#pragma once

#include "server/poker/BoardRuns.h"
#include "server/poker/Deck.h"
#include "server/poker/HandEvaluator.h"
#include "server/poker/PotSplitter.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace srv {

// Seat states as the client compares them.
enum UserState : int {
    kStateStand = 1010,
    kStateReady = 1020,
    kStateInGame = 1030,
    kStateAllIn = 1040,
    kStateGiveUp = 1050,
    kStateOccupyLeave = 2000, // a seat held for a player who does not play (kept while away, or a
                              // buy-in waiting for approval)
};

// The kind of a bet in the bet push.
enum BetKind : int { kBetCall = 0, kBetRaise = 1, kBetAllIn = 2, kBetCheck = 3 };

// Refusal codes of an action (the answer's result code).
enum HandError : int {
    kErrNoHand = 1101,
    kErrNotYourTurn = 1102,
    kErrBadAmount = 1103,
    kErrCannotCheck = 1104,
};

enum class Street { Preflop, Flop, Turn, River, Showdown };

struct HandSeat {
    std::int64_t uin = 0;
    int seatid = 0;
    std::int64_t chips = 0;
};

struct HandPlayer {
    std::int64_t uin = 0;
    int seatid = 0;
    std::int64_t chips = 0;       // behind, not yet put in
    std::int64_t roundChips = 0;  // put in during the current betting round
    std::int64_t contributed = 0; // put in during the whole hand
    int status = kStateInGame;
    std::array<int, 2> cards{-1, -1};
    bool acted = false;
    // The round's bet when the player last acted in this round: a raise below a full raise since
    // then does not reopen raising to them.
    std::optional<std::int64_t> actedBet;
    std::int64_t lastBet = 0; // chips of the player's last action
    int lastBetKind = -1;
};

// What a player may do now, as the action state of the client reads it.
struct ActionState {
    std::int64_t minBet = 0; // chips to add to call; 0 = checking is possible
    std::int64_t maxBet = 0; // most chips the player may add now
    std::int64_t defaultRaise = 0;
    std::int64_t roundBet = 0; // the betting round's bet
    std::int64_t roundChips = 0;
};

struct HandOutcome {
    std::vector<Pot> pots;                       // main pot first, each with winners and shares
    std::vector<std::int64_t> winners;           // who won a contested pot, or the last player left
    std::vector<std::int64_t> won;               // chips each player takes, in players() order
    std::vector<std::optional<HandValue>> hands; // the shown hands (players still in at a showdown)
    bool showdown = false;
    // The board run several times: one run per entry, its pot first in `pots`.
    std::vector<BoardRun> runs;
};

class Hand {
public:
    static constexpr const char* TAG = "Hand";

    struct Rules {
        std::int64_t smallBlind = 1;
        std::int64_t bigBlind = 2;
        std::int64_t ante = 0;
        int seatLimit = 9;
    };

    // seats: the players dealt in (at least two, chips above 0), any order; buttonSeat one of their seats.
    Hand(Rules rules, std::vector<HandSeat> seats, int buttonSeat, Deck deck);

    // Antes, blinds, two hole cards each; the first player to act is chosen.
    void start();

    // A bet of `chips` added by this action (0 = check). Returns 0 or a HandError; on an error nothing
    // changes.
    int follow(std::int64_t uin, std::int64_t chips);
    int giveUp(std::int64_t uin);
    // The player who may straddle: the first to act before the flop, while nobody has acted yet, at a
    // table of three or more; 0 when there is none.
    std::int64_t straddleSeatUin() const;
    // That player puts in twice the big blind (the straddle): it is the bet to call, raises go from
    // it, and the player after the straddler acts first, the straddler last. False (nothing changes)
    // for anybody else, too late, or with chips below twice the big blind.
    bool straddle(std::int64_t uin);
    bool straddled() const { return straddled_; }

    // A player who stands up or leaves while still able to act folds out of turn and the hand goes on
    // without them (true). An all-in player keeps the chips in the pots and goes to the showdown for
    // them; a player who folded already stays folded (false: nothing changes).
    bool forfeit(std::int64_t uin);

    // The uin whose turn it is; -1 while nobody may act (a round closed, the hand over).
    std::int64_t nextUin() const;
    // The betting round closed and the next street waits to be dealt.
    bool needsDeal() const { return !finished_ && !betting_; }
    // Deals the next street (or moves to the showdown after the river); returns the new cards.
    std::vector<int> dealNextStreet();
    bool finished() const { return finished_; }
    bool settled() const { return settled_; }
    // The pots and payouts; the players' chips include their winnings afterwards. Call once.
    HandOutcome settle();
    // The players still in agreed to end the hand before the board is complete (while it runs out):
    // the pot at stake, that of the pots every player still in may win, is settled as agreed, and a
    // pot only one of them may win goes to that player. The contested pots come first in the outcome:
    // divide() pays the pot at stake as two pots, `leader`'s ceil(share x pot / 100) and the rest to
    // the other player (heads-up, share 1..99); runBoard() deals the missing cards `runs` (2 or 3)
    // times from the rest of the deck, one pot per run (BoardRuns). The hands are shown, on the board
    // so far or on the last run. None, and nothing changed, when the agreement does not fit the hand.
    std::optional<HandOutcome> divide(std::int64_t leader, int share);
    std::optional<HandOutcome> runBoard(int runs);
    // The chips of the pots that every player still in may win (uncalled bets left out).
    std::int64_t contestedChips() const;

    ActionState actionState(std::int64_t uin) const;
    const std::vector<HandPlayer>& players() const { return players_; }
    const HandPlayer* player(std::int64_t uin) const;
    const std::vector<int>& board() const { return board_; }
    Street street() const { return street_; }
    std::int64_t totalChips() const;
    // The pots as they stand (for the pot display between streets), without winners.
    std::vector<Pot> currentPots() const;
    // The best hand of a player with the board so far (none before the flop).
    std::optional<HandValue> bestHand(std::int64_t uin) const;
    int buttonSeat() const { return buttonSeat_; }
    int smallBlindSeat() const { return sbSeat_; }
    int bigBlindSeat() const { return bbSeat_; }
    // No more than one player can still bet: the rest of the board runs out without betting.
    bool runningOut() const;
    // After a hand that ended before the river: the whole board as the deck would have dealt it.
    std::vector<int> wholeBoard() const;

private:
    HandPlayer* find(std::int64_t uin);
    void commit(HandPlayer& p, std::int64_t chips, bool toRound);
    bool canAct(const HandPlayer& p) const { return p.status == kStateInGame; }
    bool mayRaise(const HandPlayer& p) const;
    // The round's bet that p must match to stay in: the bet itself, or, when nobody else can still
    // bet, the most that another player still in has put in this round.
    std::int64_t betToMatch(const HandPlayer& p) const;
    int liveCount() const;
    int actorCount() const;
    void afterAction(std::size_t from);
    // The betting round is over (or the hand): nobody acts until the next street.
    void closeBetting();
    // At the settlement, before the pots are built: the part of a bet nobody matched goes back to its
    // bettor.
    void returnUncalled();
    void openRound(std::size_t firstIndex);
    bool roundComplete() const;
    std::vector<PotEntry> potEntries(bool withStrength) const;
    // The pots after the uncalled bet, split into the contested ones and the rest.
    std::vector<Pot> contestedPots(std::vector<Pot>& uncontested) const;
    // Ends the hand on an agreement with these pots: payouts, winners, the hands shown on `board`.
    HandOutcome settleAgreed(std::vector<Pot> pots, const std::vector<int>& board);

    Rules rules_;
    std::vector<HandPlayer> players_; // clockwise from the seat left of the button; the button last
    int buttonSeat_;
    int sbSeat_ = -1;
    int bbSeat_ = -1;
    Deck deck_;
    std::vector<int> board_;
    Street street_ = Street::Preflop;
    std::int64_t currentBet_ = 0;
    std::int64_t minRaise_ = 0;
    std::optional<std::size_t> actor_;
    bool betting_ = false;
    bool finished_ = false;
    bool settled_ = false;
    bool straddled_ = false;
    bool anyActed_ = false; // somebody acted in this hand
};

} // namespace srv
