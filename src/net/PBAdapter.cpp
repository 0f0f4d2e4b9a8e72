/*
 * Maps a command number to the Protocol Buffers message that its body is written to or read from.
 * Two static row lists, one for requests and one for answers and pushes, hold the short message
 * names; the constructor copies each list into two maps, one with the short names and one with the
 * package prefix in front. A lookup by command reads only the prefixed maps and picks one by
 * direction, while the short names serve the read-only table accessors. The maps are filled in the
 * constructor and not changed afterwards, which is what lets a lookup hand out views into them. A
 * new command needs a row for each direction in which it carries a body.
 */
#include "net/PBAdapter.h"

#include "framework/log/Log.h"
#include "res/config/CMD.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using Rows = std::vector<std::pair<int, const char*>>;

// Requests sent with a body: the message their body fills.
const Rows& requestRows() {
    // Built on the first call and kept for the rest of the run, so a second adapter reads the same
    // rows. The names are string literals, which live as long as the program, so bare pointers are
    // enough here. Several commands may share one message: the four enter-desk commands all fill
    // GameEnterDeskReq, and the five registration commands all fill UserRegReq. Each name must be
    // spelled exactly as the schema declares it, however odd it looks, because nothing here checks
    // it against the schema. CONFIG and QUERY_DESK_ON_SHOW have a row only among the answers.
    static const Rows rows = {
        {CMD::INPUT, "GameEnterDeskReq"},
        {CMD::JH_USER_ENTER_DESK, "GameEnterDeskReq"},
        {CMD::BR_USER_ENTER_DESK, "GameEnterDeskReq"},
        {CMD::CMD_BR_USER_ENTER_DESK_V2, "GameEnterDeskReq"},
        {CMD::EXIT, "GameExitDeskReq"},
        {CMD::JH_GAME_EXIT_DESK, "GameExitDeskReq"},
        {CMD::BR_GAME_EXIT_DESK, "GameExitDeskReq"},
        {CMD::CMD_BR_GAME_EXIT_DESK_V2, "GameExitDeskReq"},
        {CMD::CMD_OXA_USER_REG, "UserRegReq"},
        {CMD::REG, "UserRegReq"},
        {CMD::QQ_REG, "UserRegReq"},
        {CMD::WX_REG, "UserRegReq"},
        {CMD::FACEBOOK_REG, "UserRegReq"},
        {CMD::USER_INFO, "UserInfoReq"},
        {CMD::AUTO_SIT_DOWN, "AutoSitDownReq"},
        {CMD::CMD_GAME_USER_SIT_DOWN, "UserSitDownReq"},
        {CMD::EXCAHNGE_CHIPS, "ExchangeChipsReq"},
        {CMD::STAND_UP, "StandUpReq"},
        {CMD::FOLLOW, "FollowReq"},
        {CMD::GIVEUP, "GiveUpReq"},
        {CMD::CHAT, "ChatReq"},
        {CMD::CHECK_CHIP_TO_SET_DOWN, "CheckChipReq"},
        {CMD::CMD_OCCUPY_SEAT_REQ, "OccupySeatReq"},
        {CMD::SHOW_CARDS_REQ, "ShowCardsReq"},
        {CMD::SET_SHOW_CARDS_REQ, "SetShowCardsReq"},
        {CMD::CMD_USER_CALL_TIME, "UserCallTimeReq"},
        {CMD::FRIEND_ONLINE, "FriendOnlineReq"},
        {CMD::PERIOD_STAT, "PeriodStatReq"},
        {CMD::CMD_GAME_LAST_RECORD, "GameLastRecordReq"},
        {CMD::CMD_OPENREST_SHARECARDS_REQ, "OpenRestShareCardsReq"},
        {CMD::CMD_NOTIFY_SERVER_START, "NotifyServerStartReq"},
        {CMD::GAME_PAYATTENTIONTO, "PayAttentionReq"},
        {CMD::GAME_CANCER_PAYATTENTION, "PayAttentionReq"},
        {CMD::CMD_QUERY_DESK_REQ, "QueryDeskReq"},
        {CMD::CMD_STAT_POP_CONFIRM_FOLD_REQ, "StatPopConfirmFoldReq"},
        {CMD::CMD_GET_SUPPLY_CHIPS_INFO, "GetSupplyChipsInfoReq"},
        {CMD::CMD_SET_STRUDDLE, "SetStruddleReq"},
        // the room owner's controls
        {CMD::CMD_PAUSE_DESK_REQ, "PauseDeskReq"},
        {CMD::CMD_RESTART_DESK_REQ, "RestartDeskReq"},
        {CMD::CMD_DISBAND_OXA_DESK, "DisbandOxaDeskReq"},
        {CMD::CMD_SETTING_DESK_REQ, "SettingDeskReq"},
        // the player card, thrown emoticons and invitations
        {CMD::CMD_INTERACT_PHIZ, "InteractPhizReq"},
        {CMD::CMD_QUERY_OPEN_ID_BY_UIN, "QueryOpenIdByUinReq"},
        {CMD::CMD_INVITE_FRIEND, "InviteFriendReq"},
        // chat and voice (CHAT above)
        // the desk statistics and hand records (PERIOD_STAT and CMD_GAME_LAST_RECORD above)
        // the all-in options
        {CMD::CMD_INSURANCE_INFO, "InsuranceInfoReq"},
        {CMD::CMD_BUY_INSURANCE, "BuyInsuranceReq"},
        {CMD::CMD_SELL_INSURANCE, "SellInsuranceReq"},
        {CMD::CMD_SUPPLY_INSURANCE, "SupplyInsuranceReq"},
        {CMD::CMD_USER_AGREED_DIVIDE_REQ, "UserAgreedDivideReq"},
        {CMD::CMD_USER_DIVIDE_OR_MULTICARD_REQ, "UserDivideOrMulticardReq"},
        {CMD::CMD_USER_INSURANCE_ACTION_REQ, "UserInsuranceActionReq"},
        {CMD::CMD_USER_INSURANCE_DELAY_REQ, "UserInsuranceDelayReq"},
        {CMD::CMD_USER_INSURANCE_MAIN_REQ, "UserInsuranceMainReq"},
        {CMD::CMD_USER_INSURANCE_TYPE_REQ, "UserInsuranceTypeReq"},
    };
    // Hands out the static list itself, so the reference stays valid after the call and no row is
    // copied.
    return rows;
}

// Answers read by a request's callback, then every push of the push table.
const Rows& responseRows() {
    // Keyed by the command alone, so a number that arrives both as an answer and as a push has a
    // single row, and both must carry the same message. The message need not be named after the
    // command: PERIOD_STAT is answered with EvtPeriodStatNotify, the type its push
    // PERIOD_STAT_NOTIFY uses too, and QUERY_DESK_ON_SHOW with EvtDeskUserEnter, the type of the
    // enter push INPUT_GAME_EVT. That shared type is what allows a desk query's answer to be
    // treated as an entry. The row of CMD_OXA_USER_REG, whose request is in the other list, stands
    // near the end among the pushes.
    static const Rows rows = {
        {CMD::INPUT, "GameEnterDeskRsp"},
        {CMD::JH_USER_ENTER_DESK, "GameEnterDeskRsp"},
        {CMD::BR_USER_ENTER_DESK, "GameEnterDeskRsp"},
        {CMD::CMD_BR_USER_ENTER_DESK_V2, "GameEnterDeskRsp"},
        {CMD::EXIT, "GameExitDeskRsp"},
        {CMD::JH_GAME_EXIT_DESK, "GameExitDeskRsp"},
        {CMD::BR_GAME_EXIT_DESK, "GameExitDeskRsp"},
        {CMD::CMD_BR_GAME_EXIT_DESK_V2, "GameExitDeskRsp"},
        {CMD::REG, "UserRegRsp"},
        {CMD::QQ_REG, "UserRegRsp"},
        {CMD::WX_REG, "UserRegRsp"},
        {CMD::FACEBOOK_REG, "UserRegRsp"},
        {CMD::CONFIG, "GameConfig"},
        {CMD::USER_INFO, "UserInfoRsp"},
        {CMD::QUERY_DESK_ON_SHOW, "EvtDeskUserEnter"},
        {CMD::AUTO_SIT_DOWN, "AutoSitDownRsp"},
        {CMD::CMD_GAME_USER_SIT_DOWN, "UserSitDownRsp"},
        {CMD::CHECK_CHIP_TO_SET_DOWN, "CheckChipRsp"},
        {CMD::EXCAHNGE_CHIPS, "ExchangeChipsRsp"},
        {CMD::FOLLOW, "FollowRsp"},
        {CMD::GIVEUP, "GiveUpRsp"},
        {CMD::STAND_UP, "StandUpRsp"},
        {CMD::CHAT, "ChatRsp"},
        {CMD::CMD_OCCUPY_SEAT_REQ, "OccupySeatRsp"},
        {CMD::SHOW_CARDS_REQ, "ShowCardsRsp"},
        {CMD::SET_SHOW_CARDS_REQ, "SetShowCardsRsp"},
        {CMD::CMD_USER_CALL_TIME, "UserCallTimeRsp"},
        {CMD::FRIEND_ONLINE, "FriendOnlineRsp"},
        {CMD::PERIOD_STAT, "EvtPeriodStatNotify"},
        {CMD::CMD_GAME_LAST_RECORD, "GameLastRecordRsp"},
        {CMD::CMD_OPENREST_SHARECARDS_REQ, "OpenRestShareCardsRsp"},
        {CMD::CMD_NOTIFY_SERVER_START, "NotifyServerStartRsp"},
        {CMD::GAME_PAYATTENTIONTO, "PayAttentionRsp"},
        {CMD::GAME_CANCER_PAYATTENTION, "PayAttentionRsp"},
        {CMD::CMD_QUERY_DESK_REQ, "QueryDeskRsp"},
        {CMD::CMD_STAT_POP_CONFIRM_FOLD_REQ, "StatPopConfirmFoldRsp"},
        {CMD::CMD_GET_SUPPLY_CHIPS_INFO, "GetSupplyChipsInfoRsp"},
        {CMD::CMD_SET_STRUDDLE, "SetStruddleRsp"},
        // the room owner's controls
        {CMD::CMD_PAUSE_DESK_REQ, "PauseDeskRsp"},
        {CMD::CMD_RESTART_DESK_REQ, "RestartDeskRsp"},
        {CMD::CMD_DISBAND_OXA_DESK, "DisbandOxaDeskRsp"},
        {CMD::CMD_SETTING_DESK_REQ, "SettingDeskRsp"},
        // the player card, thrown emoticons and invitations
        {CMD::CMD_INTERACT_PHIZ, "InteractPhizRsp"},
        {CMD::CMD_QUERY_OPEN_ID_BY_UIN, "QueryOpenIdByUinRsp"},
        {CMD::CMD_INVITE_FRIEND, "InviteFriendRsp"},
        // chat and voice (CHAT above)
        // the desk statistics and hand records (PERIOD_STAT and CMD_GAME_LAST_RECORD above)
        // the all-in options (CMD_INSURANCE_INFO, CMD_SELL_INSURANCE and CMD_BUY_INSURANCE are pushes too)
        {CMD::CMD_INSURANCE_INFO, "InsuranceInfoRsp"},
        {CMD::CMD_BUY_INSURANCE, "BuyInsuranceRsp"},
        {CMD::CMD_SELL_INSURANCE, "SellInsuranceRsp"},
        {CMD::CMD_SUPPLY_INSURANCE, "SupplyInsuranceRsp"},
        {CMD::CMD_USER_AGREED_DIVIDE_REQ, "UserAgreedDivideRsp"},
        {CMD::CMD_USER_DIVIDE_OR_MULTICARD_REQ, "UserDivideOrMulticardRsp"},
        {CMD::CMD_USER_INSURANCE_ACTION_REQ, "UserInsuranceActionRsp"},
        {CMD::CMD_USER_INSURANCE_DELAY_REQ, "UserInsuranceDelayRsp"},
        {CMD::CMD_USER_INSURANCE_MAIN_REQ, "UserInsuranceMainRsp"},
        {CMD::CMD_USER_INSURANCE_TYPE_REQ, "UserInsuranceTypeRsp"},
        // pushes
        {CMD::INPUT_GAME_EVT, "EvtDeskUserEnter"},
        {CMD::SIT_DOWN_EVT, "EvtDeskUserSitDown"},
        {CMD::GAME_STAR_EVT, "EvtGameStart"},
        {CMD::GAME_STAR_REALY_EVT, "EvtGameStartStep2"},
        {CMD::OPEN_SHARE_CARDS_EVT, "EvtOpenShareCards"},
        {CMD::RESULT_EVT, "EvtGameOver"},
        {CMD::EVENT_USER_CHIPS_CHANGE, "EvtUserChipsChange"},
        {CMD::FOLLOW_RESPONSE_EVT, "EvtUserFollow"},
        {CMD::GIVEUP_RESPONSE_EVT, "EvtUserGiveUp"},
        {CMD::STAND_UP_RESPONSE_EVT, "EvtDeskUserStandUp"},
        {CMD::CHANGEGOLD_EVT, "EvtChangegold"},
        {CMD::CHAT_NOTICE_EVT, "EvtChatNotice"},
        {CMD::LOADICON_EVT, "EvtLoadicon"},
        {CMD::RESPONSE_CHALLENGE_NOTICE_EVT, "EvtResponseChallengeNotice"},
        {CMD::CMD_DESK_RESET_NOTIFY, "EvtDeskResetNotify"},
        {CMD::PERIOD_STAT_NOTIFY, "EvtPeriodStatNotify"},
        {CMD::EXIT_RESPONSE_EVT, "EvtUserExit"},
        {CMD::SHOW_CARDS_EVT, "EvtShowCards"},
        {CMD::PRIVATE_DESK_TIME_TIP, "EvtPrivateDeskTimeTip"},
        {CMD::CMD_INTERACT_PHIZ_NTF, "EvtInteractPhizNtf"},
        {CMD::CMD_NOTIFY_OPERATOR_ACTIVE, "EvtNotifyOperatorActive"},
        {CMD::CMD_USER_USE_CALL_TIME_EVT, "EvtUserUseCallTime"},
        {CMD::CMD_USER_UPDATE_CALL_TIME, "EvtUserUpdateCallTime"},
        {CMD::CMD_INRSURANCE_ORDER_INFO, "EvtInrsuranceOrderInfo"},
        {CMD::CMD_LING_XIAN_INSURANCE, "EvtLingXianInsurance"},
        {CMD::CMD_NOTIFY_BUY_INSURANCE, "EvtNotifyBuyInsurance"},
        {CMD::CMD_CLAIM_INSURANCE, "EvtClaimInsurance"},
        {CMD::CMD_MASTER_AUTHORITY_NOTIFY, "EvtMasterAuthorityNotify"},
        {CMD::CMD_USER_AUTHORITY_NOTIFY, "EvtUserAuthorityNotify"},
        {CMD::CMD_AUTHORITY_RESULT_FOR_USER, "EvtAuthorityResultForUser"},
        {CMD::CMD_AUTHORITY_COUNT_NOTIFY, "EvtAuthorityCountNotify"},
        {CMD::CMD_USER_INSURANCE_TYPE_NOTIFY, "EvtUserInsuranceTypeNotify"},
        {CMD::CMD_USER_DIVIDE_OR_MULTICARD_NOTIFY, "EvtUserDivideOrMulticardNotify"},
        {CMD::CMD_USER_AGREED_DIVIDE_NOTIFY, "EvtUserAgreedDivideNotify"},
        {CMD::CMD_USER_INSURANCE_DELAY_NOTIFY, "EvtUserInsuranceDelayNotify"},
        {CMD::CMD_USER_INSURANCE_ACTION_NOTIFY, "EvtUserInsuranceActionNotify"},
        {CMD::CMD_NO_NEED_BUY_INSURANCE_NOTIFY, "EvtNoNeedBuyInsuranceNotify"},
        {CMD::CMD_USER_INSURANCE_MAIN_NOTIFY, "EvtUserInsuranceMainNotify"},
        {CMD::CMD_TOTALCHIPS_DETAIL_NOTIFY, "EvtTotalchipsDetailNotify"},
        {CMD::CMD_ASYNC_BUYINSURANCE_TIME_NOTIFY, "EvtAsyncBuyinsuranceTimeNotify"},
        {CMD::CMD_RISKCONTROLTIMEOUT_NOTIFY, "EvtRiskcontroltimeoutNotify"},
        {CMD::CMD_PAUSE_DESK_NOTIFY, "EvtPauseDeskNotify"},
        {CMD::CMD_RESTART_DESK_NOTIFY, "EvtRestartDeskNotify"},
        {CMD::CMD_SETTING_DESK_NOTIFY, "EvtSettingDeskNotify"},
        {CMD::CMD_OPENREST_SHARECARDS_NOTIFY, "EvtOpenrestSharecardsNotify"},
        {CMD::CMD_USERSTATUS_CHANGE_NOTIFY, "EvtUserstatusChangeNotify"},
        {CMD::CMD_OCCUPY_SEAT_NOTIFY, "EvtOccupySeatNotify"},
        {CMD::GENERAL_NOTICE, "NtfClientCommand"},
        {CMD::UPDATA_GOLD_EVT, "EvtUpdataGold"},
        {CMD::LOGIN_NOTICE_EVT, "EvtLoginNotice"},
        {CMD::CMD_EVENT_USER_LOGIN_ELSEWHERE, "EvtUserLoginElsewhere"},
        {CMD::BR_EVENT_ENTER_DESK, "EvtDeskUserEnter"},
        {CMD::LINES_WAIT_NOTIFY_EVT, "EvtLinesNotify"},
        {CMD::BR_EVENT_USER_SIT_DOWN, "EvtDeskUserSitDown"},
        {CMD::BR_EVENT_BANKER_CHANGE, "EvtDeskUserSitDown"},
        {CMD::BR_EVENT_EXIT_DESK, "EvtUserExit"},
        {CMD::BR_EVENT_BANKER_EXIT, "EvtDeskUserStandUp"},
        {CMD::JH_EVENT_GAME_START, "EvtGameStart"},
        {CMD::BR_EVENT_OPEN_CARDS, "EvtOpenBRShareCards"},
        {CMD::BR_EVENT_BET_START, "EvtBetStart"},
        {CMD::JH_EVENT_GAME_OVER, "EvtGameOver"},
        {CMD::JH_EVENT_ONE_ROUND_OVER, "EvtOneRoundOver"},
        {CMD::BR_EVENT_DESK_CHAT, "EvtBrEventDeskChat"},
        {CMD::JH_EVENT_CC_RESULT, "EvtJhEventCcResult"},
        {CMD::JH_EVENT_FOLLOW_BET, "EvtJhEventFollowBet"},
        {CMD::BR_EVENT_FOLLOW_BET, "EvtBrEventFollowBet"},
        {CMD::BR_EVENT_GAME_OVER, "EvtBrEventGameOver"},
        {CMD::JH_EVENT_USER_VIEW, "EvtJhEventUserView"},
        {CMD::KEEPUPDATE_EVT, "EvtKeepupdate"},
        {CMD::RECEIVE_GIFT_EVT, "EvtReceiveGift"},
        {CMD::EVENT_USER_CHANGE_DECORATION, "EvtUserChangeDecoration"},
        {CMD::DESK_TASK_EVT, "EvtDeskTask"},
        {CMD::USER_HIGER_NOTICE_EVT, "EvtUserHigerNotice"},
        {CMD::RECEIVE_CHALLENGE_NOTICE_EVT, "EvtReceiveChallengeNotice"},
        {CMD::INVITE_NOTICE_EVT, "EvtInviteNotice"},
        {CMD::GET_FINISH_ACTIVITY_NUM_EVT, "EvtGetFinishActivityNum"},
        {CMD::BROADCAST_OTHER_EVT, "EvtBroadcastOther"},
        {CMD::BAROADCAST_DIM_EVT, "EvtBaroadcastDim"},
        {CMD::TASK_FINISH_EVT, "EvtTaskFinish"},
        {CMD::RECEIVE_GOLD_EVT, "EvtReceiveGold"},
        {CMD::EVENT_USER_DAOJU_CHANGE, "EvtUserDaojuChange"},
        {CMD::EVENT_LOGIN_REWARD_GET, "EvtLoginRewardGet"},
        {CMD::EVT_PREVIOUSBET_SPENT, "EvtPreviousbetSpent"},
        {CMD::EVENT_SCORE_CHANGED, "EvtScoreChanged"},
        {CMD::WEEK_MONTH_CARD_NOTICE, "EvtWeekMonthCardNotice"},
        {CMD::CMD_COMMON_REWARD_NOTIFY, "EvtCommonRewardNotify"},
        {CMD::CMD_DA_SHANG_NPC_S2C, "EvtDaShangNpcS2c"},
        {CMD::FRIEND_RECV_INVITE, "EvtFriendRecvInvite"},
        {CMD::FRIEND_RECV_REFUSE_INVITE, "EvtFriendRecvRefuseInvite"},
        {CMD::SCORE_CLIENT_SHARE, "EvtScoreClientShare"},
        {CMD::INVITE_CODE_BE_EXCHANGED, "EvtInviteCodeBeExchanged"},
        {CMD::DESK_ASK_FEIEND, "EvtDeskAskFeiend"},
        {CMD::PROFILE_CHANGE, "EvtProfileChange"},
        {CMD::HEAD_UPLOAD_SUCCESS, "EvtHeadUploadSuccess"},
        {CMD::CUSTOMIZE_DESK_LOCKED, "EvtCustomizeDeskLocked"},
        {CMD::CUSTOMIZE_DESK_OWNER_CHANGED, "EvtCustomizeDeskOwnerChanged"},
        {CMD::CMD_OXA_USER_REG, "UserRegRsp"},
        {CMD::CMD_STRUDDLE_NOTIFY, "EvtStruddleNotify"},
        {CMD::CMD_NOTIFY_SET_STRADDLE, "EvtNotifySetStraddle"},
        {CMD::CMD_INVALID_INSURANCE_INFO, "EvtInvalidInsuranceInfo"},
        {CMD::CMD_GET_INSURANCE_INFO, "EvtGetInsuranceInfo"},
        {CMD::CMD_QUERY_DESK_NOTIFY, "EvtQueryDeskNotify"},
    };
    // As with the request rows, the caller gets the one shared list and must only read it.
    return rows;
}

} // namespace

// Fills the four maps once, so that later lookups neither search the row lists nor join strings.
// The two loops write to separate maps and could run in either order; within one list the order of
// the rows does count, because a later row wins over an earlier one with the same number.
PBAdapter::PBAdapter() {
    // The binding refers to the pair inside the static list, so only the number and the pointer
    // are read here; the text itself is copied when it is stored in the maps.
    for (const auto& [cmd, name] : requestRows()) {
        // Assigning through the index operator replaces the name silently if the number is already
        // present. Two command constants with equal values would therefore end up with the name of
        // the lower row.
        _reqtable[cmd] = name;
        // The prefix becomes a std::string first because two character pointers cannot be added.
        // For EXIT the short map holds "GameExitDeskReq" and this one
        // "texas.net.proto.GameExitDeskReq". Both maps are written in the same step, so they
        // always have the same keys.
        _reqFull[cmd] = std::string(kPackagePrefix) + name;
    }
    // The responses need maps of their own because one number usually names a different message in
    // each direction: FOLLOW goes out as FollowReq and comes back as FollowRsp. In a single map
    // the second loop would overwrite the request names.
    for (const auto& [cmd, name] : responseRows()) {
        // A push has its row only on this side, so its number is found as a response and not as a
        // request.
        _rsptable[cmd] = name;
        // For INPUT_GAME_EVT this stores "texas.net.proto.EvtDeskUserEnter".
        _rspFull[cmd] = std::string(kPackagePrefix) + name;
    }
}

// Chooses the map for the direction, searches it by number and returns a view of the stored full
// name. It changes nothing and can be called again with the same result.
std::optional<std::string_view> PBAdapter::findPBNameByCmd(std::string_view method, int cmd) const {
    // Only the exact text "req" selects the requests; any other text, such as "rsp" but also
    // "REQ", reads the responses. Both choices are members of the same type, so the reference
    // binds to the member itself and no map is copied.
    const auto& table = method == "req" ? _reqFull : _rspFull;
    // A find leaves the map as it is. The index operator would insert an empty name for an unknown
    // number, and it cannot be used in a const method.
    const auto it = table.find(cmd);
    if (it == table.end()) {
        // The text names the number and the direction as the caller passed it, which tells a
        // missing request row from a missing response row. The direction is turned into a
        // std::string so that it can be joined with the rest.
        loge(" -- cannot find pname by cmd =" + std::to_string(cmd) + " on table = " + std::string(method),
             TAG);
        // An absent value, not an empty name, marks a command without a row, so the caller must
        // test the result before using it.
        return std::nullopt;
    }
    // The view points into the string held by the map and is valid only while this adapter lives;
    // a caller that needs the name for longer must copy it. Returning a view of a string joined
    // here would leave it pointing at freed memory.
    return it->second;
}
