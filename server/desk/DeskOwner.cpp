// Desk: what the room owner decides and the desk's time: buy-ins that wait for the owner's approval,
// the owner's scripted settings and pause, and the desk clock, which closes the desk when it runs out.
#include "server/desk/Desk.h"

#include "server/desk/ErrorCode.h"
#include "src/res/config/CMD.h"
#include "src/res/config/GameStatus.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace srv {

using nlohmann::json;

namespace {
constexpr int kApprovalWait = 60; // seconds the buyer's banner counts: the owner's time to decide
} // namespace

// Bots and the room owner buy in directly. For anyone else the flag must be exactly 1.
bool Desk::awaitsApproval(const Member& m) const {
    return options_.needAuthority == 1 && !m.profile.bot && m.profile.uin != options_.masterUin;
}

// Queues the buy-in and reports kErrAwaitingApproval, which here is the normal answer: nothing is
// exchanged yet. Gold is only compared with the amount, not taken; applyExchange runs when
// decideBuyIns approves the request.
ExchangeResult Desk::askApproval(Member& m, std::int64_t amount, std::optional<int> seatid) {
    ExchangeResult r;
    r.code = kErrAwaitingApproval;
    const std::int64_t uin = m.profile.uin;
    const bool asked = std::any_of(pendingBuyIns_.begin(), pendingBuyIns_.end(),
                                   [&](const PendingBuyIn& p) { return p.uin == uin; });
    if (asked) {
        return r; // one request at a time; this one changes nothing
    }
    if (host_.gold(uin) < amount) {
        r.code = kErrNotEnoughGold;
        return r;
    }
    // With now_ at 100 and an approvalDelay of 2, the first advance that reaches 102 decides this
    // request.
    pendingBuyIns_.push_back({uin, amount, seatid, now_ + timing_.approvalDelay});
    if (m.seat < 0 && seatid) {
        // The chosen seat is held for the player until the owner decides.
        m.seat = *seatid;
        // decideBuyIns reads this mark later to tell a held seat, which must go live or be freed,
        // from a seat the player already had.
        m.keep = Member::Keep::Approval;
        pushSitDown(uin);
        pushAll(CMD::CMD_USERSTATUS_CHANGE_NOTIFY, "EvtUserstatusChangeNotify", [&](std::int64_t) {
            return json{{"uin", uin}, {"status", statusOf(m)}};
        });
    }
    // The 60 seconds are only what the buyer's banner shows; the decision itself falls due after
    // approvalDelay.
    host_.push(uin, CMD::CMD_USER_AUTHORITY_NOTIFY, "EvtUserAuthorityNotify", json{{"timer", kApprovalWait}});
    const Member* master = member(options_.masterUin);
    if (master && master->present) {
        host_.push(master->profile.uin, CMD::CMD_MASTER_AUTHORITY_NOTIFY, "EvtMasterAuthorityNotify",
                   json::object());
    }
    pushApprovalCount();
    return r;
}

void Desk::pushApprovalCount() {
    const Member* master = member(options_.masterUin);
    if (master && master->present) {
        host_.push(master->profile.uin, CMD::CMD_AUTHORITY_COUNT_NOTIFY, "EvtAuthorityCountNotify",
                   json{{"count", pendingBuyIns_.size()}});
    }
}

// Runs at the end of each advance, after the desk's timed steps, and settles the requests that are
// due in the order they were made. The index moves on only past requests not yet due, because
// erasing one shifts the next into its place.
void Desk::decideBuyIns() {
    bool decided = false;
    for (std::size_t i = 0; i < pendingBuyIns_.size();) {
        if (now_ < pendingBuyIns_[i].due) {
            ++i;
            continue;
        }
        // Copied because the erase below ends the life of the element, and taken off the queue
        // before the exchange so that nothing called from here finds the request still pending.
        const PendingBuyIn p = pendingBuyIns_[i];
        pendingBuyIns_.erase(pendingBuyIns_.begin() + static_cast<std::ptrdiff_t>(i));
        decided = true;
        const std::optional<bool> scripted = scenario_ ? scenario_->approval(decisionsTaken_) : std::nullopt;
        // Counted even when the player has left, so the scenario's approvals line up with the
        // requests that fell due, not with those answered.
        ++decisionsTaken_;
        Member* m = member(p.uin);
        if (!m) {
            continue; // left before the decision
        }
        ExchangeResult r;
        // A refusal keeps this code, so it takes the same path below as an exchange that failed:
        // result 0 and, if a seat was held, its loss.
        r.code = kErrAwaitingApproval;
        if (scripted.value_or(timing_.approveBuyIns)) {
            r = applyExchange(*m, p.amount);
        }
        const bool held = m->keep == Member::Keep::Approval;
        json result = {{"result", r.code == kOk ? 1 : 0}, {"master_uin", options_.masterUin}};
        if (r.code == kOk) {
            result["exchanged"] = r.exchanged;
            result["total_buyin_chips"] = r.totalBuyin;
        }
        host_.push(p.uin, CMD::CMD_AUTHORITY_RESULT_FOR_USER, "EvtAuthorityResultForUser", result);
        if (r.code == kOk && held) {
            // Cleared before statusOf is read, so the status sent out is the one after approval.
            // The player may be the one a next hand was lacking, hence tryStartHand at the end.
            m->keep = Member::Keep::None;
            const json status = {{"uin", p.uin}, {"status", statusOf(*m)}};
            pushAll(CMD::CMD_USERSTATUS_CHANGE_NOTIFY, "EvtUserstatusChangeNotify",
                    [&](std::int64_t) { return status; });
            pushChips(*m);
            tryStartHand();
        } else if (r.code == kOk && m->seat >= 0 && r.exchanged == 1) {
            pushChips(*m); // a seated player's top-up, on the table at once
        } else if (r.code == kOk && m->seat < 0 && p.seat && seatFree(*p.seat)) {
            // Nothing holds the wanted seat for a player without one, so it is checked again; if
            // it is taken, the buy-in stands and the player stays unseated.
            seat(*m, *p.seat);
        } else if (held) {
            loseSeat(*m, StandUpReason::Other); // refused: the held seat is free again
        }
    }
    if (decided) {
        pushApprovalCount();
    }
}

// Applies the scenario's steps before the hand at this index and returns true only when startHand
// must wait. When the pause ends, fire calls startHand again with the same index, and
// pausedBefore_ lets it through: for hand 4 with a pause of 10, the first call pauses and the
// second returns false.
bool Desk::ownerSteps(std::size_t index) {
    const ScenarioHand* next = scenario_ ? scenario_->hand(index) : nullptr;
    if (!next || pausedBefore_ == static_cast<int>(index)) {
        return false;
    }
    pausedBefore_ = static_cast<int>(index);
    if (!next->settings.empty()) {
        for (const auto& [key, value] : next->settings) {
            if (key == "carry_min_multi") {
                options_.carryMinMulti = std::max(value, 1);
            } else if (key == "carry_max_multi") {
                options_.carryMaxMulti = value;
            } else if (key == "need_buyin_authority") {
                options_.needAuthority = value;
            } else if (key == "insurance") {
                options_.insurance = value;
            } else if (key == "need_protocolpool") {
                options_.needProtocolpool = value;
            } else if (key == "need_multiplecard") {
                options_.needMultiplecard = value;
            }
        }
        // Done after the loop so the order of the keys doesn't matter: a minimum of 4 with a
        // maximum of 3 becomes 4 and 4.
        options_.carryMaxMulti = std::max(options_.carryMaxMulti, options_.carryMinMulti);
        pushAll(CMD::CMD_SETTING_DESK_NOTIFY, "EvtSettingDeskNotify", [&](std::int64_t r) {
            return json{{"carry_min", options_.carryMin()},
                        {"carry_max", options_.carryMax()},
                        {"need_buyin_authority", options_.needAuthority},
                        {"need_enter_authority", options_.needEnterAuthority},
                        {"buy_type", 0},
                        {"insurance", options_.insurance},
                        {"need_protocolpool", options_.needProtocolpool},
                        {"need_multiplecard", options_.needMultiplecard},
                        {"cm_data", customizeInfo(r)}};
        });
    }
    if (next->pause <= 0) {
        return false;
    }
    paused_ = true;
    pushAll(CMD::CMD_PAUSE_DESK_NOTIFY, "EvtPauseDeskNotify", [&](std::int64_t r) {
        return json{{"immediate_effect", 1}, {"cm_data", customizeInfo(r)}};
    });
    // Unlike pauseNow, this pause has an end: at due_ fire clears paused_ and starts the hand
    // itself.
    wait_ = Wait::Paused;
    due_ = now_ + next->pause;
    return true;
}

// Compares now_ directly with lastTime; zero or less means no clock. `before` is the time ahead of
// this step, so a tip goes out only in the step that crosses its mark: with lastTime 1800, moving
// from 1499 to 1501 sends the five-minute tip once. Added time moves the marks, so a tip can come
// again.
void Desk::runDeskClock(double before) {
    if (options_.lastTime <= 0 || closed_) {
        return;
    }
    const double end = options_.lastTime;
    for (const auto& [left, text] : {std::pair<double, const char*>{300, "The desk closes in 5 minutes"},
                                     std::pair<double, const char*>{60, "The desk closes in 1 minute"}}) {
        // A desk no longer than the tip's lead gets no such tip: one of 300 seconds has only the
        // one-minute tip.
        if (end > left && before < end - left && now_ >= end - left) {
            pushAll(CMD::PRIVATE_DESK_TIME_TIP, "EvtPrivateDeskTimeTip", [&](std::int64_t) {
                return json{{"text", text}};
            });
        }
    }
    if (now_ < end) {
        return;
    }
    if (handRunning()) {
        // finishHand checks this flag once the chips are settled and closes the desk then.
        closeAfterHand_ = true; // the hand is played out first
    } else {
        closeDesk();
    }
}

void Desk::closeDesk() {
    closeDesk(EXIT_REASON::USER_EXIT_REASON_CUSTOM_OVER, "The desk's time is over");
}

void Desk::closeDesk(int reason, const std::string& prompt) {
    // Set before the exits, since tryStartHand does nothing on a closed desk and no new hand can
    // be scheduled while the players leave.
    closed_ = true;
    wait_ = Wait::None;
    // No gold has to go back for these, as askApproval took none.
    pendingBuyIns_.clear();
    std::vector<std::int64_t> uins;
    for (const auto& [uin, m] : members_) {
        uins.push_back(uin);
    }
    // Works on a copy of the keys, because an exit that removes a member would upset a loop over
    // members_.
    for (auto uin : uins) {
        exit(uin, reason, prompt);
    }
}

// ---------------------------------------------------------------------------------------------
// The owner's requests

int Desk::pauseDesk(std::int64_t uin) {
    // The zero test matters at a desk whose masterUin is 0: without it, uin 0 would pass as the
    // owner.
    if (uin != options_.masterUin || !uin) {
        return kErrNotOwner;
    }
    if (paused_) {
        return kOk; // asked for already
    }
    paused_ = true;
    if (handRunning()) {
        // The running hand is played out; holdForPause then makes the pause take effect and sends
        // a second notice with immediate_effect 1.
        pauseAfterHand_ = true;
        pushAll(CMD::CMD_PAUSE_DESK_NOTIFY, "EvtPauseDeskNotify", [&](std::int64_t r) {
            return json{{"immediate_effect", 0}, {"cm_data", customizeInfo(r)}};
        });
        return kOk;
    }
    pauseNow(1);
    return kOk;
}

void Desk::pauseNow(int immediateEffect) {
    // No next hand is scheduled while the desk waits for the restart.
    wait_ = Wait::Paused;
    // now_ never reaches this, so advance can't end the pause; it lasts until restartDesk. Setting
    // wait_ also drops a next hand already scheduled.
    due_ = std::numeric_limits<double>::infinity();
    pushAll(CMD::CMD_PAUSE_DESK_NOTIFY, "EvtPauseDeskNotify", [&](std::int64_t r) {
        return json{{"immediate_effect", immediateEffect}, {"cm_data", customizeInfo(r)}};
    });
}

// finishHand calls this before tryStartHand, which returns at once when wait_ is Paused.
void Desk::holdForPause() {
    if (pauseAfterHand_) {
        pauseAfterHand_ = false;
        pauseNow(1);
    }
}

int Desk::restartDesk(std::int64_t uin) {
    if (uin != options_.masterUin || !uin) {
        return kErrNotOwner;
    }
    if (!paused_) {
        return kOk;
    }
    paused_ = false;
    // Also withdraws a pause asked for during a hand that is still running.
    pauseAfterHand_ = false;
    // Any other wait belongs to the running hand, whose turn or street timer must go on.
    if (wait_ == Wait::Paused) {
        wait_ = Wait::None;
    }
    pushAll(CMD::CMD_RESTART_DESK_NOTIFY, "EvtRestartDeskNotify", [&](std::int64_t r) {
        return json{{"cm_data", customizeInfo(r)}};
    });
    // Schedules the next hand after the usual hand pause, whereas a scripted pause ends straight
    // in startHand.
    tryStartHand();
    return kOk;
}

int Desk::disband(std::int64_t uin) {
    if (uin != options_.masterUin || !uin) {
        return kErrNotOwner;
    }
    // Any other member with a seat blocks this, bots and held seats included; the owner's own seat
    // and unseated members don't.
    for (const auto& [other, m] : members_) {
        if (m.seat >= 0 && other != uin) {
            return kErrOthersSeated;
        }
    }
    closeDesk(EXIT_REASON::USER_EXIT_REASON_DISBAND, "The room owner disbanded the desk");
    return kOk;
}

// All checks come before the first write, so a refused request leaves the settings as they were.
int Desk::changeSettings(std::int64_t uin, const OwnerSettings& s) {
    if (uin != options_.masterUin || !uin) {
        return kErrNotOwner;
    }
    const int low = s.carryMinMulti.value_or(options_.carryMinMulti);
    const int high = s.carryMaxMulti.value_or(options_.carryMaxMulti);
    // A multiple left out is filled in from the current settings: with a maximum of 3, sending
    // only a minimum of 3 is refused. When neither is sent, the current pair isn't tested, so it
    // can't block other changes.
    if ((s.carryMinMulti || s.carryMaxMulti) && (low < 1 || low > 7 || high < 2 || high > 8 || high <= low)) {
        return kErrBadSettings;
    }
    for (const auto& flag : {s.needBuyinAuthority, s.needEnterAuthority}) {
        if (flag && *flag != 0 && *flag != 1) {
            return kErrBadSettings;
        }
    }
    if (s.extraSeconds < 0 || s.price < 0) {
        return kErrBadSettings;
    }
    // A desk without a clock has lastTime 0; adding 600 at now_ 1000 would put its end in the
    // past.
    if (s.extraSeconds > 0 && options_.lastTime <= 0) {
        return kErrNoDeskClock;
    }
    // Last of the checks because it moves gold: a refusal after it would have charged the owner
    // for nothing.
    if (s.price > 0 && !host_.takeGold(uin, s.price)) {
        return kErrNotEnoughGold;
    }
    options_.carryMinMulti = low;
    options_.carryMaxMulti = high;
    options_.needAuthority = s.needBuyinAuthority.value_or(options_.needAuthority);
    options_.needEnterAuthority = s.needEnterAuthority.value_or(options_.needEnterAuthority);
    if (s.extraSeconds > 0) {
        options_.lastTime += s.extraSeconds;
        // With lastTime 1800 and now_ 1810, 600 more seconds give 2400 and the desk stays open. If
        // the new end has passed too, the flag stays and the desk closes after the hand.
        if (now_ < options_.lastTime) {
            closeAfterHand_ = false; // the time that ran out during this hand was bought back
        }
    }
    pushAll(CMD::CMD_SETTING_DESK_NOTIFY, "EvtSettingDeskNotify", [&](std::int64_t r) {
        return json{{"carry_min", options_.carryMin()},
                    {"carry_max", options_.carryMax()},
                    {"need_buyin_authority", options_.needAuthority},
                    {"need_enter_authority", options_.needEnterAuthority},
                    {"buy_type", s.buyType},
                    {"insurance", options_.insurance},
                    {"need_protocolpool", options_.needProtocolpool},
                    {"need_multiplecard", options_.needMultiplecard},
                    {"cm_data", customizeInfo(r)}};
    });
    return kOk;
}

} // namespace srv
