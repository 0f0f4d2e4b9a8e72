// The player's bets, folds, seat, exit, chat and buy-in requests, and the chip-change push.
#include "cache/Cache.h"
#include "cache/Desk.h"
#include "framework/log/Log.h"
#include "modules/game/GameController.h"
#include "modules/game/GameView.h"
#include "modules/game/components/user/MySelfUser.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"
#include "res/config/GameStatus.h"

using Seat = table::User;

namespace {

// Returns the fallback for a payload that is not an object, a missing key or a value that is not a
// number. Fractions are cut toward zero.
int64_t whole(const nlohmann::json& table, const char* key, int64_t fallback = 0) {
    if (!table.is_object()) {
        return fallback;
    }
    const auto it = table.find(key);
    if (it == table.end() || !it->is_number()) {
        return fallback;
    }
    return it->is_number_integer() ? it->get<int64_t>() : static_cast<int64_t>(it->get<double>());
}

} // namespace

void GameController::onFollowReq(const nlohmann::json& payload) {
    const int64_t chips = whole(payload, "chips");
    const int64_t timeout = whole(payload, "timeout");
    int flight = 0;
    // The chips fly before the server has answered, and only for a real amount from a seated
    // player. A flight of 0 means that nothing was started and nothing has to be undone.
    if (chips > 0 && desk().getSitDownByUin(me())) {
        if (const auto v = gameView(); v && v->myself) {
            flight = v->myself->flyChipAnimation(chips).id;
        }
    }
    request(CMD::FOLLOW, nlohmann::json{{"chips", chips}, {"timeout", timeout}},
            [this, flight](const NetResponse& rsp) {
                if (rsp.ret == 0) {
                    return;
                }
                // The chips of this bet go back; another bet still in flight keeps its own.
                if (flight) {
                    if (const auto v = gameView()) {
                        // The seat is looked up again when the answer comes, since the view or the
                        // seat may have changed since the request. The flight id picks out this
                        // bet's chips.
                        if (const auto seat = v->getUserWidgetByUin(me(), true)) {
                            seat->restoreBetBeforeFly(flight);
                        }
                    }
                }
                toastError(rsp.ret);
            });
}

void GameController::onGiveUpReq(const nlohmann::json& payload) {
    // Marks the fold as the player's own wish, so processGiveUpEvt shows no toast for it. Must be
    // set before the request, because the push reads it.
    bolTimeOutToDrop = false;
    // No reply handler is given: the fold is displayed by processGiveUpEvt when the push arrives.
    request(CMD::GIVEUP, nlohmann::json{{"timeout", whole(payload, "timeout")}}, nullptr);
}

void GameController::onAutoSitDownReq() {
    // The own status is set before the request goes out, without waiting for the answer.
    ownStatus(UserStatus::USER_STATE_NORMAL);
    request(CMD::AUTO_SIT_DOWN, nlohmann::json::object(), [this](const NetResponse& rsp) {
        if (rsp.ret == 0) {
            // A ret of 0 only means that the request was answered; the result field passed on here
            // tells how the sitting down went.
            processSitDownRsp(rsp.model.getInt("result"));
        } else {
            toastError(rsp.ret);
        }
    });
}

void GameController::onStandUpReq() {
    request(CMD::STAND_UP, nlohmann::json::object(), [](const NetResponse& rsp) {
        if (rsp.ret != 0) {
            return;
        }
        // The status changes only after the server has agreed, and a missing own record is
        // skipped.
        if (DeskUser* own = desk().getUserWithUinInAll(me())) {
            own->status = UserStatus::USER_STATE_STAND;
        }
    });
}

void GameController::onExitReq(const ExitRequest& exit) {
    // Set before sending, so an exit push that overtakes the reply is already ignored by
    // processExitGameEvt. A caller whose exit fails must reset it, as processExitToOther does.
    isSelfExit = true;
    // The callback is copied into the handler because the reply can arrive after the exit
    // reference has ended.
    request(CMD::EXIT, nlohmann::json::object(), [callback = exit.callback](const NetResponse& rsp) {
        if (callback) {
            callback(rsp.ret);
        }
    });
}

void GameController::onChatReq(const nlohmann::json& payload) {
    // A payload that is not an object is replaced by an empty one.
    request(CMD::CHAT, payload.is_object() ? payload : nlohmann::json::object(),
            [](const NetResponse& rsp) { logd("chat answered with " + std::to_string(rsp.ret), TAG); });
}

void GameController::onExchangeChipsReq(const nlohmann::json& payload) {
    // Missing keys are entered as null and erased below, so an explicit null in the payload is
    // left out as well. The immediately key is always sent, as 0 by default.
    nlohmann::json body = {
        {"exchange_chips",
         payload.is_object() ? payload.value("exchange_chips", nlohmann::json()) : nlohmann::json()},
        {"action", payload.is_object() ? payload.value("action", nlohmann::json()) : nlohmann::json()},
        {"immediately", whole(payload, "immediately")}};
    if (body["exchange_chips"].is_null()) {
        body.erase("exchange_chips");
    }
    if (body["action"].is_null()) {
        body.erase("action");
    }
    const auto v = gameView();
    // A numeric seat_id in the payload wins over the seat chosen earlier in the desk model. Both
    // are converted by getRightIndex, so without a view no seat is sent. Index 0 counts as a
    // choice, since the tests ask for presence and not for a nonzero value.
    if (v && payload.is_object() && payload.contains("seat_id") && payload["seat_id"].is_number()) {
        body["seat_id"] = v->getRightIndex(static_cast<int>(whole(payload, "seat_id")));
    } else if (v && desk().iSelectedToSetDown) {
        body["seat_id"] = v->getRightIndex(*desk().iSelectedToSetDown);
    }
    request(CMD::EXCAHNGE_CHIPS, body, [](const NetResponse& rsp) {
        if (rsp.ret == 0) {
            if (!rsp.hasModel()) {
                return;
            }
            desk().updateMyTotalBuyin(rsp.model.getInt("total_buyin_chips"));
            const auto exchanged = rsp.model.getInt("exchanged");
            // As in notifyAuthorityResult, 0 and 1 pick different toasts and a missing value shows
            // none.
            if (exchanged == 0) {
                toast(GameTxt::text("tip_new_desc_3"));
            } else if (exchanged == 1) {
                toast(GameTxt::text("tip_new_desc_7"));
            }
            return;
        }
        // Where the desk needs no buy-in authority, a code without its own text falls back to a
        // fixed message; otherwise toastError handles it.
        if (desk().need_buyin_authority.value_or(0) != 1) {
            toast(errorText(rsp.ret).value_or(GameTxt::text("string677")));
        } else {
            toastError(rsp.ret);
        }
    });
}

void GameController::onUserChipsChange(const NetResponse& rsp) {
    const auto v = gameView();
    if (!v || !rsp.hasModel()) {
        return;
    }
    const auto uin = rsp.model.getInt("uin");
    const auto seat = seatOf(uin);
    // A user without a seat widget ends the push here, before the desk model is written.
    if (!seat) {
        return;
    }
    const auto chips = rsp.model.getInt("chips");
    // The model and the seat's label get the same value, so the two stay in step.
    desk().updateChipsByUin(uin, chips);
    seat->updateMoneyLable(chips);
}
