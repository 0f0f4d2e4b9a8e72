// GameController: the table view's host, the model writes that the view and its widgets ask for.
// Each is the write alone: no event, no view call. Without a desk model (never during a run) a write
// is logged and dropped.
#include "modules/game/GameController.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "framework/log/Log.h"
#include "res/config/GameStatus.h"

namespace {
// The returned pointer is borrowed from the Cache, so use it at once and do not store it. The text
// passed in serves only the log line.
Desk* deskModel(const char* what) {
    Desk* desk = Cache::instance().desk.get();
    if (!desk) {
        logw(std::string("no desk model for ") + what, GameController::TAG);
    }
    return desk;
}
} // namespace

void GameController::setGameType(const std::optional<std::string>& type) {
    if (Desk* desk = deskModel("game_type")) {
        desk->game_type = type;
    }
}

void GameController::setMeIndex(int meIndex) {
    // Without a user the write is dropped silently, with no log line. The key is created if the
    // data does not hold it yet.
    if (const auto& user = Cache::instance().user) {
        user->data["meIndex"] = meIndex;
    }
}

void GameController::removeExitUser(int64_t uin) {
    if (Desk* desk = deskModel("removeExitUser")) {
        desk->removeExitUser(uin);
    }
}

void GameController::setSelectedToSetDown(std::optional<int> screenIndex) {
    if (Desk* desk = deskModel("iSelectedToSetDown")) {
        // An empty value clears the choice. onExchangeChipsReq falls back on this index when its
        // payload names no seat.
        desk->iSelectedToSetDown = screenIndex;
    }
}

void GameController::beginSettlement() {
    // isMyGameSettling is what lets showUserCards accept shown hands, so those are dropped until
    // this has run.
    if (Desk* desk = deskModel("the settlement start")) {
        desk->isGameSettling = true;
        desk->isMyGameSettling = true;
    }
}

void GameController::endSettlement() {
    // Leaves isMyGameSettling on, so players can still show their hands after the payout until
    // readyForNextRound ends that period.
    if (Desk* desk = deskModel("the settlement end")) {
        desk->reverse_show_cards_order = 0;
        desk->isGameOverSettling = false;
        desk->settle_status = SETTLE_STATUS::SETTLE_NOT;
        desk->play_info.status = UserStatus::USER_STATE_READY;
    }
}

void GameController::readyForNextRound() {
    if (Desk* desk = deskModel("the end-of-hand clear")) {
        // Turning this off also stops the delayed displays queued by showUserCards, which test it
        // again when they fire. The desk's own readyForNextRound runs last, after the cards and
        // statuses are reset.
        desk->isMyGameSettling = false;
        desk->clearShareCard();
        desk->clearMultiCards();
        desk->setUsersStatus(UserStatus::USER_STATE_READY);
        desk->readyForNextRound();
    }
}

void GameController::clearForNewHand() {
    // Resets the reversed order and the over flag just as endSettlement does, so a new hand starts
    // without them even if that call did not come. User statuses are left alone.
    if (Desk* desk = deskModel("the clear at a hand's start")) {
        desk->reverse_show_cards_order = 0;
        desk->isGameOverSettling = false;
        desk->clearShareCard();
        desk->clearMultiCards();
    }
}

void GameController::removeSettleEntry(std::size_t pot, std::size_t entry) {
    Desk* desk = deskModel("a paid share");
    // The order of the tests matters: the desk is checked before its result is read, and the pot
    // before its settle list is indexed. An empty result refuses pot 0, since 0 >= 0.
    if (!desk || pot >= desk->_result.size() || entry >= desk->_result[pot].settle.size()) {
        logw("a paid share that the result does not hold", TAG);
        return;
    }
    auto& settle = desk->_result[pot].settle;
    // Later entries move down by one: after entry 0 of three is removed, the old entry 1 is the
    // new 0. Callers must count in the list as it is now, not as it first arrived.
    settle.erase(settle.begin() + static_cast<std::ptrdiff_t>(entry));
}

void GameController::markPotBilled(std::size_t pot) {
    Desk* desk = deskModel("a paid board");
    if (!desk || pot >= desk->_result.size()) {
        logw("a paid board that the result does not hold", TAG);
        return;
    }
    // The pot is only marked and stays in _result, so the indexes of the other pots remain valid.
    desk->_result[pot].hasBilling = true;
}

void GameController::clearShowLeftCard() {
    if (Desk* desk = deskModel("isShowLeftCard")) {
        desk->isShowLeftCard = false;
    }
}

void GameController::clearOpActive() {
    if (Desk* desk = deskModel("op_active")) {
        desk->op_active = 0;
    }
}

void GameController::setConfirmFoldFlag(int64_t flag) {
    if (Desk* desk = deskModel("confirm_fold_flag")) {
        desk->confirm_fold_flag = flag;
    }
}

void GameController::setMyCallTimeCount(int64_t count) {
    if (Desk* desk = deskModel("call_time_count")) {
        desk->play_info.call_time_count = count;
    }
}

// All three fields are overwritten, and an empty argument erases the stored value, so pass the
// current value to keep one. A uin without a record is ignored.
void GameController::setOccupyState(int64_t uin, std::optional<int64_t> status,
                                    std::optional<int64_t> occupyTime, std::optional<int64_t> occupyStatus) {
    Desk* desk = deskModel("the seat keeping");
    DeskUser* record = desk ? desk->getUserByUin(uin) : nullptr;
    if (!record) {
        return;
    }
    record->status = status;
    record->occupy_time = occupyTime;
    record->occupy_status = occupyStatus;
}

void GameController::setGameReBackFlag(bool on) {
    if (const auto& info = Cache::instance().GlobalInfo) {
        info->setGameReBackFlag(on);
    }
}

void GameController::setSelfExit() {
    // From here on processExitGameEvt ignores the player's own exit push. onExitReq sets the same
    // flag, and processExitToOther resets it when the exit fails.
    isSelfExit = true;
}

void GameController::updateMyDeskChips() {
    if (Desk* desk = deskModel("desk_chips")) {
        desk->updateMyDeskChips();
    }
}

void GameController::updateQueryDeskInfo(const Reader& reply) {
    if (Desk* desk = deskModel("the desk query")) {
        desk->updateQueryDeskInfo(reply);
    }
}

void GameController::updateSettinDeskInfo(const Reader& push) {
    if (Desk* desk = deskModel("the desk settings")) {
        desk->updateSettinDeskInfo(push);
    }
}

void GameController::updateRecordInDeskRoundID(const Reader& reply) {
    if (Desk* desk = deskModel("the records' hand ids")) {
        desk->updateRecordInDeskRoundID(reply);
    }
}

void GameController::setRecordChipSelected(std::optional<int> page) {
    // An empty page clears the choice.
    if (Desk* desk = deskModel("the records' chosen page")) {
        desk->recordChipSelected = page;
    }
}
