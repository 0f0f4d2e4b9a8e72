// Desk: the bodies of the pushes, built from the desk's own state for each receiver (own hole cards
// and action state; the others' cards face down until shown), and the fingerprints.
#include "server/desk/Desk.h"

#include "server/desk/Fingerprint.h"
#include "server/poker/CardValue.h"
#include "server/poker/HandEvaluator.h"
#include "src/res/config/CMD.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace srv {

using nlohmann::json;

namespace {

// Keeps the two cards in their stored order, so a face-up hand has the same two-slot shape as the
// {-1, -1} that userEntry sends for a face-down one.
json cardList(const std::array<int, 2>& cards) {
    return json::array({cards[0], cards[1]});
}

} // namespace

// The hand type of hole cards with the first `boardCount` community cards; two cards alone are a
// pair or a high card.
int Desk::formation(const HandPlayer& p, const std::vector<int>& board, std::size_t boardCount) {
    // With fewer than three board cards there are not yet five cards to evaluate, so HandEvaluator
    // is bypassed. The 1 and 0 go out in the same message fields as the evaluator's type, so they
    // have to stay on its scale.
    if (boardCount < 3) {
        return cardRank(p.cards[0]) == cardRank(p.cards[1]) ? 1 : 0;
    }
    // boardCount must not exceed board.size(), or the range would run past the end; callers pass
    // the size itself or count up to it. A count of 3 gives five cards to evaluate, a count of 5
    // gives seven.
    std::vector<int> cards(board.begin(), board.begin() + static_cast<std::ptrdiff_t>(boardCount));
    cards.push_back(p.cards[0]);
    cards.push_back(p.cards[1]);
    return HandEvaluator::evaluate(cards).type;
}

// The handRunning() test comes before hand_ is touched, so this can be called between hands, when
// it reports 0. The same figure is fed into the fingerprint.
std::int64_t Desk::totalChips() const {
    return handRunning() ? hand_->totalChips() : 0;
}

// Between hands -1 stands for nobody to act, the same value pastTime() tests turnUin_ against.
std::int64_t Desk::nextUin() const {
    return handRunning() ? hand_->nextUin() : -1;
}

// Time used by the player to act, measured from turnStarted_ with any fraction dropped: a turn
// started at 10 gives 3 when now_ is 13.7. All four conditions must hold, otherwise 0 goes out.
// Comparing turnUin_ with the hand's nextUin() is what detects a move that has already passed the
// turn on while the clock still belongs to the previous player.
int Desk::pastTime() const {
    // Only a turn that has begun has used time: not one that a move has just passed on (the pushes
    // of that move go out before the turn starts), nor the first one while the straddle window runs.
    const bool running =
        handRunning() && wait_ == Wait::Turn && turnUin_ != -1 && turnUin_ == hand_->nextUin();
    return running ? static_cast<int>(now_ - turnStarted_) : 0;
}

// now_ is compared directly with lastTime, so both count from the same zero in the same unit. With
// lastTime 3600, a now_ of 3590 gives 10, and a now_ of 4000 is clamped to 0 instead of going
// negative. A desk with no lastTime also reports 0, so 0 alone does not tell an expired desk from
// an unlimited one.
int Desk::remainTime() const {
    return options_.lastTime > 0 ? std::max(0, options_.lastTime - static_cast<int>(now_)) : 0;
}

// The button is stored as a seat, so its holder has to be looked up among the members. The seat >=
// 0 test keeps a standing member from matching a button_ that is itself negative. If nobody sits
// on the button the answer is 0, while the messages still carry button_ as dealer_seatid.
std::int64_t Desk::dealerUin() const {
    for (const auto& [uin, m] : members_) {
        if (m.seat >= 0 && m.seat == button_) {
            return uin;
        }
    }
    return 0;
}

// Receivers are the present human members, whether seated or only watching. The result is a
// separate list of uins, so the loop in pushAll does not iterate over members_ itself.
std::vector<std::int64_t> Desk::audience() const {
    std::vector<std::int64_t> out;
    for (const auto& [uin, m] : members_) {
        if (!m.profile.bot && m.present) {
            out.push_back(uin);
        }
    }
    return out;
}

// The body is built anew for each receiver just before it is sent, which is how hole cards and bet
// limits can differ between two copies of one event. Callers must therefore finish changing the
// desk's state first: the builders read it at this moment.
void Desk::pushAll(int cmd, const char* message, const std::function<json(std::int64_t)>& body) {
    for (std::int64_t uin : audience()) {
        host_.push(uin, cmd, message, body(uin));
    }
}

// showCards is the caller's decision for this one member; the receiver's own cards are opened here
// regardless of it. Gold is asked of the host for humans only, and bots are listed with 0.
json Desk::userEntry(const Member& m, std::int64_t receiver, bool showCards) const {
    json u = {{"uin", m.profile.uin},
              {"seatid", m.seat},
              {"status", statusOf(m)},
              {"chips", chipsOf(m)},
              {"gold", m.profile.bot ? 0 : host_.gold(m.profile.uin)},
              {"round_chips", 0},
              {"nick", m.profile.nick},
              {"sex", m.profile.sex},
              {"portrait", m.profile.portrait},
              {"hiding", 0},
              {"openid", m.profile.openid},
              {"occupy_status", occupyStatus(m)},
              {"occupy_time", occupyTime(m)},
              {"call_time_using", m.callTimeUsing ? 1 : 0},
              {"call_time_count", m.callTimes}};
    // A member outside the hand gets no "cards" key at all, which differs from holding face-down
    // cards. inHand() has to imply that hand_->player() finds an entry, since p is used without a
    // null check. round_chips keeps its 0 once the hand has stopped running, even though the cards
    // can still be listed.
    if (inHand(m)) {
        const HandPlayer* p = hand_->player(m.profile.uin);
        if (handRunning()) {
            u["round_chips"] = p->roundChips;
        }
        // If player 7 is described to receiver 7 the real cards go out; the same entry for
        // receiver 8 carries -1, -1 unless showCards is set.
        const bool open = showCards || m.profile.uin == receiver;
        u["cards"] = open ? cardList(p->cards) : json::array({-1, -1});
    }
    return u;
}

// The pointers lead into members_, so the list is for immediate use and must not be kept across a
// removal. Sorting by seat gives receivers the table order instead of the container's order.
std::vector<const Desk::Member*> Desk::seatedMembers() const {
    std::vector<const Member*> seated;
    for (const auto& [uin, m] : members_) {
        if (m.seat >= 0) {
            seated.push_back(&m);
        }
    }
    std::sort(seated.begin(), seated.end(),
              [](const Member* a, const Member* b) { return a->seat < b->seat; });
    return seated;
}

// Even with showCards set, a folded hand stays face down for the others. The status is read from
// the hand's player record, and only after inHand() has confirmed there is one.
json Desk::seatedUsers(std::int64_t receiver, bool showCards) const {
    json list = json::array();
    for (const Member* m : seatedMembers()) {
        bool open = false;
        if (showCards && inHand(*m)) {
            open = hand_->player(m->profile.uin)->status != kStateGiveUp;
        }
        list.push_back(userEntry(*m, receiver, open));
    }
    return list;
}

// The receiver's private view of the desk. The betting fields start at 0 so that the keys are
// there for watchers and between hands too; a running hand then overwrites them.
json Desk::playInfo(std::int64_t receiver) const {
    const Member* m = member(receiver);
    json info = {{"min_bet", 0},         {"max_bet", 0},       {"dft_improve_bet", 0},
                 {"round_bet_chips", 0}, {"round_chips", 0},   {"show_cards", 0},
                 {"occupy_time", 0},     {"occupy_status", 0}, {"call_time_using", 0},
                 {"call_time_count", 0}};
    // A receiver with no member record still gets a usable body, with no chips and the standing
    // status. pushExit relies on this when it builds a body for someone who may already have been
    // removed.
    if (!m) {
        info["chips"] = 0;
        info["status"] = kStateStand;
        return info;
    }
    info["chips"] = chipsOf(*m);
    info["status"] = statusOf(*m);
    info["openid"] = m->profile.openid;
    info["occupy_status"] = occupyStatus(*m);
    info["occupy_time"] = occupyTime(*m);
    info["call_time_using"] = m->callTimeUsing ? 1 : 0;
    info["call_time_count"] = m->callTimes;
    // No face-down case is needed because these are the receiver's own cards. They and their hand
    // type remain available after the hand stops, for as long as inHand() holds.
    if (inHand(*m)) {
        const HandPlayer* p = hand_->player(receiver);
        info["cards"] = cardList(p->cards);
        info["max_cards_formation"] = formation(*p, hand_->board(), hand_->board().size());
        // Limits come from the hand's action state and mean something only while betting can go
        // on, so they are asked for under this check. They are filled in for a receiver in the
        // hand even when it is another player's turn.
        if (handRunning()) {
            ActionState s = hand_->actionState(receiver);
            info["min_bet"] = s.minBet;
            info["max_bet"] = s.maxBet;
            info["dft_improve_bet"] = s.defaultRaise;
            info["round_bet_chips"] = s.roundBet;
            info["round_chips"] = s.roundChips;
        }
    }
    return info;
}

// Each pot is listed with the players who can win it, so side pots can be told apart. Between
// hands the list is empty, not null.
json Desk::pots() const {
    json list = json::array();
    if (handRunning()) {
        for (const auto& pot : hand_->currentPots()) {
            list.push_back({{"chips", pot.chips}, {"users", pot.eligible}});
        }
    }
    return list;
}

// The body is the same for everyone except for the password key, which is left out entirely, not
// sent blank, when the receiver is not the owner or no password is set.
json Desk::customizeInfo(std::int64_t receiver) const {
    json info = {{"name", options_.name},
                 {"must_spend", options_.ante},
                 {"last_time", options_.lastTime},
                 {"remain_time", remainTime()},
                 {"master_uin", options_.masterUin},
                 {"master_name", options_.masterName},
                 {"begin_time", beginTime_},
                 {"is_paused", paused_ ? 1 : 0}};
    // The entry password is the room owner's to see.
    if (receiver == options_.masterUin && !options_.password.empty()) {
        info["password"] = options_.password;
    }
    return info;
}

// Condenses the seated members' uin, seat, status and chips into the message's check field.
// leaveOut skips one member, so that pushExit can describe the table without the leaver even if
// the record is still in members_. Watchers do not count, so their coming and going leaves the
// user part unchanged.
std::string Desk::fingerprint(Checked kind, std::int64_t leaveOut) const {
    std::vector<FingerprintUser> users;
    for (const auto& [uin, m] : members_) {
        if (m.seat >= 0 && uin != leaveOut) {
            users.push_back({uin, m.seat, statusOf(m), chipsOf(m)});
        }
    }
    // Gives the board reference something lasting to bind to when no hand is running, without
    // copying the board when one is.
    static const std::vector<int> kNoCards;
    const std::vector<int>& board = handRunning() ? hand_->board() : kNoCards;
    // A null pointer means the cards are no part of the check, whereas an empty board is still
    // passed as a list. Before the flop, UsersCardsTotal therefore passes an empty list and Users
    // passes null.
    const std::vector<int>* cards = kind == Checked::UsersCardsTotal ? &board : nullptr;
    return Fingerprint::field(Fingerprint::checkText(users, cards, totalChips()), timing_.corruptFingerprint);
}

// The full snapshot of the desk for one receiver, returned to the caller instead of being pushed
// from here. A receiver who is not a member gets 0 for the chip and buy-in figures, and the
// hand-dependent fields fall back to 0, -1 or empty lists when nothing is running.
json Desk::enterBody(std::int64_t receiver, std::int64_t opUin) const {
    const Member* me = member(receiver);
    json body = {{"roomid", options_.roomid},
                 {"op_uin", opUin},
                 {"status", handRunning() ? 1 : 0},
                 {"dealer", dealerUin()},
                 {"dealer_seatid", button_},
                 {"player_op_past_time", pastTime()},
                 {"deskid", options_.deskid},
                 {"next_uin", nextUin()},
                 {"total_chips", totalChips()},
                 {"is_call_time", options_.callTime > 0 ? 1 : 0},
                 {"call_time", options_.callTimeSeconds},
                 {"insurance", options_.insurance},
                 {"need_buyin_authority", options_.needAuthority},
                 {"need_enter_authority", options_.needEnterAuthority},
                 {"need_protocolpool", options_.needProtocolpool},
                 {"need_multiplecard", options_.needMultiplecard},
                 {"previous_bet", options_.ante},
                 {"reverse_show_cards_order", handRunning() && hand_->runningOut() ? 1 : 0},
                 {"settle_status", settleStatus_},
                 {"immediate_effect", 0},
                 {"users", seatedUsers(receiver)},
                 {"share_cards", handRunning() ? json(hand_->board()) : json::array()},
                 {"play_info", playInfo(receiver)},
                 {"total_chips_detail", pots()},
                 {"cm_data", customizeInfo(receiver)},
                 {"total_buyin_chips", me ? me->totalBuyin : 0},
                 {"invite_code", options_.inviteCode},
                 {"round_id", roundId_},
                 {"must_straddle", options_.straddle ? 1 : 0},
                 {"op_time", options_.opTime},
                 {"group_id", options_.groupId},
                 {"group_name", options_.groupName},
                 {"carry_min_multi", options_.carryMinMulti},
                 {"carry_max_multi", options_.carryMaxMulti},
                 {"seat_limit", options_.seatLimit},
                 {"confirm_fold_flag", 0},
                 {"desk_chips", me ? chipsOf(*me) : 0},
                 {"op_active", 0},
                 {"action_code", 0},
                 {"total_call_time", options_.opTime}};
    // The fingerprint goes to those told about another's entry; the one entering gets the same
    // body without it.
    if (receiver != opUin) {
        body["fingerprint"] = fingerprint(Checked::Users);
    }
    return body;
}

// Has to be called after the new seat is in members_, since the user list and the fingerprint are
// both read from there.
void Desk::pushSitDown(std::int64_t uin) {
    pushAll(CMD::SIT_DOWN_EVT, "EvtDeskUserSitDown", [&](std::int64_t r) {
        return json{{"roomid", options_.roomid},
                    {"op_uin", uin},
                    {"next_uin", nextUin()},
                    {"player_op_past_time", pastTime()},
                    {"settle_status", settleStatus_},
                    {"users", seatedUsers(r)},
                    {"play_info", playInfo(r)},
                    {"total_chips_detail", pots()},
                    {"fingerprint", fingerprint(Checked::Users)}};
    });
}

// The member must already be without a seat when this is called, or the user list and fingerprint
// would still include them. lack_money is derived from the same reason value, so the two fields
// cannot disagree.
void Desk::pushStandUp(std::int64_t uin, StandUpReason reason) {
    pushAll(CMD::STAND_UP_RESPONSE_EVT, "EvtDeskUserStandUp", [&](std::int64_t r) {
        return json{{"deskid", options_.deskid},
                    {"roomid", options_.roomid},
                    {"dealer", dealerUin()},
                    {"dealer_seatid", button_},
                    {"op_uin", uin},
                    {"next_uin", nextUin()},
                    {"total_chips", totalChips()},
                    {"player_op_past_time", pastTime()},
                    {"settle_status", settleStatus_},
                    {"users", seatedUsers(r)},
                    {"play_info", playInfo(r)},
                    {"total_chips_detail", pots()},
                    {"lack_money", reason == StandUpReason::LackMoney},
                    {"reason", static_cast<int>(reason)},
                    {"fingerprint", fingerprint(Checked::Users)}};
    });
}

// Needs hand_ to be set up with its blinds, because the blind seats are read without a
// handRunning() check. The straddle object and a nonzero delay go out only if the desk is already
// waiting in Wait::Straddle, so that state must be set before the call. The delay is rounded up to
// a whole number: 2.5 is announced as 3.
void Desk::pushStart() {
    const bool window = wait_ == Wait::Straddle;
    pushAll(CMD::GAME_STAR_EVT, "EvtGameStart", [&](std::int64_t r) {
        const Member* me = member(r);
        json body = {{"dealer", dealerUin()},
                     {"next_uin", nextUin()},
                     {"total_chips", totalChips()},
                     {"status", 1},
                     {"dealer_seatid", button_},
                     {"must_spend", options_.ante},
                     {"previous_bet", options_.ante},
                     {"straddle_delay_time", window ? static_cast<int>(std::ceil(timing_.straddleTime)) : 0},
                     {"sb_seatid", hand_->smallBlindSeat()},
                     {"bb_seatid", hand_->bigBlindSeat()},
                     {"call_time", options_.callTimeSeconds},
                     {"users", seatedUsers(r)},
                     {"play_info", playInfo(r)},
                     {"total_buyin_chips", me ? me->totalBuyin : 0},
                     {"round_id", roundId_},
                     {"fingerprint", fingerprint(Checked::Users)}};
        if (window) {
            body["straddle"] = straddleOffer(r);
        }
        return body;
    });
}

// Needs a current hand. With a big blind of 10 the amount is 20: the straddle seat holding 15 gets
// available 0 and reason 2, and with 20 or more it gets available 1 and reason 0. Anyone else gets
// reason 1, however many chips they have, because the seat is tested first. A seatUin of 0 means
// no seat may straddle, so everyone gets reason 1. "setting" reports the member's own choice
// independently of the offer.
json Desk::straddleOffer(std::int64_t receiver) const {
    const std::int64_t seatUin = hand_->straddleSeatUin();
    const std::int64_t amount = 2 * options_.bigBlind;
    const Member* m = member(receiver);
    const HandPlayer* p = hand_->player(receiver);
    const bool mine = seatUin != 0 && receiver == seatUin;
    const bool affordable = p && p->chips >= amount;
    // reason: 0 the straddle is open to the receiver, 1 not the receiver's seat, 2 too few chips.
    return {{"available", mine && affordable ? 1 : 0},
            {"reason", !mine        ? 1
                       : affordable ? 0
                                    : 2},
            {"setting", m && m->straddle ? 1 : 0},
            {"amount", amount}};
}

// Nothing here depends on the receiver, so the body is built once and copied for each push.
void Desk::pushOccupy(const Member& m, int action) {
    const json body = {{"action", action},
                       {"occupy_time", occupyTime(m)},
                       {"op_uin", m.profile.uin},
                       {"seat_id", m.seat},
                       {"status", statusOf(m)},
                       {"reason", 0},
                       {"occupy_status", occupyStatus(m)}};
    pushAll(CMD::CMD_OCCUPY_SEAT_NOTIFY, "EvtOccupySeatNotify", [&](std::int64_t) { return body; });
}

void Desk::pushChips(const Member& m) {
    const json body = {{"uin", m.profile.uin}, {"chips", chipsOf(m)}};
    pushAll(CMD::EVENT_USER_CHIPS_CHANGE, "EvtUserChipsChange", [&](std::int64_t) { return body; });
}

// The mover must have an entry in the hand, since p is used unchecked, but need not still be a
// member: without a record the gold is 0. Chips and status come from the hand, which holds the
// result of the move.
json Desk::moverEntry(std::int64_t uin) const {
    const Member* m = member(uin);
    const HandPlayer* p = hand_->player(uin);
    return {{"uin", uin},
            {"gold", m && !m->profile.bot ? host_.gold(uin) : 0},
            {"chips", p->chips},
            {"status", p->status},
            {"call_time_using", 0}};
}

// Shared frame of the bet and fold messages. op is the same for everyone, while play_info is
// rebuilt per receiver so that each gets their own limits after the move. The fingerprint here
// also covers the board.
json Desk::moveBody(const json& op, std::int64_t receiver) const {
    return json{{"total_chips", totalChips()},
                {"next_uin", nextUin()},
                {"deskid", options_.deskid},
                {"roomid", options_.roomid},
                {"op_user", op},
                {"play_info", playInfo(receiver)},
                {"fingerprint", fingerprint(Checked::UsersCardsTotal)}};
}

// Call it once the hand has applied the bet: lastBet, lastBetKind and the mover's remaining chips
// are read back from the player record, and next_uin already names whoever acts next.
void Desk::pushBet(std::int64_t uin) {
    const HandPlayer* p = hand_->player(uin);
    json op = moverEntry(uin);
    op["round_chips"] = p->roundChips;
    op["bet_chips"] = p->lastBet;
    op["bet_type"] = p->lastBetKind;
    pushAll(CMD::FOLLOW_RESPONSE_EVT, "EvtUserFollow", [&](std::int64_t r) { return moveBody(op, r); });
}

// Unlike a bet, a fold also carries the mover's uin at the top level, so it is added to the shared
// body afterwards.
void Desk::pushFold(std::int64_t uin) {
    const json op = moverEntry(uin);
    pushAll(CMD::GIVEUP_RESPONSE_EVT, "EvtUserGiveUp", [&](std::int64_t r) {
        json body = moveBody(op, r);
        body["op_uin"] = uin;
        return body;
    });
}

void Desk::pushBoard() {
    const bool open = hand_->runningOut();
    const auto& board = hand_->board();
    // One entry for each stage of the board reached so far: four cards give entries for 3 and 4,
    // and fewer than three give an empty list.
    auto formationsOf = [&](const HandPlayer& p) {
        json list = json::array();
        for (std::size_t n = 3; n <= board.size(); ++n) {
            list.push_back({{"share_cards_num", n}, {"cards_formation", formation(p, board, n)}});
        }
        return list;
    };
    pushAll(CMD::OPEN_SHARE_CARDS_EVT, "EvtOpenShareCards", [&](std::int64_t r) {
        json users = json::array();
        for (const auto& p : hand_->players()) {
            const Member* m = member(p.uin);
            // Players of the hand who have left the desk, or no longer count as in the hand, are
            // passed over before their cards are considered.
            if (!m || !inHand(*m)) {
                continue;
            }
            // Every live hand is face up during an all-in run-out; otherwise only the receiver's own.
            if (p.uin == r || (open && p.status != kStateGiveUp)) {
                json u = {{"uin", p.uin}, {"formations", formationsOf(p)}};
                // Outside a run-out the only entry is the receiver's own, and its cards already
                // travel in play_info, so they are added here only when hands are face up.
                if (open) {
                    u["cards"] = cardList(p.cards);
                }
                users.push_back(u);
            }
        }
        // risk_result_turn_round is filled only when noNeedBoard_ was recorded at three board
        // cards and the board now has four; at other sizes it is 0, so an old result is not
        // repeated on the river.
        return json{
            {"next_uin", nextUin()},
            {"deskid", options_.deskid},
            {"roomid", options_.roomid},
            {"reverse_show_cards_order", open ? 1 : 0},
            {"risk_result_turn_round", noNeedBoard_.board == 3 && board.size() == 4 ? noNeedBoard_.type : 0},
            {"risk_result_river_round", 0},
            {"share_cards", board},
            {"play_info", playInfo(r)},
            {"total_chips_detail", pots()},
            {"users", users},
            {"fingerprint", fingerprint(Checked::UsersCardsTotal)}};
    });
}

// outcome.won and outcome.hands are indexed like hand_->players(), so the order of players must
// not change between settling and this call. What is common to all receivers is built first; user
// entries and play_info are built per receiver.
void Desk::pushResult(const HandOutcome& outcome) {
    const auto& players = hand_->players();
    json result = json::array();
    for (const auto& pot : outcome.pots) {
        json settle = json::array();
        // winners and shares run in parallel: shares[i] is what winners[i] takes from this pot.
        for (std::size_t i = 0; i < pot.winners.size(); ++i) {
            settle.push_back({{"uin", pot.winners[i]}, {"chips", pot.shares[i]}});
        }
        result.push_back({{"chips", pot.chips}, {"settle", settle}});
    }
    json profits = json::array();
    for (std::size_t i = 0; i < players.size(); ++i) {
        // Net result, not winnings: 300 won after putting in 120 is sent as 180, and a loser who
        // put in 120 is sent as -120.
        profits.push_back({{"uin", players[i].uin}, {"chips", outcome.won[i] - players[i].contributed}});
    }
    // Both arrays follow the order of outcome.runs, so the same index in each refers to the same
    // run of the board.
    json runBoards = json::array(), runWinners = json::array();
    for (const BoardRun& run : outcome.runs) {
        runBoards.push_back({{"share_card", run.dealt}});
        runWinners.push_back({{"winners", run.pot.winners}});
    }
    pushAll(CMD::RESULT_EVT, "EvtGameOver", [&](std::int64_t r) {
        json users = json::array();
        for (const Member* m : seatedMembers()) {
            // Starts from the ordinary face-down entry; the loop below then replaces status and
            // cards for those who took part. A seated member who sat the hand out keeps the plain
            // entry.
            json u = userEntry(*m, r, false);
            for (std::size_t i = 0; i < players.size(); ++i) {
                if (players[i].uin != m->profile.uin || !inHand(*m)) {
                    continue;
                }
                u["status"] = players[i].status;
                const auto& shown = outcome.hands[i];
                if (shown) {
                    u["cards"] = cardList(players[i].cards);
                    u["max_cards"] = json(std::vector<int>(shown->best.begin(), shown->best.end()));
                    u["max_cards_formation"] = shown->type;
                    json boards = json::array();
                    for (const BoardRun& run : outcome.runs) {
                        // A player without a hand in a given run gets no entry for it, and
                        // multi_cards is omitted altogether if no run yields one.
                        if (const HandValue* v = run.handOf(players[i].uin)) {
                            boards.push_back({{"max_cards", std::vector<int>(v->best.begin(), v->best.end())},
                                              {"max_cards_formation", v->type}});
                        }
                    }
                    if (!boards.empty()) {
                        u["multi_cards"] = boards;
                    }
                } else {
                    // A hand not shown at the showdown (folded, or won uncontested) is not revealed:
                    // the table would draw a listed card it may not know as a card laid open.
                    u["cards"] = json::array();
                    // Only the owner learns the type of an unshown hand, and only from the flop
                    // on; the cards themselves reach the owner through play_info.
                    if (m->profile.uin == r && hand_->board().size() >= 3) {
                        u["max_cards_formation"] =
                            formation(players[i], hand_->board(), hand_->board().size());
                    }
                }
            }
            users.push_back(u);
        }
        json info = playInfo(r);
        const HandPlayer* own = hand_->player(r);
        for (std::size_t i = 0; i < players.size(); ++i) {
            // A hand not shown at the showdown may be shown now.
            if (own && players[i].uin == r && !outcome.hands[i]) {
                info["show_cards"] = 1;
            }
        }
        // An agreed way takes precedence. Failing that, any purchase reports kWayInsurance, and
        // with no purchases either the value is 0.
        const int riskType = agreedWay_ != kWayChoose ? agreedWay_ : purchases_.empty() ? 0 : kWayInsurance;
        // show_rest_cards is 1 when the hand stopped before the fifth board card without being run
        // out: a hand won by folds on a four-card board gives 1, a complete board gives 0.
        // next_uin is fixed at -1 because nobody acts after the result.
        return json{{"next_uin", -1},
                    {"deskid", options_.deskid},
                    {"roomid", options_.roomid},
                    {"risk_type", riskType},
                    {"settle_status", settleStatus_},
                    {"show_rest_cards", hand_->board().size() < 5 && outcome.runs.empty() ? 1 : 0},
                    {"users", users},
                    {"winners", outcome.winners},
                    {"result", result},
                    {"play_info", info},
                    {"remain_time", remainTime()},
                    {"net_profits", profits},
                    {"claim_list", claims_},
                    {"round_id", roundId_},
                    {"share_cards", hand_->board()},
                    {"multi_share_cards", runBoards},
                    {"multi_winners", runWinners}};
    });
}

// The leaver's entry is built from the passed record with a fixed standing status, so it does not
// depend on a lookup in members_.
void Desk::pushExit(const Member& leaver, int reason, const std::string& prompt) {
    const std::int64_t uin = leaver.profile.uin;
    json op = {{"uin", uin},
               {"gold", leaver.profile.bot ? 0 : host_.gold(uin)},
               {"chips", leaver.chips},
               {"status", kStateStand}};
    // Kept as a named function because it serves twice: for the audience and for the leaver. The
    // fingerprint leaves out the leaver's uin in both cases.
    auto body = [&](std::int64_t r) {
        return json{{"total_chips_detail", pots()},
                    {"op_user", op},
                    {"play_info", playInfo(r)},
                    {"deskid", options_.deskid},
                    {"dealer", dealerUin()},
                    {"dealer_seatid", button_},
                    {"next_uin", nextUin()},
                    {"total_chips", totalChips()},
                    {"player_op_past_time", pastTime()},
                    {"roomid", options_.roomid},
                    {"prompt", prompt},
                    {"settle_status", settleStatus_},
                    {"reason", reason},
                    {"fingerprint", fingerprint(Checked::Users, uin)}};
    };
    pushAll(CMD::EXIT_RESPONSE_EVT, "EvtUserExit", body);
    // The leaver is addressed directly, without relying on audience() to list them. Bots and
    // members who are not present are skipped, by the same test audience() uses.
    if (!leaver.profile.bot && leaver.present) {
        host_.push(uin, CMD::EXIT_RESPONSE_EVT, "EvtUserExit", body(uin));
    }
}

} // namespace srv
