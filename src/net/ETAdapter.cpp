/*
 * Turns server pushes into events in two stages. The constructor walks the rows once and resolves
 * their event names to ids; praseMsg later finds a push's command in the resulting map and
 * dispatches the whole record under each id of the entry. A row therefore works only if ET knows
 * its names when the adapter is made: a name that is not found is logged then, and a command left
 * with no id is treated like one that has no row. A new push needs a row here and an event of that
 * name in ET.
 */
#include "net/ETAdapter.h"

#include "core/ET.h"
#include "framework/log/Log.h"
#include "res/config/CMD.h"

#include <string>

// The list is built at the first call and lives until the program ends, so the returned reference
// stays valid and the constructor can loop over it without a copy. The event names are views that
// own no text; they point into string literals here, and a name put together at run time would be
// left dangling.
const std::vector<ETAdapter::Row>& ETAdapter::rows() {
    // Grouped as the modules register them: the table controller for the whole run, the table
    // controller while its view shows, the overlay controller, then the pushes nobody listens to.
    static const std::vector<Row> table = {
        {CMD::INPUT_GAME_EVT, {"NET_INPUT_GAME_EVT"}},
        {CMD::SIT_DOWN_EVT, {"NET_SIT_DOWN_EVT"}},
        {CMD::GAME_STAR_EVT, {"NET_GAME_STAR_EVT"}},
        {CMD::GAME_STAR_REALY_EVT, {"NET_GAME_STAR_REALY_EVT"}},
        {CMD::OPEN_SHARE_CARDS_EVT, {"NET_OPEN_SHARE_CARDS_EVT"}},
        {CMD::RESULT_EVT, {"NET_RESULT_EVT"}},
        {CMD::EVENT_USER_CHIPS_CHANGE, {"EVENT_USER_CHIPS_CHANGE"}},
        {CMD::FOLLOW_RESPONSE_EVT, {"NET_FOLLOW_RESPONSE_EVT"}},
        {CMD::GIVEUP_RESPONSE_EVT, {"NET_GIVEUP_RESPONSE_EVT"}},
        {CMD::STAND_UP_RESPONSE_EVT, {"NET_STAND_UP_RESPONSE_EVT"}},
        {CMD::CHANGEGOLD_EVT, {"NET_CHANGEGOLD_EVT"}},
        {CMD::CHAT_NOTICE_EVT, {"NET_CHAT_NOTICE_EVT"}},
        {CMD::LOADICON_EVT, {"NET_LOADICON_EVT"}},
        {CMD::RESPONSE_CHALLENGE_NOTICE_EVT, {"NET_RESPONSE_CHALLENGE_NOTICE_EVT"}},
        {CMD::CMD_DESK_RESET_NOTIFY, {"DESK_RESET_NOTIFY"}},
        {CMD::PERIOD_STAT_NOTIFY, {"PERIOD_STAT_NOTIFY"}},
        {CMD::EXIT_RESPONSE_EVT, {"NET_EXIT_RESPONSE_EVT"}},
        {CMD::SHOW_CARDS_EVT, {"EVENT_SHOW_USER_CARDS"}},
        {CMD::PRIVATE_DESK_TIME_TIP, {"NET_PRIVATE_DESK_TIME_TIP_EVT"}},
        {CMD::CMD_INTERACT_PHIZ_NTF, {"INTERACT_PHIZ_NTF"}},
        {CMD::CMD_NOTIFY_OPERATOR_ACTIVE, {"NOTIFY_OPERATOR_ACTIVE"}},
        {CMD::CMD_USER_USE_CALL_TIME_EVT, {"USER_USE_CALL_TIME_EVT"}},
        {CMD::CMD_USER_UPDATE_CALL_TIME, {"USER_UPDATE_CALL_TIME"}},
        {CMD::CMD_INRSURANCE_ORDER_INFO, {"INRSURANCE_ORDER_INFO"}},
        {CMD::CMD_LING_XIAN_INSURANCE, {"LING_XIAN_INSURANCE"}},
        {CMD::CMD_NOTIFY_BUY_INSURANCE, {"NOTIFY_BUY_INSURANCE"}},
        {CMD::CMD_CLAIM_INSURANCE, {"CLAIM_INSURANCE"}},
        {CMD::CMD_MASTER_AUTHORITY_NOTIFY, {"MASTER_AUTHORITY_NOTIFY"}},
        {CMD::CMD_USER_AUTHORITY_NOTIFY, {"USER_AUTHORITY_NOTIFY"}},
        {CMD::CMD_AUTHORITY_RESULT_FOR_USER, {"AUTHORITY_RESULT_FOR_USER"}},
        {CMD::CMD_AUTHORITY_COUNT_NOTIFY, {"AUTHORITY_COUNT_NOTIFY"}},
        {CMD::CMD_USER_INSURANCE_TYPE_NOTIFY, {"USER_INSURANCE_TYPE_NOTIFY"}},
        {CMD::CMD_USER_DIVIDE_OR_MULTICARD_NOTIFY, {"USER_DIVIDE_OR_MULTICARD_NOTIFY"}},
        {CMD::CMD_USER_AGREED_DIVIDE_NOTIFY, {"USER_AGREED_DIVIDE_NOTIFY"}},
        {CMD::CMD_USER_INSURANCE_DELAY_NOTIFY, {"USER_INSURANCE_DELAY_NOTIFY"}},
        {CMD::CMD_USER_INSURANCE_ACTION_NOTIFY, {"USER_INSURANCE_ACTION_NOTIFY"}},
        {CMD::CMD_NO_NEED_BUY_INSURANCE_NOTIFY, {"NO_NEED_BUY_INSURANCE_NOTIFY"}},
        {CMD::CMD_USER_INSURANCE_MAIN_NOTIFY, {"USER_INSURANCE_MAIN_NOTIFY"}},
        {CMD::CMD_TOTALCHIPS_DETAIL_NOTIFY, {"TOTALCHIPS_DETAIL_NOTIFY"}},
        {CMD::CMD_ASYNC_BUYINSURANCE_TIME_NOTIFY, {"ASYNC_BUYINSURANCE_TIME_NOTIFY"}},
        {CMD::CMD_RISKCONTROLTIMEOUT_NOTIFY, {"RISKCONTROLTIMEOUT_NOTIFY"}},
        {CMD::CMD_PAUSE_DESK_NOTIFY, {"PAUSE_DESK_NOTIFY"}},
        {CMD::CMD_RESTART_DESK_NOTIFY, {"RESTART_DESK_NOTIFY"}},
        {CMD::CMD_SETTING_DESK_NOTIFY, {"SETTING_DESK_NOTIFY"}},
        {CMD::CMD_OPENREST_SHARECARDS_NOTIFY, {"OPENREST_SHARECARDS_NOTIFY"}},
        {CMD::CMD_USERSTATUS_CHANGE_NOTIFY, {"USERSTATUS_CHANGE_NOTIFY"}},
        {CMD::CMD_OCCUPY_SEAT_NOTIFY, {"OCCUPY_SEAT_NOTIFY"}},
        {CMD::GENERAL_NOTICE, {"GAME_GENERAL_NOTICE"}},
        {CMD::UPDATA_GOLD_EVT, {"NET_UPDATA_GOLD_EVT"}},
        {CMD::LOGIN_NOTICE_EVT, {"NET_LOGIN_NOTICE_EVT"}},
        {CMD::CMD_EVENT_USER_LOGIN_ELSEWHERE, {"EVENT_USER_LOGIN_ELSEWHERE"}},
        {CMD::BR_EVENT_ENTER_DESK, {"BR_NET_INPUT_GAME_EVT"}},
        {CMD::LINES_WAIT_NOTIFY_EVT, {"NET_LINES_WAIT_NOTIFY_EVT"}},
        {CMD::BR_EVENT_USER_SIT_DOWN, {"BR_NET_SIT_DOWN_EVT"}},
        {CMD::BR_EVENT_BANKER_CHANGE, {"BR_NET_BANKER_CHANGE"}},
        {CMD::BR_EVENT_EXIT_DESK, {"BR_NET_EXIT_RESPONSE_EVT"}},
        {CMD::BR_EVENT_BANKER_EXIT, {"BR_NET_EVENT_BANKER_EXIT"}},
        {CMD::JH_EVENT_GAME_START, {"JH_NET_GAME_STAR_EVT"}},
        {CMD::BR_EVENT_OPEN_CARDS, {"BR_NET_OPEN_SHARE_CARDS_EVT"}},
        {CMD::BR_EVENT_BET_START, {"BR_NET_EVENT_BET_START"}},
        {CMD::JH_EVENT_GAME_OVER, {"JH_NET_RESULT_EVT"}},
        {CMD::JH_EVENT_ONE_ROUND_OVER, {"JH_NET_ONE_ROUND_OVER"}},
        {CMD::BR_EVENT_DESK_CHAT, {"BR_NET_EVENT_DESK_CHAT"}},
        {CMD::JH_EVENT_CC_RESULT, {"NET_JH_COMPARE_EVT"}},
        {CMD::JH_EVENT_FOLLOW_BET, {"NET_JH_FOLLOW_BET_EVT"}},
        {CMD::BR_EVENT_FOLLOW_BET, {"NET_BR_FOLLOW_BET_EVT"}},
        {CMD::BR_EVENT_GAME_OVER, {"BR_NET_EVENT_GAME_OVER"}},
        {CMD::JH_EVENT_USER_VIEW, {"NET_JH_USER_VIEW"}},
        {CMD::KEEPUPDATE_EVT, {"NET_KEEPUPDATE_EVT"}},
        {CMD::RECEIVE_GIFT_EVT, {"NET_RECEIVE_GIFT_EVT"}},
        {CMD::EVENT_USER_CHANGE_DECORATION, {"EVENT_USER_CHANGE_DECORATION"}},
        {CMD::DESK_TASK_EVT, {"NET_DESK_TASK_EVT"}},
        {CMD::USER_HIGER_NOTICE_EVT, {"NET_USER_HIGER_NOTICE_EVT"}},
        {CMD::RECEIVE_CHALLENGE_NOTICE_EVT, {"NET_RECEIVE_CHALLENGE_NOTICE_EVT"}},
        {CMD::INVITE_NOTICE_EVT, {"NET_INVITE_NOTICE_EVT"}},
        {CMD::GET_FINISH_ACTIVITY_NUM_EVT, {"NET_GET_FINISH_ACTIVITY_EVT"}},
        {CMD::BROADCAST_OTHER_EVT, {"NET_BROADCAST_OTHER_EVT"}},
        {CMD::BAROADCAST_DIM_EVT, {"NET_BAROADCAST_DIM_EVT"}},
        {CMD::TASK_FINISH_EVT, {"NET_TASK_FINISH_EVT"}},
        {CMD::RECEIVE_GOLD_EVT, {"NET_RECEIVE_GOLD_EVT"}},
        {CMD::EVENT_USER_DAOJU_CHANGE, {"EVENT_USER_DAOJU_CHANGE"}},
        {CMD::EVENT_LOGIN_REWARD_GET, {"EVENT_LOGIN_REWARD_GET"}},
        {CMD::EVT_PREVIOUSBET_SPENT, {"GAME_EVT_PREVIOUSBET_SPENT"}},
        {CMD::EVENT_SCORE_CHANGED, {"EVENT_SCORE_CHANGED"}},
        {CMD::WEEK_MONTH_CARD_NOTICE, {"WEEK_MONTH_CARD_NOTICE"}},
        {CMD::CMD_COMMON_REWARD_NOTIFY, {"COMMON_REWARD_NOTIFY"}},
        {CMD::CMD_DA_SHANG_NPC_S2C, {"DA_SHANG_NPC_S2C"}},
        {CMD::FRIEND_RECV_INVITE, {"NET_FRIEND_RECV_INVITE"}},
        {CMD::FRIEND_RECV_REFUSE_INVITE, {"NET_FRIEND_RECV_REFUSE_INVITE"}},
        {CMD::SCORE_CLIENT_SHARE, {"NET_SCORE_CLIENT_SHARE"}},
        {CMD::INVITE_CODE_BE_EXCHANGED, {"INVITE_CODE_BE_EXCHANGED"}},
        {CMD::DESK_ASK_FEIEND, {"NET_DESK_ASK_FEIEND_EVT"}},
        {CMD::PROFILE_CHANGE, {"NET_PROFILE_CHANGE_EVT"}},
        {CMD::HEAD_UPLOAD_SUCCESS, {"NET_HEAD_UPLOAD_SUCCESS_EVT"}},
        {CMD::CUSTOMIZE_DESK_LOCKED, {"NET_CUSTOMIZE_DESK_LOCKED_EVT"}},
        {CMD::CUSTOMIZE_DESK_OWNER_CHANGED, {"NET_CUSTOMIZE_DESK_OWNER_CHANGED_EVT"}},
        {CMD::CMD_OXA_USER_REG, {"OXA_USER_REG"}},
        {CMD::CMD_STRUDDLE_NOTIFY, {"STRUDDLE_NOTIFY"}},
        {CMD::CMD_NOTIFY_SET_STRADDLE, {"NOTIFY_SET_STRADDLE"}},
        {CMD::CMD_INSURANCE_INFO, {"INSURANCE_INFO"}},
        {CMD::CMD_SELL_INSURANCE, {"SELL_INSURANCE"}},
        {CMD::CMD_BUY_INSURANCE, {"BUY_INSURANCE"}},
        {CMD::CMD_INVALID_INSURANCE_INFO, {"INVALID_INSURANCE_INFO"}},
        {CMD::CMD_GET_INSURANCE_INFO, {"GET_INSURANCE_INFO"}},
        {CMD::CMD_QUERY_DESK_NOTIFY, {"QUERY_DESK_NOTIFY"}},
    };
    return table;
}

// Resolving the names here means that a push later costs one map lookup and no text comparison. A
// name that fails now is not tried again, so an event added to ET after this point stays unknown
// to the adapter.
ETAdapter::ETAdapter() {
    for (const Row& row : rows()) {
        std::vector<int> ids;
        for (std::string_view name : row.events) {
            // An unknown name costs only itself: a row with two names, one of them unknown, still
            // gets an entry with one id, and the remaining rows are resolved as usual.
            if (const auto id = ET::byText(name)) {
                ids.push_back(*id);
            } else {
                loge("push table: no event named " + std::string(name), TAG);
            }
        }
        // A row whose names all failed must leave no entry. With an empty list in the map,
        // praseMsg would find the command, dispatch nothing and still return true; without an
        // entry the push is logged as dropped.
        if (!ids.empty()) {
            // This assigns instead of merging: were two rows to carry the same command, the later
            // one would replace the ids of the earlier. Several events for one command belong in
            // the list of a single row.
            _etable[row.cmd] = std::move(ids);
        }
    }
}

// Hands out a copy, so a caller may change the list without touching the table. The lookup uses
// find because operator[] would add an entry for an unknown command, which a const method cannot
// do.
std::vector<int> ETAdapter::eventsOf(int cmd) const {
    const auto it = _etable.find(cmd);
    return it == _etable.end() ? std::vector<int>{} : it->second;
}

// The result says whether the record was dispatched, not whether a listener took it: a push whose
// event has no listener also returns true.
bool ETAdapter::praseMsg(const std::optional<NetResponse>& record, GameEvent& bus) const {
    if (!record) {
        loge("push dropped: it could not be unpacked", TAG);
        return false;
    }
    // A record without a command number is looked up as 0, so if 0 has no row it ends in the log
    // line below as cmd 0.
    const int cmd = record->cmd.value_or(0);
    const auto it = _etable.find(cmd);
    if (it == _etable.end()) {
        loge("push dropped: no event for cmd " + std::to_string(cmd) + " " + std::string(CMD::nameOf(cmd)),
             TAG);
        return false;
    }
    // The record is copied into the payload once, before the loop, and each event of the row gets
    // that same object. It holds a NetResponse by value, so a listener has to cast to exactly that
    // type.
    const std::any payload = *record;
    // Ids go out in the order of the row's names, so where one event must be handled before
    // another, their order in the row decides.
    for (int id : it->second) {
        bus.dispatchEvent(id, payload);
    }
    return true;
}
