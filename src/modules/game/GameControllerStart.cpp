// The two pushes that start a hand and the start-of-hand chain on the view's start node (its timing
// is StartChain's; this file gives it the table's steps).
#include "cache/Cache.h"
#include "cache/Desk.h"
#include "common/GameConstants.h"
#include "core/ET.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "modules/dialog/DialogNames.h"
#include "modules/game/GameController.h"
#include "modules/game/GameView.h"
#include "modules/game/StartChain.h"
#include "modules/game/components/user/MySelfUser.h"
#include "modules/riskcontrol/RiskEvents.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"
#include "res/config/GameStatus.h"

using Seat = table::User;

namespace {

// Both bounds are exclusive: a player who is only ready and one in the occupy-leave state both
// count as out of the hand. A missing status is compared as 0.
bool inHand(std::optional<int64_t> status) {
    const int64_t s = status.value_or(0);
    return s > UserStatus::USER_STATE_READY && s < UserStatus::USER_STATE_OCCUPY_LEAVE;
}

// The seat of a seated record when it is on the desk.
std::shared_ptr<Seat> onDesk(const GameView& view, const DeskUser& rec) {
    // A user without a seat widget and one whose widget is off the desk both give null, so the
    // callers need a single test before they make a seat pay.
    auto seat = view.getUserWidgetByUin(rec.uin);
    return seat && seat->isOnDesk() ? seat : nullptr;
}

// The chain's steps on the current table view; every step does nothing once that view is gone.
class TableStage : public StartChain::Stage {
public:
    // The view is held weakly, so steps still waiting in the chain do not keep a removed table
    // alive.
    TableStage(std::weak_ptr<GameView> view, std::function<void()> turn)
        : view_(std::move(view)), turn_(std::move(turn)) {}

    bool hasAntes() override {
        // Both amounts must be positive: a previous_bet of 10 with a must_spend of 0 or none means
        // no antes.
        const Desk& d = *Cache::instance().desk;
        return d.previous_bet.value_or(0) > 0 && d.must_spend.value_or(0) > 0;
    }
    double moveDealer() override {
        const auto v = view();
        return v ? v->updateDealer() : 0;
    }
    double postAntes() override {
        const auto v = view();
        if (!v) {
            return 0;
        }
        Desk& d = *Cache::instance().desk;
        const int64_t ante = d.previous_bet.value_or(0);
        double flight = 0;
        for (const DeskUser* rec : d.getUserList()) {
            const int64_t s = rec->status.value_or(0);
            // A missing status reads as 0. Only the occupy-leave status itself is excluded at the
            // upper end, whereas inHand rejects everything from it upwards.
            if (s < UserStatus::USER_STATE_INGAME || s == UserStatus::USER_STATE_OCCUPY_LEAVE) {
                continue;
            }
            if (const auto seat = onDesk(*v, *rec)) {
                // The ante is passed in both fields, while blinds and straddles leave the second
                // one empty. The time is overwritten, not summed, because all seats are told to
                // post in the same pass and their chips travel together.
                flight = seat->mustSpendBet({ante, ante}).value_or(0);
            }
        }
        return flight;
    }
    double collectBets() override {
        const auto v = view();
        return v ? v->collectChipToDesk() : 0;
    }
    double postBlinds() override {
        const auto v = view();
        if (!v) {
            return 0;
        }
        double flight = 0;
        for (const DeskUser* rec : Cache::instance().desk->getUserList()) {
            // Who posts is read from the chips already recorded for the round, not from blind
            // positions. With round_chips of 5, 10 and 0, the first two seats post 5 and 10 and
            // the third is skipped.
            const int64_t blind = rec->round_chips.value_or(0);
            if (blind <= 0) {
                continue;
            }
            if (const auto seat = onDesk(*v, *rec)) {
                flight = seat->mustSpendBet({blind, std::nullopt}).value_or(0);
            }
        }
        return flight;
    }
    bool straddleWindow() override { return Cache::instance().desk->straddle_delay_time.value_or(0) > 0; }
    void openStraddle() override {
        Desk& d = *Cache::instance().desk;
        if (!d.straddleMy) {
            logw("a straddle window without the player's straddle offer", GameController::TAG);
            return;
        }
        const auto& offer = *d.straddleMy;
        const DeskUser* mine = d.getUserByUin(Desk::myUin());
        const bool dealtIn = mine && mine->status.value_or(0) >= UserStatus::USER_STATE_INGAME;
        // A zero or missing `available` opens the dialog for anyone with an offer. A nonzero one
        // opens it only for a player already dealt into the hand, so an onlooker gets no dialog.
        if (offer.available.value_or(0) != 0 && !dealtIn) {
            return;
        }
        nlohmann::json data = {{"delayTime", d.straddle_delay_time.value_or(0)}};
        // Absent fields are left out of the data instead of being sent as 0, so the dialog can
        // tell "not given" from a real zero. Only delayTime is written unconditionally.
        const auto put = [&data](const char* key, const std::optional<int64_t>& v) {
            if (v) {
                data[key] = *v;
            }
        };
        put("available", offer.available);
        put("reason", offer.reason);
        put("setting", offer.setting);
        put("amount", offer.amount);
        ko::event().dispatchEvent(ET::OPEN_VIEW_DIALOG,
                                  nlohmann::json{{"name", DialogName::straddle}, {"data", data}});
    }
    double deal() override {
        const auto v = view();
        if (!v) {
            return 0;
        }
        // This runs only with a live view, so a chain left over from a removed table cannot mark
        // the desk as gaming.
        v->hideWaitStartGame();
        Cache::instance().desk->setIsGamingRealy(true);
        return v->giveUser2Card();
    }
    void turn() override {
        if (view()) {
            turn_();
        }
    }
    void later(double seconds, std::function<void()> fn) override {
        const auto v = view();
        // The wait is an action of the start node, so stopping that node cancels this step and
        // everything that would follow it. With no view, `fn` is dropped and the chain ends here.
        if (const auto node = v ? v->getGameStartNode() : nullptr) {
            node->delayRun(seconds, std::move(fn));
        }
    }

private:
    std::shared_ptr<GameView> view() const {
        // This is asked again at each step, since the view can go away between two of them. A view
        // that someone still holds but that was already cleaned up counts as gone.
        auto v = view_.lock();
        return v && !v->isCleanedUp() ? v : nullptr;
    }

    std::weak_ptr<GameView> view_;
    std::function<void()> turn_;
};

} // namespace

void GameController::processGameStartEvt(const NetResponse& rsp) {
    const auto v = gameView();
    if (!v || !rsp.hasModel()) {
        return;
    }
    desk().isGameSettling = false;
    desk().isMyGameSettling = false;
    // The table is cleared before the new hand reaches the model. The settling flags are lowered
    // ahead of it, so the clear does not run with the last hand still marked as settling.
    v->gameClearAll();
    v->hideWaitStartGame();
    // When this returns false the table stays cleared and no chain starts, although the model has
    // already taken the push.
    if (!applyGameStart(rsp)) {
        return;
    }
    Desk& d = desk();
    const DeskUser* mine = d.getUserByUin(me());
    v->updateCallTimeStatus();
    v->resetSomeVariable();
    // The quick-menu button is hidden for a player in the hand and shown to an onlooker, who may
    // have no record at all. The choice is remembered for later restores.
    v->setLeftPanelBtnVisible(!(mine && inHand(mine->status)), true);
    v->isShowLeftCardBtn(false);
    RiskEvents::removeLayer();
    for (const DeskUser* rec : d.getUserList()) {
        if (const auto seat = v->getUserWidgetByUin(rec->uin)) {
            seat->ready();
        }
    }
    std::weak_ptr<Controller> weak = weak_from_this();
    // The callback holds the controller weakly: the chain may outlive it, and the turn hand-off is
    // then skipped.
    const auto stage = std::make_shared<TableStage>(v, [weak] {
        if (const auto self = std::static_pointer_cast<GameController>(weak.lock())) {
            self->afterDeal();
        }
    });
    StartChain::begin(stage);
    v->setTotalChips();
}

bool GameController::applyGameStart(const NetResponse& rsp) {
    Desk& d = desk();
    d.isGameSettling = false;
    d.isMyGameSettling = false;
    // The model is updated before the response is judged, so a false result does not mean that the
    // desk is unchanged.
    d.updateCacheByStart(rsp.model);
    return judge(CMD::GAME_STAR_EVT, rsp);
}

void GameController::processGameStartWithRealyEvt(const NetResponse& rsp) {
    const auto v = gameView();
    if (!v || !rsp.hasModel()) {
        return;
    }
    Desk& d = desk();
    d.isGameSettling = false;
    d.isMyGameSettling = false;
    v->hideWaitStartGame();
    ko::event().dispatchEvent(ET::REMOVE_VIEW_DIALOG, nlohmann::json{{"name", DialogName::straddle}});
    d.updateCacheByStartWithRealy(rsp.model);
    v->setTotalChips();
    const DeskUser* mine = d.getUserByUin(me());
    v->setLeftPanelBtnVisible(!(mine && inHand(mine->status)), true);
    v->resetSomeVariable();
    v->isShowLeftCardBtn(false);
    double flight = 0;
    // Paying and the toast are independent: a player without a seat widget still gets his message.
    // If another player spent 20 and we declined, his seat posts 20 and we see
    // struddle_tip_desc_5.
    for (const DeskStraddleUser& s : d.getStraddleUsers()) {
        const bool spent = s.spent.value_or(0) == 1;
        if (spent) {
            if (const DeskUser* rec = d.getUserByUin(s.uin)) {
                if (const auto seat = onDesk(*v, *rec)) {
                    flight = seat->mustSpendBet({s.amount.value_or(0), std::nullopt}).value_or(0);
                }
            }
        }
        if (s.uin && s.uin == me()) {
            toast(GameTxt::text(spent ? "struddle_tip_desc_4" : "struddle_tip_desc_5"));
        }
    }
    std::weak_ptr<Controller> weak = weak_from_this();
    const auto stage = std::make_shared<TableStage>(v, [weak] {
        if (const auto self = std::static_pointer_cast<GameController>(weak.lock())) {
            self->afterDeal();
        }
    });
    // The flag says whether there are straddle entries, not whether anyone paid. If all of them
    // declined it is true with a flight of 0.
    StartChain::dealAfterStraddle(stage, !d.getStraddleUsers().empty(), flight);
}

void GameController::afterDeal() {
    const auto v = gameView();
    if (!v) {
        return;
    }
    Desk& d = desk();
    if (v->myself && d.getSitDownByUin(me())) {
        v->myself->updateMaxCardInfo(0);
    }
    std::vector<int> checks = {GameConstants::CHECKUI_OTHER_HANDCARDS};
    // The own cards are checked only when someone else acts first; on the own turn the test
    // further down deals them if they are missing.
    if (d.next_uin != me()) {
        checks.push_back(GameConstants::CHECKUI_HANDCARDS);
    }
    v->doUICheck(checks, "after the deal");
    const auto seat = seatOf(d.next_uin);
    if (!seat) {
        return;
    }
    v->addTimerDelay(0, seat);
    // The view is fetched again because the calls above can lead to the table being closed or
    // replaced; `v` would then still be valid memory but no longer the current table.
    const auto alive = gameView();
    if (!alive) {
        return;
    }
    const DeskUser* mine = d.getUserByUin(me());
    if (mine && mine->status.value_or(0) >= UserStatus::USER_STATE_INGAME && !alive->checkMySelfHasCard()) {
        // A player in the hand whose cards are not on the table gets them at once, without the
        // animation, before the spotlight turns to the acting seat.
        alive->giveUser2Card(true);
    }
    alive->setForcusLightAngle(seat);
}
