/*
 * Checks how a server push, identified by its command number, becomes an event on a GameEvent bus.
 * One test starts from ETAdapter's own rows and follows each to a PBAdapter message name and then
 * to the protobuf schema loaded from disk. The other starts from a separately written list of
 * command and event names, sends one NetResponse per pair through praseMsg, and compares what a
 * Recorder heard. Both run ET::build() before constructing the adapter, because event names have
 * to resolve to ids. The Recorder's log builds up across dispatches, so it is cleared before each
 * one that is checked.
 */
#include "net/ETAdapter.h"
#include "net/PBAdapter.h"

#include "core/ET.h"
#include "native/protobuf/SchemaRuntime.h"
#include "res/config/CMD.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

// A failed import is recorded with EXPECT and the schema is still returned, because gtest's ASSERT
// macros can only be used in functions that return void. The caller's later lookups then run
// against whatever was loaded.
std::shared_ptr<native::pb::SchemaRuntime> realSchema() {
    const char* root = std::getenv("TEXAS_SOURCE_DIR");
    // getenv gives null when the variable is unset, and building a std::string from null is
    // undefined, hence the fallback. Unset yields "./res", so the test then depends on the working
    // directory.
    auto schema = native::pb::SchemaRuntime::create({std::string(root ? root : ".") + "/res"});
    EXPECT_TRUE(schema->import("texas_net.proto")) << schema->lastError();
    return schema;
}

// The handlers registered by listen() keep a pointer to this object, so a Recorder must stay at
// its address while its bus can dispatch. Copying or moving one would leave the handlers writing
// to the old object.
struct Recorder {
    GameEvent bus;
    // One entry per handler call, in dispatch order, so a double dispatch or a wrong event shows
    // up when the whole vector is compared.
    std::vector<std::pair<int, int>> heard; // event id, ret

    void listen(int id) {
        // The id is captured because the handler receives only the payload, which does not say
        // which event it was registered for.
        bus.addEvent(id, [this, id](const std::any& p) {
            // from() yields null when the payload holds no NetResponse. The marker -999 differs
            // from both ret values sent here, 0 and 1071, so a wrong payload fails the comparison
            // instead of being dereferenced.
            const NetResponse* r = NetResponse::from(p);
            heard.emplace_back(id, r ? r->ret : -999);
        });
    }
};

NetResponse push(int cmd, int ret = 0) {
    NetResponse r;
    r.cmd = cmd;
    r.ret = ret;
    return r;
}

} // namespace

TEST(PushTable, EveryRowResolvesAndHasAResponseMessageInTheSchema) {
    ET::build();
    const ETAdapter table;
    // rows() is the static list, while size() belongs to the built instance. Comparing both with
    // the same number exposes rows lost while the table is built.
    EXPECT_EQ(ETAdapter::rows().size(), 105u);
    EXPECT_EQ(table.size(), 105u) << "every row's command is distinct and its event exists";
    // A command without a row gives an empty result, so callers can iterate over it without a
    // separate check.
    EXPECT_TRUE(table.eventsOf(CMD::CMD_SUPPLY_INSURANCE).empty());

    const PBAdapter names;
    const auto schema = realSchema();
    for (const auto& row : ETAdapter::rows()) {
        const auto name = names.findPBNameByCmd("rsp", row.cmd);
        // ASSERT stops the test here because the next line dereferences the optional. The schema
        // lookup uses EXPECT, so one run can report several missing messages.
        ASSERT_TRUE(name) << CMD::nameOf(row.cmd);
        EXPECT_NE(schema->findMessage(*name), nullptr) << *name;
    }
    for (const auto& table_ : {names.requestTable(), names.responseTable()}) {
        for (const auto& [cmd, name] : table_) {
            // These tables hold names without the package, so the prefix is added before the
            // lookup. findPBNameByCmd already returns the full form, as in
            // texas.net.proto.GameConfig, and must not be prefixed again.
            EXPECT_NE(schema->findMessage(PBAdapter::kPackagePrefix + name), nullptr) << name;
        }
    }
    EXPECT_EQ(names.findPBNameByCmd("req", CMD::INPUT), "texas.net.proto.GameEnterDeskReq");
    EXPECT_EQ(names.findPBNameByCmd("rsp", CMD::CONFIG), "texas.net.proto.GameConfig");
    // Having no request message is reported as an empty optional, not as an empty name.
    EXPECT_EQ(names.findPBNameByCmd("req", CMD::HEARTBEAT), std::nullopt);
    EXPECT_NE(schema->findMessage(names.getSignPBName()), nullptr);
}

// The push table as the product defines it, command name to event name: every row is checked.
const std::vector<std::pair<std::string_view, std::string_view>>& expectedRows() {
    // Built once on the first call and kept for the life of the program, so the returned reference
    // stays valid; the string views point at literals. An event name cannot be derived from its
    // command: SIT_DOWN_EVT gains NET_, CMD_PAUSE_DESK_NOTIFY loses CMD_, and SHOW_CARDS_EVT
    // becomes EVENT_SHOW_USER_CARDS.
    static const std::vector<std::pair<std::string_view, std::string_view>> rows = {
        {"INPUT_GAME_EVT", "NET_INPUT_GAME_EVT"},
        {"SIT_DOWN_EVT", "NET_SIT_DOWN_EVT"},
        {"GAME_STAR_EVT", "NET_GAME_STAR_EVT"},
        {"GAME_STAR_REALY_EVT", "NET_GAME_STAR_REALY_EVT"},
        {"OPEN_SHARE_CARDS_EVT", "NET_OPEN_SHARE_CARDS_EVT"},
        {"RESULT_EVT", "NET_RESULT_EVT"},
        {"EVENT_USER_CHIPS_CHANGE", "EVENT_USER_CHIPS_CHANGE"},
        {"FOLLOW_RESPONSE_EVT", "NET_FOLLOW_RESPONSE_EVT"},
        {"GIVEUP_RESPONSE_EVT", "NET_GIVEUP_RESPONSE_EVT"},
        {"STAND_UP_RESPONSE_EVT", "NET_STAND_UP_RESPONSE_EVT"},
        {"CHANGEGOLD_EVT", "NET_CHANGEGOLD_EVT"},
        {"CHAT_NOTICE_EVT", "NET_CHAT_NOTICE_EVT"},
        {"LOADICON_EVT", "NET_LOADICON_EVT"},
        {"RESPONSE_CHALLENGE_NOTICE_EVT", "NET_RESPONSE_CHALLENGE_NOTICE_EVT"},
        {"CMD_DESK_RESET_NOTIFY", "DESK_RESET_NOTIFY"},
        {"PERIOD_STAT_NOTIFY", "PERIOD_STAT_NOTIFY"},
        {"EXIT_RESPONSE_EVT", "NET_EXIT_RESPONSE_EVT"},
        {"SHOW_CARDS_EVT", "EVENT_SHOW_USER_CARDS"},
        {"PRIVATE_DESK_TIME_TIP", "NET_PRIVATE_DESK_TIME_TIP_EVT"},
        {"CMD_INTERACT_PHIZ_NTF", "INTERACT_PHIZ_NTF"},
        {"CMD_NOTIFY_OPERATOR_ACTIVE", "NOTIFY_OPERATOR_ACTIVE"},
        {"CMD_USER_USE_CALL_TIME_EVT", "USER_USE_CALL_TIME_EVT"},
        {"CMD_USER_UPDATE_CALL_TIME", "USER_UPDATE_CALL_TIME"},
        {"CMD_INRSURANCE_ORDER_INFO", "INRSURANCE_ORDER_INFO"},
        {"CMD_LING_XIAN_INSURANCE", "LING_XIAN_INSURANCE"},
        {"CMD_NOTIFY_BUY_INSURANCE", "NOTIFY_BUY_INSURANCE"},
        {"CMD_CLAIM_INSURANCE", "CLAIM_INSURANCE"},
        {"CMD_MASTER_AUTHORITY_NOTIFY", "MASTER_AUTHORITY_NOTIFY"},
        {"CMD_USER_AUTHORITY_NOTIFY", "USER_AUTHORITY_NOTIFY"},
        {"CMD_AUTHORITY_RESULT_FOR_USER", "AUTHORITY_RESULT_FOR_USER"},
        {"CMD_AUTHORITY_COUNT_NOTIFY", "AUTHORITY_COUNT_NOTIFY"},
        {"CMD_USER_INSURANCE_TYPE_NOTIFY", "USER_INSURANCE_TYPE_NOTIFY"},
        {"CMD_USER_DIVIDE_OR_MULTICARD_NOTIFY", "USER_DIVIDE_OR_MULTICARD_NOTIFY"},
        {"CMD_USER_AGREED_DIVIDE_NOTIFY", "USER_AGREED_DIVIDE_NOTIFY"},
        {"CMD_USER_INSURANCE_DELAY_NOTIFY", "USER_INSURANCE_DELAY_NOTIFY"},
        {"CMD_USER_INSURANCE_ACTION_NOTIFY", "USER_INSURANCE_ACTION_NOTIFY"},
        {"CMD_NO_NEED_BUY_INSURANCE_NOTIFY", "NO_NEED_BUY_INSURANCE_NOTIFY"},
        {"CMD_USER_INSURANCE_MAIN_NOTIFY", "USER_INSURANCE_MAIN_NOTIFY"},
        {"CMD_TOTALCHIPS_DETAIL_NOTIFY", "TOTALCHIPS_DETAIL_NOTIFY"},
        {"CMD_ASYNC_BUYINSURANCE_TIME_NOTIFY", "ASYNC_BUYINSURANCE_TIME_NOTIFY"},
        {"CMD_RISKCONTROLTIMEOUT_NOTIFY", "RISKCONTROLTIMEOUT_NOTIFY"},
        {"CMD_PAUSE_DESK_NOTIFY", "PAUSE_DESK_NOTIFY"},
        {"CMD_RESTART_DESK_NOTIFY", "RESTART_DESK_NOTIFY"},
        {"CMD_SETTING_DESK_NOTIFY", "SETTING_DESK_NOTIFY"},
        {"CMD_OPENREST_SHARECARDS_NOTIFY", "OPENREST_SHARECARDS_NOTIFY"},
        {"CMD_USERSTATUS_CHANGE_NOTIFY", "USERSTATUS_CHANGE_NOTIFY"},
        {"CMD_OCCUPY_SEAT_NOTIFY", "OCCUPY_SEAT_NOTIFY"},
        {"GENERAL_NOTICE", "GAME_GENERAL_NOTICE"},
        {"UPDATA_GOLD_EVT", "NET_UPDATA_GOLD_EVT"},
        {"LOGIN_NOTICE_EVT", "NET_LOGIN_NOTICE_EVT"},
        {"CMD_EVENT_USER_LOGIN_ELSEWHERE", "EVENT_USER_LOGIN_ELSEWHERE"},
        {"BR_EVENT_ENTER_DESK", "BR_NET_INPUT_GAME_EVT"},
        {"LINES_WAIT_NOTIFY_EVT", "NET_LINES_WAIT_NOTIFY_EVT"},
        {"BR_EVENT_USER_SIT_DOWN", "BR_NET_SIT_DOWN_EVT"},
        {"BR_EVENT_BANKER_CHANGE", "BR_NET_BANKER_CHANGE"},
        {"BR_EVENT_EXIT_DESK", "BR_NET_EXIT_RESPONSE_EVT"},
        {"BR_EVENT_BANKER_EXIT", "BR_NET_EVENT_BANKER_EXIT"},
        {"JH_EVENT_GAME_START", "JH_NET_GAME_STAR_EVT"},
        {"BR_EVENT_OPEN_CARDS", "BR_NET_OPEN_SHARE_CARDS_EVT"},
        {"BR_EVENT_BET_START", "BR_NET_EVENT_BET_START"},
        {"JH_EVENT_GAME_OVER", "JH_NET_RESULT_EVT"},
        {"JH_EVENT_ONE_ROUND_OVER", "JH_NET_ONE_ROUND_OVER"},
        {"BR_EVENT_DESK_CHAT", "BR_NET_EVENT_DESK_CHAT"},
        {"JH_EVENT_CC_RESULT", "NET_JH_COMPARE_EVT"},
        {"JH_EVENT_FOLLOW_BET", "NET_JH_FOLLOW_BET_EVT"},
        {"BR_EVENT_FOLLOW_BET", "NET_BR_FOLLOW_BET_EVT"},
        {"BR_EVENT_GAME_OVER", "BR_NET_EVENT_GAME_OVER"},
        {"JH_EVENT_USER_VIEW", "NET_JH_USER_VIEW"},
        {"KEEPUPDATE_EVT", "NET_KEEPUPDATE_EVT"},
        {"RECEIVE_GIFT_EVT", "NET_RECEIVE_GIFT_EVT"},
        {"EVENT_USER_CHANGE_DECORATION", "EVENT_USER_CHANGE_DECORATION"},
        {"DESK_TASK_EVT", "NET_DESK_TASK_EVT"},
        {"USER_HIGER_NOTICE_EVT", "NET_USER_HIGER_NOTICE_EVT"},
        {"RECEIVE_CHALLENGE_NOTICE_EVT", "NET_RECEIVE_CHALLENGE_NOTICE_EVT"},
        {"INVITE_NOTICE_EVT", "NET_INVITE_NOTICE_EVT"},
        {"GET_FINISH_ACTIVITY_NUM_EVT", "NET_GET_FINISH_ACTIVITY_EVT"},
        {"BROADCAST_OTHER_EVT", "NET_BROADCAST_OTHER_EVT"},
        {"BAROADCAST_DIM_EVT", "NET_BAROADCAST_DIM_EVT"},
        {"TASK_FINISH_EVT", "NET_TASK_FINISH_EVT"},
        {"RECEIVE_GOLD_EVT", "NET_RECEIVE_GOLD_EVT"},
        {"EVENT_USER_DAOJU_CHANGE", "EVENT_USER_DAOJU_CHANGE"},
        {"EVENT_LOGIN_REWARD_GET", "EVENT_LOGIN_REWARD_GET"},
        {"EVT_PREVIOUSBET_SPENT", "GAME_EVT_PREVIOUSBET_SPENT"},
        {"EVENT_SCORE_CHANGED", "EVENT_SCORE_CHANGED"},
        {"WEEK_MONTH_CARD_NOTICE", "WEEK_MONTH_CARD_NOTICE"},
        {"CMD_COMMON_REWARD_NOTIFY", "COMMON_REWARD_NOTIFY"},
        {"CMD_DA_SHANG_NPC_S2C", "DA_SHANG_NPC_S2C"},
        {"FRIEND_RECV_INVITE", "NET_FRIEND_RECV_INVITE"},
        {"FRIEND_RECV_REFUSE_INVITE", "NET_FRIEND_RECV_REFUSE_INVITE"},
        {"SCORE_CLIENT_SHARE", "NET_SCORE_CLIENT_SHARE"},
        {"INVITE_CODE_BE_EXCHANGED", "INVITE_CODE_BE_EXCHANGED"},
        {"DESK_ASK_FEIEND", "NET_DESK_ASK_FEIEND_EVT"},
        {"PROFILE_CHANGE", "NET_PROFILE_CHANGE_EVT"},
        {"HEAD_UPLOAD_SUCCESS", "NET_HEAD_UPLOAD_SUCCESS_EVT"},
        {"CUSTOMIZE_DESK_LOCKED", "NET_CUSTOMIZE_DESK_LOCKED_EVT"},
        {"CUSTOMIZE_DESK_OWNER_CHANGED", "NET_CUSTOMIZE_DESK_OWNER_CHANGED_EVT"},
        {"CMD_OXA_USER_REG", "OXA_USER_REG"},
        {"CMD_STRUDDLE_NOTIFY", "STRUDDLE_NOTIFY"},
        {"CMD_NOTIFY_SET_STRADDLE", "NOTIFY_SET_STRADDLE"},
        {"CMD_INSURANCE_INFO", "INSURANCE_INFO"},
        {"CMD_SELL_INSURANCE", "SELL_INSURANCE"},
        {"CMD_BUY_INSURANCE", "BUY_INSURANCE"},
        {"CMD_INVALID_INSURANCE_INFO", "INVALID_INSURANCE_INFO"},
        {"CMD_GET_INSURANCE_INFO", "GET_INSURANCE_INFO"},
        {"CMD_QUERY_DESK_NOTIFY", "QUERY_DESK_NOTIFY"},
    };
    return rows;
}

TEST(PushTable, RoutesEveryRowToItsEventAndNothingElse) {
    ET::build();
    const ETAdapter table;
    Recorder rec;
    // Without this count, a pair deleted from the list would go untested in the first loop and
    // surface only as a confusing failure in the loop over the remaining commands.
    ASSERT_EQ(expectedRows().size(), 105u);
    for (const auto& [cmdName, eventName] : expectedRows()) {
        const auto id = ET::byText(eventName);
        ASSERT_TRUE(id) << eventName;
        // Listening to all the events before the first push lets a push that reaches another row's
        // event be heard too, not just one that misses its own.
        rec.listen(*id);
    }
    // Collects the numbers that have a row, so that the later loop can test the rest of the
    // command list.
    std::set<int> routed;
    int ret = 0;
    for (const auto& [cmdName, eventName] : expectedRows()) {
        const auto cmd = CMD::byName(cmdName);
        ASSERT_TRUE(cmd) << cmdName;
        routed.insert(*cmd);
        rec.heard.clear();
        // Alternates from row to row: 1071 for the first, 0 for the second, 1071 for the third.
        // This shows that a non-zero ret neither blocks the dispatch nor gets lost on the way.
        ret = ret == 0 ? 1071 : 0; // refused pushes are dispatched with their ret
        EXPECT_TRUE(table.praseMsg(push(*cmd, ret), rec.bus)) << cmdName;
        // Comparing with a one-element vector checks the number of dispatches, the event id and
        // the ret together. The first row must give exactly one pair, the id of NET_INPUT_GAME_EVT
        // with 1071. Dereferencing the lookup is fine because the first loop asserted it.
        const std::vector<std::pair<int, int>> once = {{*ET::byText(eventName), ret}};
        EXPECT_EQ(rec.heard, once) << cmdName << " -> " << eventName;
    }
    // Every other command, requests such as INPUT and CMD_SUPPLY_INSURANCE among them, has no row.
    for (const auto& entry : CMD::entries) {
        // Filtering goes by number, not name, so an entry sharing its number with a routed command
        // is left out too.
        if (!routed.count(entry.number)) {
            rec.heard.clear();
            EXPECT_FALSE(table.praseMsg(push(entry.number), rec.bus)) << entry.name;
            EXPECT_TRUE(rec.heard.empty()) << entry.name;
        }
    }
    // An absent response is a valid argument and is reported as not dispatched.
    EXPECT_FALSE(table.praseMsg(std::nullopt, rec.bus));

    // The same push twice is dispatched twice.
    rec.heard.clear();
    table.praseMsg(push(CMD::CHAT_NOTICE_EVT), rec.bus);
    table.praseMsg(push(CMD::CHAT_NOTICE_EVT), rec.bus);
    EXPECT_EQ(rec.heard.size(), 2u);
}
