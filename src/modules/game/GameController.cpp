/*
 * Connects the event bus to the table view and the desk model. Two tables pair event ids with
 * handlers, one for the whole run and one for a showing of the view, and both registering and
 * removing walk these tables. An event arrives as std::any, an adapter unpacks it, and a
 * controller method handles it, finding the view through gameView() at that moment. initView and
 * remove enclose one showing, and remove also clears the desk's ids and settlement flags in the
 * shared cache. The helpers at the end check a push against the model, send requests, show toasts
 * and find seats.
 */
#include "modules/game/GameController.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "core/ET.h"
#include "core/LayerManager.h"
#include "framework/Ko.h"
#include "framework/event/Payload.h"
#include "framework/log/Log.h"
#include "modules/game/GameView.h"
#include "modules/game/components/user/User.h"
#include "music/MusicPlayer.h"
#include "net/Net.h"
#include "res/config/CMD.h"

#include <algorithm>
#include <utility>
#include <vector>

using Seat = table::User;

namespace {

using Handler = GameController::Handler;

// A push handler: the response record of the payload, or nothing (logged) for another payload.
template <class F> Handler onPush(const char* name, F f) {
    // The closure stores the pointer and not a copy of the text, so name has to outlive the
    // registration. The callers pass string literals, which do.
    return [name, f](const std::any& p) {
        if (const NetResponse* rsp = NetResponse::from(p)) {
            f(*rsp);
        } else {
            logw(std::string("push event without a response record: ") + name, GameController::TAG);
        }
    };
}

template <class F> Handler onTable(F f) {
    return [f](const std::any& p) { f(payload::table(p)); };
}

// Drops the payload, so that an action without parameters can be registered with the same handler
// type as the others.
template <class F> Handler onNothing(F f) {
    return [f](const std::any&) { f(); };
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The whole-run events

std::vector<std::pair<int, GameController::Handler>> GameController::globalEvents() {
    // The table is built anew on each call, and its handlers hold a plain this, so none of them
    // may run once the controller is gone. An event added here is registered and removed without
    // further changes, because initGlobalEvent and removeGlobalEvent both read this list.
    return {
        {ET::NET_INPUT_REQ,
         [this](const std::any& p) {
             // A payload that does not yield a JSON object is replaced by an empty one, so
             // onInputReq can look up keys without first testing the type.
             const nlohmann::json body = payload::table(p);
             onInputReq(body.is_object() ? body : nlohmann::json::object());
         }},
        {ET::NET_INPUT_GAME_EVT,
         onPush("NET_INPUT_GAME_EVT", [this](const NetResponse& r) { processInputGameEvt(r); })},
        {ET::NET_SIT_DOWN_EVT,
         onPush("NET_SIT_DOWN_EVT", [this](const NetResponse& r) { processSitdownEvt(r); })},
        {ET::NET_STAND_UP_RESPONSE_EVT,
         onPush("NET_STAND_UP_RESPONSE_EVT", [this](const NetResponse& r) { processStandUpEvt(r); })},
        {ET::CHECK_CHIP_TO_SET_DOWN, onTable([this](const nlohmann::json& t) { checkChipToSetDown(t); })},
        {ET::NET_GAME_STAR_EVT,
         onPush("NET_GAME_STAR_EVT", [this](const NetResponse& r) { processGameStartEvt(r); })},
        {ET::NET_GAME_STAR_REALY_EVT,
         onPush("NET_GAME_STAR_REALY_EVT",
                [this](const NetResponse& r) { processGameStartWithRealyEvt(r); })},
        {ET::NET_OPEN_SHARE_CARDS_EVT,
         onPush("NET_OPEN_SHARE_CARDS_EVT", [this](const NetResponse& r) { processOpenSharedCardsEvt(r); })},
        {ET::NET_GIVEUP_RESPONSE_EVT,
         onPush("NET_GIVEUP_RESPONSE_EVT", [this](const NetResponse& r) { processGiveUpEvt(r); })},
        {ET::NET_FOLLOW_RESPONSE_EVT,
         onPush("NET_FOLLOW_RESPONSE_EVT", [this](const NetResponse& r) { processFllowEvt(r); })},
        {ET::NET_RESULT_EVT, onPush("NET_RESULT_EVT", [this](const NetResponse& r) { processResultEvt(r); })},
        {ET::DESK_RESET_NOTIFY,
         onPush("DESK_RESET_NOTIFY", [this](const NetResponse& r) { deskResetNtf(r); })},
        {ET::NET_CHAT_NOTICE_EVT,
         onPush("NET_CHAT_NOTICE_EVT", [this](const NetResponse& r) { processGameChatEvt(r); })},
        {ET::PERIOD_STAT_NOTIFY,
         onPush("PERIOD_STAT_NOTIFY", [this](const NetResponse& r) { handleRspProfit(r); })},
        // Taken, and nothing is done.
        {ET::NET_CHANGEGOLD_EVT, onNothing([] {})},
        {ET::NET_LOADICON_EVT, onNothing([] {})},
        {ET::NET_RESPONSE_CHALLENGE_NOTICE_EVT, onNothing([] {})},
        {ET::EVENT_USER_CHIPS_CHANGE,
         onPush("EVENT_USER_CHIPS_CHANGE", [this](const NetResponse& r) { onUserChipsChange(r); })},
        {ET::NET_FOLLOW_REQ, onTable([this](const nlohmann::json& t) { onFollowReq(t); })},
        {ET::NET_GIVEUP_REQ, onTable([this](const nlohmann::json& t) { onGiveUpReq(t); })},
        {ET::NET_AUTO_SIT_DOWN_REQ, onNothing([this] { onAutoSitDownReq(); })},
        {ET::NET_STAND_UP_REQ, onNothing([this] { onStandUpReq(); })},
        {ET::NET_EXIT_REQ,
         [this](const std::any& p) {
             // The pointer form of any_cast gives null for another type or an empty payload
             // instead of throwing. An exit raised without an ExitRequest therefore runs with the
             // default one.
             const auto* request = std::any_cast<ExitRequest>(&p);
             onExitReq(request ? *request : ExitRequest{});
         }},
        {ET::NET_CHAT_REQ, onTable([this](const nlohmann::json& t) { onChatReq(t); })},
        {ET::NET_EXCAHNGE_CHIPS_REQ, onTable([this](const nlohmann::json& t) { onExchangeChipsReq(t); })},
    };
}

void GameController::initGlobalEvent() {
    // The count of tries starts from zero with each registration of the whole-run events.
    inputDeskTryNum = 0;
    for (const auto& [id, handler] : globalEvents()) {
        listen(id, handler);
    }
}

void GameController::removeGlobalEvent() {
    // Only the ids matter here. The handlers built along with them are fresh copies that are
    // thrown away unused, since removeEvent is given the id alone.
    for (const auto& [id, handler] : globalEvents()) {
        ko::event().removeEvent(id);
    }
}

// ---------------------------------------------------------------------------------------------
// The events of the view's lifetime

void GameController::initModuleEvent() {
    // Cleared before the handlers are registered, so that none of them can find the flag still set
    // from an earlier showing. remove() clears it as well when the table closes.
    desk_init_success = false;
    registerModuleEvents();
}

// One table serves both registering and removing: each row carries the id, whether the handler
// outlasts the view, and the handler itself. A row marked view is dropped by removeModuleEvent,
// while a kept row stays, so the method behind a kept row has to cope with gameView() being null.
std::vector<GameController::ViewEvent> GameController::viewEvents() {
    // These adapters turn a member function pointer into a bus handler, one for each payload
    // shape: a response record, a JSON table or nothing. The lambdas inside capture this and the
    // function pointer by value, so they stay valid after this method returns and the adapters
    // themselves are gone.
    const auto push = [this](const char* name, void (GameController::*fn)(const NetResponse&)) {
        return onPush(name, [this, fn](const NetResponse& r) { (this->*fn)(r); });
    };
    const auto table = [this](void (GameController::*fn)(const nlohmann::json&)) {
        return onTable([this, fn](const nlohmann::json& t) { (this->*fn)(t); });
    };
    const auto none = [this](void (GameController::*fn)()) {
        return onNothing([this, fn] { (this->*fn)(); });
    };
    // The panel name is bound here and the event's table is passed on to openPanel. The close
    // adapter binds its name the same way, so the open and close rows of one panel must use the
    // same string.
    const auto panel = [this](const char* name) {
        return onTable([this, name](const nlohmann::json& t) { openPanel(name, t); });
    };
    const auto close = [this](const char* name) { return onNothing([this, name] { removePanel(name); }); };

    // `kept`: stays registered after the view is removed (its handling then runs with no view until the
    // next showing); `view`: lives with the view.
    constexpr bool kept = true, view = false;
    return {
        // entry, seats, seat keeping
        {ET::GAME_USER_RETURN_INDEX, view, table(&GameController::requestSitdownByIndex)},
        {ET::OCCUPY_SEAT_REQ, view, table(&GameController::reqOccupySeat)},
        {ET::OCCUPY_SEAT_NOTIFY, view, push("OCCUPY_SEAT_NOTIFY", &GameController::notifyOccupySeat)},
        // the hand
        {ET::GAME_CHANGE_BUTTON_STATUS, view, table(&GameController::changeButtonStatus)},
        {ET::GAME_HIDE_MY_TURNS_BNT, view, none(&GameController::hideMyTurnsBnt)},
        {ET::GAME_SHOW_MENU, view, none(&GameController::processMenuShow)},
        {ET::GAME_HIDE_MENU, view, none(&GameController::processMenuHide)},
        {ET::GAME_MENU_ACTION, view, table(&GameController::processExitToOther)},
        {ET::NET_EXIT_RESPONSE_EVT, view, push("NET_EXIT_RESPONSE_EVT", &GameController::processExitGameEvt)},
        {ET::EVENT_SHOW_USER_CARDS, view, push("EVENT_SHOW_USER_CARDS", &GameController::showUserCards)},
        {ET::SHOW_CARDS_REQ, kept, table(&GameController::showCards)},
        {ET::NOTIFY_OPERATOR_ACTIVE, kept,
         push("NOTIFY_OPERATOR_ACTIVE", &GameController::handleNotifyOperatorActive)},
        {ET::OPENREST_SHARECARDS_NOTIFY, kept,
         push("OPENREST_SHARECARDS_NOTIFY", &GameController::openRestShareCardsNotify)},
        {ET::MUTIDESK_BATCH_RESULT_NOTIFY, view, [this](const std::any& p) { notityProcessBatchResult(p); }},
        {ET::MUTIDESK_AFTERSHOW_LEFTCARDS_NOTIFY, view, none(&GameController::notityAfterShowLeftCards)},
        {ET::DESKCARD_FORMATION_NOTIFY, view, table(&GameController::updateDeskCardFormation)},
        // time bank and all-in relay
        {ET::USER_CALL_TIME, view, none(&GameController::handleCallTime)},
        {ET::USER_USE_CALL_TIME_EVT, view,
         push("USER_USE_CALL_TIME_EVT", &GameController::someoneUserCallTime)},
        {ET::USER_UPDATE_CALL_TIME, view,
         push("USER_UPDATE_CALL_TIME", &GameController::updateUsersCallTime)},
        {ET::INRSURANCE_ORDER_INFO, view,
         push("INRSURANCE_ORDER_INFO", &GameController::notifyInsuranceInfo)},
        {ET::LING_XIAN_INSURANCE, view, push("LING_XIAN_INSURANCE", &GameController::lingXianInsurance)},
        {ET::NOTIFY_BUY_INSURANCE, view,
         push("NOTIFY_BUY_INSURANCE", &GameController::notifyWhoBuyInsurance)},
        {ET::CLAIM_INSURANCE, view, push("CLAIM_INSURANCE", &GameController::claimInsurance)},
        {ET::USER_INSURANCE_TYPE_NOTIFY, view,
         push("USER_INSURANCE_TYPE_NOTIFY", &GameController::notifyUserRiskType)},
        {ET::USER_DIVIDE_OR_MULTICARD_NOTIFY, view,
         push("USER_DIVIDE_OR_MULTICARD_NOTIFY", &GameController::notifyUserDivideOrMultipleCard)},
        {ET::USER_INSURANCE_DELAY_NOTIFY, view,
         push("USER_INSURANCE_DELAY_NOTIFY", &GameController::notifyInsuranceDelay)},
        {ET::USER_INSURANCE_ACTION_NOTIFY, view,
         push("USER_INSURANCE_ACTION_NOTIFY", &GameController::notifyInsuranceAction)},
        {ET::NO_NEED_BUY_INSURANCE_NOTIFY, view,
         onPush("NO_NEED_BUY_INSURANCE_NOTIFY",
                [this](const NetResponse& r) { notifyNoNeedBuyInsurance(&r); })},
        {ET::USER_AGREED_DIVIDE_NOTIFY, view,
         push("USER_AGREED_DIVIDE_NOTIFY", &GameController::notifyUserAgreedDivide)},
        {ET::USER_INSURANCE_MAIN_NOTIFY, view,
         push("USER_INSURANCE_MAIN_NOTIFY", &GameController::notifyUserBackInMain)},
        {ET::TOTALCHIPS_DETAIL_NOTIFY, kept,
         push("TOTALCHIPS_DETAIL_NOTIFY", &GameController::nofityChipsDetail)},
        {ET::ASYNC_BUYINSURANCE_TIME_NOTIFY, kept,
         push("ASYNC_BUYINSURANCE_TIME_NOTIFY", &GameController::nofityAsyncTime)},
        {ET::RISKCONTROLTIMEOUT_NOTIFY, kept,
         push("RISKCONTROLTIMEOUT_NOTIFY", &GameController::notifyRiskTimeOut)},
        // authorization, owner, desk clock
        {ET::MASTER_AUTHORITY_NOTIFY, view,
         push("MASTER_AUTHORITY_NOTIFY", &GameController::notifyAuthorityToMaster)},
        {ET::USER_AUTHORITY_NOTIFY, view,
         push("USER_AUTHORITY_NOTIFY", &GameController::notifyAuthorityToUser)},
        {ET::AUTHORITY_RESULT_FOR_USER, view,
         push("AUTHORITY_RESULT_FOR_USER", &GameController::notifyAuthorityResult)},
        {ET::AUTHORITY_COUNT_NOTIFY, kept,
         push("AUTHORITY_COUNT_NOTIFY", &GameController::authorityCountNotify)},
        {ET::USERSTATUS_CHANGE_NOTIFY, kept,
         push("USERSTATUS_CHANGE_NOTIFY", &GameController::userStatusChangeNotify)},
        {ET::GET_INTO_BACKGROUND, view, none(&GameController::getInGroundHandler)},
        {ET::BACKGROUND_TO_GAME, view, none(&GameController::backGroundHandler)},
        {ET::PAUSE_DESK_NOTIFY, kept, push("PAUSE_DESK_NOTIFY", &GameController::puaseDeskNotify)},
        {ET::RESTART_DESK_NOTIFY, kept, push("RESTART_DESK_NOTIFY", &GameController::restartDeskNotify)},
        {ET::SETTING_DESK_NOTIFY, kept, push("SETTING_DESK_NOTIFY", &GameController::settingDeskNotify)},
        {ET::NET_PRIVATE_DESK_TIME_TIP_EVT, view,
         push("NET_PRIVATE_DESK_TIME_TIP_EVT", &GameController::gameLeftTimeTips)},
        {ET::RESET_DESK_LEFTTIME, kept,
         [this](const std::any& p) {
             // A payload without an integer is passed on as nullopt and not as zero, so
             // updateGameLeftTime can tell a missing time from a time of 0 seconds.
             const auto seconds = payload::integer(p);
             updateGameLeftTime(seconds ? std::optional<int64_t>(*seconds) : std::nullopt);
         }},
        {ET::SET_GAMECHAT_IS_EANBLED, kept, none(&GameController::setVoiseCanBeUsed)},
        // panels, records, statistics, chat, voice
        {ET::OPEN_VIEW_INVITE_IN_DESK, view, none(&GameController::openInviteInDesk)},
        {ET::REMOVE_VIEW_INVITE_IN_DESK, view, close("invite")},
        {ET::OPEN_VIEW_CARD_TYPE_IN_DESK, view, panel("cardType")},
        {ET::REMOVE_VIEW_CARD_TYPE_IN_DESK, view, close("cardType")},
        {ET::OPEN_VIEW_RIGHT_IN_DESK, view, table(&GameController::openRightInDesk)},
        {ET::REMOVE_VIEW_RIGHT_IN_DESK, view, close("right")},
        {ET::OPEN_VIEW_RECORD_IN_DESK, view, none(&GameController::openRecordInDesk)},
        {ET::REMOVE_VIEW_RECORD_IN_DESK, view, close("record")},
        {ET::OPEN_VIEW_PROFIT_IN_DESK, view, panel("profit")},
        {ET::REMOVE_VIEW_PROFIT_IN_DESK, view, close("profit")},
        {ET::OPEN_VIEW_FACE_IN_DESK, kept, panel("face")},
        {ET::REMOVE_VIEW_FACE_IN_DESK, kept, close("face")},
        {ET::OPEN_VIEW_CHAT_IN_DESK, kept, panel("chat")},
        {ET::REMOVE_VIEW_CHAT_IN_DESK, kept, close("chat")},
        // An older chat layer that the view never makes: nothing happens.
        {ET::GAME_SHOW_CHAT, view, onNothing([this] {
             if (const auto v = gameView()) {
                 v->showChat();
             }
         })},
        {ET::GAME_HIDE_CHAT, view, onNothing([this] {
             if (const auto v = gameView()) {
                 v->hideChat();
             }
         })},
        {ET::START_RECORD_AUDIO, view, none(&GameController::startRecordVoice)},
        {ET::STOP_RECORD_AUDIO, view, none(&GameController::stopRecordVoice)},
        {ET::CANCEL_RECORD_AUDIO, view, none(&GameController::cancelRecordVoice)},
        {ET::BROADCASTING_PLAYING_VOICE, view, table(&GameController::onPlayingVoice)},
        {ET::INTERACT_PHIZ_NTF, view, push("INTERACT_PHIZ_NTF", &GameController::handleInteractPhiz)},
        {ET::REQUEST_PROFIT, kept, none(&GameController::handleRequestProfit)},
        {ET::SET_SHOW_CARDS_REQ, kept, table(&GameController::setShowCards)},
        // Nothing dispatches SHOW_CARD_EVENT; it would ask for the shown cards to be set.
        {ET::SHOW_CARD_EVENT, view, table(&GameController::setShowCards)},
        {ET::SPEECHTOTEXT_STATUS_NOTIFY, view, onTable([this](const nlohmann::json& t) {
             // The view is looked up when the event fires and is not captured at registration. The
             // handler thus neither keeps a closed view alive nor calls one, and the event is
             // dropped when no view is shown.
             if (const auto v = gameView()) {
                 v->speechToTextStatusChanged(t);
             }
         })},
        {ET::SPEECHTOTEXT_VOLUME_NOTIFY, view, onTable([this](const nlohmann::json& t) {
             if (const auto v = gameView()) {
                 v->speechToTextVolumeChanged(t);
             }
         })},
    };
}

void GameController::registerModuleEvents() {
    // Both groups are registered here. The kept mark plays no part until removal.
    for (const ViewEvent& e : viewEvents()) {
        listen(e.id, e.handler);
    }
}

void GameController::removeModuleEvent() {
    // Passing false selects the rows that live with the view, so the kept ones stay on the bus
    // after this call.
    for (int id : viewEventIds(false)) {
        ko::event().removeEvent(id);
    }
}

// The ids are those of the current event table: a hot-update restart builds them anew.
std::vector<int> GameController::viewEventIds(bool kept) {
    std::vector<int> ids;
    for (const ViewEvent& e : viewEvents()) {
        // The argument is compared with the mark and does not act as a filter switch: true gives
        // only the kept ids, false only the others, and no call gives both.
        if (e.kept == kept) {
            ids.push_back(e.id);
        }
    }
    return ids;
}

// ---------------------------------------------------------------------------------------------
// The view

void GameController::initData() {
    // Puts the per-showing flags back to their starting values before the view is made, so that an
    // exit in the last showing does not mark the next one as left by the player.
    bolTimeOutToDrop = true;
    isSelfExit = false;
}

std::shared_ptr<View> GameController::initView(const Args& args) {
    startVoiceCallBacking = false;
    initData();
    ko::event().dispatchEvent(ET::MODULE_SHOW, std::string("game"));
    // Without the layer there is nowhere to show the table, so no view is made. This return comes
    // before the music call below, which means the background music is left as it was.
    if (!LayerManager::get().GameLayer) {
        loge("no game layer for the table", TAG);
        return nullptr;
    }
    MusicPlayer::get().backgroundSineOut();
    // The view reaches the controller only through the GameViewHost interface. shared_from_this
    // needs the controller to be owned by a shared_ptr already, so initView cannot run from its
    // constructor.
    std::shared_ptr<GameViewHost> host = std::static_pointer_cast<GameController>(shared_from_this());
    auto view = GameView::create(args, host);
    // Cleared after the view is made, so neither a value from an earlier showing nor one set while
    // the view was being created carries on.
    remainTime_.reset();
    return view;
}

// Ends a showing from the outside in: the others are told first, then popups are closed, the
// shared model is cleared, the view is released, and the base class finishes. The early steps
// still find the view in place.
void GameController::remove() {
    ko::event().dispatchEvent(ET::MODULE_HIDE, std::string("game"));
    // No popup of this table may act on the next one.
    ko::event().dispatchEvent(ET::REMOVE_ALL_POPUP_WINDOW);
    // The desk object belongs to the cache and outlives the table, so its room, desk and
    // settlement state have to be cleared by hand, or the next table would start with them. The
    // pointer is tested because the cache may hold no desk.
    if (const auto& d = Cache::instance().desk) {
        d->roomid.reset();
        d->deskid.reset();
        d->isGameSettling = false;
        d->isMyGameSettling = false;
    }
    desk_init_success = false;
    // The music comes back only if there was a view, which matches initView: it calls
    // backgroundSineOut only once it has found the layer to show a view on.
    if (const auto v = gameView()) {
        v->release();
        MusicPlayer::get().backgroundSineIn();
    }
    // Comes last, because the lines above still need view() through gameView().
    Controller::remove();
}

std::shared_ptr<GameView> GameController::gameView() const {
    // The cast is unchecked and relies on initView returning nothing but a GameView. With no view
    // the result is null, so callers test it before use.
    return std::static_pointer_cast<GameView>(view());
}

// ---------------------------------------------------------------------------------------------
// Shared helpers

Desk& GameController::desk() {
    // Needs a desk in the cache, as the pointer is not tested here. Code that may run without one,
    // such as remove(), reads the cache pointer itself.
    return *Cache::instance().desk;
}

std::optional<int64_t> GameController::me() {
    return Desk::myUin();
}

// Tells whether a push agrees with the desk model. On false the fresh query has already been asked
// for, so the caller has only to stop handling the push.
bool GameController::judge(int cmd, const NetResponse& rsp, std::optional<int64_t> leaveOut) {
    // Read in place: the record outlives the judgement.
    const auto fingerprint = rsp.model.getStringView("fingerprint");
    const Desk& d = desk();
    // Only the statistics depend on this condition: a push without a fingerprint, or one that
    // arrives during settlement, is not counted as a check. The judgement below is still made for
    // it, by the desk.
    if (fingerprint && !fingerprint->empty() && !d.isGameSettling) {
        ++stats_.checks;
    }
    if (d.judgeMD5Checksum(cmd, fingerprint, leaveOut)) {
        return true;
    }
    ++stats_.mismatches;
    logw("desk fingerprint mismatch on push " + std::string(CMD::nameOf(cmd)) + " (" + std::to_string(cmd) +
             "): the desk is queried again",
         TAG);
    resync();
    return false;
}

void GameController::resync() {
    // Raises the application's own "show" action instead of sending a request, so a resync takes
    // the same path as any other event of that type.
    ko::event().dispatchEvent(ET::APPLICATION_ACTIONS_EVENT, nlohmann::json{{"type", "show"}});
}

void GameController::toast(const std::string& txt, std::optional<double> time) {
    nlohmann::json t = {{"txt", txt}};
    // The key is left out when no time is given, so the receiver can tell an unset time from a
    // time of zero.
    if (time) {
        t["time"] = *time;
    }
    ko::event().dispatchEvent(ET::GLOBAL_TOAST, t);
}

std::optional<std::string> GameController::errorText(int64_t code) {
    if (const auto& config = Cache::instance().Config) {
        return config->getErrorMsg(code);
    }
    return std::nullopt;
}

void GameController::toastError(int64_t code) {
    // A missing text and an empty one are treated alike: the player sees no toast, and the code is
    // not shown in its place.
    if (const auto text = errorText(code); text && !text->empty()) {
        toast(*text);
    }
}

void GameController::playSound(const char* name) {
    MusicPlayer::get().playMyEffect(name);
}

void GameController::request(int cmd, std::optional<nlohmann::json> body,
                             std::function<void(const NetResponse&)> callback, std::optional<double> timeout,
                             bool wait, std::optional<std::string> txt) {
    // Without a network client the request is logged and dropped, and its callback never runs.
    // Callers must not count on the callback to end a waiting state.
    const auto net = GameNetPtr();
    if (!net) {
        loge("no network client: " + std::string(CMD::nameOf(cmd)) + " is not sent", TAG);
        return;
    }
    NetRequest req;
    req.cmd = cmd;
    req.body = std::move(body);
    req.timeout = timeout;
    req.wait = wait;
    req.txt = std::move(txt);
    // An empty function is not wrapped, because the wrapper would look like a real callback and
    // throw std::bad_function_call when the answer came.
    if (callback) {
        // The answer may come after the controller is gone, and a callback that captured this
        // would then use a dead object. The weak pointer makes such an answer do nothing without
        // keeping the controller alive until it arrives.
        std::weak_ptr<Controller> weak = weak_from_this();
        req.callback = [weak, callback = std::move(callback)](const NetResponse& rsp) {
            if (weak.lock()) {
                callback(rsp);
            }
        };
    }
    net->send(std::move(req));
}

std::shared_ptr<Seat> GameController::seatOf(std::optional<int64_t> uin) const {
    const auto v = gameView();
    // The order matters: the tests on the view and the id come first, so the desk is read only for
    // a usable id. An absent id and -1 both mean no seat. The model has to list the user as seated
    // before the view is asked, so a widget is not returned for someone the model no longer has at
    // the table.
    if (!v || !uin || *uin == -1 || !desk().getSitDownByUin(uin)) {
        return nullptr;
    }
    return v->getUserWidgetByUin(uin);
}

void GameController::handTurnTo(const std::shared_ptr<Seat>& seat) {
    const auto v = gameView();
    if (!v || !seat) {
        return;
    }
    v->addTimerDelay(0, seat);
    // The view is asked for again because the call above may have ended the showing. Holding v
    // keeps the object alive but does not say whether it is still the controller's view, so the
    // light is moved only if one is still there.
    if (const auto alive = gameView()) {
        alive->setForcusLightAngle(seat);
    }
}

void GameController::ownStatus(int64_t status) {
    const auto uin = me();
    if (!uin) {
        return;
    }
    // The index operator creates a record when the player has none yet, which is why the id is
    // written along with the status. Other fields of an existing record stay as they are, and the
    // view is not told of the change.
    DeskUser& rec = desk()._user[*uin];
    rec.uin = *uin;
    rec.status = status;
}
