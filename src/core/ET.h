// ET: the event-name table. Each name stands for the id under which the event bus keeps its handler.
// The ids are given at load, walking the names in table order and taking the next number of the
// framework's getUID, so they follow only from the order of the names and never leave the process.
// build() runs once per load of the modules (again after a hot-update restart). Code names events as
// ET::NAME; the server's general notice names one by text (byText, nothing for an unknown text).
// Frame-loop thread only.
#pragma once

#include <optional>
#include <string_view>

// The names in use, grouped by who registers them.
#define TEXAS_ET_LIST(X)                                                                                     \
    X(LOGIN_NET_GOTO_LOGIN)                                                                                  \
    X(LOGIN_NET_IP_CHANGE)                                                                                   \
    X(LOGIN_HOT_UPDATE_CACEL_ENTER_GAME)                                                                     \
    X(MODULE_SHOW)                                                                                           \
    X(MODULE_HIDE)                                                                                           \
    X(PRELOAD_JSON_END)                                                                                      \
    X(NET_UPDATA_GOLD_EVT)                                                                                   \
    X(NET_LOGIN_NOTICE_EVT)                                                                                  \
    X(GLOBAL_WAIT_NETREQ)                                                                                    \
    X(GLOBAL_COIN_ANIMATION_SHOW)                                                                            \
    X(GLOBAL_TOAST)                                                                                          \
    X(GLOBAL_LEFTCARD_TOAST)                                                                                 \
    X(GLOBAL_WAIT_EVENT)                                                                                     \
    X(APPLICATION_ACTIONS_EVENT)                                                                             \
    X(GAME_GENERAL_NOTICE)                                                                                   \
    X(GAME_ENTER_GAME)                                                                                       \
    X(EVENT_USER_LOGIN_ELSEWHERE)                                                                            \
    X(GLOBAL_REMOVE_TOAST)                                                                                   \
    X(EVT_NEW_PLAYER_GUIDE)                                                                                  \
    X(NET_CHANGEGOLD_EVT)                                                                                    \
    X(NET_LOADICON_EVT)                                                                                      \
    X(NET_RESPONSE_CHALLENGE_NOTICE_EVT)                                                                     \
    X(NET_INPUT_REQ)                                                                                         \
    X(NET_INPUT_GAME_EVT)                                                                                    \
    X(NET_EXIT_REQ)                                                                                          \
    X(NET_SIT_DOWN_EVT)                                                                                      \
    X(NET_GAME_STAR_EVT)                                                                                     \
    X(NET_GAME_STAR_REALY_EVT)                                                                               \
    X(NET_OPEN_SHARE_CARDS_EVT)                                                                              \
    X(NET_RESULT_EVT)                                                                                        \
    X(NET_FOLLOW_REQ)                                                                                        \
    X(NET_FOLLOW_RESPONSE_EVT)                                                                               \
    X(NET_GIVEUP_RESPONSE_EVT)                                                                               \
    X(NET_GIVEUP_REQ)                                                                                        \
    X(NET_STAND_UP_REQ)                                                                                      \
    X(NET_STAND_UP_RESPONSE_EVT)                                                                             \
    X(NET_AUTO_SIT_DOWN_REQ)                                                                                 \
    X(NET_CHAT_REQ)                                                                                          \
    X(NET_CHAT_NOTICE_EVT)                                                                                   \
    X(EVENT_USER_CHIPS_CHANGE)                                                                               \
    X(NET_EXCAHNGE_CHIPS_REQ)                                                                                \
    X(CHECK_CHIP_TO_SET_DOWN)                                                                                \
    X(DESK_RESET_NOTIFY)                                                                                     \
    X(PERIOD_STAT_NOTIFY)                                                                                    \
    X(NET_EXIT_RESPONSE_EVT)                                                                                 \
    X(GAME_CHANGE_BUTTON_STATUS)                                                                             \
    X(GAME_HIDE_MY_TURNS_BNT)                                                                                \
    X(GAME_SHOW_MENU)                                                                                        \
    X(GAME_HIDE_MENU)                                                                                        \
    X(GAME_SHOW_CHAT)                                                                                        \
    X(GAME_HIDE_CHAT)                                                                                        \
    X(GAME_MENU_ACTION)                                                                                      \
    X(GAME_USER_RETURN_INDEX)                                                                                \
    X(EVENT_SHOW_USER_CARDS)                                                                                 \
    X(SHOW_CARDS_REQ)                                                                                        \
    X(SET_SHOW_CARDS_REQ)                                                                                    \
    X(NET_PRIVATE_DESK_TIME_TIP_EVT)                                                                         \
    X(SPEECHTOTEXT_STATUS_NOTIFY)                                                                            \
    X(SPEECHTOTEXT_VOLUME_NOTIFY)                                                                            \
    X(OPEN_VIEW_INVITE_IN_DESK)                                                                              \
    X(REMOVE_VIEW_INVITE_IN_DESK)                                                                            \
    X(OPEN_VIEW_CARD_TYPE_IN_DESK)                                                                           \
    X(REMOVE_VIEW_CARD_TYPE_IN_DESK)                                                                         \
    X(OPEN_VIEW_RIGHT_IN_DESK)                                                                               \
    X(REMOVE_VIEW_RIGHT_IN_DESK)                                                                             \
    X(OPEN_VIEW_RECORD_IN_DESK)                                                                              \
    X(REMOVE_VIEW_RECORD_IN_DESK)                                                                            \
    X(OPEN_VIEW_PROFIT_IN_DESK)                                                                              \
    X(REMOVE_VIEW_PROFIT_IN_DESK)                                                                            \
    X(OPEN_VIEW_FACE_IN_DESK)                                                                                \
    X(REMOVE_VIEW_FACE_IN_DESK)                                                                              \
    X(START_RECORD_AUDIO)                                                                                    \
    X(STOP_RECORD_AUDIO)                                                                                     \
    X(CANCEL_RECORD_AUDIO)                                                                                   \
    X(BROADCASTING_PLAYING_VOICE)                                                                            \
    X(OPEN_VIEW_STRUDDLE_IN_DESK)                                                                            \
    X(REMOVE_VIEW_STRUDDLE_IN_DESK)                                                                          \
    X(SHOW_CARD_EVENT)                                                                                       \
    X(INTERACT_PHIZ_NTF)                                                                                     \
    X(REQUEST_PROFIT)                                                                                        \
    X(NOTIFY_OPERATOR_ACTIVE)                                                                                \
    X(USER_CALL_TIME)                                                                                        \
    X(USER_USE_CALL_TIME_EVT)                                                                                \
    X(USER_UPDATE_CALL_TIME)                                                                                 \
    X(INRSURANCE_ORDER_INFO)                                                                                 \
    X(LING_XIAN_INSURANCE)                                                                                   \
    X(NOTIFY_BUY_INSURANCE)                                                                                  \
    X(CLAIM_INSURANCE)                                                                                       \
    X(MASTER_AUTHORITY_NOTIFY)                                                                               \
    X(USER_AUTHORITY_NOTIFY)                                                                                 \
    X(AUTHORITY_RESULT_FOR_USER)                                                                             \
    X(AUTHORITY_COUNT_NOTIFY)                                                                                \
    X(BACKGROUND_TO_GAME)                                                                                    \
    X(GET_INTO_BACKGROUND)                                                                                   \
    X(USER_INSURANCE_TYPE_NOTIFY)                                                                            \
    X(USER_DIVIDE_OR_MULTICARD_NOTIFY)                                                                       \
    X(USER_AGREED_DIVIDE_NOTIFY)                                                                             \
    X(USER_INSURANCE_DELAY_NOTIFY)                                                                           \
    X(USER_INSURANCE_ACTION_NOTIFY)                                                                          \
    X(NO_NEED_BUY_INSURANCE_NOTIFY)                                                                          \
    X(USER_INSURANCE_MAIN_NOTIFY)                                                                            \
    X(TOTALCHIPS_DETAIL_NOTIFY)                                                                              \
    X(ASYNC_BUYINSURANCE_TIME_NOTIFY)                                                                        \
    X(RISKCONTROLTIMEOUT_NOTIFY)                                                                             \
    X(SET_GAMECHAT_IS_EANBLED)                                                                               \
    X(RESET_DESK_LEFTTIME)                                                                                   \
    X(QUERY_DESK_NOTIFY)                                                                                     \
    X(PAUSE_DESK_NOTIFY)                                                                                     \
    X(SETTING_DESK_NOTIFY)                                                                                   \
    X(RESTART_DESK_NOTIFY)                                                                                   \
    X(OPENREST_SHARECARDS_NOTIFY)                                                                            \
    X(USERSTATUS_CHANGE_NOTIFY)                                                                              \
    X(OCCUPY_SEAT_REQ)                                                                                       \
    X(OCCUPY_SEAT_NOTIFY)                                                                                    \
    X(MUTIDESK_BATCH_RESULT_NOTIFY)                                                                          \
    X(MUTIDESK_AFTERSHOW_LEFTCARDS_NOTIFY)                                                                   \
    X(DESKCARD_FORMATION_NOTIFY)                                                                             \
    X(OPEN_VIEW_CHAT_IN_DESK)                                                                                \
    X(REMOVE_VIEW_CHAT_IN_DESK)                                                                              \
    X(OPEN_VIEW_DIALOG)                                                                                      \
    X(REMOVE_VIEW_DIALOG)                                                                                    \
    X(CHIPS_EXCHANGE_CFG)                                                                                    \
    X(GET_SUPPLY_CHIPS_INFO)                                                                                 \
    X(SHOW_AUTHORITY_REQUEST_DIALOG)                                                                         \
    X(HIDE_AUTHORITY_REQUEST_DIALOG)                                                                         \
    X(SHOW_AUTHORITY_REFUSE_DIALOG)                                                                          \
    X(HIDE_AUTHORITY_REFUSE_DIALOG)                                                                          \
    X(SHOW_HOUSEHOLDER_LAYER)                                                                                \
    X(REMOVE_HOUSEHOLDER_LAYER)                                                                              \
    X(HOUSEHOLDER_PAUSE_GAME)                                                                                \
    X(HOUSEHOLDER_RESUME_GAME)                                                                               \
    X(HOUSEHOLDER_SETTINE_DESK_INFO)                                                                         \
    X(HOUSEHOLDER_SET_GAME_LEFTTIME)                                                                         \
    X(RESUME_USERINFO_OPACITY)                                                                               \
    X(SET_USERINFO_OPACITY)                                                                                  \
    X(REFRESH_USER_GOLD)                                                                                     \
    X(SHOW_RISKCONTROLE_LAYER)                                                                               \
    X(REMOVE_RISKCONTROLE_LAYER)                                                                             \
    X(PAUSE_RISKCONTROLE_ACTION)                                                                             \
    X(RESUE_RISKCONTROLE_ACTION)                                                                             \
    X(BEGIN_RISKCONTROLE_COUNTDOWN)                                                                          \
    X(END_RISKCONTROLE_COUNTDOWN)                                                                            \
    X(REFUSE_PROTOCOL_ACTION)                                                                                \
    X(SHOW_REALACTION_BY_TIME)                                                                               \
    X(RISK_RESET_DATA_TIME)                                                                                  \
    X(RISK_ADD_DELAY_TIME)                                                                                   \
    X(FACE_APPEAR_ANIMATION)                                                                                 \
    X(NET_GET_FINISH_ACTIVITY_EVT)                                                                           \
    X(NET_KEEPUPDATE_EVT)                                                                                    \
    X(NET_RECEIVE_GIFT_EVT)                                                                                  \
    X(NET_DESK_TASK_EVT)                                                                                     \
    X(NET_USER_HIGER_NOTICE_EVT)                                                                             \
    X(NET_RECEIVE_CHALLENGE_NOTICE_EVT)                                                                      \
    X(NET_INVITE_NOTICE_EVT)                                                                                 \
    X(NET_BROADCAST_OTHER_EVT)                                                                               \
    X(NET_BAROADCAST_DIM_EVT)                                                                                \
    X(NET_TASK_FINISH_EVT)                                                                                   \
    X(NET_RECEIVE_GOLD_EVT)                                                                                  \
    X(NET_LINES_WAIT_NOTIFY_EVT)                                                                             \
    X(NET_JH_COMPARE_EVT)                                                                                    \
    X(NET_JH_FOLLOW_BET_EVT)                                                                                 \
    X(NET_JH_USER_VIEW)                                                                                      \
    X(JH_NET_GAME_STAR_EVT)                                                                                  \
    X(JH_NET_RESULT_EVT)                                                                                     \
    X(JH_NET_ONE_ROUND_OVER)                                                                                 \
    X(BR_NET_INPUT_GAME_EVT)                                                                                 \
    X(BR_NET_EXIT_RESPONSE_EVT)                                                                              \
    X(BR_NET_EVENT_BANKER_EXIT)                                                                              \
    X(NET_BR_FOLLOW_BET_EVT)                                                                                 \
    X(BR_NET_SIT_DOWN_EVT)                                                                                   \
    X(BR_NET_OPEN_SHARE_CARDS_EVT)                                                                           \
    X(BR_NET_EVENT_BET_START)                                                                                \
    X(BR_NET_EVENT_GAME_OVER)                                                                                \
    X(BR_NET_BANKER_CHANGE)                                                                                  \
    X(BR_NET_EVENT_DESK_CHAT)                                                                                \
    X(EVENT_USER_DAOJU_CHANGE)                                                                               \
    X(EVENT_LOGIN_REWARD_GET)                                                                                \
    X(GAME_EVT_PREVIOUSBET_SPENT)                                                                            \
    X(EVENT_SCORE_CHANGED)                                                                                   \
    X(WEEK_MONTH_CARD_NOTICE)                                                                                \
    X(EVENT_USER_CHANGE_DECORATION)                                                                          \
    X(COMMON_REWARD_NOTIFY)                                                                                  \
    X(DA_SHANG_NPC_S2C)                                                                                      \
    X(NET_FRIEND_RECV_INVITE)                                                                                \
    X(NET_FRIEND_RECV_REFUSE_INVITE)                                                                         \
    X(NET_SCORE_CLIENT_SHARE)                                                                                \
    X(INVITE_CODE_BE_EXCHANGED)                                                                              \
    X(NET_PROFILE_CHANGE_EVT)                                                                                \
    X(NET_HEAD_UPLOAD_SUCCESS_EVT)                                                                           \
    X(NET_DESK_ASK_FEIEND_EVT)                                                                               \
    X(NET_CUSTOMIZE_DESK_LOCKED_EVT)                                                                         \
    X(NET_CUSTOMIZE_DESK_OWNER_CHANGED_EVT)                                                                  \
    X(OXA_USER_REG)                                                                                          \
    X(STRUDDLE_NOTIFY)                                                                                       \
    X(NOTIFY_SET_STRADDLE)                                                                                   \
    X(INSURANCE_INFO)                                                                                        \
    X(SELL_INSURANCE)                                                                                        \
    X(BUY_INSURANCE)                                                                                         \
    X(INVALID_INSURANCE_INFO)                                                                                \
    X(GET_INSURANCE_INFO)                                                                                    \
    X(MAIN_BUTTON_CLICK)                                                                                     \
    X(GLOBAL_SHOW_BROADCASE_LAYOUT)                                                                          \
    X(JH_CLEAR_COMPARE_RIGHT_CARDS)                                                                          \
    X(EVENT_HIDE_GIFG_MODULE)                                                                                \
    X(EVT_HIDE_GAMES_RECORD)                                                                                 \
    X(REMOVE_ALL_POPUP_WINDOW)                                                                               \
    X(REFRESH_FRIEND_LISTVIEW)                                                                               \
    X(SHARE_HIDE)                                                                                            \
    X(GALLERY_UPLOAD)                                                                                        \
    X(NET_LOCK_CUSTOMIZE_DESK)                                                                               \
    X(GET_INSURANCE_RULES)                                                                                   \
    X(GET_INSURANCE_SETTING)                                                                                 \
    X(REMOVE_INSURANCE_LAYER)

// Holds the ids as plain static ints, so nothing needs an instance. They are variables filled at
// run time, not constants: they cannot be case labels or template arguments, and code that
// compares an incoming id with several events needs an if chain. Until build() runs they are all
// 0, so a handler registered earlier would share the id 0 with every other event. After another
// build() the fields hold new numbers, and anything stored under the old ones no longer matches,
// so registrations have to be made again with the new values.
struct ET {
    // Shares the struct's scope with the generated fields, so TAG, build, byText, nameOf and size
    // cannot be used as event names; such an entry would declare the same member twice and fail to
    // compile.
    static constexpr const char* TAG = "ET";

// Turns each X(NAME) of the list into "static inline int NAME = 0;". Being inline, each field is
// one variable for the whole program although many sources include this header, so an id written
// in ET.cpp is seen everywhere. ET.cpp expands the same list into its lookup table, which means
// that a new event needs just one new line in the list. If getUID would next give 10,
// LOGIN_NET_GOTO_LOGIN gets 10 and LOGIN_NET_IP_CHANGE 11; a name inserted between them takes 11
// and moves the later ones up by one.
#define TEXAS_ET_FIELD(name) static inline int name = 0;
    // The spelling in the list is both the field's name and the text that byText() compares, so
    // correcting an odd spelling also changes which text is recognised: a sender that still uses
    // the old one gets nothing back. A name listed twice does not compile, because the field would
    // be declared twice. In the list, each line but the last must end in a backslash, and a //
    // comment there would swallow the entries after it, since lines are joined before comments are
    // removed. The helper macro is dropped after use, while TEXAS_ET_LIST stays defined for
    // ET.cpp.
    TEXAS_ET_LIST(TEXAS_ET_FIELD)
#undef TEXAS_ET_FIELD

    // Gives every name a new id from getUID, in table order.
    static void build();
    // The id of the entry named by a text, or nothing.
    static std::optional<int> byText(std::string_view name);
    // The name of an id (for logs); empty for an id that is no entry.
    static std::string_view nameOf(int id);
    // How many names the table holds.
    static int size();
};
