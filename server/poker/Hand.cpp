/*
 * Plays one hand from the blinds to the payout. start posts, deals and opens the betting; follow
 * and giveUp act for the player at actor_, and afterAction then passes the turn or closes the
 * round. dealNextStreet opens each further round and, after the river, marks the hand finished so
 * that settle can pay it. When no more betting is possible, divide or runBoard may pay it early
 * instead, and settled_ keeps the chips from being paid twice. players_ is sorted once from the
 * left of the button, and blinds, deal and turn order all rely on those positions.
 */
#include "server/poker/Hand.h"

#include "server/poker/DivideSplit.h"

#include <algorithm>

namespace srv {

Hand::Hand(Rules rules, std::vector<HandSeat> seats, int buttonSeat, Deck deck)
    : rules_(rules), buttonSeat_(buttonSeat), deck_(std::move(deck)) {
    // At least 1, since order divides by it.
    const int limit = std::max(rules_.seatLimit, 1);
    // The distance from the seat left of the button. With 9 seats and the button on 3, seat 4
    // gives 0 and seat 3 gives 8, so the button comes last. Adding limit keeps the remainder from
    // going negative.
    auto order = [&](int seat) { return ((seat - buttonSeat_ - 1) % limit + limit) % limit; };
    std::sort(seats.begin(), seats.end(),
              [&](const HandSeat& a, const HandSeat& b) { return order(a.seatid) < order(b.seatid); });
    for (const auto& s : seats) {
        HandPlayer p;
        p.uin = s.uin;
        p.seatid = s.seatid;
        p.chips = s.chips;
        players_.push_back(p);
    }
}

HandPlayer* Hand::find(std::int64_t uin) {
    for (auto& p : players_) {
        if (p.uin == uin) {
            return &p;
        }
    }
    return nullptr;
}

const HandPlayer* Hand::player(std::int64_t uin) const {
    return const_cast<Hand*>(this)->find(uin);
}

// Puts chips from the stack into the pot. The amount is capped at the stack, so a player too short
// for an ante or a blind posts what is left and becomes all-in. With toRound false, as for antes,
// the chips count for the pot but not towards matching the bet.
void Hand::commit(HandPlayer& p, std::int64_t chips, bool toRound) {
    chips = std::clamp<std::int64_t>(chips, 0, p.chips);
    p.chips -= chips;
    p.contributed += chips;
    if (toRound) {
        p.roundChips += chips;
    }
    if (p.chips == 0 && p.status == kStateInGame) {
        p.status = kStateAllIn;
    }
}

int Hand::liveCount() const {
    return static_cast<int>(std::count_if(players_.begin(), players_.end(),
                                          [](const HandPlayer& p) { return p.status != kStateGiveUp; }));
}

int Hand::actorCount() const {
    return static_cast<int>(
        std::count_if(players_.begin(), players_.end(), [&](const HandPlayer& p) { return canAct(p); }));
}

bool Hand::runningOut() const {
    return !finished_ && actorCount() < 2 && liveCount() >= 2;
}

void Hand::start() {
    const std::size_t n = players_.size();
    if (n < 2) {
        finished_ = true;
        return;
    }
    for (auto& p : players_) {
        if (rules_.ante > 0) {
            commit(p, rules_.ante, false);
        }
    }
    // Heads-up the button posts the small blind; otherwise the two seats to its left post.
    std::size_t sb = n == 2 ? n - 1 : 0;
    std::size_t bb = n == 2 ? 0 : 1;
    sbSeat_ = players_[sb].seatid;
    bbSeat_ = players_[bb].seatid;
    commit(players_[sb], rules_.smallBlind, true);
    commit(players_[bb], rules_.bigBlind, true);
    // One card each per round, starting left of the button; a stacked deck must list its cards in
    // this order.
    for (int round = 0; round < 2; ++round) {
        for (auto& p : players_) {
            p.cards[round] = deck_.deal();
        }
    }
    // A big blind all-in for less than a full blind does not lower the bet: the others call the full
    // big blind and raise from it.
    currentBet_ = std::max({rules_.bigBlind, players_[sb].roundChips, players_[bb].roundChips});
    minRaise_ = rules_.bigBlind;
    betting_ = true;
    actor_.reset();
    // Preflop the first to act sits left of the big blind.
    std::size_t first = (bb + 1) % n;
    // Antes and blinds can leave at most one player able to act and nothing for that player to
    // call; then no turn is given.
    if (roundComplete()) {
        closeBetting();
        return;
    }
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t i = (first + k) % n;
        if (canAct(players_[i])) {
            actor_ = i;
            return;
        }
    }
    closeBetting();
}

// The roundChips p has to reach. Heads-up at blinds of 50 and 100, with the big blind all-in for
// 30, currentBet_ is 100 but only 30 is there to match. The small blind's 50 covers it and the
// round closes at once.
std::int64_t Hand::betToMatch(const HandPlayer& p) const {
    const bool answered = std::any_of(players_.begin(), players_.end(),
                                      [&](const HandPlayer& o) { return o.uin != p.uin && canAct(o); });
    if (answered) {
        return currentBet_;
    }
    // Nobody else can bet any more: only what the players still in have put in is there to match, not
    // a bet of a player who left or a big blind nobody posted in full.
    std::int64_t most = 0;
    for (const auto& o : players_) {
        if (o.uin != p.uin && o.status != kStateGiveUp) {
            most = std::max(most, o.roundChips);
        }
    }
    return std::min(most, currentBet_);
}

bool Hand::roundComplete() const {
    int actors = 0;
    for (const auto& p : players_) {
        if (!canAct(p)) {
            continue;
        }
        ++actors;
        // This debt check comes before the count of actors, so even the last player able to act
        // must first answer an all-in.
        if (p.roundChips < betToMatch(p)) {
            return false;
        }
    }
    if (actors <= 1) {
        // Nobody left to bet against: the round closes once the lone player has matched.
        return true;
    }
    // Matching the bet is not enough: each player must also have acted. That gives the big blind a
    // turn before the flop even when everybody just calls.
    return std::all_of(players_.begin(), players_.end(),
                       [&](const HandPlayer& p) { return !canAct(p) || p.acted; });
}

std::int64_t Hand::nextUin() const {
    if (!betting_ || finished_ || !actor_) {
        return -1;
    }
    return players_[*actor_].uin;
}

// With a minimum raise of 100, a player who acted at a bet of 200 may not raise again after a
// short all-in to 250, but may once the bet reaches 300. Several short all-ins add up, because the
// comparison is with the bet at the player's own last action.
bool Hand::mayRaise(const HandPlayer& p) const {
    // Somebody else must be able to answer a raise, or the raise would go uncalled.
    bool othersCanAnswer = std::any_of(players_.begin(), players_.end(),
                                       [&](const HandPlayer& o) { return o.uin != p.uin && canAct(o); });
    // A player who already acted may raise again only after at least a full raise since then.
    return othersCanAnswer && (!p.actedBet || currentBet_ - *p.actedBet >= minRaise_);
}

// The limits follow accepts. minBet, maxBet and defaultRaise are chips to add now, not totals for
// the round: with a bet of 300, 100 already in and a minimum raise of 200, minBet is 200 and
// defaultRaise 400 if the stack allows. Someone who is not in the hand or cannot act gets zeros
// for all three.
ActionState Hand::actionState(std::int64_t uin) const {
    ActionState s;
    s.roundBet = currentBet_;
    const HandPlayer* p = player(uin);
    if (!p) {
        return s;
    }
    s.roundChips = p->roundChips;
    if (!canAct(*p)) {
        return s;
    }
    s.minBet = std::min(std::max<std::int64_t>(betToMatch(*p) - p->roundChips, 0), p->chips);
    s.maxBet = mayRaise(*p) ? p->chips : s.minBet;
    std::int64_t raise = std::max<std::int64_t>(currentBet_ - p->roundChips, 0) + minRaise_;
    s.defaultRaise = std::min(raise, s.maxBet);
    return s;
}

// Bets for the player whose turn it is, where chips is what the player adds. Every refusal comes
// before commit, so an error leaves the hand as it was.
int Hand::follow(std::int64_t uin, std::int64_t chips) {
    if (finished_ || !betting_ || !actor_) {
        return kErrNoHand;
    }
    HandPlayer& p = players_[*actor_];
    if (p.uin != uin) {
        return kErrNotYourTurn;
    }
    ActionState s = actionState(uin);
    if (chips < 0 || chips > s.maxBet) {
        return kErrBadAmount;
    }
    // Tested before call and raise, because an all-in may be smaller than the call or than a full
    // raise. An all-in that exactly matches the bet is also recorded as all-in.
    const bool allIn = chips == p.chips && chips > 0;
    int kind;
    if (chips == 0) {
        if (s.minBet != 0) {
            return kErrCannotCheck;
        }
        kind = kBetCheck;
    } else if (allIn) {
        kind = kBetAllIn;
    } else if (chips == s.minBet) {
        kind = kBetCall;
    } else {
        // The raise is measured on the player's round total: 100 in, 400 more and a bet of 300
        // make a raise of 200.
        std::int64_t raiseBy = p.roundChips + chips - currentBet_;
        if (chips < s.minBet || raiseBy < minRaise_) {
            return kErrBadAmount;
        }
        kind = kBetRaise;
    }
    commit(p, chips, true);
    p.acted = true;
    anyActed_ = true;
    p.lastBet = chips;
    p.lastBetKind = kind;
    if (p.roundChips > currentBet_) {
        std::int64_t raiseBy = p.roundChips - currentBet_;
        // A short all-in does not raise the minimum raise, but everybody still owes the difference.
        if (raiseBy >= minRaise_) {
            minRaise_ = raiseBy;
        }
        currentBet_ = p.roundChips;
        // Everybody else has to answer the new bet. Their actedBet stays, so after a short all-in
        // mayRaise can still limit them to calling.
        for (auto& o : players_) {
            if (o.uin != p.uin) {
                o.acted = false;
            }
        }
    }
    // Taken after currentBet_ is updated, so a raiser's own raise does not count as a raise since
    // then.
    p.actedBet = currentBet_;
    afterAction(*actor_);
    return 0;
}

// Folds in turn; forfeit handles a player leaving at another moment. The chips put in stay in
// contributed and so in the pot.
int Hand::giveUp(std::int64_t uin) {
    if (finished_ || !betting_ || !actor_) {
        return kErrNoHand;
    }
    HandPlayer& p = players_[*actor_];
    if (p.uin != uin) {
        return kErrNotYourTurn;
    }
    p.status = kStateGiveUp;
    p.acted = true;
    anyActed_ = true;
    p.actedBet = currentBet_;
    afterAction(*actor_);
    return 0;
}

std::int64_t Hand::straddleSeatUin() const {
    const std::size_t n = players_.size();
    if (n < 3 || street_ != Street::Preflop || anyActed_ || straddled_ || !betting_ || !actor_) {
        return 0;
    }
    // Left of the big blind (index 1): the first to act, when that player can still act.
    const HandPlayer& p = players_[2 % n];
    return *actor_ == 2 % n && canAct(p) ? p.uin : 0;
}

bool Hand::straddle(std::int64_t uin) {
    const std::int64_t amount = 2 * rules_.bigBlind;
    // straddleSeatUin answers 0 for nobody, so a uin of 0 must be refused before the comparison.
    if (uin == 0 || straddleSeatUin() != uin) {
        return false;
    }
    HandPlayer& p = players_[*actor_];
    if (p.chips < amount) {
        return false;
    }
    commit(p, amount, true);
    straddled_ = true;
    // The straddler posted no blind, so the amount is the whole round bet. With a big blind of 100
    // the bet becomes 200 and the next full raise goes to at least 400.
    currentBet_ = amount;
    minRaise_ = amount;
    // The straddler has not acted: the option comes back to that player.
    const std::size_t from = *actor_;
    const std::size_t n = players_.size();
    for (std::size_t k = 1; k < n; ++k) {
        std::size_t i = (from + k) % n;
        if (canAct(players_[i])) {
            actor_ = i;
            return true;
        }
    }
    return true;
}

// Folds a player at any time before the hand is finished, in turn or not. Someone already all-in
// is refused and keeps the claim to the pots.
bool Hand::forfeit(std::int64_t uin) {
    HandPlayer* p = find(uin);
    if (finished_ || !p || p->status != kStateInGame) {
        return false;
    }
    const bool wasActor = actor_ && players_[*actor_].uin == uin;
    p->status = kStateGiveUp;
    p->acted = true;
    if (liveCount() <= 1) {
        finished_ = true;
        closeBetting();
    } else if (wasActor) {
        // The actor's leaving moves the turn on just as a fold does.
        afterAction(*actor_);
    } else if (betting_ && roundComplete()) {
        // The leaver may have been the last one able to answer a bet; if the player to act then
        // has nothing left to match, the round is over without another action.
        closeBetting();
    }
    return true;
}

// The end of the hand is checked first, then the end of the round, and only then is a next player
// sought. from is a copy of the index, so closeBetting may reset actor_ meanwhile.
void Hand::afterAction(std::size_t from) {
    if (liveCount() <= 1) {
        finished_ = true;
        closeBetting();
        return;
    }
    if (roundComplete()) {
        closeBetting();
        return;
    }
    const std::size_t n = players_.size();
    for (std::size_t k = 1; k <= n; ++k) {
        std::size_t i = (from + k) % n;
        const HandPlayer& o = players_[i];
        // Skips those who have acted and owe nothing; a raise clears acted and so brings them
        // back.
        if (canAct(o) && (!o.acted || o.roundChips < betToMatch(o))) {
            actor_ = i;
            return;
        }
    }
    closeBetting();
}

void Hand::closeBetting() {
    betting_ = false;
    actor_.reset();
}

void Hand::returnUncalled() {
    const Uncalled back = PotSplitter::uncalled(potEntries(false));
    if (HandPlayer* p = back.amount > 0 ? find(back.uin) : nullptr) {
        p->contributed -= back.amount;
        // The excess is worked out from contributions over the whole hand, while roundChips covers
        // only this round and may already be zero, hence the floor.
        p->roundChips = std::max<std::int64_t>(0, p->roundChips - back.amount);
        p->chips += back.amount;
    }
}

// Resets the round's state and gives the turn to the first player able to act from firstIndex on.
// Clearing actedBet restores everybody's right to raise.
void Hand::openRound(std::size_t firstIndex) {
    for (auto& p : players_) {
        p.roundChips = 0;
        p.acted = false;
        p.actedBet.reset();
        p.lastBet = 0;
        p.lastBetKind = -1;
    }
    currentBet_ = 0;
    minRaise_ = rules_.bigBlind;
    actor_.reset();
    // With fewer than two players able to act there is no betting on this street and actor_ stays
    // empty.
    betting_ = actorCount() >= 2;
    if (!betting_) {
        return;
    }
    const std::size_t n = players_.size();
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t i = (firstIndex + k) % n;
        if (canAct(players_[i])) {
            actor_ = i;
            return;
        }
    }
    betting_ = false;
}

// Advances by one street per call and returns only the cards it added; the result is empty when no
// deal is due.
std::vector<int> Hand::dealNextStreet() {
    std::vector<int> dealt;
    if (!needsDeal()) {
        return dealt;
    }
    int count = 0;
    switch (street_) {
    case Street::Preflop:
        street_ = Street::Flop;
        count = 3;
        break;
    case Street::Flop:
        street_ = Street::Turn;
        count = 1;
        break;
    case Street::Turn:
        street_ = Street::River;
        count = 1;
        break;
    case Street::River:
    case Street::Showdown:
        // Nothing is left to deal after the river, so this call only finishes the hand, which
        // settle requires.
        street_ = Street::Showdown;
        finished_ = true;
        return dealt;
    }
    for (int i = 0; i < count; ++i) {
        int c = deck_.deal();
        board_.push_back(c);
        dealt.push_back(c);
    }
    // After the flop the first live player left of the button acts first.
    openRound(0);
    return dealt;
}

// Previews the pots without touching the players: the uncalled part is taken off the copied
// entries, just as returnUncalled later takes it off the real ones. Pots with one eligible player
// are appended to uncontested, the others are returned.
std::vector<Pot> Hand::contestedPots(std::vector<Pot>& uncontested) const {
    std::vector<PotEntry> entries = potEntries(false);
    const Uncalled back = PotSplitter::uncalled(entries);
    for (PotEntry& e : entries) {
        if (e.uin == back.uin) {
            e.contributed -= back.amount;
        }
    }
    std::vector<Pot> contested;
    for (Pot& pot : PotSplitter::pots(entries, buttonSeat_, rules_.seatLimit)) {
        (pot.eligible.size() >= 2 ? contested : uncontested).push_back(std::move(pot));
    }
    return contested;
}

std::int64_t Hand::contestedChips() const {
    std::vector<Pot> rest;
    std::int64_t chips = 0;
    for (const Pot& pot : contestedPots(rest)) {
        chips += pot.chips;
    }
    return chips;
}

// Pays a hand between its last two live players by agreed shares. The checks and the split come
// before returnUncalled, so a refusal changes nothing.
std::optional<HandOutcome> Hand::divide(std::int64_t leader, int share) {
    const HandPlayer* lead = player(leader);
    if (settled_ || !runningOut() || liveCount() != 2 || !lead || lead->status == kStateGiveUp) {
        return std::nullopt;
    }
    std::vector<Pot> rest;
    const std::vector<Pot> contested = contestedPots(rest);
    std::int64_t stake = 0;
    for (const Pot& pot : contested) {
        stake += pot.chips;
    }
    const std::optional<DividedPot> parts = DivideSplit::split(stake, share);
    if (!parts) {
        return std::nullopt;
    }
    std::int64_t other = 0;
    for (const HandPlayer& p : players_) {
        if (p.uin != leader && p.status != kStateGiveUp) {
            other = p.uin;
        }
    }
    returnUncalled();
    // front is valid here: a stake below 1 chip was refused by the split, so at least one
    // contested pot exists.
    const std::vector<std::int64_t> both = contested.front().eligible;
    // The contested pots are replaced by one pot for each player, both listed as eligible so that
    // settleAgreed counts both takers as winners. A stake of 1,001 at 50 per cent becomes 501 for
    // the leader and 500 for the other.
    std::vector<Pot> pots = {{parts->leader, both, {leader}, {parts->leader}},
                             {parts->opponent, both, {other}, {parts->opponent}}};
    pots.insert(pots.end(), rest.begin(), rest.end());
    return settleAgreed(std::move(pots), board_);
}

std::optional<HandOutcome> Hand::runBoard(int runs) {
    if (settled_ || !runningOut()) {
        return std::nullopt;
    }
    std::vector<RunContender> contenders;
    for (const HandPlayer& p : players_) {
        if (p.status != kStateGiveUp) {
            contenders.push_back({p.uin, p.seatid, p.cards});
        }
    }
    std::vector<Pot> rest;
    std::int64_t stake = 0;
    for (const Pot& pot : contestedPots(rest)) {
        stake += pot.chips;
    }
    // The runs deal from a copy, because they can still fail when the cards run out; deck_ moves
    // on only once they succeed.
    Deck deck = deck_;
    std::optional<std::vector<BoardRun>> dealt =
        BoardRuns::settle(contenders, board_, runs, stake, deck, buttonSeat_, rules_.seatLimit);
    if (!dealt) {
        return std::nullopt;
    }
    deck_ = std::move(deck);
    returnUncalled();
    std::vector<Pot> pots;
    for (const BoardRun& run : *dealt) {
        pots.push_back(run.pot);
    }
    pots.insert(pots.end(), rest.begin(), rest.end());
    // The outcome's hands are read on the last run's board; those of each run are in out.runs. The
    // board must be used here, before the runs are moved out on the next step.
    HandOutcome out = settleAgreed(std::move(pots), dealt->back().board);
    out.runs = std::move(*dealt);
    return out;
}

// Pays pots whose winners are already agreed or dealt, and ends the hand. Uncalled chips must have
// gone back before, as only the pots are paid here.
HandOutcome Hand::settleAgreed(std::vector<Pot> pots, const std::vector<int>& board) {
    for (Pot& pot : pots) {
        if (pot.winners.empty() && !pot.eligible.empty()) {
            // A pot only one player still in may win goes to that player.
            pot.winners = {pot.eligible.front()};
            pot.shares = {pot.chips};
        }
    }
    HandOutcome out;
    out.showdown = true;
    out.pots = std::move(pots);
    out.won.assign(players_.size(), 0);
    out.hands.assign(players_.size(), std::nullopt);
    for (const Pot& pot : out.pots) {
        for (std::size_t w = 0; w < pot.winners.size(); ++w) {
            for (std::size_t i = 0; i < players_.size(); ++i) {
                if (players_[i].uin == pot.winners[w]) {
                    out.won[i] += pot.shares[w];
                }
            }
            const bool counted = std::count(out.winners.begin(), out.winners.end(), pot.winners[w]) > 0;
            // Only a contested pot with a positive share makes a winner, and a player who takes
            // several runs is listed once.
            if (pot.eligible.size() >= 2 && pot.shares[w] > 0 && !counted) {
                out.winners.push_back(pot.winners[w]);
            }
        }
    }
    for (std::size_t i = 0; i < players_.size(); ++i) {
        HandPlayer& p = players_[i];
        p.chips += out.won[i];
        // A split agreed before the flop has no board to evaluate, so those hands stay empty.
        if (p.status != kStateGiveUp && board.size() >= 3) {
            std::vector<int> cards = board;
            cards.push_back(p.cards[0]);
            cards.push_back(p.cards[1]);
            out.hands[i] = HandEvaluator::evaluate(cards);
        }
    }
    finished_ = true;
    settled_ = true;
    closeBetting();
    return out;
}

std::vector<int> Hand::wholeBoard() const {
    std::vector<int> board = board_;
    // The cards come from a copy of the deck, so looking ahead does not change what is dealt
    // later; they are the same cards dealNextStreet would put out.
    Deck rest = deck_;
    while (board.size() < 5) {
        const int card = rest.deal();
        if (card < 0) {
            break;
        }
        board.push_back(card);
    }
    return board;
}

// The sum includes what folded players put in. Payouts do not lower contributed, so it still holds
// after settlement, less any uncalled chips returned.
std::int64_t Hand::totalChips() const {
    std::int64_t total = 0;
    for (const auto& p : players_) {
        total += p.contributed;
    }
    return total;
}

std::optional<HandValue> Hand::bestHand(std::int64_t uin) const {
    const HandPlayer* p = player(uin);
    if (!p || board_.size() < 3) {
        return std::nullopt;
    }
    std::vector<int> cards(board_.begin(), board_.end());
    cards.push_back(p->cards[0]);
    cards.push_back(p->cards[1]);
    return HandEvaluator::evaluate(cards);
}

// Folded players keep their entries because their chips are still part of the pots. Strengths are
// filled in only for a showdown; a board of fewer than three cards gives everybody 0.
std::vector<PotEntry> Hand::potEntries(bool withStrength) const {
    std::vector<PotEntry> entries;
    for (const auto& p : players_) {
        PotEntry e;
        e.uin = p.uin;
        e.seatid = p.seatid;
        e.contributed = p.contributed;
        e.folded = p.status == kStateGiveUp;
        if (withStrength && !e.folded) {
            auto v = bestHand(p.uin);
            e.strength = v ? v->strength : 0;
        }
        entries.push_back(e);
    }
    return entries;
}

std::vector<Pot> Hand::currentPots() const {
    return PotSplitter::pots(potEntries(false), buttonSeat_, rules_.seatLimit);
}

// Pays a finished hand once; before the finish, or on a second call, the outcome is empty and no
// chips move.
HandOutcome Hand::settle() {
    HandOutcome out;
    if (settled_ || !finished_) {
        return out;
    }
    settled_ = true;
    // This comes before the entries are built, so the pots hold no bet that nobody called.
    returnUncalled();
    out.showdown = liveCount() >= 2;
    out.pots = PotSplitter::settle(potEntries(out.showdown), buttonSeat_, rules_.seatLimit);
    out.won.assign(players_.size(), 0);
    out.hands.assign(players_.size(), std::nullopt);
    for (const auto& pot : out.pots) {
        for (std::size_t w = 0; w < pot.winners.size(); ++w) {
            for (std::size_t i = 0; i < players_.size(); ++i) {
                if (players_[i].uin == pot.winners[w]) {
                    out.won[i] += pot.shares[w];
                }
            }
            // An uncontested pot only hands back an uncalled bet; its taker did not win it.
            bool contested = pot.eligible.size() >= 2 || !out.showdown;
            // When everybody else folded there is no showdown and each pot has one taker, who did
            // win it and is listed.
            if (contested &&
                std::find(out.winners.begin(), out.winners.end(), pot.winners[w]) == out.winners.end()) {
                out.winners.push_back(pot.winners[w]);
            }
        }
    }
    for (std::size_t i = 0; i < players_.size(); ++i) {
        players_[i].chips += out.won[i];
        if (out.showdown && players_[i].status != kStateGiveUp) {
            out.hands[i] = bestHand(players_[i].uin);
        }
    }
    return out;
}

} // namespace srv
