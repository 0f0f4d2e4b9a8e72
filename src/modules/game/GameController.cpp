#include "modules/game/GameController.h"

#include "res/config/HostFailure.h"

#include "modules/game/GameView.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "common/Util.h"
#include "core/ET.h"
#include "core/LayerManager.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "net/Net.h"
#include "platform/Platform.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"
#include "res/config/GameStatus.h"

namespace {

void toast(const std::string& txt, std::optional<double> time = std::nullopt) {
    nlohmann::json t = {{"txt", txt}};
    if (time) {
        t["time"] = *time;
    }
    ko::event().dispatchEvent(ET::GLOBAL_TOAST, t);
}

// The configured error text of a code, else the entry's own text with the code.
std::string entryErrorText(int64_t code) {
    if (const auto& config = Cache::instance().Config) {
        if (auto text = config->getErrorMsg(code)) {
            return *text;
        }
    }
    return GameTxt::format("input_roomerror_tips", {std::to_string(code)});
}

} // namespace

void GameController::initGlobalEvent() {
    inputDeskTryNum = 0;
    listen(ET::NET_INPUT_REQ, [this](const std::any& p) {
        const auto* body = std::any_cast<nlohmann::json>(&p);
        onInputReq(body && body->is_object() ? *body : nlohmann::json::object());
    });
    listen(ET::NET_INPUT_GAME_EVT, [this](const std::any& p) {
        if (const NetResponse* rsp = NetResponse::from(p)) {
            processInputGameEvt(*rsp);
        } else {
            logw("enter push without a response record", TAG);
        }
    });
}

void GameController::initModuleEvent() {
    desk_init_success = false;
}

void GameController::removeModuleEvent() {}

void GameController::initData() {
    bolTimeOutToDrop = true;
    isSelfExit = false;
}

std::shared_ptr<View> GameController::initView(const Args& args) {
    startVoiceCallBacking = false;
    initData();
    ko::event().dispatchEvent(ET::MODULE_SHOW, std::string("game"));
    if (!LayerManager::get().GameLayer) {
        loge("no game layer for the table", TAG);
        return nullptr;
    }
    const auto self = std::static_pointer_cast<GameController>(shared_from_this());
    return GameView::create(args, std::weak_ptr<GameViewHost>(self));
}

void GameController::remove() {
    ko::event().dispatchEvent(ET::MODULE_HIDE, std::string("game"));
    if (const auto& desk = Cache::instance().desk) {
        desk->roomid.reset();
        desk->deskid.reset();
        desk->isGameSettling = false;
        desk->isMyGameSettling = false;
    }
    desk_init_success = false;
    Controller::remove();
}

void GameController::onInputReq(const nlohmann::json& body) {
    if (const auto v = view()) {
        v->stopAllActions();
    }
    ko::event().dispatchEvent(ET::GLOBAL_WAIT_EVENT,
                              nlohmann::json{{"method", "show"}, {"txt", Util::loadingTip()}});
    std::weak_ptr<Controller> weak = weak_from_this();
    Util::runOnce(loadingDelayTime, [weak, body] {
        if (const auto self = std::static_pointer_cast<GameController>(weak.lock())) {
            self->sendInput(body);
        }
    });
}

void GameController::sendInput(nlohmann::json body) {
    body.erase("type");
    const auto net = GameNetPtr();
    if (!net) {
        loge("no network client: the entry is not sent", TAG);
        return;
    }
    std::weak_ptr<Controller> weak = weak_from_this();
    NetRequest request;
    request.cmd = CMD::INPUT;
    request.body = body;
    request.timeout = kInputTimeout;
    request.callback = [weak, body](const NetResponse& rsp) {
        const auto self = std::static_pointer_cast<GameController>(weak.lock());
        if (!self) {
            return;
        }
        if (rsp.ret == 0) {
            self->inputDeskTryNum = 0;
            return;
        }
        if (rsp.ret == -1 && self->inputDeskTryNum < kInputResends) {
            ++self->inputDeskTryNum;
            ko::event().dispatchEvent(ET::NET_INPUT_REQ, body);
            return;
        }
        self->inputDeskTryNum = 0;
        logw("desk entry failed with code " + std::to_string(rsp.ret), TAG);
        toast(entryErrorText(rsp.ret));
        if (const auto& platform = ko::get().platform) {
            platform->notifyOxaError(nlohmann::json{{"type", hostFailureType(HostFailure::DeskEntryFailed)}});
        }
    };
    net->send(std::move(request));
}

void GameController::processInputGameEvt(const NetResponse& rsp, bool blackBack) {
    const auto& deskPtr = Cache::instance().desk;
    if (!deskPtr || !rsp.hasModel()) {
        logw("enter push without a desk model or a message", TAG);
        return;
    }
    Desk& desk = *deskPtr;
    const auto opUin = rsp.model.getInt("op_uin");
    const auto me = Desk::myUin();
    const bool own = opUin && me && *opUin == *me;
    if (own) {
        desk.isMyGameSettling = false;
        desk.isGameOverSettling = false;
        desk_init_success = true;
    } else if (!desk_init_success) {
        return;
    }
    desk.updateCacheByInput(rsp.model);
    if (own && desk.deskid != desk.old_deskid) {
        Cache::instance().chat.clear();
    }
    desk.old_deskid = desk.deskid;
    if (own && desk.status.value_or(0) != 0) {
        desk.isGameSettling = false;
    }
    ko::event().dispatchEvent(ET::GLOBAL_WAIT_NETREQ, nlohmann::json{{"method", "remove"}, {"reConnect", 1}});
    ko::event().dispatchEvent(ET::GLOBAL_WAIT_NETREQ, nlohmann::json{{"method", "remove"}});
    if (!own && !desk.judgeMD5Checksum(CMD::INPUT_GAME_EVT, rsp.model.getString("fingerprint"))) {
        ko::event().dispatchEvent(ET::APPLICATION_ACTIONS_EVENT, nlohmann::json{{"type", "show"}});
        return;
    }
    if (!view()) {
        return;
    }
    ko::event().dispatchEvent(ET::GLOBAL_WAIT_EVENT, nlohmann::json{{"method", "hide"}});
    if (own) {
        onOwnEntry(blackBack);
    }
    ko::event().dispatchEvent(ET::REQUEST_PROFIT, nlohmann::json::object());
}

void GameController::onOwnEntry(bool blackBack) {
    Desk& desk = *Cache::instance().desk;
    if (desk.action_code.value_or(0) > 0) {
        toast(entryErrorText(*desk.action_code));
    }
    ko::event().dispatchEvent(ET::EVT_NEW_PLAYER_GUIDE, nlohmann::json::object());
    const DeskUser* mine = desk.getUserByUin(Desk::myUin());
    const int64_t myStatus = mine ? mine->status.value_or(0) : 0;
    if ((!mine || myStatus < UserStatus::USER_STATE_READY) &&
        desk.getUserNumber() < desk.seat_limit.value_or(0) && !blackBack) {
        toast(GameTxt::text("tip_new_desc_6"), 2.0);
    }
    auto& user = *Cache::instance().user;
    if (user.getInt("old_roomid").value_or(0) > 0) {
        user.data["old_roomid"] = 0;
    }
    ko::event().dispatchEvent(ET::HIDE_AUTHORITY_REQUEST_DIALOG, nlohmann::json::object());
    if (desk.recordRoundID) {
        desk.recordRoundID->clear();
    }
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
    const Desk& desk = *Cache::instance().desk;
    const auto& info = desk.getCustomizeInfo();
    nlohmann::json notice = {{"type", platform->getOxaMethod()},
                             {"previous_bet", desk.previous_bet.value_or(0)}};
    const auto put = [&notice](const char* key, const auto& value) {
        if (value) {
            notice[key] = *value;
        }
    };
    put("invite_code", desk.invite_code);
    put("room_name", info.name);
    put("deskid", desk.deskid);
    put("roomid", desk.roomid);
    put("poker_id", desk.round_id);
    put("last_time", info.last_time);
    put("seatLimit", desk.seat_limit);
    const auto& config = Cache::instance().Config;
    if (const RoomInfo* room = config && desk.roomid ? config->getRoom(*desk.roomid) : nullptr) {
        put("small", room->small_blind);
        put("big", room->big_blind);
    } else {
        logw("the desk's room is not configured: the entry notice carries no blinds", TAG);
    }
    platform->notifyOxaSuccess(notice);
}
