/*
 * Keeps a desk's members, their seats and their chips, and moves gold in and out as they buy in
 * and leave. A member's stack lives in the running hand while that member plays in it and in the
 * member record otherwise, so reads go through chipsOf. Chips bought during a hand wait in
 * `pending`. Leaving first withdraws the player from the hand, then frees the seat or removes the
 * member, tells the clients, and finally lets the desk react to the change.
 */
#include "server/desk/Desk.h"

#include "server/desk/ErrorCode.h"
#include "src/res/config/CMD.h"
#include "src/res/config/GameStatus.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace srv {

// Options out of range are replaced, not refused: a seat limit outside 2 to 9 becomes 9, and a
// turn time of zero or less becomes 20. Both seeds derive from the one given, so the same seed
// starts both generators the same way again.
Desk::Desk(DeskOptions options, DeskTiming timing, DeskHost& host, std::uint64_t seed,
           const Scenario* scenario)
    : options_(std::move(options)), timing_(timing), host_(host), rng_(seed),
      bots_(seed ^ 0x9e3779b97f4a7c15ull), scenario_(scenario) {
    if (options_.seatLimit < 2 || options_.seatLimit > 9) {
        options_.seatLimit = 9;
    }
    if (options_.opTime <= 0) {
        options_.opTime = 20;
    }
    beginTime_ =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
}

Desk::Member* Desk::member(std::int64_t uin) {
    auto it = members_.find(uin);
    return it == members_.end() ? nullptr : &it->second;
}

const Desk::Member* Desk::member(std::int64_t uin) const {
    auto it = members_.find(uin);
    return it == members_.end() ? nullptr : &it->second;
}

bool Desk::isSeated(std::int64_t uin) const {
    const Member* m = member(uin);
    return m && m->seat >= 0;
}

// A member without a seat carries a negative number, so standing members never match. A seat
// outside the desk counts as not free.
bool Desk::seatFree(int seat) const {
    if (seat < 0 || seat >= options_.seatLimit) {
        return false;
    }
    for (const auto& [uin, m] : members_) {
        if (m.seat == seat) {
            return false;
        }
    }
    return true;
}

std::optional<int> Desk::freeSeat() const {
    for (int s = 0; s < options_.seatLimit; ++s) {
        if (seatFree(s)) {
            return s;
        }
    }
    return std::nullopt;
}

// A hand object alone does not mean play is going on, so callers that need a live hand also ask
// handRunning.
bool Desk::inHand(const Member& m) const {
    return hand_ && m.dealt && m.seat >= 0 && hand_->player(m.profile.uin);
}

// Once the hand is over the member record counts again. `pending` is not included, and callers
// that need the full holding add it.
std::int64_t Desk::chipsOf(const Member& m) const {
    if (inHand(m) && handRunning()) {
        return hand_->player(m.profile.uin)->chips;
    }
    return m.chips;
}

int Desk::statusOf(const Member& m) const {
    if (m.seat < 0) {
        return kStateStand;
    }
    if (inHand(m) && handRunning()) {
        return hand_->player(m.profile.uin)->status;
    }
    return plays(m) ? kStateReady : kStateOccupyLeave;
}

int Desk::occupyStatus(const Member& m) const {
    switch (m.keep) {
    case Member::Keep::Asked:
        return 1;
    case Member::Keep::Kept:
        return 2;
    default:
        return 0;
    }
}

// Rounded up so that a started second still shows: 2.3 seconds left gives 3. A time already past
// gives 0.
int Desk::occupyTime(const Member& m) const {
    return m.keep == Member::Keep::Kept ? static_cast<int>(std::ceil(std::max(0.0, m.keptUntil - now_))) : 0;
}

std::int64_t Desk::deskChips(std::int64_t uin) const {
    const Member* m = member(uin);
    return m ? chipsOf(*m) : 0;
}

std::int64_t Desk::chipsOnTable() const {
    std::int64_t total = 0;
    for (const auto& [uin, m] : members_) {
        total += chipsOf(m) + m.pending;
    }
    if (handRunning()) {
        total += hand_->totalChips();
    }
    return total;
}

int Desk::enter(const MemberProfile& profile) {
    if (closed_) {
        return kErrDeskNotFound;
    }
    // A returning member keeps seat, chips and buy-in total; only the presence and the nick are
    // renewed.
    Member* existing = member(profile.uin);
    if (existing) {
        existing->present = true;
        existing->profile.nick = profile.nick;
    } else {
        Member m;
        m.profile = profile;
        members_[profile.uin] = m;
    }
    host_.push(profile.uin, CMD::INPUT_GAME_EVT, "EvtDeskUserEnter", enterBody(profile.uin, profile.uin));
    // Each viewer gets a body built for that viewer. The one who entered has been sent theirs
    // above and is passed over here.
    for (std::int64_t other : audience()) {
        if (other != profile.uin) {
            host_.push(other, CMD::INPUT_GAME_EVT, "EvtDeskUserEnter", enterBody(other, profile.uin));
        }
    }
    tryStartHand();
    return kOk;
}

nlohmann::json Desk::queryDesk(std::int64_t uin) const {
    return enterBody(uin, uin);
}

// Takes the gold and books the purchase, but does not credit the chips: the caller adds them to
// the stack or to `pending`. Bots pay no gold, so for them it cannot fail. On false nothing has
// been booked.
bool Desk::buyIn(Member& m, std::int64_t amount) {
    if (!m.profile.bot && !host_.takeGold(m.profile.uin, amount)) {
        return false;
    }
    m.totalBuyin += amount;
    brought_ += amount;
    records_.boughtIn(m.profile, amount);
    return true;
}

bool Desk::hasHumans() const {
    for (const auto& [uin, m] : members_) {
        if (!m.profile.bot) {
            return true;
        }
    }
    return false;
}

void Desk::seat(Member& m, int seatid) {
    m.seat = seatid;
    m.missedTurns = 0;
    pushSitDown(m.profile.uin);
    tryStartHand();
}

// Two channels of outcome: the return value tells whether the request was valid, and `result`
// whether the player could sit. Too few chips is therefore kOk with an error in `result`, which
// stays untouched on the other errors.
int Desk::autoSitDown(std::int64_t uin, int& result) {
    Member* m = member(uin);
    if (!m) {
        return kErrNotAtDesk;
    }
    if (m->seat >= 0) {
        return kErrAlreadySeated;
    }
    auto s = freeSeat();
    if (!s) {
        return kErrDeskFull;
    }
    if (m->chips < options_.bigBlind + options_.ante) {
        result = kErrNotEnoughChips;
        return kOk;
    }
    result = kOk;
    seat(*m, *s);
    return kOk;
}

int Desk::sitDown(std::int64_t uin, int seatid, std::int64_t carryChips) {
    Member* m = member(uin);
    if (!m) {
        return kErrNotAtDesk;
    }
    if (m->seat >= 0) {
        return kErrAlreadySeated;
    }
    if (!seatFree(seatid)) {
        return kErrSeatTaken;
    }
    // Enough for one big blind and ante means sitting down with the chips held, and carryChips is
    // then ignored. With a blind of 20 and an ante of 5, a holder of 25 sits at once and one of 24
    // must buy in.
    if (m->chips < options_.bigBlind + options_.ante) {
        // Nothing held at the desk: the seat comes with a buy-in.
        if (carryChips < options_.carryMin() || carryChips > options_.carryMax() - m->chips) {
            return kErrBuyInRange;
        }
        if (awaitsApproval(*m)) {
            return askApproval(*m, carryChips, seatid).code; // the seat is held until the owner decides
        }
        // Gold is taken only after the seat and range checks, so a refused request costs nothing.
        if (!buyIn(*m, carryChips)) {
            return kErrNotEnoughGold;
        }
        m->chips += carryChips;
    }
    seat(*m, seatid);
    return kOk;
}

ExchangeResult Desk::exchange(std::int64_t uin, std::int64_t amount, int immediately,
                              std::optional<int> seatid) {
    ExchangeResult r;
    Member* m = member(uin);
    if (!m) {
        r.code = kErrNotAtDesk;
        return r;
    }
    // Chips still waiting for the hand's end count towards the limit, or repeated purchases in one
    // hand could pass it. With a limit of 2000 and 1500 held, at most 500 more is allowed. Someone
    // holding nothing must bring the minimum; others may add a single chip.
    const std::int64_t held = chipsOf(*m) + m->pending;
    const std::int64_t least = held > 0 ? 1 : options_.carryMin();
    // Compared as room left under the limit: an outside amount near the top of the range must not overflow.
    if (amount < least || amount > options_.carryMax() - held) {
        r.code = kErrBuyInRange;
        return r;
    }
    // Checked before any gold moves, because the purchase below is not undone if the seat turns
    // out to be taken.
    if (m->seat < 0 && seatid && !seatFree(*seatid)) {
        r.code = kErrSeatTaken;
        return r;
    }
    if (awaitsApproval(*m)) {
        return askApproval(*m, amount, seatid);
    }
    // Chips in a running hand cannot grow until it is over, whatever `immediately` asks.
    (void)immediately;
    r = applyExchange(*m, amount);
    if (r.code == kOk && m->seat < 0 && seatid) {
        seat(*m, *seatid);
    } else if (r.code == kOk && m->seat >= 0 && r.exchanged == 1) {
        pushChips(*m); // on the table at once: the others see the new stack
    }
    return r;
}

ExchangeResult Desk::applyExchange(Member& m, std::int64_t amount) {
    ExchangeResult r;
    if (!buyIn(m, amount)) {
        r.code = kErrNotEnoughGold;
        return r;
    }
    // `exchanged` tells the two cases apart: 0 when the chips wait for the hand's end, 1 when they
    // are on the stack now. The reported chips leave the waiting ones out.
    if (inHand(m) && handRunning()) {
        m.pending += amount;
        r.exchanged = 0;
    } else {
        m.chips += amount;
        r.exchanged = 1;
    }
    r.totalBuyin = m.totalBuyin;
    r.chips = chipsOf(m);
    return r;
}

bool Desk::addBot(const MemberProfile& profile) {
    auto s = freeSeat();
    if (!s || members_.count(profile.uin)) {
        return false;
    }
    Member m;
    m.profile = profile;
    m.profile.bot = true;
    // Bots have no connection and so count as absent; loseSeat tests the bot flag as well, or they
    // would be removed instead of stood up.
    m.present = false;
    members_[profile.uin] = m;
    // Books the buy-in, which a bot cannot fail; the next line puts the same amount on the stack.
    buyIn(members_[profile.uin], options_.carryMax());
    members_[profile.uin].chips = options_.carryMax();
    pushAll(CMD::INPUT_GAME_EVT, "EvtDeskUserEnter",
            [&](std::int64_t r) { return enterBody(r, profile.uin); });
    seat(members_[profile.uin], *s);
    return true;
}

// Must run while the member still has the seat and the dealt mark, since inHand tests both.
// Afterwards the stack is back in the member record, and outside a running hand nothing happens.
void Desk::leaveHand(Member& m) {
    if (!inHand(m) || !handRunning()) {
        return;
    }
    const std::int64_t uin = m.profile.uin;
    // Chips behind leave the table with the player; what was put in stays in the pot.
    m.chips = hand_->player(uin)->chips;
    // Forfeiting would cost an all-in player the claim to the pot, so the profile is kept aside:
    // the member record may be gone by the settlement.
    if (hand_->player(uin)->status == kStateAllIn) {
        // All in: the player keeps the hand and is paid what it wins at the settlement.
        leftAllIn_[uin] = m.profile;
    } else if (hand_->forfeit(uin)) {
        pushFold(uin);
    }
}

void Desk::leaveSeat(Member& m, StandUpReason reason) {
    leaveHand(m);
    readyNoLonger(m);
    m.keep = Member::Keep::None;
    m.seat = -1;
    m.dealt = false;
    // Added after leaveHand, which overwrites the stack with the hand's count. The member stays at
    // the desk with these chips and can sit down again.
    m.chips += m.pending;
    m.pending = 0;
    pushStandUp(m.profile.uin, reason);
    afterChange();
}

// For a seat taken away rather than given up. An absent person is removed from the desk
// altogether, so the reference passed in must not be used after this call.
void Desk::loseSeat(Member& m, StandUpReason reason) {
    if (m.present || m.profile.bot) {
        leaveSeat(m, reason);
    } else {
        exit(m.profile.uin, EXIT_REASON::USER_EXIT_REASON_OFF_LINE);
    }
}

int Desk::standUp(std::int64_t uin) {
    Member* m = member(uin);
    if (!m) {
        return kErrNotAtDesk;
    }
    if (m->seat < 0) {
        return kErrNotSeated;
    }
    leaveSeat(*m, StandUpReason::Other);
    return kOk;
}

int Desk::exit(std::int64_t uin, int reason, const std::string& prompt) {
    Member* m = member(uin);
    if (!m) {
        return kErrNotAtDesk;
    }
    leaveHand(*m);
    readyNoLonger(*m);
    // Copied because erasing the member invalidates m, while the payout and the exit push still
    // need the data. The copy is made after leaveHand so that it holds the final stack.
    Member leaver = *m;
    leaver.chips += leaver.pending;
    members_.erase(uin);
    takeAway(leaver.profile, leaver.chips);
    closePool(uin);
    pushExit(leaver, reason, prompt);
    // The leaver's own push goes out too; the client ignores it when it asked to leave.
    afterChange();
    return kOk;
}

// The reverse of buyIn: `brought_` falls by what leaves, for bots too, though only people get gold
// back. An all-in leaver takes just the chips behind, often 0, and then no gold is moved.
void Desk::takeAway(const MemberProfile& who, std::int64_t chips) {
    brought_ -= chips;
    records_.tookAway(who.uin, chips);
    if (!who.bot && chips > 0) {
        host_.giveGold(who.uin, chips);
    }
}

void Desk::disconnect(std::int64_t uin) {
    Member* m = member(uin);
    if (!m || m->profile.bot) {
        return;
    }
    // Someone standing has nothing to hold a place for and leaves at once. A seated player stays,
    // marked absent, with seat and chips untouched, and entering again restores the presence.
    if (m->seat < 0) {
        exit(uin, EXIT_REASON::USER_EXIT_REASON_OFF_LINE);
        return;
    }
    m->present = false;
    readyNoLonger(*m);
}

int Desk::notifyReady(std::int64_t uin) {
    Member* m = member(uin);
    if (!m) {
        return kErrNotAtDesk;
    }
    readyNoticed(uin);
    readyNoLonger(*m);
    return kOk;
}

} // namespace srv
