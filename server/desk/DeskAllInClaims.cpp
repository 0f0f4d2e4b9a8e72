// Desk: insurance as the cards come and at the hand's end. The card after an insured board decides
// each purchase: a chosen out pays its payout, an out left out pays what the system refund buys,
// any other card pays nothing. At the hand's end the leader is paid the claims and gives the
// premiums from what he then holds, never more; the desk's insurer keeps the difference.
#include "server/desk/Desk.h"

#include "server/desk/ErrorCode.h"

#include "src/res/config/CMD.h"

#include <algorithm>

namespace srv {

namespace {

using nlohmann::json;

bool holds(const std::vector<int>& cards, int card) {
    return std::binary_search(cards.begin(), cards.end(), card);
}

} // namespace

void Desk::claimInsurance() {
    const std::vector<int>& board = hand_->board();
    const int round = board.size() == 4 ? 1 : board.size() == 5 ? 2 : 0;
    json list = json::array();
    for (InsurancePurchase& p : purchases_) {
        if (p.round != round || p.claimed) {
            continue;
        }
        const int card = board.back();
        p.claimed = true;
        p.claim = holds(p.chosen, card) ? p.payout
                  : holds(p.rest, card) ? InsuranceMath::payout(p.systemBack, p.restOdds)
                                        : 0;
        const json claim = {{"uin", p.uin},      {"claim_gold", p.claim},   {"order_id", p.orderId},
                            {"withdraw", 0},     {"deduct_gold", p.cost()}, {"insurance_round", p.round},
                            {"pot_chips", p.pot}};
        list.push_back(claim);
        claims_.push_back(claim);
    }
    if (!list.empty()) {
        pushAll(CMD::CMD_CLAIM_INSURANCE, "EvtClaimInsurance", [&](std::int64_t) {
            return json{{"claim_list", list}};
        });
    }
}

std::int64_t Desk::settleInsurance(std::int64_t uin, std::int64_t held) {
    std::int64_t claims = 0, premiums = 0;
    for (const InsurancePurchase& p : purchases_) {
        if (p.uin == uin) {
            claims += p.claim;
            premiums += p.cost();
        }
    }
    if (claims == 0 && premiums == 0) {
        return held;
    }
    held += claims;
    const std::int64_t taken = std::min(premiums, held);
    held -= taken;
    insurer_.claims += claims;
    insurer_.premiums += taken;
    insuranceNet_[uin] = claims - taken;
    return held;
}

void Desk::clearInsurance() {
    purchases_.clear();
    claims_ = json::array();
    insuranceNet_.clear();
    order_.reset();
    orderBoard_ = 0;
    noNeedBoard_ = {};
}

} // namespace srv
