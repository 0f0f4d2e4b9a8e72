// Desk entry, the enter pushes (the player's own and other players'), sitting down, standing up and
// seat keeping.
#include "cache/Cache.h"
#include "cache/Desk.h"
#include "common/GameConstants.h"
#include "common/Util.h"
#include "core/ET.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "modules/dialog/DialogNames.h"
#include "modules/game/GameController.h"
#include "modules/game/GameView.h"
#include "modules/game/components/user/User.h"
#include "platform/Platform.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"
#include "res/config/GameGlobals.h"
#include "res/config/GameStatus.h"
#include "res/config/HostFailure.h"

using Seat = table::User;

namespace {

// The configured error text of a code, else the entry's own text with the code.
std::string entryErrorText(int64_t code) {
    if (const auto& config = Cache::instance().Config) {
        if (auto text = config->getErrorMsg(code)) {
            return *text;
        }
    }
    return GameTxt::format("input_roomerror_tips", {std::to_string(code)});
}

// Both bounds are exclusive: a player who is only ready, or who has reached
// USER_STATE_OCCUPY_LEAVE, does not count as being in the hand. onOwnEntry uses this to decide on
// the left panel button.
bool inHand(int64_t status) {
    return status > UserStatus::USER_STATE_READY && status < UserStatus::USER_STATE_OCCUPY_LEAVE;
}

void openSupply() {
    ko::event().dispatchEvent(ET::OPEN_VIEW_DIALOG, nlohmann::json{{"name", DialogName::supply},
                                                                   {"data", nlohmann::json::object()},
                                                                   {"zorder", GAME_LAYER_DIALOG_ZORDER_TOP}});
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The enter request

void GameController::onInputReq(const nlohmann::json& body) {
    // Actions still running on the old table view are stopped first, so they do not play on while
    // the desk is being entered.
    if (const auto v = view()) {
        v->stopAllActions();
    }
    // The wait overlay goes up before the delay. The matching hide is sent by processInputGameEvt,
    // once the enter push has been applied and a view exists.
    ko::event().dispatchEvent(ET::GLOBAL_WAIT_EVENT,
                              nlohmann::json{{"method", "show"}, {"txt", Util::loadingTip()}});
    // The timer can outlast this controller, so it holds only a weak pointer and does nothing when
    // the controller is gone. The body is captured by copy because the reference ends long before
    // the timer fires.
    std::weak_ptr<Controller> weak = weak_from_this();
    Util::runOnce(loadingDelayTime, [weak, body] {
        if (const auto self = std::static_pointer_cast<GameController>(weak.lock())) {
            self->sendInput(body);
        }
    });
}

// Takes its own copy of the body because "type" is stripped before sending. The same stripped copy
// is what a resend carries.
void GameController::sendInput(nlohmann::json body) {
    body.erase("type");
    request(
        CMD::INPUT, body,
        [this, body](const NetResponse& rsp) {
            // Success only resets the resend counter. The desk itself is filled by the enter push
            // in processInputGameEvt, not by this answer.
            if (rsp.ret == 0) {
                inputDeskTryNum = 0;
                return;
            }
            // Only code -1 is resent, and the counter lives in the controller because each resend
            // starts again from the event. With kInputResends at 2, the first failure moves the
            // counter from 0 to 1, the second from 1 to 2, and the third finds 2 < 2 false and
            // falls through to the error below: three sends at most.
            if (rsp.ret == -1 && inputDeskTryNum < kInputResends) {
                ++inputDeskTryNum;
                ko::event().dispatchEvent(ET::NET_INPUT_REQ, body);
                return;
            }
            // Reset on the final failure too, so the next entry attempt has its full number of
            // resends.
            inputDeskTryNum = 0;
            logw("desk entry failed with code " + std::to_string(rsp.ret), TAG);
            toast(entryErrorText(rsp.ret));
            if (const auto& platform = ko::get().platform) {
                platform->notifyOxaError(
                    nlohmann::json{{"type", hostFailureType(HostFailure::DeskEntryFailed)}});
            }
        },
        kInputTimeout);
}

// ---------------------------------------------------------------------------------------------
// The enter push

void GameController::processInputGameEvt(const NetResponse& rsp, bool blackBack) {
    const auto& deskPtr = Cache::instance().desk;
    if (!deskPtr || !rsp.hasModel()) {
        logw("enter push without a desk model or a message", TAG);
        return;
    }
    Desk& d = *deskPtr;
    const auto opUin = rsp.model.getInt("op_uin");
    // A push without op_uin, or one that comes while the own uin is unknown, counts as another
    // player's.
    const auto own = opUin && me() && *opUin == *me();
    if (own) {
        // These two settlement flags go off for the own entry whatever state the desk is in, while
        // isGameSettling has to wait for the desk status that the update below brings.
        d.isMyGameSettling = false;
        d.isGameOverSettling = false;
        desk_init_success = true;
        if (const auto v = gameView()) {
            v->setRiverDelay(kOwnEntryRiverDelay);
        }
    } else if (!desk_init_success) {
        // Until the own entry has been applied there is no complete desk to add to, so other
        // players' enter pushes are dropped before they touch the model.
        return;
    }
    d.updateCacheByInput(rsp.model);
    // Must stand between the model update, which brings the new deskid, and the line that
    // overwrites old_deskid. Moving from desk 7 to desk 9 clears the chat; entering desk 7 again
    // keeps it.
    if (own && d.deskid != d.old_deskid) {
        Cache::instance().chat.clear();
    }
    d.old_deskid = d.deskid;
    // Needs the status just written by updateCacheByInput. A missing status counts as 0 and leaves
    // the flag as it was.
    if (own && d.status.value_or(0) != 0) {
        d.isGameSettling = false;
    }
    // Both removals are sent ahead of the fingerprint judge and the view check, so they go out
    // even when the handler stops at either of those.
    ko::event().dispatchEvent(ET::GLOBAL_WAIT_NETREQ, nlohmann::json{{"method", "remove"}, {"reConnect", 1}});
    ko::event().dispatchEvent(ET::GLOBAL_WAIT_NETREQ, nlohmann::json{{"method", "remove"}});
    // The own entry is not judged: a mismatch makes the overlay query the whole desk again, and
    // that answer comes back here as an own entry, so judging it could start the query over and
    // over. For another player's push, a mismatch ends the handling.
    if (!own && !judge(CMD::INPUT_GAME_EVT, rsp)) {
        return;
    }
    const auto v = gameView();
    if (!v) {
        return;
    }
    // Has to run before onOwnEntry, which passes remainTime_ on to the room owner's controls.
    if (const auto remain = d.getCustomizeInfo().remain_time) {
        updateGameLeftTime(*remain);
    }
    ko::event().dispatchEvent(ET::GLOBAL_WAIT_EVENT, nlohmann::json{{"method", "hide"}});
    if (d.play_info.show_cards.value_or(0) == 1) {
        v->setShowCardType(1);
    }
    if (own) {
        // An entry that was accepted can still carry a code to report; zero or a missing code
        // shows nothing.
        if (d.action_code.value_or(0) > 0) {
            toast(entryErrorText(*d.action_code));
        }
        v->initUser();
        v->initCallTime();
        v->hideMyTurnsBt();
        v->hideOtherTurnsButton();
        v->hideAddMoneyView();
        v->initMenu();
        ko::event().dispatchEvent(ET::EVT_NEW_PLAYER_GUIDE, nlohmann::json::object());
    }
    if (opUin) {
        v->userEnter(*opUin);
    }
    if (own) {
        onOwnEntry(blackBack);
    } else if (const auto alive = gameView()) {
        // The view is looked up again instead of reusing v, because v keeps the object alive
        // without telling whether it is still in the scene after the calls above.
        alive->doUICheck({GameConstants::CHECKUI_USERS}, "enter push");
    }
    ko::event().dispatchEvent(ET::REQUEST_PROFIT, nlohmann::json::object());
}

// The last part of the own entry, run once the model is filled and the seats are set up. With
// blackBack true the entry comes from a desk re-query, so the hint to take a seat is left out.
void GameController::onOwnEntry(bool blackBack) {
    Desk& d = desk();
    const DeskUser* mine = d.getUserByUin(me());
    const int64_t myStatus = mine ? mine->status.value_or(0) : 0;
    // A player without a desk record is treated like one not yet in a hand. The waiting notice
    // also needs desk status 0. The toast needs a status below ready and a free seat: 8 users with
    // a seat_limit of 9 show it, 9 users do not, and a missing seat_limit counts as 0 and never
    // shows it.
    if (!mine || myStatus <= UserStatus::USER_STATE_READY) {
        if (const auto v = gameView(); v && d.status.value_or(0) == 0) {
            v->showWaitStartGame();
        }
        if ((!mine || myStatus < UserStatus::USER_STATE_READY) &&
            d.getUserNumber() < d.seat_limit.value_or(0) && !blackBack) {
            toast(GameTxt::text("tip_new_desc_6"), 2.0);
        }
    }
    auto& user = *Cache::instance().user;
    if (user.getInt("old_roomid").value_or(0) > 0) {
        user.data["old_roomid"] = 0;
    }
    if (const auto v = gameView()) {
        v->initAuthority(static_cast<int>(d.need_buyin_authority.value_or(0)));
        v->initRiskControl();
        v->initHouseHolder();
        // The owner's controller is new: it takes the running desk clock now, not at the next tick.
        if (remainTime_) {
            ko::event().dispatchEvent(ET::HOUSEHOLDER_SET_GAME_LEFTTIME, clockText(*remainTime_));
        }
    }
    ko::event().dispatchEvent(ET::HIDE_AUTHORITY_REQUEST_DIALOG, nlohmann::json::object());
    // The button's flag is false only while the own player is in a hand; a spectator without a
    // record gets true.
    if (const auto v = gameView()) {
        v->setLeftPanelBtnVisible(!(mine && inHand(myStatus)), true);
    }
    // The page list starts anew at each own entry, and the page last chosen goes with it (it named
    // a page of the desk left behind).
    if (d.recordRoundID) {
        d.recordRoundID->clear();
    }
    d.recordChipSelected.reset();
    // A one-time mark: it suppresses the success notice for this entry and is cleared at once, so
    // the next own entry reports again.
    if (user.data.value("come_back", false)) {
        user.data["come_back"] = false;
    } else {
        notifyEntrySuccess();
    }
}

void GameController::notifyEntrySuccess() {
    const auto& platform = ko::get().platform;
    if (!platform) {
        return;
    }
    const Desk& d = desk();
    const auto& info = d.getCustomizeInfo();
    nlohmann::json notice = {{"type", platform->getOxaMethod()},
                             {"previous_bet", d.previous_bet.value_or(0)}};
    // Copies a field only when it holds a value, so an absent one is left out of the notice
    // altogether instead of being sent as null. previous_bet is the exception and goes out as 0.
    const auto put = [&notice](const char* key, const auto& value) {
        if (value) {
            notice[key] = *value;
        }
    };
    put("invite_code", d.invite_code);
    put("room_name", info.name);
    put("deskid", d.deskid);
    put("roomid", d.roomid);
    put("poker_id", d.round_id);
    put("last_time", info.last_time);
    put("seatLimit", d.seat_limit);
    const auto& config = Cache::instance().Config;
    // The room stays null when there is no configuration, the desk has no roomid, or the room is
    // not listed. The notice is still sent then, without "small" and "big".
    if (const RoomInfo* room = config && d.roomid ? config->getRoom(*d.roomid) : nullptr) {
        put("small", room->small_blind);
        put("big", room->big_blind);
    } else {
        logw("the desk's room is not configured: the entry notice carries no blinds", TAG);
    }
    platform->notifyOxaSuccess(notice);
}

// ---------------------------------------------------------------------------------------------
// Sitting down and standing up

void GameController::processSitdownEvt(const NetResponse& rsp) {
    // Unlike the enter push, a sit-down push that finds no view is not applied to the model
    // either.
    if (!gameView() || !rsp.hasModel()) {
        return;
    }
    desk().updateCacheBySitDown(rsp.model);
    if (!judge(CMD::SIT_DOWN_EVT, rsp)) {
        return;
    }
    const auto uin = rsp.model.getInt("op_uin");
    if (const auto v = gameView(); v && uin) {
        v->sitDown(*uin);
    }
    playSound("USER_ENTER");
    // The own sit-down gets just the first sound; another player's adds a second one and a check
    // of the users on screen.
    if (uin && uin != me()) {
        playSound("TASK_FINISH");
        if (const auto v = gameView()) {
            v->doUICheck({GameConstants::CHECKUI_USERS}, "sit-down push");
        }
    }
}

void GameController::processStandUpEvt(const NetResponse& rsp) {
    const auto v = gameView();
    if (!v || !rsp.hasModel()) {
        return;
    }
    Desk& d = desk();
    const auto uin = rsp.model.getInt("op_uin");
    const DeskUser* rec = d.getUserByUin(uin);
    // A player unknown to the desk, or without a seat widget, ends the handling before the model
    // is changed.
    if (!rec || !v->getUserWidgetByUin(uin)) {
        return;
    }
    const auto next = rsp.model.getInt("next_uin");
    // Compares the push with the turn still stored in the desk, so it must come before
    // updateCacheByStandUp. When the turn moves during a running hand, the timer and spotlight
    // both go to the next seat; otherwise only the spotlight turns.
    if (next != d.next_uin) {
        if (const auto seat = seatOf(next)) {
            if (d.getIsGamingRealy()) {
                handTurnTo(seat);
            } else {
                v->setForcusLightAngle(seat);
            }
        }
    }
    // Copied now because rec points into the desk's records, which the update below may change or
    // drop, and the view needs the seat that was left.
    const auto seatid = rec->seatid;
    d.updateCacheByStandUp(rsp.model);
    if (!judge(CMD::STAND_UP_RESPONSE_EVT, rsp)) {
        return;
    }
    if (const auto alive = gameView()) {
        alive->userStandUp(seatid);
    }
    // What follows concerns only the player's own standing up: closing dialogs tied to the seat
    // and, when chips ran short, offering a supply.
    if (uin != me()) {
        return;
    }
    ko::event().dispatchEvent(ET::REMOVE_VIEW_DIALOG, nlohmann::json{{"name", DialogName::straddle}});
    if (const auto alive = gameView()) {
        alive->isShowLeftCardBtn(false);
    }
    ko::event().dispatchEvent(ET::HIDE_AUTHORITY_REQUEST_DIALOG, nlohmann::json::object());
    if (rsp.model.getBool("lack_money").value_or(false) || rsp.model.getInt("reason") == 1) {
        toast(GameTxt::text("auto_supply_chips_tip"));
        openSupply();
    }
}

void GameController::checkChipToSetDown(const nlohmann::json& payload) {
    // The chosen seat is stored before the request goes out. Without an integer index the earlier
    // choice stays and the check is still sent.
    if (payload.is_object() && payload.contains("index") && payload["index"].is_number_integer()) {
        desk().iSelectedToSetDown = payload["index"].get<int>();
    }
    request(CMD::CHECK_CHIP_TO_SET_DOWN, std::nullopt, [this](const NetResponse& rsp) {
        if (rsp.ret != 0) {
            toastError(rsp.ret);
            return;
        }
        if (const auto v = gameView()) {
            v->checkChipToSetDown(rsp.model);
        }
    });
}

void GameController::requestSitdownByIndex(const nlohmann::json& payload) {
    const auto v = gameView();
    // The view is required before anything is sent, because it translates the payload's index into
    // the seat_id for the request.
    if (!v || !payload.is_object() || !payload.contains("index") || !payload["index"].is_number()) {
        return;
    }
    const int index = payload["index"].get<int>();
    const nlohmann::json chips = payload.value("chips", nlohmann::json());
    nlohmann::json body = {{"seat_id", v->getRightIndex(index)}};
    // An amount in the payload wins over the desk minimum: chips 400 with carry_min 200 sends 400,
    // no chips sends 200, and with neither the field is left out.
    if (chips.is_number()) {
        body["carry_chips"] = chips;
    } else if (desk().carry_min) {
        body["carry_chips"] = *desk().carry_min;
    }
    request(
        CMD::CMD_GAME_USER_SIT_DOWN, body,
        [this](const NetResponse& rsp) {
            if (rsp.ret == 0) {
                ownStatus(UserStatus::USER_STATE_READY);
                return;
            }
            // This code makes the view readjust its seats first; its error text is then shown like
            // that of any other failure.
            if (rsp.ret == 1033) {
                if (const auto alive = gameView()) {
                    alive->adjustByMyselfStand();
                }
            }
            toastError(rsp.ret);
        },
        std::nullopt, true, GameTxt::text("main001"));
}

void GameController::processSitDownRsp(std::optional<int64_t> result) {
    if (!gameView()) {
        return;
    }
    // A missing result matches neither branch, so it changes nothing and shows nothing, as does
    // any code other than 0 and 1004.
    if (result == 0) {
        ownStatus(UserStatus::USER_STATE_READY);
    } else if (result == 1004) {
        toastError(1004);
    }
}

// ---------------------------------------------------------------------------------------------
// Seat keeping

void GameController::reqOccupySeat(const nlohmann::json& payload) {
    if (!payload.is_object() || !payload.contains("action") || !payload["action"].is_number()) {
        return;
    }
    const int64_t action = payload["action"].get<int64_t>();
    // The action is captured because the answer is read against it: success changes the record and
    // shows a toast only for action 0, the cancelling one.
    request(CMD::CMD_OCCUPY_SEAT_REQ, nlohmann::json{{"action", action}}, [action](const NetResponse& rsp) {
        if (rsp.ret == 0) {
            if (action == 0) {
                if (DeskUser* own = desk().getUserWithUinInAll(me())) {
                    own->occupy_status = OCCUPY_STATUS::OCCUPY_NOT;
                }
                toast(GameTxt::text("cancel_occupy_seat_suc_tip"));
            }
        } else if (rsp.ret == OCCUPY_RET::RET_OCCUPY_SEAT_DELAY_ACTIVE) {
            // Here the toast depends on the own record being found, while the cancel toast above
            // is shown either way.
            if (DeskUser* own = desk().getUserWithUinInAll(me())) {
                own->occupy_status = OCCUPY_STATUS::OCCUPY_APPLYING;
                toast(GameTxt::text("occupy_seat_fail_tip"));
            }
        } else if (rsp.ret == OCCUPY_RET::RET_NOT_ENOUGH_CHIPS) {
            openSupply();
        } else {
            toast(GameTxt::format("tip_error_bet_1", {std::to_string(rsp.ret)}));
        }
    });
}

void GameController::notifyOccupySeat(const NetResponse& rsp) {
    if (const auto v = gameView(); v && rsp.hasModel()) {
        v->notifyOccupySeat(rsp.model);
    }
}
