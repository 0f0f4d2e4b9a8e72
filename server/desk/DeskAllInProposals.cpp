// Desk: a split of the pot or several runs of the board, agreed between the two players of an
// all-in. The leader proposes in the way in force; everybody hears the proposal, and the order's
// countdown stands still while the opponent decides. The opponent answers once: agreed, the hand is
// settled as proposed at once; refused, or no answer by the consent time plus 2 s, the countdown runs
// on from where it stood and the leader may propose again, choose otherwise or deal on. Runs need no
// consent where the desk (or the scenario hand) says so: they are run as soon as proposed.
#include "server/desk/Desk.h"

#include "server/desk/ErrorCode.h"
#include "server/net/ServerLog.h"
#include "server/poker/BoardRuns.h"
#include "server/poker/DivideSplit.h"
#include "src/res/config/CMD.h"

#include <algorithm>
#include <cmath>

namespace srv {

namespace {

using nlohmann::json;

// Seconds past the consent time before a missing answer counts as a refusal.
constexpr double kConsentGrace = 2.0;
// Seconds a table plays one board of a runs result (the board's cards, its notice and payout).
constexpr double kRunPlay = 4.5;

} // namespace

std::optional<std::vector<std::int64_t>> Desk::proposalGold(int type, int share) const {
    const std::int64_t pot = order_->terms.pot;
    if (type == kWayRuns) {
        if (pot < 1) {
            return std::nullopt;
        }
        return std::vector<std::int64_t>{pot, 0};
    }
    const std::optional<DividedPot> parts = DivideSplit::split(pot, share);
    if (!parts) {
        return std::nullopt;
    }
    return std::vector<std::int64_t>{parts->leader, parts->opponent};
}

bool Desk::confirmsRuns() const {
    if (script_ && script_->allIn.confirm) {
        return *script_->allIn.confirm;
    }
    return timing_.confirmRuns;
}

int Desk::proposeAllIn(std::int64_t uin, const std::string& orderId, int type, int divideCount,
                       int multicardCount) {
    if (const int rc = orderCheck(uin, orderId); rc != kOk) {
        return rc;
    }
    AllInOrder& o = *order_;
    if ((type != kWaySplit && type != kWayRuns) || o.way != type) {
        return kErrAllInWayClosed;
    }
    if (o.proposal) {
        return kErrProposalPending;
    }
    const bool runs = type == kWayRuns;
    const bool fits = runs ? divideCount == kRunsShare && multicardCount >= BoardRuns::kMinRuns &&
                                 multicardCount <= BoardRuns::kMaxRuns
                           : multicardCount == 0;
    const auto gold = fits ? proposalGold(type, divideCount) : std::nullopt;
    if (!gold) {
        return kErrBadProposal;
    }
    AllInProposal p;
    p.type = type;
    p.share = divideCount;
    p.runs = runs ? multicardCount : 0;
    p.potGold = *gold;
    for (const AllInUser& u : o.users) {
        if (u.uin != o.leader) {
            p.opponent = u.uin;
        }
    }
    const bool consent = !runs || confirmsRuns();
    const json body = {{"type", type},
                       {"ahead_uin", o.leader},
                       {"divide_count", p.share},
                       {"multicard_count", p.runs},
                       {"timer", timing_.consentTime},
                       {"order_id", o.id},
                       {"enable_confirm_multicard", consent ? 1 : 0},
                       {"pot_gold", p.potGold}};
    pushAll(CMD::CMD_USER_DIVIDE_OR_MULTICARD_NOTIFY, "EvtUserDivideOrMulticardNotify",
            [&](std::int64_t) { return body; });
    if (!consent) {
        settleByAgreement(p);
        return kOk;
    }
    p.lapse = now_ + timing_.consentTime + kConsentGrace;
    const Member* opponent = member(p.opponent);
    if (opponent && opponent->profile.bot) {
        p.botDue = now_ + timing_.thinkTime;
    }
    o.standLeft = std::max(0.0, o.deadline - now_);
    o.proposal = std::move(p);
    if (wait_ == Wait::Order) {
        due_ = orderDue();
    }
    return kOk;
}

int Desk::answerAllInProposal(std::int64_t uin, const std::string& orderId, int type, bool agree) {
    if (!member(uin)) {
        return kErrNotAtDesk;
    }
    if (!order_ || order_->id != orderId) {
        return kErrNoAllInOrder;
    }
    if (!order_->proposal) {
        return kErrNoProposal;
    }
    const AllInProposal p = *order_->proposal;
    if (uin != p.opponent) {
        return kErrNotOpponent;
    }
    if (type != p.type) {
        return kErrBadProposal;
    }
    if (!agree) {
        refuseProposal();
        return kOk;
    }
    pushAll(CMD::CMD_USER_AGREED_DIVIDE_NOTIFY, "EvtUserAgreedDivideNotify", [&](std::int64_t) {
        return json{{"type", p.type}, {"is_agree", 1}, {"left_time", 0}};
    });
    settleByAgreement(p);
    return kOk;
}

void Desk::proposalTime() {
    AllInProposal& p = *order_->proposal;
    if (now_ >= p.lapse) {
        refuseProposal();
        return;
    }
    if (p.botDue > 0 && now_ >= p.botDue) {
        p.botDue = 0;
        answerAllInProposal(p.opponent, order_->id, p.type, botAgrees());
    }
}

void Desk::refuseProposal() {
    AllInOrder& o = *order_;
    const int type = o.proposal->type;
    o.proposal.reset();
    o.deadline = now_ + o.standLeft;
    if (const Member* lm = member(o.leader); lm && lm->profile.bot) {
        o.botDue = now_ + timing_.thinkTime; // the bot leader plays on
    }
    const int left = static_cast<int>(std::ceil(std::max(0.0, o.standLeft - AllInOrder::kGrace)));
    pushAll(CMD::CMD_USER_AGREED_DIVIDE_NOTIFY, "EvtUserAgreedDivideNotify", [&](std::int64_t) {
        return json{{"type", type}, {"is_agree", 0}, {"left_time", left}};
    });
    if (wait_ == Wait::Order) {
        due_ = orderDue();
    }
}

void Desk::settleByAgreement(const AllInProposal& p) {
    const std::int64_t leader = order_->leader;
    std::optional<HandOutcome> outcome =
        p.type == kWaySplit ? hand_->divide(leader, p.share) : hand_->runBoard(p.runs);
    if (!outcome) {
        // The proposal was checked against the order; a hand that no longer fits it deals on.
        ServerLog::error(TAG, "desk " + std::to_string(options_.deskid) + ": the agreement on order " +
                                  order_->id + " does not fit the hand; dealing on");
        endAllInOrder();
        return;
    }
    order_.reset();
    wait_ = Wait::None;
    turnUin_ = -1;
    agreedWay_ = p.type;
    resultHold_ = static_cast<double>(outcome->runs.size()) * kRunPlay;
    finishHand(std::move(outcome));
}

} // namespace srv
