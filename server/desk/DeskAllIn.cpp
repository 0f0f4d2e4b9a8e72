// Desk: the all-in order of a street. Once the betting is over with cards to come and two or more
// hands live, at a board of 3 or 4 on a desk with an all-in option, the desk looks for the player
// ahead and the outs against him; with both it opens an order and waits for the leader's decision,
// its countdown, or a bot leader's play; then it deals on.
#include "server/desk/Desk.h"

#include "server/desk/ErrorCode.h"
#include "server/desk/OddsSheet.h"
#include "server/net/ServerLog.h"
#include "src/res/config/CMD.h"

#include <algorithm>
#include <cmath>

namespace srv {

namespace {

using nlohmann::json;

// Runs one all-in order from opening to close on shared desk state: order_ holds the order, wait_
// and due_ say what the desk waits for and until when, and orderBoard_ keeps the board size last
// handled. openAllInOrder fills order_ and takes due_ from orderDue; allInOrderTime then acts on
// the moment that has come and renews due_ while the order lives. Timeouts, purchases and dealing
// on close it through endAllInOrder, which passes control to afterChange. Apart from opening and
// closing, the order's functions read *order_ unchecked, so they need an open order.
constexpr double kOrderGrace = AllInOrder::kGrace;

} // namespace

// The comparison with orderBoard_ lets each board size be handled once: after the flop it holds 3,
// so the order is not due again until the board has 4 cards. clearInsurance sets it back to 0.
bool Desk::allInOrderDue() const {
    const std::size_t board = hand_->board().size();
    const bool option = options_.insurance || options_.needProtocolpool || options_.needMultiplecard;
    return option && hand_->runningOut() && (board == 3 || board == 4) &&
           orderBoard_ != static_cast<int>(board);
}

// The position in this list matters: the leader's index and the outs by hand both refer to it. The
// outs stay 0 until openAllInOrder fills them.
std::vector<AllInUser> Desk::liveHands() const {
    std::vector<AllInUser> users;
    for (const HandPlayer& p : hand_->players()) {
        if (p.status == kStateInGame || p.status == kStateAllIn) {
            users.push_back({p.uin, p.seatid, p.cards, 0});
        }
    }
    return users;
}

void Desk::openAllInOrder() {
    const std::vector<int>& board = hand_->board();
    // Set before any early return, so a street that opens no order also counts as handled and
    // allInOrderDue does not ask for it again.
    orderBoard_ = static_cast<int>(board.size());
    std::vector<AllInUser> users = liveHands();
    if (users.size() < 2) {
        return;
    }
    std::vector<HoleCards> hands;
    for (const AllInUser& u : users) {
        hands.push_back(u.cards);
    }
    // lead is an index into hands, and so into users, not a uin or a seat.
    const auto lead = Equity::leader(hands, board);
    const Outs outs = lead ? Equity::outs(hands, board, *lead) : Outs{};
    if (!lead || outs.cards.empty()) {
        // Nobody ahead (type 2) or nothing can pass him (type 1): no order on this street.
        const int type = lead ? 1 : 2;
        noNeedBoard_ = {orderBoard_, type};
        pushAll(CMD::CMD_NO_NEED_BUY_INSURANCE_NOTIFY, "EvtNoNeedBuyInsuranceNotify", [&](std::int64_t) {
            return json{{"type", type}};
        });
        return;
    }
    for (std::size_t i = 0; i < users.size(); ++i) {
        users[i].outs = outs.byHand[i];
    }
    const std::int64_t leader = users[*lead].uin;
    const bool headsUp = users.size() == 2;
    const std::vector<OddsRow> sheet = oddsSheet();
    const InsuranceMath::Odds total =
        InsuranceMath::lookupOdds(sheet, static_cast<std::int64_t>(outs.cards.size()))
            .value_or(InsuranceMath::Odds{});

    // The turn after insurance bought on the flop: the leader insures every out again, at least
    // the premium that gives the flop premium back.
    const InsurancePurchase* flop = nullptr;
    // Round 1 marks a purchase made at a board of 3. The pointer into purchases_ holds only while
    // nothing is added there, which is so until its last use below.
    for (const InsurancePurchase& p : purchases_) {
        if (p.round == 1 && p.uin == leader && orderBoard_ == 4) {
            flop = &p;
        }
    }
    // Without positive odds buyInsurance would refuse to insure all the outs, so the order then
    // stays an ordinary one.
    const bool forced = flop && options_.insurance && total.positive();

    AllInOrder order;
    // Desk 12, round 7, third order gives "12-7-3". The rising last part keeps a late request for
    // an earlier order from matching this one.
    order.id =
        std::to_string(options_.deskid) + "-" + std::to_string(roundId_) + "-" + std::to_string(++orderSeq_);
    order.leader = leader;
    order.users = users;
    order.outs = outs.cards;
    order.boardSize = orderBoard_;
    order.canDivide = headsUp && options_.needProtocolpool;
    order.canRuns = headsUp && options_.needMultiplecard;
    // With insurance and split on and runs off, two players have 2 ways and start at kWayChoose;
    // three players have only insurance, so the order starts in it at once.
    const int ways = (options_.insurance ? 1 : 0) + (order.canDivide ? 1 : 0) + (order.canRuns ? 1 : 0);
    if (ways == 0) {
        return; // a split or several runs only between two players: nothing to offer three
    }
    order.buyAllOuts = forced;
    order.choosable = ways >= 2 && !forced;
    order.way = forced || ways == 1 ? (options_.insurance ? kWayInsurance
                                       : order.canDivide  ? kWaySplit
                                                          : kWayRuns)
                                    : kWayChoose;
    // If the leader is A, a pot of 300 open to A, B and C counts, a side pot of 100 open to B and
    // C does not, nor does one that A alone may win: the result is 300.
    std::int64_t pot = 0;
    for (const Pot& p : hand_->currentPots()) {
        // An uncalled bet, or dead money only one player may win, is not at stake.
        if (p.eligible.size() >= 2 && std::count(p.eligible.begin(), p.eligible.end(), leader)) {
            pot += p.chips;
        }
    }
    order.stake = hand_->player(leader)->contributed;
    // A forced order starts from the premium that covers the flop's, but never below 1 even if the
    // cover comes to 0; other orders start from the small blind.
    const std::int64_t least = forced
                                   ? std::max(InsuranceMath::coverOf(flop->premium, total), std::int64_t{1})
                                   : options_.smallBlind;
    order.terms = {pot, least, pot, orderBoard_, total};
    order.percent = Equity::sharePercent(Equity::completions(hands, board), *lead);
    order.delayTime = timing_.allInDelay;
    order.delayLeft = order.delayTotal = kAllInDelayUses;

    const ScenarioAllIn* plan = script_ ? &script_->allIn : nullptr;
    // A scenario may hold the countdown back. The deadline set below is then only provisional:
    // allInOrderTime replaces it at the release.
    if (plan && plan->freeze > 0) {
        order.frozen = true;
        order.releaseAt = now_ + plan->freeze;
    }
    // Clients are told delayTime alone; the desk waits the grace on top, so an answer sent in the
    // last moment still counts.
    order.deadline = now_ + order.delayTime + kOrderGrace;
    // Only a bot leader gets a step time. Otherwise the deadline alone drives the order, as
    // orderDue reads a botDue of 0 as no step.
    const Member* lm = member(leader);
    if (lm && lm->profile.bot) {
        order.botDue = now_ + timing_.thinkTime;
        order.botDelays = plan ? plan->delays : 0;
    }

    // The bets of the street that closed go to the pot first.
    bool bets = false;
    for (const HandPlayer& p : hand_->players()) {
        bets = bets || p.roundChips > 0;
    }
    if (bets) {
        pushAll(CMD::CMD_TOTALCHIPS_DETAIL_NOTIFY, "EvtTotalchipsDetailNotify", [&](std::int64_t) {
            return json{{"total_chips_detail", pots()}};
        });
    }
    // orderBody and orderDue read *order_, so the order must be stored before either is called;
    // the local one is moved from and no longer usable.
    order_ = std::move(order);
    const json info = orderBody();
    pushAll(CMD::CMD_INRSURANCE_ORDER_INFO, "EvtInrsuranceOrderInfo", [&](std::int64_t) { return info; });
    const json shown = info["users"];
    for (std::int64_t r : audience()) {
        if (r != leader) {
            host_.push(r, CMD::CMD_LING_XIAN_INSURANCE, "EvtLingXianInsurance",
                       json{{"delay_time", order_->delayTime}, {"users", shown}});
        }
    }
    wait_ = Wait::Order;
    turnUin_ = -1;
    due_ = orderDue();
}

// A player with a live hand may no longer be a member of the desk; his entry then has an empty
// name and portrait but keeps his cards and outs. Premiums that cannot be worked out are sent as
// 0.
nlohmann::json Desk::orderBody() const {
    const AllInOrder& o = *order_;
    json users = json::array();
    for (const AllInUser& u : o.users) {
        const Member* m = member(u.uin);
        users.push_back({{"uin", u.uin},
                         {"nick_name", m ? m->profile.nick : ""},
                         {"seatid", u.seat},
                         {"outs_num", u.outs},
                         {"portrait", m ? m->profile.portrait : ""},
                         {"sex", m ? m->profile.sex : 0},
                         {"cards", json::array({u.cards[0], u.cards[1]})}});
    }
    const InsuranceMath::Terms& t = o.terms;
    const std::int64_t cap = t.openingCap();
    return json{{"order_id", o.id},
                {"outs_probability", o.percent},
                {"claim_odds", t.totalOdds.value()},
                {"max_buy_gold", t.maxBuy},
                {"dengli_buy_gold", t.equalProfit(t.totalOdds, cap).value_or(0)},
                {"baoben_buy_gold", t.breakEven(o.stake, t.totalOdds, cap).value_or(0)},
                {"min_buy_gold", t.minBuy},
                {"delay_time", o.delayTime},
                {"pool_gold", 0},
                {"bet_chips", o.stake},
                {"buy_all_outs", o.buyAllOuts ? 1 : 0},
                {"can_divide", o.canDivide ? 1 : 0},
                {"can_multi_card", o.canRuns ? 1 : 0},
                {"ahead_uid", o.leader},
                {"delay_money", o.delayPrice()},
                {"delay_left_count", o.delayLeft},
                {"divide_count", kEvenSplit},
                {"risk_type", o.way},
                {"resume_timer", o.frozen ? 0 : 1},
                {"pot_chips_list", json::array({t.pot})},
                {"outs_cards_list", o.outs},
                {"users", users}};
}

// A pending proposal comes first, then a freeze, and only then the order's own times, since the
// countdown stands still under the first two. With a deadline of 130 and botDue 118 the result is
// 118; with botDue 0 it is 130.
double Desk::orderDue() const {
    const AllInOrder& o = *order_;
    if (o.proposal) {
        return o.proposal->botDue > 0 ? std::min(o.proposal->botDue, o.proposal->lapse) : o.proposal->lapse;
    }
    if (o.frozen) {
        return o.releaseAt;
    }
    return o.botDue > 0 ? std::min(o.botDue, o.deadline) : o.deadline;
}

void Desk::allInOrderTime() {
    AllInOrder& o = *order_;
    // Set before the handlers run, because refuseProposal and buyAllInTime renew due_ only while
    // wait_ is Order.
    wait_ = Wait::Order;
    if (o.proposal) {
        proposalTime();
        // The answer may have settled the hand and destroyed the order, so o must not be touched
        // here; order_ itself is asked instead.
        if (order_ && wait_ == Wait::Order) {
            due_ = orderDue();
        }
        return;
    }
    if (o.frozen) {
        if (now_ < o.releaseAt) {
            due_ = orderDue();
            return;
        }
        o.frozen = false;
        // The leader gets the full time from the release, however long the freeze was.
        o.deadline = now_ + o.delayTime + kOrderGrace;
        const int left = o.delayTime;
        pushAll(CMD::CMD_ASYNC_BUYINSURANCE_TIME_NOTIFY, "EvtAsyncBuyinsuranceTimeNotify", [&](std::int64_t) {
            return json{{"left_time", left}};
        });
        // Counted anew from the release; the step time set at the opening may already have passed
        // during the freeze.
        if (o.botDue > 0) {
            o.botDue = now_ + timing_.thinkTime;
        }
    } else if (now_ >= o.deadline) {
        // When the deadline and a bot's step have both come, the deadline wins and the bot does
        // not act.
        allInTimeOut();
        return;
    } else if (o.botDue > 0 && now_ >= o.botDue) {
        botLeaderStep();
        // The step may have closed the order, which leaves o dangling and orderDue with nothing to
        // read.
        if (!order_) {
            return;
        }
    }
    due_ = orderDue();
}

// An ordinary order that runs out is closed with nothing bought. Only one whose outs must all be
// insured goes through a purchase first.
void Desk::allInTimeOut() {
    pushAll(CMD::CMD_RISKCONTROLTIMEOUT_NOTIFY, "EvtRiskcontroltimeoutNotify",
            [](std::int64_t) { return json::object(); });
    const AllInOrder& o = *order_;
    if (o.buyAllOuts) {
        // Every out must be insured: the desk buys them all at the least premium.
        InsuranceRequest all;
        all.orderId = o.id;
        all.bought = 1;
        all.buyCards = o.outs;
        const InsuranceMath::Odds odds = oddsFor(o.outs.size());
        all.orderGold = o.terms.held(o.terms.minBuy, o.terms.cap(odds));
        // Worked out with the same odds as in buyInsurance, which compares the claim exactly and
        // refuses any difference.
        all.claimGold = InsuranceMath::payout(all.orderGold, odds);
        json answer;
        // A successful purchase has already closed the order, so closing it here again would run
        // afterChange twice. A refused one falls through, so the hand still goes on.
        if (buyInsurance(o.leader, all, answer) == kOk) {
            return;
        }
    }
    endAllInOrder();
}

// The order is cleared before afterChange runs, so the desk goes on with no order open. Callers
// must not use a reference into *order_ after this.
void Desk::endAllInOrder() {
    order_.reset();
    wait_ = Wait::None;
    afterChange();
}

// A count of outs with no row on the sheet gives default odds instead of failing; callers test
// positive() where it matters.
InsuranceMath::Odds Desk::oddsFor(std::size_t outs) {
    return InsuranceMath::lookupOdds(oddsSheet(), static_cast<std::int64_t>(outs))
        .value_or(InsuranceMath::Odds{});
}

} // namespace srv
