// The time bank, and the all-in relay: each all-in push is stored in the desk model and turned into
// the events of the all-in options controller (RiskEvents), with the delays that let the table's own
// animations finish first. The delayed steps hang on the global layer and run only while the view
// that was current at the push is still alive.
#include "cache/Cache.h"
#include "cache/Desk.h"
#include "common/Util.h"
#include "framework/log/Log.h"
#include "framework/vc/ViewHandle.h"
#include "modules/game/GameController.h"
#include "modules/game/GameView.h"
#include "modules/game/components/button/CallTime.h"
#include "modules/riskcontrol/RiskEvents.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"

using Seat = table::User;

namespace {

// Waits before the panel step of scheduleRiskPanel. The longer one applies when the view reports
// isChipDetail, because the pots are then collected first and the panel follows from that
// animation's callback.
constexpr double kOrderWait = 1.2;
constexpr double kOrderWaitAfterPots = 2.0;
// Delays for notifyNoNeedBuyInsurance: the short one for a direct call that names the street, the
// longer one when a push brings the result. kNoInsuranceToast is how long that toast is asked to
// stay.
constexpr float kNoInsuranceDelay = 0.1f;
constexpr float kNoInsuranceDelayPush = 0.8f;
constexpr double kNoInsuranceToast = 1.5;
// Number of boards shown in the multicard tip when the poll carries no multicard_count.
constexpr int kDefaultRuns = 2;

// Keeps an absent value absent instead of turning it into 0, so RiskEvents can tell "no time
// given" from "zero left". The cast narrows from 64 to 32 bits, so it suits small values such as
// timers.
std::optional<int> asInt(std::optional<int64_t> v) {
    return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

// Maps the risk type to the lbltype of the waiting tip. An absent type is read as 0 and, like
// unknown numbers, gives "main", which matches the default branch of riskPanelStep.
const char* tipKind(std::optional<int64_t> riskType) {
    switch (riskType.value_or(0)) {
    case 1:
        return "protocol";
    case 2:
        return "multicard";
    case 3:
        return "insurance";
    default:
        return "main";
    }
}

// Splits one event into two screens: the leader gets the panel to act in, everybody else the type
// 1 tip naming what the leader is busy with. Callers remove the old layer first; this function
// does not.
void leaderTips(bool isLeader, const char* leaderPanel, const char* lbltype) {
    if (isLeader) {
        RiskEvents::showLayer(leaderPanel, {{"isClick", true}});
    } else {
        RiskEvents::showLayer(RiskPanelName::riskTips, {{"type", 1}, {"lbltype", lbltype}});
    }
}

// The hands of an all-in turned face up.
std::vector<DeskUser> hands(const native::pb::MessageReader& msg) {
    // Walks the repeated "users" field and, inside each user, the repeated "cards" field. A card
    // that cannot be read is skipped, so a hand may hold fewer cards than the message lists, but
    // the user still gets an entry.
    std::vector<DeskUser> out;
    for (int i = 0; i < msg.count("users"); ++i) {
        const auto u = msg.getMessage("users", native::pb::MessageReader::at(i));
        DeskUser hand;
        hand.uin = u.getInt("uin");
        for (int k = 0; k < u.count("cards"); ++k) {
            if (const auto card = u.getInt("cards", native::pb::MessageReader::at(k))) {
                hand.cards.push_back(*card);
            }
        }
        out.push_back(std::move(hand));
    }
    return out;
}

} // namespace

// True when the local player is listed in the stored all-in order. Without an order or a known
// local player the answer is false, so callers need no check of their own.
bool GameController::involved() const {
    const auto& order = desk().riskNormalInfo;
    if (!order || !me()) {
        return false;
    }
    for (const auto& u : order->user) {
        if (u.uin == me()) {
            return true;
        }
    }
    return false;
}

// True when the local player is the one named by ahead_uid. A true result also guarantees that
// riskNormalInfo is set, and notifyInsuranceInfo relies on that when it dereferences the order
// without a further check.
bool GameController::leader() const {
    const auto& order = desk().riskNormalInfo;
    return order && order->ahead_uid && order->ahead_uid == me();
}

// ---------------------------------------------------------------------------------------------
// The time bank

void GameController::handleCallTime() {
    const auto v = gameView();
    if (!v) {
        return;
    }
    // The remaining time is read before the view is marked and the button locked, so the request
    // carries the value from the moment of the press.
    const int remain = v->getOperatorRemainTime();
    v->markTimeBankAsked();
    // Locked until the answer arrives, so a second press cannot send another request. A failure
    // unlocks it below; a success leaves it locked as far as this method goes.
    if (v->_CallTime) {
        v->_CallTime->setBtnCanTouch(false);
    }
    request(CMD::CMD_USER_CALL_TIME, nlohmann::json{{"remain_time", remain}}, [this](const NetResponse& rsp) {
        if (rsp.ret == 0) {
            return;
        }
        // The view is fetched again because the one that sent the request may have been closed or
        // replaced before the answer came.
        if (const auto alive = gameView(); alive && alive->_CallTime) {
            alive->_CallTime->setBtnCanTouch(true);
        }
        toastError(rsp.ret);
    });
}

void GameController::someoneUserCallTime(const NetResponse& rsp) {
    const auto v = gameView();
    const auto uin = rsp.model.getInt("uin");
    // Without a uin there is no player to update, so the push is dropped. Missing time or count
    // fields are passed on as 0.
    if (v && rsp.hasModel() && uin) {
        v->updateCallTimeWithUsed(*uin, rsp.model.getInt("last_time").value_or(0),
                                  rsp.model.getInt("call_time_count").value_or(0));
    }
}

void GameController::updateUsersCallTime(const NetResponse& rsp) {
    if (!rsp.hasModel()) {
        return;
    }
    // The desk model is updated first and even without a view; the view is then told to refresh
    // its status.
    desk().updateCallTime(rsp.model.getInt("call_time"));
    if (const auto v = gameView()) {
        v->updateCallTimeStatus();
    }
}

// ---------------------------------------------------------------------------------------------
// The order and the others' notice

void GameController::notifyInsuranceInfo(const NetResponse& rsp) {
    // Both checks matter further down: scheduleRiskPanel uses the view without testing it and
    // reads the hands from the model.
    if (!gameView() || !rsp.hasModel()) {
        return;
    }
    Desk& d = desk();
    // The order must be stored before leader() is asked, since leader() reads it from the desk.
    // Players who are not the leader stop here with the order saved and no panel scheduled.
    d.updateRiskInfo(rsp.model);
    if (!leader()) {
        return;
    }
    scheduleRiskPanel(false, d.riskNormalInfo->resume_timer, d.riskNormalInfo->risk_type,
                      d.riskNormalInfo->delay_time, rsp);
}

void GameController::lingXianInsurance(const NetResponse& rsp) {
    if (!gameView() || !rsp.hasModel()) {
        return;
    }
    // This push supplies just the delay and the hands; resume time and risk type come from the
    // order stored earlier. If there is none, both stay empty and the tip falls back to "main".
    const auto& order = desk().riskNormalInfo;
    scheduleRiskPanel(true, order ? order->resume_timer : std::nullopt,
                      order ? order->risk_type : std::nullopt, rsp.model.getInt("delay_time"), rsp);
}

// Shared by the leader's path (tips false) and the waiting tip (tips true). The timer reset and
// the card order flag take effect at once, the panel and the cards after the wait. Callers must
// have checked that a view and a message body exist.
void GameController::scheduleRiskPanel(bool tips, std::optional<int64_t> resumeTimer,
                                       std::optional<int64_t> riskType, std::optional<int64_t> delayTime,
                                       const NetResponse& rsp) {
    const auto v = gameView();
    RiskEvents::resetDataTime(asInt(resumeTimer));
    desk().reverse_show_cards_order = 1;
    // Read once here, so the wait and the branch taken after it agree even if the view's flag
    // changes in between. With pots the wait is 2.0, without them 1.2.
    const bool pots = v->hand.isChipDetail;
    std::weak_ptr<Controller> weak = weak_from_this();
    // Holds the controller weakly, because the step can run from an animation callback after the
    // controller is gone; it then does nothing. The view has its own guard in the delayed call.
    const auto step = [weak, tips, riskType, delayTime] {
        if (const auto self = std::static_pointer_cast<GameController>(weak.lock())) {
            self->riskPanelStep(tips, riskType, delayTime);
        }
    };
    // The hands are copied into the closure now, because rsp is just a reference and cannot be
    // counted on once the delay is over. With pots, the step is handed to the chip collection as
    // its callback; otherwise it runs directly. In both cases the cards are turned up from the
    // same delayed call.
    Util::delayRun(static_cast<float>(pots ? kOrderWaitAfterPots : kOrderWait),
                   ViewHandle<GameView>(v).guard([pots, step, faceUp = hands(rsp.model)](GameView& alive) {
                       if (pots) {
                           GameView::CollectOptions collect;
                           collect.callback = step;
                           alive.collectChipToDesk(collect);
                       } else {
                           step();
                       }
                       alive.showAtChangAllCards(faceUp);
                   }));
}

// Opens the panel after the wait. It looks up the view and its risk component again, since time
// has passed since the push, and gives up if either is missing.
void GameController::riskPanelStep(bool tips, std::optional<int64_t> riskType,
                                   std::optional<int64_t> delayTime) {
    const auto v = gameView();
    if (!v || !v->_RiskControl) {
        return;
    }
    // The old layer goes and the countdown starts before a new layer is shown. Clearing
    // insuranceActionInfo keeps an action from an earlier round out of the new panel.
    RiskEvents::removeLayer();
    RiskEvents::beginCountdown(asInt(delayTime));
    desk().insuranceActionInfo.reset();
    if (tips) {
        RiskEvents::showLayer(RiskPanelName::riskTips, {{"type", 1}, {"lbltype", tipKind(riskType)}});
        return;
    }
    const auto& order = desk().riskNormalInfo;
    // buy_all_outs equal to 1 overrides the risk type: with riskType 2, for example, the leader
    // still gets the insurance panel and not the multicard one.
    if (order && order->buy_all_outs.value_or(0) == 1) {
        RiskEvents::showLayer(RiskPanelName::riskBuyInsurance, {{"isClick", true}});
        return;
    }
    switch (riskType.value_or(0)) {
    case 1:
        RiskEvents::showLayer(RiskPanelName::riskPotocolPool, {{"isClick", true}});
        break;
    case 2:
        RiskEvents::showLayer(RiskPanelName::riskMultipleCard, {{"isClick", true}});
        break;
    case 3:
        RiskEvents::showLayer(RiskPanelName::riskBuyInsurance, {{"isClick", true}});
        break;
    // No type chosen yet, or an unknown one, leads to the main panel where the leader picks a way.
    default:
        RiskEvents::showLayer(RiskPanelName::riskMain);
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Pots, the way chosen, proposals and their answers

void GameController::nofityChipsDetail(const NetResponse& rsp) {
    if (const auto v = gameView()) {
        // The view is marked even when the push has no body; the desk's pot details change only
        // when there is one.
        v->markChipDetail();
    }
    if (rsp.hasModel()) {
        desk().updateTotalChipsDetails(rsp.model);
    }
}

// Shows the way the leader chose. A missing type is read as -1 and ignored. Type 0 closes the
// layer and shows the same toast as notifyRiskTimeOut.
void GameController::notifyUserRiskType(const NetResponse& rsp) {
    if (!rsp.hasModel()) {
        return;
    }
    switch (rsp.model.getInt("type").value_or(-1)) {
    case 3:
    case 1: {
        const auto& order = desk().riskNormalInfo;
        // Leaves before removeLayer, so when no leader is known the layer on screen stays as it
        // is.
        if (!order || !order->ahead_uid) {
            return;
        }
        const bool insurance = rsp.model.getInt("type") == 3;
        RiskEvents::removeLayer();
        leaderTips(leader(), insurance ? RiskPanelName::riskBuyInsurance : RiskPanelName::riskPotocolPool,
                   insurance ? "insurance" : "protocol");
        break;
    }
    case 2:
        RiskEvents::removeLayer();
        leaderTips(leader(), RiskPanelName::riskMultipleCard, "multicard");
        break;
    case 0:
        RiskEvents::removeLayer();
        toast(GameTxt::text("risk_userchosefapai"));
        break;
    default:
        break;
    }
}

// Handles a proposal to the other all-in players. For type 1 or 2 the involved players other than
// the leader get a confirm panel, and the action is paused for everyone at the desk, onlookers
// included. Type 2 without confirmation skips the question and goes straight to the result tip.
void GameController::notifyUserDivideOrMultipleCard(const NetResponse& rsp) {
    if (!rsp.hasModel()) {
        return;
    }
    Desk& d = desk();
    d.updateProtocolPollInfo(rsp.model);
    // Dereferenced without a check: this relies on updateProtocolPollInfo having just filled
    // protocolPollInfo.
    const auto& poll = *d.protocolPollInfo;
    const int64_t type = poll.type.value_or(0);
    if (type == 2 && poll.enable_confirm_multicard.value_or(0) == 0) {
        RiskEvents::removeLayer();
        RiskEvents::showLayer(RiskPanelName::riskTips,
                              {{"lbltype", "multicard"},
                               {"type", 5},
                               {"multicardcount", poll.multicard_count.value_or(kDefaultRuns)}});
        return;
    }
    if (type != 1 && type != 2) {
        return;
    }
    if (involved() && !leader()) {
        RiskEvents::showLayer(type == 1 ? RiskPanelName::riskPoolSure : RiskPanelName::riskMultipleSure);
    }
    RiskEvents::pauseAction();
}

void GameController::notifyUserAgreedDivide(const NetResponse& rsp) {
    if (!rsp.hasModel()) {
        return;
    }
    // A missing is_agree counts as a refusal. The layer then stays, the leader's panel is told of
    // the refusal, and the paused action goes on with the time left in the push.
    if (rsp.model.getInt("is_agree").value_or(0) == 0) {
        if (leader()) {
            RiskEvents::refuseProtocol();
        }
        RiskEvents::resumeAction(asInt(rsp.model.getInt("left_time")));
        return;
    }
    RiskEvents::removeLayer();
    RiskEvents::endCountdown();
    if (rsp.model.getInt("type") == 1) {
        RiskEvents::showLayer(RiskPanelName::riskTips, {{"type", 4}});
        return;
    }
    // The agreement push is not read for the number of boards; it comes from the poll saved by
    // notifyUserDivideOrMultipleCard. Without a poll or a count the tip shows 2.
    const auto& poll = desk().protocolPollInfo;
    RiskEvents::showLayer(
        RiskPanelName::riskTips,
        {{"lbltype", "multicard"},
         {"type", 5},
         {"multicardcount", poll ? poll->multicard_count.value_or(kDefaultRuns) : kDefaultRuns}});
}

void GameController::notifyInsuranceDelay(const NetResponse& rsp) {
    if (!rsp.hasModel()) {
        return;
    }
    // Taken by reference so that the count lands in the desk's own order. A push without
    // left_count clears the stored value.
    if (auto& order = desk().riskNormalInfo) {
        order->delay_left_count = rsp.model.getInt("left_count");
    }
    RiskEvents::addDelayTime(asInt(rsp.model.getInt("left_time")));
}

void GameController::notifyInsuranceAction(const NetResponse& rsp) {
    if (!rsp.hasModel()) {
        return;
    }
    // The action is stored before RiskEvents is asked to show it.
    desk().updateInsuranceActionInfo(rsp.model);
    RiskEvents::showRealActionByTime();
}

// The leader went back to the first choice, so timer, layer and pending action are cleared before
// the main panel, or the matching tip for the others, is opened.
void GameController::notifyUserBackInMain(const NetResponse&) {
    RiskEvents::resetDataTime();
    RiskEvents::removeLayer();
    desk().insuranceActionInfo.reset();
    if (leader()) {
        RiskEvents::showLayer(RiskPanelName::riskMain);
    } else {
        RiskEvents::showLayer(RiskPanelName::riskTips, {{"lbltype", "main"}, {"type", 1}});
    }
}

void GameController::nofityAsyncTime(const NetResponse& rsp) {
    // A push without a body still resumes the action, just without a time.
    RiskEvents::resumeAction(rsp.hasModel() ? asInt(rsp.model.getInt("left_time")) : std::nullopt);
}

void GameController::notifyRiskTimeOut(const NetResponse&) {
    RiskEvents::removeLayer();
    toast(GameTxt::text("risk_userchosefapai"));
}

// ---------------------------------------------------------------------------------------------
// Purchases, claims and the insurance that is not needed

void GameController::notifyWhoBuyInsurance(const NetResponse& rsp) {
    if (!rsp.hasModel()) {
        return;
    }
    // The purchase is stored even when no view is open; the countdown and the view are touched
    // only if the risk component exists.
    desk().updateBuyInsuranceInfo(rsp.model);
    const auto v = gameView();
    if (v && v->_RiskControl) {
        RiskEvents::endCountdown();
        v->notifyInsurance();
    }
}

void GameController::claimInsurance(const NetResponse& rsp) {
    if (!rsp.hasModel()) {
        return;
    }
    desk().updateClaimList(rsp.model);
    if (const auto v = gameView()) {
        // The handle does not keep the view in use: it is locked again when the delay ends, and a
        // view closed by then is skipped.
        const ViewHandle<GameView> handle(v);
        v->delayRun(1, [handle] {
            if (const auto alive = handle.lock()) {
                alive->showCoinActions();
            }
        });
    }
}

// Works in two ways. With a push, the result comes from its type and any street passed in is
// replaced. Without one, the caller names the street and the results stored in the desk are used.
// Example: a call with street 3 and a stored turn result of 1 shows risk_noneedbuyinsurance1 after
// 0.1.
void GameController::notifyNoNeedBuyInsurance(const NetResponse* rsp, std::optional<int> street) {
    const Desk& d = desk();
    int64_t turnResult = d.risk_result_turn_round.value_or(0);
    int64_t riverResult = d.risk_result_river_round.value_or(0);
    float delay = kNoInsuranceDelay;
    const auto v = gameView();
    if (rsp) {
        if (!v) {
            return;
        }
        riverResult = rsp->hasModel() ? rsp->model.getInt("type").value_or(0) : 0;
        delay = kNoInsuranceDelayPush;
        // A push counts for street 4 once the view's card index has reached 3; below that the
        // street is empty and nothing is shown. With index 3 and type 2, the second text appears
        // after 0.8.
        street = v->getDeskCardsFanPaiIndex() >= 3 ? std::optional<int>(4) : std::nullopt;
    }
    if (!street || !v) {
        return;
    }
    // Streets other than 3 and 4 give 0, which the next check drops along with results other than
    // 1 and 2.
    const int64_t result = *street == 3 ? turnResult : *street == 4 ? riverResult : 0;
    if (result != 1 && result != 2) {
        return;
    }
    const char* key = result == 1 ? "risk_noneedbuyinsurance1" : "risk_noneedbuyinsurance2";
    // The key points to a string literal, so capturing the bare pointer stays valid after this
    // method has returned.
    Util::delayRun(delay, ViewHandle<GameView>(v).guard([key](GameView&) {
        RiskEvents::removeLayer();
        toast(GameTxt::text(key), kNoInsuranceToast);
    }));
}
