// Desk: the leader's requests on the running all-in order: the way chosen, the live choice, back
// to choosing, time bought, the insurance purchase. Each is taken only from the leader, with the
// order's id, in the way in force; anything else is refused and changes nothing.
#include "server/desk/Desk.h"

#include "server/desk/ErrorCode.h"
#include "server/poker/BoardRuns.h"
#include "src/res/config/CMD.h"

#include <algorithm>
#include <set>

namespace srv {

namespace {

using nlohmann::json;

} // namespace

// Takes the leader's requests in one pattern: orderCheck first, then the request's own tests, and
// only then a change and a notice to the desk, so a refusal returns an error code and leaves
// order_ as it was. A kOk from orderCheck also guarantees that *order_ exists and that the asker
// is a member, which the callers rely on. The way moves between choosing and one open way, while
// the live choice is only echoed, not stored. Dealing on and any accepted answer to the insurance
// offer close the order through endAllInOrder, after which references into it are dead.
int Desk::orderCheck(std::int64_t uin, const std::string& orderId) const {
    if (!member(uin)) {
        return kErrNotAtDesk;
    }
    if (!order_ || order_->id != orderId) {
        return kErrNoAllInOrder;
    }
    return order_->leader == uin ? kOk : kErrNotAllInLeader;
}

// Here kWayChoose as the type means dealing on, not a return to the choice; that is
// backToAllInChoice.
int Desk::chooseAllInWay(std::int64_t uin, const std::string& orderId, int type) {
    if (const int rc = orderCheck(uin, orderId); rc != kOk) {
        return rc;
    }
    AllInOrder& o = *order_;
    const bool open = type == kWayChoose || (type == kWayInsurance && options_.insurance) ||
                      (type == kWaySplit && o.canDivide) || (type == kWayRuns && o.canRuns);
    if (o.proposal) {
        return kErrProposalPending;
    }
    // Dealing on is open from every way's panel, but for an order whose outs must all be insured.
    const bool dealOn = type == kWayChoose && !o.buyAllOuts;
    // A way can be entered only from the choice: with insurance in force a request for the split
    // is refused even if canDivide is set, until the leader goes back. In an order that must
    // insure all outs, dealing on is refused here too.
    if (!dealOn && (o.way != kWayChoose || !open)) {
        return kErrAllInWayClosed;
    }
    // Sent before the order closes, so the tables hear the choice before whatever afterChange
    // brings.
    pushAll(CMD::CMD_USER_INSURANCE_TYPE_NOTIFY, "EvtUserInsuranceTypeNotify", [&](std::int64_t) {
        return json{{"type", type}};
    });
    if (type == kWayChoose) {
        endAllInOrder(); // deal on
    } else {
        // The deadline is left alone: choosing a way gives no new time.
        o.way = type;
    }
    return kOk;
}

// Shows the others what the leader is setting on his panel. Nothing is kept, so a later purchase
// or proposal must carry its own figures and is checked afresh.
int Desk::allInAction(std::int64_t uin, const AllInAction& action) {
    if (const int rc = orderCheck(uin, action.orderId); rc != kOk) {
        return rc;
    }
    const AllInOrder& o = *order_;
    if (o.way == kWayChoose) {
        return kErrAllInWayClosed;
    }
    if (o.way == kWayInsurance) {
        // The set drops duplicates, so a size that differs from the request's reveals them: cards
        // 5, 5, 9 give 2 against 3 and are refused. An empty list passes, as the leader may have
        // chosen nothing yet. orderGold is here a slider position from 0 to kFractionUnits, not
        // chips.
        const std::set<int> chosen(action.buyCards.begin(), action.buyCards.end());
        const bool outsOnly = std::all_of(chosen.begin(), chosen.end(), [&](int c) {
            return std::binary_search(o.outs.begin(), o.outs.end(), c);
        });
        if (!outsOnly || chosen.size() != action.buyCards.size() || action.orderGold < 0 ||
            action.orderGold > InsuranceMath::kFractionUnits) {
            return kErrBadInsurance;
        }
    }
    json potGold = json::array();
    if (o.way == kWaySplit || o.way == kWayRuns) {
        // The live choice of a split share or a run count, echoed with the parts the desk computes.
        const bool runs = o.way == kWayRuns;
        const bool count =
            action.multicardCount >= BoardRuns::kMinRuns && action.multicardCount <= BoardRuns::kMaxRuns;
        // The gold for runs depends on the pot alone, a pot of 500 giving 500 and 0, so the run
        // count needs its own test below. A split fails here if the share cannot divide the pot.
        const auto gold =
            runs ? proposalGold(kWayRuns, kRunsShare) : proposalGold(kWaySplit, action.divideCount);
        if ((runs && !count) || !gold) {
            return kErrBadProposal;
        }
        potGold = *gold;
    }
    const json body = {{"uin", uin},
                       {"order_gold", action.orderGold},
                       {"bought", action.bought},
                       {"order_id", o.id},
                       {"type", o.way},
                       {"divide_count", action.divideCount},
                       {"multicard_count", action.multicardCount},
                       {"buy_cards", action.buyCards},
                       {"pot_gold", potGold}};
    pushAll(CMD::CMD_USER_INSURANCE_ACTION_NOTIFY, "EvtUserInsuranceActionNotify",
            [&](std::int64_t) { return body; });
    return kOk;
}

int Desk::backToAllInChoice(std::int64_t uin, const std::string& orderId) {
    if (const int rc = orderCheck(uin, orderId); rc != kOk) {
        return rc;
    }
    AllInOrder& o = *order_;
    if (o.proposal) {
        return kErrProposalPending;
    }
    // An order with a single way, or one that must insure all outs, never had a choice to go back
    // to.
    if (!o.choosable || o.way == kWayChoose) {
        return kErrAllInWayClosed;
    }
    o.way = kWayChoose;
    pushAll(CMD::CMD_USER_INSURANCE_MAIN_NOTIFY, "EvtUserInsuranceMainNotify",
            [](std::int64_t) { return json::object(); });
    return kOk;
}

int Desk::buyAllInTime(std::int64_t uin, const std::string& orderId) {
    if (const int rc = orderCheck(uin, orderId); rc != kOk) {
        return rc;
    }
    AllInOrder& o = *order_;
    if (o.proposal) {
        return kErrProposalPending; // the countdown stands still: there is no time to buy
    }
    if (o.delayLeft <= 0) {
        return kErrAllInTimeUsedUp;
    }
    const std::int64_t price = o.delayPrice();
    const Member* m = member(uin);
    // The charge comes last in the condition, so gold is taken only when there is a price and the
    // leader is no bot; if it fails, neither the count nor the deadline has moved.
    if (price > 0 && !m->profile.bot && !host_.takeGold(uin, price)) {
        return kErrNotEnoughGold;
    }
    --o.delayLeft;
    // Added to the deadline, not counted from now, so time not yet used is kept: 6 s left and a
    // grant of 20 make 26.
    o.deadline += timing_.allInGrant;
    // A due time that belongs to another kind of wait must not be overwritten.
    if (wait_ == Wait::Order) {
        due_ = orderDue();
    }
    const json body = {{"left_time", timing_.allInGrant}, {"left_count", o.delayLeft}};
    pushAll(CMD::CMD_USER_INSURANCE_DELAY_NOTIFY, "EvtUserInsuranceDelayNotify",
            [&](std::int64_t) { return body; });
    return kOk;
}

// Also takes the leader's refusal: with bought at 0 nothing is recorded, the notice carries zero
// figures and the order closes just the same.
int Desk::buyInsurance(std::int64_t uin, const InsuranceRequest& r, nlohmann::json& answer) {
    if (const int rc = orderCheck(uin, r.orderId); rc != kOk) {
        return rc;
    }
    const AllInOrder& o = *order_;
    if (o.way != kWayInsurance) {
        return kErrAllInWayClosed;
    }
    InsurancePurchase p;
    p.orderId = o.id;
    p.uin = uin;
    // Must agree with claimInsurance, which settles round 1 when the board has 4 cards and round 2
    // when it has 5.
    p.round = o.boardSize == 3 ? 1 : 2;
    p.pot = o.terms.pot;
    if (r.bought) {
        std::vector<int> chosen = r.buyCards;
        // The duplicate test, the subset test, the set difference and later the card search in
        // claimInsurance all need sorted cards.
        std::sort(chosen.begin(), chosen.end());
        const bool distinct = std::adjacent_find(chosen.begin(), chosen.end()) == chosen.end();
        const bool outsOnly = std::includes(o.outs.begin(), o.outs.end(), chosen.begin(), chosen.end());
        if (chosen.empty() || !distinct || !outsOnly || (o.buyAllOuts && chosen.size() != o.outs.size())) {
            return kErrBadInsurance;
        }
        // Chosen and remaining outs are each priced by their own count: of 8 outs with 5 chosen,
        // the payout uses the odds for 5 and the refund those for 3.
        const InsuranceMath::Odds odds = oddsFor(chosen.size());
        const std::size_t left = o.outs.size() - chosen.size();
        p.restOdds = oddsFor(left);
        const std::int64_t cap = o.terms.cap(odds);
        p.premium = r.orderGold;
        p.payout = InsuranceMath::payout(p.premium, odds);
        p.systemBack =
            InsuranceMath::refund(p.premium, static_cast<std::int64_t>(left), p.restOdds, o.buyAllOuts);
        // If the cap lies below the minimum, the minimum itself stays allowed: with minBuy 50 and
        // a cap of 30 only 50 passes, with a cap of 400 anything from 50 to 400. The payout and
        // refund sent must equal the desk's own, so both sides have to agree on the figures.
        const bool inRange = p.premium >= o.terms.minBuy && p.premium <= std::max(cap, o.terms.minBuy);
        if (!odds.positive() || !inRange || p.payout != r.claimGold || p.systemBack != r.systemBack) {
            return kErrBadInsurance;
        }
        p.chosen = chosen;
        // Kept for claimInsurance, which pays from the system refund when one of these outs comes.
        std::set_difference(o.outs.begin(), o.outs.end(), chosen.begin(), chosen.end(),
                            std::back_inserter(p.rest));
    } else if (o.buyAllOuts) {
        return kErrBadInsurance; // every out must be insured
    }
    // Built while p and the order are intact: p is moved from below, and closing the order
    // destroys o.
    const json body = {{"uin", uin},           {"order_gold", p.premium}, {"bought", r.bought ? 1 : 0},
                       {"has_next", 0},        {"order_id", o.id},        {"finished", 1},
                       {"be_canceled", 0},     {"left_time", 0},          {"payout_money", p.payout},
                       {"buy_cards", p.chosen}};
    answer = {{"uin", uin}, {"order_id", o.id}, {"order_gold", p.premium}, {"bought", r.bought ? 1 : 0}};
    // Recorded before the order closes, so the purchase is in place when the next card is settled.
    // No gold moves here; settleInsurance takes the premium at the hand's end.
    if (r.bought) {
        purchases_.push_back(std::move(p));
    }
    pushAll(CMD::CMD_NOTIFY_BUY_INSURANCE, "EvtNotifyBuyInsurance", [&](std::int64_t) { return body; });
    endAllInOrder();
    return kOk;
}

} // namespace srv
