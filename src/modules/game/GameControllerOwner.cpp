// What the room owner and the desk's settings decide while the player sits at the table: the buy-in
// authorization pushes, pause and restart, new settings, the desk clock and the voice switch.
#include "cache/Cache.h"
#include "cache/Desk.h"
#include "core/ET.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "modules/game/GameController.h"
#include "modules/game/GameView.h"
#include "platform/Platform.h"
#include "res/GameTxt.h"

#include <cstdio>

namespace {

// Starting and stopping the clock use this one key, so a new count replaces the old tick instead
// of running beside it.
constexpr const char* kClockKey = "deskClock";

// The std::any holds exactly the type passed in: an empty JSON object by default, elsewhere a
// table, a string or a whole NetResponse. A listener must cast to that same type.
void dispatch(int id, const std::any& payload = nlohmann::json::object()) {
    ko::event().dispatchEvent(id, payload);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Buy-in authorization

void GameController::notifyAuthorityToMaster(const NetResponse&) {
    if (const auto v = gameView()) {
        v->showAuthorityBtn();
    }
}

void GameController::notifyAuthorityToUser(const NetResponse& rsp) {
    if (rsp.hasModel()) {
        dispatch(ET::SHOW_AUTHORITY_REQUEST_DIALOG, rsp.model.toTable());
    }
}

void GameController::notifyAuthorityResult(const NetResponse& rsp) {
    if (rsp.hasModel()) {
        // Result 1 updates the buy-in total if it was sent and picks a toast by exchanged, where a
        // missing value shows none. Any other result opens the refusal dialog, except when the
        // player is the master named in the push.
        if (rsp.model.getInt("result") == 1) {
            if (const auto total = rsp.model.getInt("total_buyin_chips")) {
                desk().updateMyTotalBuyin(total);
            }
            const auto exchanged = rsp.model.getInt("exchanged");
            if (exchanged == 0) {
                toast(GameTxt::text("tip_new_desc_3"));
            } else if (exchanged == 1) {
                toast(GameTxt::text("tip_new_desc_7"));
            }
        } else if (rsp.model.getInt("master_uin") != me()) {
            dispatch(ET::SHOW_AUTHORITY_REFUSE_DIALOG);
        }
    }
    // Sent in every case, even without a model, so an open request dialog never outlives the
    // answer.
    dispatch(ET::HIDE_AUTHORITY_REQUEST_DIALOG);
}

void GameController::authorityCountNotify(const NetResponse& rsp) {
    // The header is reset whatever the count is, and also when there is no view.
    if (const auto& platform = ko::get().platform) {
        platform->setHeaderStatus(0);
    }
    const auto v = gameView();
    if (!v) {
        return;
    }
    // A push without a count is treated as 0 and hides the button.
    if (rsp.hasModel() && rsp.model.getInt("count").value_or(0) > 0) {
        v->showAuthorityBtn();
    } else {
        v->hideAuthorityBtn();
    }
}

void GameController::userStatusChangeNotify(const NetResponse& rsp) {
    if (!rsp.hasModel()) {
        return;
    }
    const auto uin = rsp.model.getInt("uin");
    // The desk model is updated first and without needing a view; the view's refresh follows only
    // if the push named a user.
    desk().updateStatusByUin(uin, rsp.model.getInt("status"));
    if (const auto v = gameView(); v && uin) {
        v->updateAthorityStatus(*uin);
    }
}

void GameController::getInGroundHandler() {
    if (gameView()) {
        dispatch(ET::HIDE_AUTHORITY_REQUEST_DIALOG);
    }
}

// ---------------------------------------------------------------------------------------------
// Pause, restart and new settings

void GameController::puaseDeskNotify(const NetResponse& rsp) {
    if (!rsp.hasModel()) {
        return;
    }
    Desk& d = desk();
    // The push is written to the model before is_paused is read, so the test below sees the new
    // state.
    d.updateWhenPauseGame(rsp.model);
    if (d.getCustomizeInfo().is_paused.value_or(0) != 1) {
        return;
    }
    // A pause that takes effect at once shows the waiting notice to everybody. A later one only
    // tells the desk's master by toast. The event below goes out in both cases.
    if (d.immediate_effect.value_or(0) == 1) {
        if (const auto v = gameView()) {
            v->showWaitStartGame();
        }
    } else if (d.getIsMasterByUin(me())) {
        toast(GameTxt::text("householder_pausegametips"));
    }
    dispatch(ET::HOUSEHOLDER_PAUSE_GAME);
}

void GameController::restartDeskNotify(const NetResponse& rsp) {
    if (!rsp.hasModel()) {
        return;
    }
    Desk& d = desk();
    d.updateCustomizeInfo(rsp.model.getMessage("cm_data"));
    if (d.getCustomizeInfo().is_paused.value_or(0) != 0) {
        return;
    }
    // Drops the value left by the last pause, so it cannot be taken for part of a later one.
    d.immediate_effect.reset();
    if (const auto v = gameView()) {
        v->showWaitStartGame();
    }
    // Pause and restart send the same event with an empty payload, so a listener must read
    // is_paused from the desk to tell them apart.
    dispatch(ET::HOUSEHOLDER_PAUSE_GAME);
}

void GameController::settingDeskNotify(const NetResponse& rsp) {
    // The whole response is passed on, with or without a model, and before the view's buttons are
    // refreshed.
    dispatch(ET::HOUSEHOLDER_SETTINE_DESK_INFO, rsp);
    if (const auto v = gameView()) {
        v->showSeatDownBtn();
        v->updateInviteFriendBtn();
        v->updateRightInDesk();
    }
}

void GameController::gameLeftTimeTips(const NetResponse& rsp) {
    if (rsp.hasModel()) {
        toast(rsp.model.getString("text").value_or(""));
    }
}

void GameController::deskResetNtf(const NetResponse&) {
    if (const auto v = gameView()) {
        v->deskResetNtf();
    }
}

// ---------------------------------------------------------------------------------------------
// The desk clock

std::string GameController::clockText(int64_t seconds) {
    // Negative input is shown as 00:00:00. 3725 gives 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 =
    // 5, so 01:02:05. Hours do not wrap at a day: 360000 gives 100:00:00.
    const int64_t t = seconds < 0 ? 0 : seconds;
    // Even the largest int64_t fits: its hours take 16 digits, and the minutes, seconds and colons
    // add 6.
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(t / 3600),
                  static_cast<long long>((t / 60) % 60), static_cast<long long>(t % 60));
    return text;
}

void GameController::updateGameLeftTime(std::optional<int64_t> seconds) {
    const auto v = gameView();
    // A missing or negative time is ignored, and a clock already running goes on untouched.
    if (!v || !v->_countDownNode || !seconds || *seconds < 0) {
        return;
    }
    const auto clockNode = v->_countDownNode;
    // Stops the old tick before the new value is set. It also covers a time of 0, which returns
    // below without scheduling anything.
    clockNode->unschedule(kClockKey);
    remainTime_ = *seconds;
    const std::string text = clockText(*seconds);
    v->setGameLeftTimeLabel(text);
    dispatch(ET::HOUSEHOLDER_SET_GAME_LEFTTIME, text);
    if (*seconds == 0) {
        return;
    }
    std::weak_ptr<Controller> weak = weak_from_this();
    // The first tick comes one second after the start, because the full time has been shown
    // already. The weak pointer keeps the node's schedule from holding the controller alive.
    clockNode->schedule(
        [weak](float) {
            const auto self = std::static_pointer_cast<GameController>(weak.lock());
            const auto view = self ? self->gameView() : nullptr;
            if (!view) {
                return;
            }
            // Counts from the shared remainTime_, not from a captured copy, so a remain_time set
            // by processResultEvt takes effect at the next tick. From 1 it goes to 0, shows
            // 00:00:00 and unschedules itself; max() keeps a missing value from going below 0.
            const int64_t left = std::max<int64_t>(self->remainTime_.value_or(0) - 1, 0);
            self->remainTime_ = left;
            const std::string now = clockText(left);
            view->setGameLeftTimeLabel(now);
            ko::event().dispatchEvent(ET::HOUSEHOLDER_SET_GAME_LEFTTIME, now);
            if (left == 0 && view->_countDownNode) {
                view->_countDownNode->unschedule(kClockKey);
            }
        },
        1.0f, kClockKey);
}

void GameController::setVoiseCanBeUsed() {
    if (const auto v = gameView()) {
        v->setVoiseCanBeUsed();
    }
}
