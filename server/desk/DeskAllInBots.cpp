// Desk: a bot ahead in an all-in order. It plays one step a think time apart: the way (insurance or
// dealing on) while the ways are open, then one live choice of outs and premium, then its decision
// (seeded by the desk's random numbers). A scenario hand's "allin" block fixes what it does: the
// way, how many outs, the premium, whether it buys, time-bank uses first.
#include "server/desk/Desk.h"

#include "server/desk/ErrorCode.h"
#include "server/poker/Deck.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace srv {

namespace {

using nlohmann::json;

} // namespace

void Desk::botLeaderStep() {
    AllInOrder& o = *order_;
    const ScenarioAllIn plan = script_ ? script_->allIn : ScenarioAllIn{};
    const std::int64_t leader = o.leader;
    const std::string id = o.id;
    o.botDue = now_ + timing_.thinkTime;
    if (o.botDelays > 0) {
        --o.botDelays;
        buyAllInTime(leader, id);
        return;
    }
    if (o.way == kWayChoose) {
        int way = plan.way;
        if (way < 0) {
            // One of the open ways three times in four, else dealing on.
            std::vector<int> open;
            for (auto [w, on] : {std::pair{kWayInsurance, options_.insurance != 0},
                                 std::pair{kWaySplit, o.canDivide}, std::pair{kWayRuns, o.canRuns}}) {
                if (on) {
                    open.push_back(w);
                }
            }
            way = !open.empty() && Deck::uniform(rng_, 4) != 0 ? open[Deck::uniform(rng_, open.size())]
                                                               : kWayChoose;
        }
        if (chooseAllInWay(leader, id, way) != kOk) {
            chooseAllInWay(leader, id, kWayChoose);
        }
        return;
    }
    if (o.way != kWayInsurance) {
        botProposalStep();
        return;
    }
    if (o.botSteps == 0) {
        // The live choice: all outs or the first few, and a premium on the slider.
        std::size_t n = o.outs.size();
        if (o.buyAllOuts) {
            n = o.outs.size();
        } else if (plan.outs > 0) {
            n = std::min<std::size_t>(static_cast<std::size_t>(plan.outs), o.outs.size());
        } else if (Deck::uniform(rng_, 3) == 0) {
            n = 1 + static_cast<std::size_t>(Deck::uniform(rng_, o.outs.size()));
        }
        while (n > 1 && !oddsFor(n).positive()) {
            --n; // a count the sheet leaves unpaid cannot be bought
        }
        o.botOuts.assign(o.outs.begin(), o.outs.begin() + static_cast<std::ptrdiff_t>(n));
        const std::int64_t cap = o.terms.cap(oddsFor(n));
        o.botFraction =
            plan.premium > 0
                ? o.terms.amountFraction(plan.premium, cap)
                : static_cast<std::int64_t>(Deck::uniform(rng_, InsuranceMath::kFractionUnits + 1));
        o.botSteps = 1;
        allInAction(leader, {id, 0, o.botFraction, o.botOuts, 0, 0});
        return;
    }
    // The decision: buy the live choice, or deal on (never when every out must be bought).
    const bool dealOn = !o.buyAllOuts && (plan.buy ? !*plan.buy : Deck::uniform(rng_, 3) == 0);
    InsuranceRequest buy;
    buy.orderId = id;
    json answer;
    if (!dealOn) {
        const std::size_t n = o.botOuts.size();
        const InsuranceMath::Odds odds = oddsFor(n);
        const std::int64_t cap = o.terms.cap(odds);
        buy.bought = 1;
        buy.buyCards = o.botOuts;
        buy.orderGold =
            plan.premium > 0 ? o.terms.held(plan.premium, cap) : o.terms.premium(o.botFraction, cap);
        buy.claimGold = InsuranceMath::payout(buy.orderGold, odds);
        const std::size_t left = o.outs.size() - n;
        buy.systemBack = InsuranceMath::refund(buy.orderGold, static_cast<std::int64_t>(left), oddsFor(left),
                                               o.buyAllOuts);
        if (buyInsurance(leader, buy, answer) == kOk) {
            return;
        }
    }
    buy = InsuranceRequest{};
    buy.orderId = id;
    if (buyInsurance(leader, buy, answer) != kOk && order_) {
        o.botDue = 0; // nothing it may do: the countdown decides
    }
}

void Desk::botProposalStep() {
    AllInOrder& o = *order_;
    const ScenarioAllIn plan = script_ ? script_->allIn : ScenarioAllIn{};
    const std::int64_t leader = o.leader;
    const std::string id = o.id;
    // One proposal: a split at its win rate (or the scenario's share), or 2 runs (or the
    // scenario's); refused or not open, it deals on. Like a person's slider release or box tap, the
    // live choice goes out first, a think time before the proposal, so the watch copies show what
    // is then proposed before the consent asks for it.
    const bool split = o.way == kWaySplit;
    const int share = split ? (plan.divide > 0 ? plan.divide : std::clamp(o.percent, 1, 99)) : kRunsShare;
    const int runs = split ? 0 : (plan.runs > 0 ? plan.runs : 2);
    if (!o.botProposed && o.botSteps == 0) {
        o.botSteps = 1;
        if (allInAction(leader, {id, 0, 0, {}, split ? share : 0, runs}) == kOk) {
            return;
        }
    }
    if (!o.botProposed) {
        o.botProposed = true;
        const int rc = proposeAllIn(leader, id, o.way, share, runs);
        if (rc == kOk) {
            if (order_) {
                order_->botDue = 0; // the opponent's answer comes first
            }
            return;
        }
    }
    chooseAllInWay(leader, id, kWayChoose);
}

bool Desk::botAgrees() {
    const ScenarioAllIn plan = script_ ? script_->allIn : ScenarioAllIn{};
    return plan.consent ? *plan.consent : Deck::uniform(rng_, 2) == 0;
}

} // namespace srv
