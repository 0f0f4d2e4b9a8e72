// Desk: starting hands, the players' and bots' actions, time-outs, streets and the result.
#include "server/desk/Desk.h"

#include "server/desk/ErrorCode.h"
#include "server/net/ServerLog.h"
#include "src/res/config/CMD.h"
#include "src/res/config/GameStatus.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace srv {

double Desk::turnTime() const {
    return timing_.turnTime > 0 ? timing_.turnTime : options_.opTime;
}

void Desk::tryStartHand() {
    if (hand_ || wait_ != Wait::None || closed_) {
        return;
    }
    bool watched = false;
    int ready = 0, broke = 0;
    for (const auto& [uin, m] : members_) {
        watched = watched || (!m.profile.bot && m.present);
        const bool hasChips = m.chips + m.pending > 0 || m.profile.bot;
        ready += plays(m) && hasChips;
        broke += plays(m) && !hasChips;
    }
    // Bots only play while somebody watches, so an empty desk costs nothing. A seated player without
    // chips is stood up when the next hand would start, even when no hand can start then.
    if (watched && (ready >= 2 || broke > 0)) {
        wait_ = Wait::NextHand;
        // The boards of a runs result play on the tables before the hand pause begins.
        pauseDue_ = std::max(now_, resultAt_ + resultHold_) + timing_.handPause;
        due_ = nextHandDue();
    }
}

double Desk::nextHandDue() const {
    for (const auto& [uin, m] : members_) {
        if (m.awaitReady) {
            return std::max(pauseDue_, resultAt_ + timing_.readyLimit + resultHold_);
        }
    }
    return pauseDue_;
}

void Desk::readyNoLonger(Member& m) {
    if (!m.awaitReady) {
        return;
    }
    m.awaitReady = false;
    if (wait_ == Wait::NextHand) {
        due_ = nextHandDue();
    }
}

void Desk::refillBots() {
    for (auto& [uin, m] : members_) {
        if (!m.profile.bot || m.seat < 0) {
            continue;
        }
        const std::int64_t before = m.chips;
        if (script_ && script_->stacks.count(m.seat)) {
            // A scripted stack is a refill (or a cash-out) of the bot's chips.
            brought_ += script_->stacks.at(m.seat) - m.chips;
            m.chips = script_->stacks.at(m.seat);
        } else if (m.chips < options_.bigBlind + options_.ante) {
            const std::int64_t topUp = options_.carryMax() - m.chips;
            buyIn(m, topUp);
            m.chips += topUp;
        }
        if (m.chips != before) {
            pushChips(m);
        }
    }
}

void Desk::botsComeAndGo() {
    if (awayBot_) {
        if (addBot(*awayBot_)) {
            awayBot_.reset();
        }
        return;
    }
    if (handsPlayed_ == 0 || handsPlayed_ % timing_.botsComeAndGo != 0) {
        return;
    }
    // A bot leaves only where at least two players stay to play on; the bots take turns.
    std::vector<std::int64_t> bots;
    int seated = 0;
    for (const auto& [uin, m] : members_) {
        seated += m.seat >= 0;
        if (m.profile.bot && m.seat >= 0) {
            bots.push_back(uin);
        }
    }
    if (bots.empty() || seated < 3) {
        return;
    }
    const std::int64_t leaver =
        bots[static_cast<std::size_t>(handsPlayed_ / timing_.botsComeAndGo) % bots.size()];
    awayBot_ = member(leaver)->profile;
    exit(leaver, EXIT_REASON::USER_EXIT_REASON_NORMAL);
}

void Desk::startHand() {
    if (ownerSteps(static_cast<std::size_t>(handsPlayed_))) {
        return; // the owner paused the desk: the hand follows the restart
    }
    lastHand_.reset();
    lastDealt_.clear();
    clearInsurance();
    resultHold_ = 0;
    countReadiness();
    for (auto& [uin, m] : members_) {
        m.awaitReady = false;
        m.callTimes = 0;
        m.callTimeUsing = false;
    }
    if (timing_.botsComeAndGo > 0) {
        botsComeAndGo();
    }
    // Players whose connection went away lose their seat now; players without chips stand up.
    std::vector<std::int64_t> absent, broke;
    for (auto& [uin, m] : members_) {
        if (m.profile.bot || !plays(m)) {
            continue;
        }
        m.chips += m.pending;
        m.pending = 0;
        if (!m.present) {
            absent.push_back(uin);
        } else if (m.chips == 0) {
            broke.push_back(uin);
        }
    }
    for (auto uin : absent) {
        exit(uin, EXIT_REASON::USER_EXIT_REASON_OFF_LINE);
    }
    for (auto uin : broke) {
        if (Member* m = member(uin)) {
            leaveSeat(*m, StandUpReason::LackMoney);
        }
    }
    wait_ = Wait::None;

    script_ = scenario_ ? scenario_->hand(static_cast<std::size_t>(handsPlayed_)) : nullptr;
    refillBots();
    std::vector<HandSeat> seats;
    bool watched = false;
    for (auto& [uin, m] : members_) {
        watched = watched || (!m.profile.bot && m.present);
        m.dealt = false;
        m.scriptPos = 0;
        if (plays(m) && m.chips > 0) {
            seats.push_back({uin, m.seat, m.chips});
        }
    }
    if (!watched || seats.size() < 2) {
        return;
    }
    std::vector<int> taken;
    for (const auto& s : seats) {
        taken.push_back(s.seatid);
    }
    std::sort(taken.begin(), taken.end());
    if (script_ && script_->button && std::count(taken.begin(), taken.end(), *script_->button)) {
        button_ = *script_->button;
    } else {
        auto next = std::upper_bound(taken.begin(), taken.end(), button_);
        button_ = next == taken.end() ? taken.front() : *next;
    }
    for (const auto& s : seats) {
        members_[s.uin].dealt = true;
    }
    Deck deck = script_ ? Deck(script_->deck, rng_) : Deck(rng_);
    hand_ = std::make_unique<Hand>(
        Hand::Rules{options_.smallBlind, options_.bigBlind, options_.ante, options_.seatLimit}, seats,
        button_, std::move(deck));
    hand_->start();
    ++roundId_;
    ++handsPlayed_;
    settleStatus_ = 0;
    turnUin_ = -1;
    dealtAt_ = now_;
    for (const auto& s : seats) {
        lastDealt_.push_back(s.uin);
    }
    if (options_.straddle && hand_->straddleSeatUin() != 0) {
        openStraddleWindow();
    }
    pushStart();
    afterChange();
}

void Desk::openStraddleWindow() {
    wait_ = Wait::Straddle;
    due_ = now_ + timing_.straddleTime;
    turnUin_ = -1;
}

void Desk::closeStraddleWindow() {
    const std::int64_t uin = hand_->straddleSeatUin();
    Member* m = member(uin);
    bool wanted = false;
    if (m && m->profile.bot) {
        // A bot straddles when its script says so first.
        if (script_) {
            auto it = script_->actions.find(m->seat);
            if (it != script_->actions.end() && m->scriptPos < it->second.size() &&
                it->second[m->scriptPos].kind == ScriptedAction::Straddle) {
                ++m->scriptPos;
                wanted = true;
            }
        }
    } else if (m) {
        wanted = m->straddle && m->present;
    }
    const bool spent = wanted && hand_->straddle(uin);
    nlohmann::json straddles = nlohmann::json::array();
    if (m) {
        const HandPlayer* p = hand_->player(uin);
        const bool affordable = spent || (p && p->chips >= 2 * options_.bigBlind);
        straddles.push_back({{"uin", uin},
                             {"available", affordable ? 1 : 0},
                             {"reason", affordable ? 0 : 2},
                             {"spent", spent ? 1 : 0},
                             {"amount", 2 * options_.bigBlind},
                             {"setting", m->straddle ? 1 : 0},
                             {"seat_id", m->seat}});
    }
    pushAll(CMD::GAME_STAR_REALY_EVT, "EvtGameStartStep2", [&](std::int64_t r) {
        const Member* me = member(r);
        return nlohmann::json{{"dealer", dealerUin()},       {"next_uin", nextUin()},
                              {"total_chips", totalChips()}, {"status", 1},
                              {"dealer_seatid", button_},    {"users", seatedUsers(r)},
                              {"play_info", playInfo(r)},    {"total_buyin_chips", me ? me->totalBuyin : 0},
                              {"straddles", straddles}};
    });
    afterChange();
}

void Desk::afterChange() {
    if (!hand_) {
        tryStartHand();
        return;
    }
    if (hand_->finished()) {
        finishHand();
        return;
    }
    if (wait_ == Wait::Straddle) {
        return; // the window stays open; the turns begin when it closes
    }
    if (hand_->needsDeal()) {
        if (wait_ == Wait::Order) {
            return; // the leader of the all-in decides first
        }
        if (allInOrderDue()) {
            openAllInOrder();
            if (wait_ == Wait::Order) {
                return;
            }
        }
        if (wait_ != Wait::Deal) {
            wait_ = Wait::Deal;
            due_ = now_ + timing_.streetPause;
            turnUin_ = -1;
        }
        return;
    }
    scheduleTurn();
}

void Desk::scheduleTurn() {
    const std::int64_t next = hand_->nextUin();
    if (wait_ == Wait::Turn && next == turnUin_) {
        return;
    }
    for (auto& [uin, m] : members_) {
        m.callTimeUsing = false;
    }
    turnUin_ = next;
    turnStarted_ = now_;
    wait_ = Wait::Turn;
    const Member* m = member(next);
    due_ = now_ + turnWait(m);
}

int Desk::act(std::int64_t uin, bool fold, std::int64_t chips) {
    int rc = fold ? hand_->giveUp(uin) : hand_->follow(uin, chips);
    if (rc != kOk) {
        return rc;
    }
    if (fold) {
        pushFold(uin);
    } else {
        pushBet(uin);
    }
    afterChange();
    return kOk;
}

int Desk::follow(std::int64_t uin, std::int64_t chips) {
    const Member* m = member(uin);
    if (!m) {
        return kErrNotAtDesk;
    }
    if (!handRunning() || !inHand(*m)) {
        return kErrNoHand;
    }
    if (wait_ == Wait::Straddle) {
        return kErrNotYourTurn; // nobody acts during the straddle window
    }
    return acted(uin, act(uin, false, chips));
}

int Desk::giveUp(std::int64_t uin) {
    const Member* m = member(uin);
    if (!m) {
        return kErrNotAtDesk;
    }
    if (!handRunning() || !inHand(*m)) {
        return kErrNoHand;
    }
    if (wait_ == Wait::Straddle) {
        return kErrNotYourTurn;
    }
    return acted(uin, act(uin, true, 0));
}

int Desk::acted(std::int64_t uin, int rc) {
    if (Member* m = member(uin); m && rc == kOk) {
        m->missedTurns = 0;
    }
    return rc;
}

void Desk::missedTurn(std::int64_t uin) {
    Member* m = member(uin);
    if (!m || m->seat < 0 || timing_.missedTurnsLimit <= 0 || ++m->missedTurns < timing_.missedTurnsLimit) {
        return;
    }
    if (m->keep == Member::Keep::Asked || m->keep == Member::Keep::Kept) {
        // The player asked to keep the seat while away: it is kept once the hand is over (the turn that
        // ran out may have ended it), as answered, and lost only when the keeping runs out.
        return;
    }
    ServerLog::info(TAG, "desk " + std::to_string(options_.deskid) + ": uin " + std::to_string(uin) +
                             " let " + std::to_string(m->missedTurns) + " turns in a row run out; stood up");
    loseSeat(*m, StandUpReason::MissedTurns);
}

void Desk::botAct(std::int64_t uin) {
    Member* m = member(uin);
    if (!m) {
        return;
    }
    if (script_) {
        auto it = script_->actions.find(m->seat);
        if (it != script_->actions.end() && m->scriptPos < it->second.size()) {
            const ScriptedAction& a = it->second[m->scriptPos++];
            ActionState s = hand_->actionState(uin);
            std::int64_t chips = 0;
            switch (a.kind) {
            case ScriptedAction::Fold:
                if (act(uin, true, 0) == kOk) {
                    return;
                }
                break;
            case ScriptedAction::Check:
                chips = 0;
                break;
            case ScriptedAction::Call:
                chips = s.minBet;
                break;
            case ScriptedAction::AllIn:
                chips = s.maxBet;
                break;
            case ScriptedAction::Raise:
                chips = a.chips;
                break;
            case ScriptedAction::Straddle:
                break; // a straddle word out of its window: the bot plays on its own
            }
            if (a.kind != ScriptedAction::Fold && a.kind != ScriptedAction::Straddle &&
                act(uin, false, chips) == kOk) {
                return;
            }
            // A script that does not fit the hand falls back to the bot's own play.
        }
    }
    BotAction a = bots_.decide(*hand_, uin);
    if (act(uin, a.fold, a.chips) != kOk) {
        act(uin, true, 0);
    }
}

void Desk::fire() {
    const Wait what = wait_;
    wait_ = Wait::None;
    switch (what) {
    case Wait::None:
        return;
    case Wait::NextHand:
        startHand();
        return;
    case Wait::Paused:
        paused_ = false;
        pushAll(CMD::CMD_RESTART_DESK_NOTIFY, "EvtRestartDeskNotify", [&](std::int64_t r) {
            return nlohmann::json{{"cm_data", customizeInfo(r)}};
        });
        startHand();
        return;
    case Wait::Straddle:
        closeStraddleWindow();
        return;
    case Wait::Deal: {
        std::vector<int> dealt = hand_->dealNextStreet();
        if (!dealt.empty()) {
            pushBoard();
            claimInsurance();
        }
        afterChange();
        return;
    }
    case Wait::Order:
        allInOrderTime();
        return;
    case Wait::Turn: {
        const std::int64_t uin = turnUin_;
        turnUin_ = -1;
        const Member* m = member(uin);
        if (m && m->profile.bot) {
            botAct(uin);
        } else {
            // A turn that runs out checks when it can and folds otherwise.
            act(uin, hand_->actionState(uin).minBet != 0, 0);
            turnRanOut(uin);
        }
        return;
    }
    }
}

void Desk::finishHand(std::optional<HandOutcome> agreed) {
    HandOutcome outcome = agreed ? std::move(*agreed) : hand_->settle();
    // The hand's insurance is settled on what each player holds after the pots.
    for (auto& [uin, m] : members_) {
        if (inHand(m)) {
            m.chips = settleInsurance(uin, hand_->player(uin)->chips);
        }
    }
    // Players who left their seat while all in: what they won goes to their chips at the desk, or to
    // their gold when they left the desk.
    for (const auto& [uin, profile] : leftAllIn_) {
        const std::int64_t won = settleInsurance(uin, hand_->player(uin)->chips);
        if (Member* m = member(uin)) {
            m->chips += won;
        } else {
            takeAway(profile, won);
        }
    }
    leftAllIn_.clear();
    settleStatus_ = agreedWay_ == kWaySplit ? 1 : agreedWay_ == kWayRuns ? 2 : 3;
    pushResult(outcome);
    settleStatus_ = 0;
    resultAt_ = now_;
    recordHand(outcome);
    agreedWay_ = kWayChoose;
    chatAfterHand();
    // Players who show their hand at every hand's end: those not shown at the showdown.
    const auto& players = hand_->players();
    for (std::size_t i = 0; i < players.size(); ++i) {
        const Member* m = member(players[i].uin);
        if (m && m->showAlways && inHand(*m) && !outcome.hands[i]) {
            const auto& c = players[i].cards;
            pushAll(CMD::SHOW_CARDS_EVT, "EvtShowCards", [&](std::int64_t) {
                const int type = formation(players[i], hand_->board(), hand_->board().size());
                return nlohmann::json{
                    {"user_cards",
                     {{{"uin", players[i].uin}, {"cards", {c[0], c[1]}}, {"max_card_type", type}}}}};
            });
            records_.shownAfter(roundId_, players[i].uin, {c[0], c[1]});
        }
    }
    for (auto& [uin, m] : members_) {
        // The players dealt in play the settlement on their tables; the next hand waits for them.
        m.awaitReady = awaitsReady(m);
        m.dealt = false;
        m.chips += m.pending;
        m.pending = 0;
    }
    lastHand_ = std::move(hand_);
    restShown_ = !outcome.runs.empty(); // a board run several times has no rest to show
    script_ = nullptr;
    wait_ = Wait::None;
    turnUin_ = -1;
    checkChips();
    // Seats asked to be kept during the hand are kept now.
    for (auto& [uin, m] : members_) {
        if (m.keep == Member::Keep::Asked && m.seat >= 0) {
            keepSeat(m);
        }
    }
    if (closeAfterHand_) {
        closeDesk();
        return;
    }
    holdForPause();
    tryStartHand();
}

void Desk::recordHand(const HandOutcome& outcome) {
    DeskRecords::HandRecord record;
    record.roundId = roundId_;
    record.board = hand_->board();
    for (const BoardRun& run : outcome.runs) {
        record.runs.push_back(run.dealt);
    }
    record.seconds = now_ - dealtAt_;
    const auto& players = hand_->players();
    for (std::size_t i = 0; i < players.size(); ++i) {
        const HandPlayer& p = players[i];
        DeskRecords::Row row;
        if (const Member* m = member(p.uin)) {
            row.profile = m->profile;
        } else if (leftAllIn_.count(p.uin)) {
            row.profile = leftAllIn_.at(p.uin);
        } else {
            row.profile = records_.profile(p.uin);
        }
        row.cards = p.cards;
        row.won = outcome.won[i];
        row.insurance = insuranceNet_.count(p.uin) ? insuranceNet_.at(p.uin) : 0;
        row.net = outcome.won[i] - p.contributed;
        row.showdown = outcome.hands[i].has_value();
        row.formation = row.showdown               ? outcome.hands[i]->type
                        : p.status == kStateGiveUp ? -1
                                                   : formation(p, record.board, record.board.size());
        if (row.showdown) {
            row.shown = {p.cards[0], p.cards[1]};
        }
        record.pot += p.contributed;
        record.rows.push_back(std::move(row));
    }
    host_.handRecorded(record);
    records_.addHand(std::move(record));
}

void Desk::checkChips() {
    // The insurer's claims came to the desk and its premiums left it.
    const std::int64_t insured = insurer_.claims - insurer_.premiums;
    const std::int64_t held = chipsOnTable();
    if (held == brought_ + insured) {
        return;
    }
    ++chipFaults_;
    const std::string what = "desk " + std::to_string(options_.deskid) + " hand " + std::to_string(roundId_) +
                             " does not conserve chips: " + std::to_string(held) + " at the desk, " +
                             std::to_string(brought_) + " brought in, " + std::to_string(insured) +
                             " from the insurer";
    ServerLog::error(TAG, what);
    if (timing_.strictChips) {
        std::fprintf(stderr, "texas-server: %s\n", what.c_str());
        std::abort();
    }
    brought_ = held - insured; // one report per fault
}

void Desk::advance(double dt) {
    if (closed_) {
        return;
    }
    const double before = now_;
    now_ += dt;
    // Zero think and pause times chain many steps into one call; the bound keeps one call short.
    for (int steps = 0; steps < 256 && wait_ != Wait::None && now_ >= due_; ++steps) {
        fire();
    }
    decideBuyIns();
    endKeptSeats();
    runDeskClock(before);
}

} // namespace srv
