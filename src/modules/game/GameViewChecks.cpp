// GameView: seat keeping, the table self-check, record mode, the own hand type and the older chat
// layer.
#include "modules/game/GameView.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "cache/GlobalInfo.h"
#include "core/ET.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "modules/dialog/DialogNames.h"
#include "modules/game/DeskModel.h"
#include "modules/game/GameViewHost.h"
#include "modules/game/components/DeskCards.h"
#include "modules/game/components/GameUICheck.h"
#include "modules/game/components/user/MySelfUser.h"
#include "modules/game/components/user/User.h"
#include "res/GameTxt.h"
#include "res/config/GameStatus.h"

#include <exception>
#include <string>

namespace {

// The hand in which the self-check last asked for a resynchronisation. It outlives the view: the
// resynchronisation makes a new table, which would find the same mismatch again in the same hand.
// Hands are counted by the clear at each hand's start (the desk model keeps the entry's hand id only).
struct ResyncMark {
    std::weak_ptr<const Desk> model; // the desk model of that run (the stores made anew start afresh)
    std::optional<int64_t> deskid;
    uint64_t hand = 0;
};
ResyncMark& lastResync() {
    static ResyncMark mark;
    return mark;
}
uint64_t& handsStarted() {
    static uint64_t hands = 0;
    return hands;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Seat keeping

void GameView::notifyOccupySeat(const Reader& push) {
    const Desk& desk = deskModel();
    if (!push.valid()) {
        return;
    }
    const auto opUin = push.getInt("op_uin");
    if (push.getInt("action").value_or(0) == 1) {
        const int64_t occupy = push.getInt("occupy_status").value_or(0);
        const int64_t reason = push.getInt("reason").value_or(0);
        std::optional<std::string> notice;
        if (occupy == OCCUPY_STATUS::OCCUPY_ING && reason >= 0 && reason <= 2) {
            notice = GameTxt::text("occupy_seat_suc_tip" + std::to_string(reason));
        } else if (occupy == OCCUPY_STATUS::OCCUPY_APPLYING) {
            notice = GameTxt::text("occupy_seat_fail_tip");
        }
        if (opUin && opUin == Desk::myUin()) {
            if (reason == 1) {
                ko::event().dispatchEvent(ET::OPEN_VIEW_DIALOG,
                                          nlohmann::json{{"name", DialogName::supply},
                                                         {"data", nlohmann::json::object()},
                                                         {"zorder", GAME_LAYER_DIALOG_ZORDER_TOP}});
            }
            if (notice) {
                ko::event().dispatchEvent(ET::GLOBAL_TOAST, nlohmann::json{{"txt", *notice}});
            }
        }
    }
    const auto seat = getUser(push.getInt("seat_id"));
    if (opUin && desk.getUserByUin(opUin)) {
        const auto status = push.getInt("status");
        const auto occupyTime = push.getInt("occupy_time");
        const auto occupyStatus = push.getInt("occupy_status");
        if (const auto h = host()) {
            h->setOccupyState(*opUin, status, occupyTime, occupyStatus);
        }
        if (seat) {
            seat->keepSeat(status, occupyTime, occupyStatus);
            seat->show();
            seat->ready();
            seat->hide();
        }
        if (const DeskUser* rec = desk.getUserByUin(opUin)) {
            updateUser(*rec);
        }
    }
    showSeatDownBtn();
}

// ---------------------------------------------------------------------------------------------
// Board counters

int GameView::getDeskCardsFanPaiIndex() const {
    return _deskCards ? _deskCards->getfanpaiIndex() : 0;
}

int GameView::getDeskCardNum() const {
    return _deskCards ? _deskCards->getCardNumber() : 1;
}

// ---------------------------------------------------------------------------------------------
// The self-check

void GameView::initUICheck() {
    ui_check = std::make_shared<GameUICheck>(
        std::static_pointer_cast<GameView>(shared_from_this()),
        std::vector<std::string>{"totalTipsL", "_deskChipHeaps", "_rightUsers", "myself", "_deskCards"});
}

void GameView::doUICheck(const std::vector<int>& kinds, std::string_view note) {
    if (!UICHECK_OPEN || !ui_check) {
        return;
    }
    bool fatal = false;
    for (int kind : kinds) {
        try {
            fatal = ui_check->checkUI(kind);
        } catch (const std::exception& e) {
            loge(std::string("the self-check failed (counted as no finding): ") + e.what() + "\n" +
                     Log::stackTrace(),
                 TAG);
            fatal = false;
        }
        if (fatal) {
            break;
        }
    }
    if (!fatal) {
        return;
    }
    // One resynchronisation a hand: a mismatch the new table finds again must not loop.
    const auto model = deskModelIdentity().lock();
    ResyncMark& mark = lastResync();
    const auto deskid = deskModel().deskid;
    if (model && mark.model.lock() == model && mark.deskid == deskid && mark.hand == handsStarted()) {
        logw(std::string("the self-check found the table wrong again (") + std::string(note) +
                 "): no second resynchronisation in this hand",
             TAG);
        return;
    }
    mark = {model, deskid, handsStarted()};
    logi(std::string("the self-check found the table wrong (") + std::string(note) + "): resynchronising",
         TAG);
    ko::event().dispatchEvent(ET::APPLICATION_ACTIONS_EVENT, nlohmann::json{{"type", "show"}});
}

void GameView::selfCheckNewHand() {
    ++handsStarted();
}

// ---------------------------------------------------------------------------------------------
// Record mode

void GameView::setGameReBackFlag(bool on) {
    if (const auto h = host()) {
        h->setGameReBackFlag(on);
    }
}

bool GameView::getGameReBackFlag() const {
    const auto& info = Cache::instance().GlobalInfo;
    return info && info->getGameReBackFlag();
}

// ---------------------------------------------------------------------------------------------
// The own hand type as a community card turns

void GameView::updateDeskCardFormation(int index) {
    const Desk& desk = deskModel();
    if (!myself || index < 3) {
        return;
    }
    const DeskUser* own = desk.getUserByUin(Desk::myUin());
    const int64_t status = own ? own->status.value_or(0) : 0;
    if (status != UserStatus::USER_STATE_INGAME && status != UserStatus::USER_STATE_ALLIN &&
        status != UserStatus::USER_STATE_GIVEUP) {
        return;
    }
    const int latest = getDeskCardNum() - 1;
    if (index >= latest && desk.reverse_show_cards_order.value_or(0) == 1 &&
        !desk.getSelfCardTypeByKey(index)) {
        // The hands are turned up and none was kept for this many cards: the own best hand.
        if (desk.play_info.max_cards_formation) {
            myself->updateMaxCardTypeByMc(desk.play_info.max_cards_formation);
        }
        return;
    }
    myself->showSelfCardTypeByKey(index);
}

std::shared_ptr<table::MySelfUser> GameView::getMySelf() const {
    const auto seat = getUserWidgetByUin(Desk::myUin());
    return seat && seat == myself ? myself : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The older chat layer: nothing in the system makes or reaches it.

void GameView::initChat() {}
void GameView::showChat() {}
void GameView::hideChat() {}
void GameView::showOrNotChatBtn() {}
