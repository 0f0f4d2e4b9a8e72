// CMD: the server command table. Every request is sent, every answer decoded and every push mapped to
// an event by one of these numbers; a request and its answer share a number, and a number may also
// stand for a push. The table binds client and server: server/ includes this header and defines no
// numbers of its own. Header-only, no engine includes, no state; safe on any thread.
#pragma once

#include <array>
#include <optional>
#include <string_view>

// X(name, number). The names are the system's own, misspellings included.
#define TEXAS_CMD_LIST(X)                                                                                    \
    /* sign-in and account */                                                                                \
    X(CONNECT, 1)                                                                                            \
    X(REG, 2)                                                                                                \
    X(LOGIN, 3)                                                                                              \
    X(LOADICON_EVT, 4)                                                                                       \
    X(PC_LOGIN, 5)                                                                                           \
    X(GUO_PAN_REG, 6)                                                                                        \
    X(HEARTBEAT, 7)                                                                                          \
    X(KEEPUPDATE_EVT, 8)                                                                                     \
    X(CHANGEGOLD_EVT, 9)                                                                                     \
    X(RECEIVE_GIFT_EVT, 10)                                                                                  \
    X(LOGOUT, 11)                                                                                            \
    X(DESK_GROUND, 12)                                                                                       \
    X(GAME_PAYATTENTIONTO, 13)                                                                               \
    X(GAME_CANCER_PAYATTENTION, 14)                                                                          \
    X(QQ_REG, 15)                                                                                            \
    X(FACEBOOK_REG, 16)                                                                                      \
    X(WX_REG, 17)                                                                                            \
    X(MIGU_LOGIN, 18)                                                                                        \
    X(CMD_OXA_USER_REG, 19)                                                                                  \
    X(PAYATTENTION_LIST, 20)                                                                                 \
    X(DAYREWARD, 30)                                                                                         \
    X(CONFIG, 31)                                                                                            \
    X(USER_MODIFY, 35)                                                                                       \
    X(VIPREWARD, 37)                                                                                         \
    X(TASKLIST, 38)                                                                                          \
    X(TASKREWARD, 39)                                                                                        \
    X(RECENTBEAUTY, 50)                                                                                      \
    X(WORLD_WEEK_RECORD_RANK, 51)                                                                            \
    X(FRIEND_WEEK_RECORD_RANK, 52)                                                                           \
    X(WORLD_WIN_GOLD_RANK, 53)                                                                               \
    X(FRIEND_WIN_GOLD_RANK, 54)                                                                              \
    X(WORLD_DAY_WIN_RANK, 55)                                                                                \
    X(FRIEND_DAY_WIN_RANK, 56)                                                                               \
    X(WORLD_GOLD_RANK, 57)                                                                                   \
    X(FRIEND_GOLD_RANK, 58)                                                                                  \
    X(ACTIVITY_ANGLE, 59)                                                                                    \
    X(COLLAPSE_PAY, 60)                                                                                      \
    X(GET_COLLAPSE_PAY, 61)                                                                                  \
    /* desk: requests and pushes of a hand */                                                                \
    X(FOLLOW, 120)                                                                                           \
    X(FOLLOW_RESPONSE_EVT, 121)                                                                              \
    X(GIVEUP, 128)                                                                                           \
    X(GIVEUP_RESPONSE_EVT, 129)                                                                              \
    X(STAND_UP, 135)                                                                                         \
    X(STAND_UP_RESPONSE_EVT, 137)                                                                            \
    X(AUTO_SIT_DOWN, 139)                                                                                    \
    X(EXCAHNGE_CHIPS, 140)                                                                                   \
    X(CHAT, 145)                                                                                             \
    X(CHAT_NOTICE_EVT, 146)                                                                                  \
    X(BROADCAST, 147)                                                                                        \
    X(BROADCAST_OTHER_EVT, 148)                                                                              \
    X(BAROADCAST_DIM_EVT, 149)                                                                               \
    X(RECEIVE_FRIEND_GIFT, 151)                                                                              \
    X(FRIEND_SEND_GIFT_LIST, 152)                                                                            \
    X(CMD_STAT_POP_CONFIRM_FOLD_REQ, 364)                                                                    \
    X(INPUT, 1010)                                                                                           \
    X(LINES_WAIT_NOTIFY_EVT, 1015)                                                                           \
    X(INPUT_GAME_EVT, 1020)                                                                                  \
    X(SIT_DOWN_EVT, 1025)                                                                                    \
    X(EXIT, 1030)                                                                                            \
    X(QUERY_DESK_ON_SHOW, 1031)                                                                              \
    X(EXIT_RESPONSE_EVT, 1040)                                                                               \
    X(GAME_STAR_EVT, 1100)                                                                                   \
    X(GAME_STAR_REALY_EVT, 1101)                                                                             \
    X(OPEN_SHARE_CARDS_EVT, 1105)                                                                            \
    X(RESULT_EVT, 1110)                                                                                      \
    X(SEX_STATUS, 1764)                                                                                      \
    /* table core: requests (numbers of our own choosing from here on) */                                    \
    X(USER_INFO, 2001)                                                                                       \
    X(CMD_OCCUPY_SEAT_REQ, 2002)                                                                             \
    X(CMD_GAME_USER_SIT_DOWN, 2003)                                                                          \
    X(CHECK_CHIP_TO_SET_DOWN, 2004)                                                                          \
    X(FRIEND_ONLINE, 2005)                                                                                   \
    X(SHOW_CARDS_REQ, 2006)                                                                                  \
    X(SET_SHOW_CARDS_REQ, 2007)                                                                              \
    X(CMD_USER_CALL_TIME, 2008)                                                                              \
    X(PERIOD_STAT, 2009)                                                                                     \
    X(CMD_GAME_LAST_RECORD, 2010)                                                                            \
    X(CMD_OPENREST_SHARECARDS_REQ, 2011)                                                                     \
    X(CMD_NOTIFY_SERVER_START, 2012)                                                                         \
    X(CMD_QUERY_DESK_REQ, 2013)                                                                              \
    /* table core: pushes */                                                                                 \
    X(EVENT_USER_CHIPS_CHANGE, 2101)                                                                         \
    X(RESPONSE_CHALLENGE_NOTICE_EVT, 2102)                                                                   \
    X(CMD_DESK_RESET_NOTIFY, 2103)                                                                           \
    X(PERIOD_STAT_NOTIFY, 2104)                                                                              \
    X(SHOW_CARDS_EVT, 2105)                                                                                  \
    X(PRIVATE_DESK_TIME_TIP, 2106)                                                                           \
    X(CMD_INTERACT_PHIZ_NTF, 2107)                                                                           \
    X(CMD_NOTIFY_OPERATOR_ACTIVE, 2108)                                                                      \
    X(CMD_USER_USE_CALL_TIME_EVT, 2109)                                                                      \
    X(CMD_USER_UPDATE_CALL_TIME, 2110)                                                                       \
    X(CMD_OPENREST_SHARECARDS_NOTIFY, 2111)                                                                  \
    X(CMD_USERSTATUS_CHANGE_NOTIFY, 2112)                                                                    \
    X(CMD_OCCUPY_SEAT_NOTIFY, 2113)                                                                          \
    X(CMD_QUERY_DESK_NOTIFY, 2114)                                                                           \
    X(CMD_STRUDDLE_NOTIFY, 2115)                                                                             \
    X(CMD_NOTIFY_SET_STRADDLE, 2116)                                                                         \
    X(CMD_TOTALCHIPS_DETAIL_NOTIFY, 2117)                                                                    \
    /* overlay: pushes */                                                                                    \
    X(GENERAL_NOTICE, 2201)                                                                                  \
    X(UPDATA_GOLD_EVT, 2202)                                                                                 \
    X(LOGIN_NOTICE_EVT, 2203)                                                                                \
    X(CMD_EVENT_USER_LOGIN_ELSEWHERE, 2204)                                                                  \
    /* popups and room-owner controls: requests */                                                           \
    X(CHIPS_EXCHANGE_CFG, 2301)                                                                              \
    X(CMD_GET_SUPPLY_CHIPS_INFO, 2302)                                                                       \
    X(CMD_INTERACT_PHIZ, 2303)                                                                               \
    X(CMD_QUERY_OPEN_ID_BY_UIN, 2304)                                                                        \
    X(CMD_PAUSE_DESK_REQ, 2305)                                                                              \
    X(CMD_RESTART_DESK_REQ, 2306)                                                                            \
    X(CMD_DISBAND_OXA_DESK, 2307)                                                                            \
    X(CMD_SETTING_DESK_REQ, 2308)                                                                            \
    X(CMD_SET_STRUDDLE, 2309)                                                                                \
    X(CMD_INVITE_FRIEND, 2310)                                                                               \
    /* room owner and buy-in authorization: pushes */                                                        \
    X(CMD_PAUSE_DESK_NOTIFY, 2401)                                                                           \
    X(CMD_RESTART_DESK_NOTIFY, 2402)                                                                         \
    X(CMD_SETTING_DESK_NOTIFY, 2403)                                                                         \
    X(CMD_MASTER_AUTHORITY_NOTIFY, 2404)                                                                     \
    X(CMD_USER_AUTHORITY_NOTIFY, 2405)                                                                       \
    X(CMD_AUTHORITY_RESULT_FOR_USER, 2406)                                                                   \
    X(CMD_AUTHORITY_COUNT_NOTIFY, 2407)                                                                      \
    /* all-in options: requests */                                                                           \
    X(CMD_INSURANCE_INFO, 2501)                                                                              \
    X(CMD_BUY_INSURANCE, 2502)                                                                               \
    X(CMD_SELL_INSURANCE, 2503)                                                                              \
    X(CMD_SUPPLY_INSURANCE, 2504)                                                                            \
    X(CMD_USER_AGREED_DIVIDE_REQ, 2505)                                                                      \
    X(CMD_USER_DIVIDE_OR_MULTICARD_REQ, 2506)                                                                \
    X(CMD_USER_INSURANCE_ACTION_REQ, 2507)                                                                   \
    X(CMD_USER_INSURANCE_DELAY_REQ, 2508)                                                                    \
    X(CMD_USER_INSURANCE_MAIN_REQ, 2509)                                                                     \
    X(CMD_USER_INSURANCE_TYPE_REQ, 2510)                                                                     \
    /* all-in options: pushes */                                                                             \
    X(CMD_INRSURANCE_ORDER_INFO, 2601)                                                                       \
    X(CMD_LING_XIAN_INSURANCE, 2602)                                                                         \
    X(CMD_NOTIFY_BUY_INSURANCE, 2603)                                                                        \
    X(CMD_CLAIM_INSURANCE, 2604)                                                                             \
    X(CMD_USER_INSURANCE_TYPE_NOTIFY, 2605)                                                                  \
    X(CMD_USER_DIVIDE_OR_MULTICARD_NOTIFY, 2606)                                                             \
    X(CMD_USER_AGREED_DIVIDE_NOTIFY, 2607)                                                                   \
    X(CMD_USER_INSURANCE_DELAY_NOTIFY, 2608)                                                                 \
    X(CMD_USER_INSURANCE_ACTION_NOTIFY, 2609)                                                                \
    X(CMD_NO_NEED_BUY_INSURANCE_NOTIFY, 2610)                                                                \
    X(CMD_USER_INSURANCE_MAIN_NOTIFY, 2611)                                                                  \
    X(CMD_ASYNC_BUYINSURANCE_TIME_NOTIFY, 2612)                                                              \
    X(CMD_RISKCONTROLTIMEOUT_NOTIFY, 2613)                                                                   \
    X(CMD_INVALID_INSURANCE_INFO, 2614)                                                                      \
    X(CMD_GET_INSURANCE_INFO, 2615)                                                                          \
    /* the other card games of the host app: entry, exit and pushes that this client never acts on */        \
    X(JH_USER_ENTER_DESK, 2701)                                                                              \
    X(BR_USER_ENTER_DESK, 2702)                                                                              \
    X(CMD_BR_USER_ENTER_DESK_V2, 2703)                                                                       \
    X(JH_GAME_EXIT_DESK, 2704)                                                                               \
    X(BR_GAME_EXIT_DESK, 2705)                                                                               \
    X(CMD_BR_GAME_EXIT_DESK_V2, 2706)                                                                        \
    X(BR_EVENT_ENTER_DESK, 2707)                                                                             \
    X(BR_EVENT_USER_SIT_DOWN, 2708)                                                                          \
    X(BR_EVENT_BANKER_CHANGE, 2709)                                                                          \
    X(BR_EVENT_EXIT_DESK, 2710)                                                                              \
    X(BR_EVENT_BANKER_EXIT, 2711)                                                                            \
    X(JH_EVENT_GAME_START, 2712)                                                                             \
    X(BR_EVENT_OPEN_CARDS, 2713)                                                                             \
    X(BR_EVENT_BET_START, 2714)                                                                              \
    X(JH_EVENT_GAME_OVER, 2715)                                                                              \
    X(JH_EVENT_ONE_ROUND_OVER, 2716)                                                                         \
    X(BR_EVENT_DESK_CHAT, 2717)                                                                              \
    X(JH_EVENT_CC_RESULT, 2718)                                                                              \
    X(JH_EVENT_FOLLOW_BET, 2719)                                                                             \
    X(BR_EVENT_FOLLOW_BET, 2720)                                                                             \
    X(BR_EVENT_GAME_OVER, 2721)                                                                              \
    X(JH_EVENT_USER_VIEW, 2722)                                                                              \
    /* pushes of the host app's lobby that this client never acts on */                                      \
    X(EVENT_USER_CHANGE_DECORATION, 2801)                                                                    \
    X(DESK_TASK_EVT, 2802)                                                                                   \
    X(USER_HIGER_NOTICE_EVT, 2803)                                                                           \
    X(RECEIVE_CHALLENGE_NOTICE_EVT, 2804)                                                                    \
    X(INVITE_NOTICE_EVT, 2805)                                                                               \
    X(GET_FINISH_ACTIVITY_NUM_EVT, 2806)                                                                     \
    X(TASK_FINISH_EVT, 2807)                                                                                 \
    X(RECEIVE_GOLD_EVT, 2808)                                                                                \
    X(EVENT_USER_DAOJU_CHANGE, 2809)                                                                         \
    X(EVENT_LOGIN_REWARD_GET, 2810)                                                                          \
    X(EVT_PREVIOUSBET_SPENT, 2811)                                                                           \
    X(EVENT_SCORE_CHANGED, 2812)                                                                             \
    X(WEEK_MONTH_CARD_NOTICE, 2813)                                                                          \
    X(CMD_COMMON_REWARD_NOTIFY, 2814)                                                                        \
    X(CMD_DA_SHANG_NPC_S2C, 2815)                                                                            \
    X(FRIEND_RECV_INVITE, 2816)                                                                              \
    X(FRIEND_RECV_REFUSE_INVITE, 2817)                                                                       \
    X(SCORE_CLIENT_SHARE, 2818)                                                                              \
    X(INVITE_CODE_BE_EXCHANGED, 2819)                                                                        \
    X(DESK_ASK_FEIEND, 2820)                                                                                 \
    X(PROFILE_CHANGE, 2821)                                                                                  \
    X(HEAD_UPLOAD_SUCCESS, 2822)                                                                             \
    X(CUSTOMIZE_DESK_LOCKED, 2823)                                                                           \
    X(CUSTOMIZE_DESK_OWNER_CHANGED, 2824)

// One macro table feeds everything here: TEXAS_CMD_LIST is expanded twice, first into an integer
// constant per row and then into the rows of `entries`, so a constant, its spelling and its number
// come from one place. The row X(CHAT, 145) gives CMD::CHAT == 145, byName("CHAT") == 145 and
// nameOf(145) == "CHAT". A new command needs a new row and nothing else in this struct. The last
// row has no continuation backslash, so a row appended after it needs one added to the line
// before. Data and functions are all static, so no object is ever needed.
struct CMD {
    static constexpr const char* TAG = "CMD";

// These constants are compile-time values, so they can serve as case labels and template
// arguments. Each row name becomes a member of the struct, so two rows with the same name do not
// compile, and neither does a row called TAG, entries, byName or nameOf. A repeated number does
// compile here; it would show up only where both constants label cases of the same switch. Macros
// ignore scope, so a macro defined earlier under a row's name would be substituted into this
// declaration and change or break the constant, even though the name sits inside CMD.
#define TEXAS_CMD_CONST(name, number) static constexpr int name = number;
    // The list receives a macro's name and applies it to each row: X(LOGIN, 3) turns into
    // TEXAS_CMD_CONST(LOGIN, 3), and that into a constant LOGIN equal to 3. No semicolon follows
    // this call because each expanded row brings its own. The list is one logical line joined by
    // backslashes, which is why its section headings are block comments: a line comment would run
    // on through the joined lines and swallow the rows after it. The helper macro has to exist
    // before this line and is dropped right after, while TEXAS_CMD_LIST stays defined for any
    // includer to expand in its own way.
    TEXAS_CMD_LIST(TEXAS_CMD_CONST)
#undef TEXAS_CMD_CONST

    struct Entry {
        // The row's name as text, made with the preprocessor's # operator, so it matches the
        // identifier letter for letter. The CMD_ prefix is part of it where the row has one:
        // "CMD_PAUSE_DESK_REQ" carries it, "LOGIN" does not. The view owns nothing; it points at a
        // string literal, which lives as long as the program, so copying an Entry is cheap and the
        // copy stays valid. This field has to stay ahead of `number`, because the rows are built
        // by position as Entry{name, number}. Renaming a row changes this text too, so code that
        // looks a command up by a written name must change with it.
        std::string_view name;
        // Comes from the same row as the constant, so the two cannot drift apart, and it has the
        // same int type, so they compare without conversion. The rows now stand in rising order
        // from 1 to 2824 with no number used twice, and no row uses 0 or a negative value. Nothing
        // in this struct enforces that: a new row with a taken number would still compile, so
        // compare it with its neighbours before adding it. Changing a number here changes the
        // constant and both lookups together, and it has to reach client and server at the same
        // time.
        int number;
    };

    // Every entry in table order.
    static constexpr std::array entries = {
#define TEXAS_CMD_ENTRY(name, number) Entry{#name, number},
        TEXAS_CMD_LIST(TEXAS_CMD_ENTRY)
#undef TEXAS_CMD_ENTRY
    };

    // The number of a command by its name; nothing for a name that is not in the table.
    static constexpr std::optional<int> byName(std::string_view name) {
        // A plain scan in table order, with no index built beforehand, so a name near the end
        // costs almost a full pass and an unknown name costs a whole one. Code that knows its
        // command while being written is better off with the constant, which costs nothing at run
        // time; this lookup suits names that arrive as text. The loop touches only constexpr data,
        // so the call can also be evaluated at compile time: a static_assert placed after the
        // struct can check that CMD::byName("LOGIN") equals 3. The array's size is deduced from
        // the rows, so the loop needs no change when the list grows.
        for (const Entry& e : entries) {
            // Compares length and characters, so only the exact spelling matches. "CHAT" finds 145
            // and is not confused with "CHAT_NOTICE_EVT", which is 146; "chat" and "CMD::CHAT"
            // find nothing. The odd spellings count as well: "EXCAHNGE_CHIPS" gives 140, while
            // "EXCHANGE_CHIPS" is unknown. A prefix is neither added nor removed, so
            // "PAUSE_DESK_REQ" fails where "CMD_PAUSE_DESK_REQ" gives 2305. An empty argument
            // matches no row, since each row has a name. The argument is read only during the
            // call, so a view of a temporary string is fine here.
            if (e.name == name) {
                // Stopping at the first match loses nothing, because names are unique: the
                // constants made from the same rows would not compile otherwise. The int is
                // wrapped into a filled optional on return, so the caller has to unwrap it before
                // using it as a command number. Testing the optional asks whether the name was
                // found, not whether the number is nonzero. The value is a copy, so the result
                // keeps no tie to the table or to the name that was passed in.
                return e.number;
            }
        }
        // Reached only after every row has been compared. An empty optional keeps "unknown" apart
        // from any number, so no value such as 0 or -1 has to be reserved for it. Callers must
        // test the result before dereferencing it, since reading an empty optional with * is
        // undefined behaviour; value() throws std::bad_optional_access instead, and value_or()
        // supplies a fallback. In a constant expression, dereferencing the empty result is a
        // compile error, which turns a mistyped name into a failed build rather than a wrong
        // command at run time.
        return std::nullopt;
    }

    // The name of a command number (for logs); empty for a number that is not in the table.
    static constexpr std::string_view nameOf(int number) {
        // Searches instead of indexing because the numbers have gaps and do not follow the row
        // positions: PAYATTENTION_LIST is 20 and the next row, DAYREWARD, is 30, so 30 sits at
        // array position 20 and the numbers 21 to 29 have no row. nameOf(21) therefore walks the
        // whole table and ends with the empty result. The cost grows with the number of rows,
        // which matters little for a log line but would add up if it ran for each message in a
        // busy loop. Any int may be passed, negative ones included; values outside the table
        // simply match nothing.
        for (const Entry& e : entries) {
            // Unlike names, numbers are not kept unique by the language. If two rows shared one,
            // the earlier row would win here and the later name could never be returned, although
            // byName() would still find both. With the present rows the two lookups are exact
            // inverses: byName("RESULT_EVT") gives 1110 and nameOf(1110) gives "RESULT_EVT" again.
            // A number alone does not tell direction either: where a request and its answer share
            // one, both get the same name in a log, so the caller has to add which way the message
            // went.
            if (e.number == number) {
                // Returns a copy of the view, not a reference to the loop variable, and the
                // characters belong to a string literal. The result can therefore be stored or
                // passed on after the call, from any thread, with no allocation and nothing to
                // free. It is the bare row name without the "CMD::" qualifier, so nameOf(7) is
                // "HEARTBEAT", and that text can be given straight back to byName(). Joining it to
                // a std::string with + may need an explicit std::string conversion first, because
                // a string_view does not convert implicitly.
                return e.name;
            }
        }
        // A default string_view has length 0 and a null data() pointer. Test it with empty(), and
        // do not hand data() to a function that expects a C string, such as a printf-style %s,
        // because for an unknown number that pointer is null. No optional is needed here as it is
        // in byName(): no row has an empty name, so an empty view can only mean "not in the
        // table". A log line that prints just the name would show nothing for an unknown command,
        // so print the number beside it to keep the message traceable.
        return {};
    }
};
