// The message-name table against the real schema: every table request the client sends names a
// request message that takes its body field for field, and an answer message that holds every field
// the client reads of it; every table push holds the fields its handler reads. A field missing from
// the schema, or of the wrong kind, makes TableFill skip it, which these rows catch.
#include "net/PBAdapter.h"

#include "native/protobuf/SchemaRuntime.h"
#include "native/protobuf/TableFill.h"
#include "res/config/CMD.h"

#include <google/protobuf/message.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>

using nlohmann::json;

namespace {

// Loads the schema file from the res folder under TEXAS_SOURCE_DIR, or under the working directory
// when the variable is not set. A failed import is recorded with the schema's last error but the
// schema is still returned, so the rows that follow will probably fail as well; read the first
// failure first.
std::shared_ptr<native::pb::SchemaRuntime> realSchema() {
    const char* root = std::getenv("TEXAS_SOURCE_DIR");
    auto schema = native::pb::SchemaRuntime::create({std::string(root ? root : ".") + "/res"});
    EXPECT_TRUE(schema->import("texas_net.proto")) << schema->lastError();
    return schema;
}

// Fills the message a command names for `method` from `table`; false when a key was skipped.
void expectFills(native::pb::SchemaRuntime& schema, const PBAdapter& names, const char* method, int cmd,
                 const char* expected, const json& table) {
    // The lookup takes a direction and a command: "req" gives the message a request is written
    // into, "rsp" the one an answer or a push is read from. FOLLOW with "req" has to give the
    // package prefix followed by FollowReq.
    const auto name = names.findPBNameByCmd(method, cmd);
    // The name is dereferenced below, so a missing row must end the helper here. It ends just this
    // call, and the caller's loop carries on with its next check, so one run reports all broken
    // rows.
    ASSERT_TRUE(name) << CMD::nameOf(cmd) << " has no " << method << " row";
    EXPECT_EQ(*name, std::string(PBAdapter::kPackagePrefix) + expected) << CMD::nameOf(cmd);
    // A name in the table proves nothing about the schema; creating the message shows that the
    // schema defines it.
    const auto msg = schema.newMessage(*name);
    ASSERT_TRUE(msg) << *name;
    // The check runs one way: each key of the table needs a fitting field, while extra fields in
    // the message go unnoticed. An empty table has no key to skip, so such a row tests just the
    // name and the message. The failure text prints the whole table, not the key at fault.
    EXPECT_TRUE(native::pb::TableFill::fill(*msg, table)) << *name << " lacks a field of " << table.dump();
    // The written bytes must be readable under the same name. The values that come back are not
    // compared.
    const auto back = schema.parse(*name, native::pb::SchemaRuntime::serialize(*msg));
    EXPECT_TRUE(back) << *name;
}

// Shared by the desk query in the first test and by the pause, restart and setting pushes in the
// second. A key added here must therefore exist in the cm_data field of all four messages. A
// braced list whose elements are pairs starting with a string becomes a JSON object.
const json cmData = {{"name", "desk"}, {"remain_time", 3600}, {"master_uin", 10001}, {"is_paused", 1}};
// json::array states outright that this is a list holding one object. The inner pair of numbers
// becomes a list by itself, because its first element is not a string.
const json pots = json::array({{{"chips", 400}, {"users", {10001, 10002}}}});

} // namespace

// Checks both directions of each request: the body is filled into the request message and the
// expected fields into the answer message. Names do not always pair up: the two attention commands
// share PayAttentionReq and PayAttentionRsp, and PERIOD_STAT is answered with EvtPeriodStatNotify,
// the message its push uses too.
TEST(PBAdapter, EveryTableRequestHasItsRequestAndAnswerMessage) {
    const auto schema = realSchema();
    const PBAdapter names;
    // The rows are written by hand and nothing compares them with the adapter's own table, so a
    // new request is covered once it has a row here. The values are samples that give each key its
    // kind, such as text, whole number or list. One element in a list is enough to check the field
    // names inside it, as with friends or data_list.
    const struct {
        int cmd;
        // Name without the package; expectFills puts the prefix in front.
        const char* req;
        // Write json::object() for a request without fields: an empty pair of braces would make a
        // JSON null, which is not an empty object.
        json body; // as the client sends it
        const char* rsp;
        // When the client starts to read another field of an answer, it belongs here too, since a
        // field that is not listed is not checked.
        json answer; // the fields the client reads
    } rows[] = {
        {CMD::FOLLOW, "FollowReq", {{"chips", 200}, {"timeout", 0}}, "FollowRsp", json::object()},
        {CMD::GIVEUP, "GiveUpReq", {{"timeout", 1}}, "GiveUpRsp", json::object()},
        {CMD::AUTO_SIT_DOWN, "AutoSitDownReq", json::object(), "AutoSitDownRsp", {{"result", 1004}}},
        {CMD::STAND_UP, "StandUpReq", json::object(), "StandUpRsp", json::object()},
        {CMD::EXIT, "GameExitDeskReq", json::object(), "GameExitDeskRsp", {{"deskid", 1000001}}},
        {CMD::CHAT, "ChatReq", {{"content_type", 2}, {"content", "hi"}}, "ChatRsp", json::object()},
        {CMD::EXCAHNGE_CHIPS,
         "ExchangeChipsReq",
         {{"exchange_chips", 2000}, {"action", 1}, {"immediately", 1}, {"seat_id", 3}},
         "ExchangeChipsRsp",
         {{"total_buyin_chips", 4000}, {"exchanged", 1}}},
        {CMD::INPUT,
         "GameEnterDeskReq",
         {{"invite_code", "100001"}, {"new_desk", 0}},
         "GameEnterDeskRsp",
         json::object()},
        {CMD::CMD_GAME_USER_SIT_DOWN,
         "UserSitDownReq",
         {{"seat_id", 2}, {"carry_chips", 2000}},
         "UserSitDownRsp",
         {{"result", 0}}},
        {CMD::CHECK_CHIP_TO_SET_DOWN, "CheckChipReq", json::object(), "CheckChipRsp", {{"chips", 300}}},
        {CMD::CMD_OCCUPY_SEAT_REQ, "OccupySeatReq", {{"action", 1}}, "OccupySeatRsp", json::object()},
        {CMD::SHOW_CARDS_REQ,
         "ShowCardsReq",
         {{"card1", 51}, {"card2", 3}, {"max_card_type", 1}},
         "ShowCardsRsp",
         json::object()},
        {CMD::SET_SHOW_CARDS_REQ, "SetShowCardsReq", {{"show", 1}}, "SetShowCardsRsp", json::object()},
        {CMD::CMD_USER_CALL_TIME, "UserCallTimeReq", {{"remain_time", 4}}, "UserCallTimeRsp", json::object()},
        {CMD::FRIEND_ONLINE,
         "FriendOnlineReq",
         json::object(),
         "FriendOnlineRsp",
         {{"friends",
           {{{"desk_id", 0},
             {"sex", 1},
             {"nick", "a"},
             {"uin", 7},
             {"gold", 9},
             {"portrait", "p"},
             {"openid", "o"}}}}}},
        {CMD::PERIOD_STAT,
         "PeriodStatReq",
         {{"uuid", "u-1"}},
         "EvtPeriodStatNotify",
         {{"remain_time", 60},
          {"round_count", 3},
          {"average_time", 40},
          {"average_pot_chips", 900},
          {"uuid", "u-2"},
          {"data_list",
           {{{"uin", 7},
             {"exchange_chips", 2000},
             {"win_chips", -300},
             {"nick", "a"},
             {"is_insurance", 0},
             {"portrait", "p"},
             {"sex", 1},
             {"just_view", 0},
             {"status", 1},
             {"openid", "o"}}}}}},
        {CMD::CMD_GAME_LAST_RECORD,
         "GameLastRecordReq",
         {{"round_id", 42}},
         "GameLastRecordRsp",
         {{"round_id_list", {40, 41, 42}},
          {"record_list",
           {{{"uin", 7},
             {"nick", "a"},
             {"openid", "o"},
             {"portrait", "p"},
             {"sex", 1},
             {"chips", -200},
             {"win_chips", 0},
             {"max_cards_formation", -1},
             {"status", 1},
             {"insurance_num", 0},
             {"hold_cards", {1, 2}},
             {"show_cards", {1}},
             {"share_cards", {3, 4, 5, 6, 7}},
             {"multi_share_cards", {{{"share_card", {8, 9}}}}}}}}}},
        {CMD::CMD_OPENREST_SHARECARDS_REQ, "OpenRestShareCardsReq", json::object(), "OpenRestShareCardsRsp",
         json::object()},
        {CMD::CMD_NOTIFY_SERVER_START, "NotifyServerStartReq", json::object(), "NotifyServerStartRsp",
         json::object()},
        {CMD::GAME_PAYATTENTIONTO, "PayAttentionReq", {{"to_uin", 7}}, "PayAttentionRsp", json::object()},
        {CMD::GAME_CANCER_PAYATTENTION,
         "PayAttentionReq",
         {{"to_uin", 7}},
         "PayAttentionRsp",
         json::object()},
        {CMD::CMD_QUERY_DESK_REQ,
         "QueryDeskReq",
         json::object(),
         "QueryDeskRsp",
         {{"need_buyin_authority", 1},
          {"need_enter_authority", 0},
          {"carry_min", 1000},
          {"carry_max", 4000},
          {"cm_data", cmData}}},
        {CMD::CMD_STAT_POP_CONFIRM_FOLD_REQ,
         "StatPopConfirmFoldReq",
         json::object(),
         "StatPopConfirmFoldRsp",
         {{"confirm_fold_flag", 1}}},
        {CMD::USER_INFO, "UserInfoReq", {{"other_uin", 7}}, "UserInfoRsp", {{"uin", 7}, {"nick", "a"}}},
        {CMD::CMD_GET_SUPPLY_CHIPS_INFO,
         "GetSupplyChipsInfoReq",
         json::object(),
         "GetSupplyChipsInfoRsp",
         {{"user_gold", 50000}, {"user_chips", 0}, {"max_supplement", 8000}, {"extra_desc", "x"}}},
        {CMD::CMD_SET_STRUDDLE, "SetStruddleReq", {{"straddle", 1}}, "SetStruddleRsp", json::object()},
    };
    for (const auto& row : rows) {
        // Failures are raised inside expectFills, where all rows share the same lines; the trace
        // adds the command's name to them and ends with the loop's round.
        SCOPED_TRACE(std::string(CMD::nameOf(row.cmd)));
        expectFills(*schema, names, "req", row.cmd, row.req, row.body);
        // Runs even when the request half has failed, so both halves of a row are reported
        // together.
        expectFills(*schema, names, "rsp", row.cmd, row.rsp, row.answer);
    }
}

// Covers messages the server sends unasked. They have no request half, so a row holds one message
// name and the fields a handler takes from it. A key the schema lacks makes the fill report a
// skipped key, and the row fails with the command's name in the trace.
TEST(PBAdapter, EveryTablePushHoldsTheFieldsItsHandlerReads) {
    const auto schema = realSchema();
    const PBAdapter names;
    // One entry of the users list in two insurance pushes, CMD_INRSURANCE_ORDER_INFO and
    // CMD_LING_XIAN_INSURANCE. Its keys are nick_name and seatid, where other messages have nick
    // and seat_id. The spelling differs from message to message and has to match the schema
    // exactly, so keys cannot be copied between rows unchecked.
    const json riskUser = {{"uin", 7},        {"nick_name", "a"}, {"seatid", 2},    {"outs_num", 4},
                           {"portrait", "p"}, {"sex", 1},         {"cards", {1, 2}}};
    // The ten fields that the buy notice and the action notice have in common. The buy notice uses
    // them as they are, so a key added here is demanded of both messages.
    const json choice = {
        {"uin", 7},      {"order_gold", 100}, {"bought", 1},    {"has_next", 0},       {"order_id", "o-1"},
        {"finished", 0}, {"be_canceled", 0},  {"left_time", 9}, {"payout_money", 300}, {"buy_cards", {5, 6}}};
    // This is a full copy: the update below leaves choice, which has its own row, as it was.
    json action = choice;
    // update adds the keys choice lacks and would overwrite any it already had. The four names
    // here are new, so action ends up with 10 + 4 = 14 fields.
    action.update({{"type", 3}, {"multicard_count", 2}, {"divide_count", 0}, {"pot_gold", {100, 200}}});
    // Like the request rows, these are kept by hand: a new push, or a new field read by a handler,
    // has to be added. Some samples matter by their form: outs_probability 0.25 and claim_odds 3.5
    // are fractions, straddle is a single nested object, and {riskUser} is a list with one entry.
    // The empty multi_user_cards checks the field itself but none of the fields its entries may
    // have.
    const struct {
        int cmd;
        const char* rsp;
        // An empty object marks a push from which no field is expected; its name and message are
        // still checked.
        json model;
    } rows[] = {
        {CMD::EVENT_USER_CHIPS_CHANGE, "EvtUserChipsChange", {{"uin", 7}, {"chips", 900}}},
        {CMD::CHAT_NOTICE_EVT,
         "EvtChatNotice",
         {{"op_uin", 7},
          {"content_type", 1},
          {"content", "http://h/v.amr?voice_time=3"},
          {"nick", "a"},
          {"portrait", "p"},
          {"gender", 1}}},
        {CMD::PERIOD_STAT_NOTIFY, "EvtPeriodStatNotify", {{"uuid", "u"}, {"round_count", 1}}},
        {CMD::SHOW_CARDS_EVT,
         "EvtShowCards",
         {{"user_cards", {{{"uin", 7}, {"cards", {1, 2}}, {"max_card_type", 3}}}}}},
        {CMD::PRIVATE_DESK_TIME_TIP, "EvtPrivateDeskTimeTip", {{"text", "5 minutes left"}}},
        {CMD::CMD_INTERACT_PHIZ_NTF,
         "EvtInteractPhizNtf",
         {{"from_uin", 7}, {"to_uin", 8}, {"expression_id", 2}}},
        {CMD::CMD_NOTIFY_OPERATOR_ACTIVE, "EvtNotifyOperatorActive", {{"active", 1}}},
        {CMD::CMD_USER_USE_CALL_TIME_EVT,
         "EvtUserUseCallTime",
         {{"uin", 7}, {"last_time", 20}, {"call_time_count", 1}}},
        {CMD::CMD_USER_UPDATE_CALL_TIME, "EvtUserUpdateCallTime", {{"call_time", 1}}},
        {CMD::CMD_INRSURANCE_ORDER_INFO,
         "EvtInrsuranceOrderInfo",
         {{"order_id", "o-1"},     {"outs_probability", 0.25}, {"claim_odds", 3.5},
          {"max_buy_gold", 900},   {"dengli_buy_gold", 300},   {"baoben_buy_gold", 200},
          {"min_buy_gold", 10},    {"delay_time", 25},         {"pool_gold", 1000},
          {"bet_chips", 500},      {"buy_all_outs", 0},        {"can_divide", 1},
          {"can_multi_card", 1},   {"ahead_uid", 7},           {"delay_money", 50},
          {"delay_left_count", 2}, {"divide_count", 2},        {"risk_type", 0},
          {"resume_timer", 1},     {"pot_chips_list", {1000}}, {"outs_cards_list", {4, 5}},
          {"users", {riskUser}}}},
        {CMD::CMD_LING_XIAN_INSURANCE, "EvtLingXianInsurance", {{"delay_time", 25}, {"users", {riskUser}}}},
        {CMD::CMD_NOTIFY_BUY_INSURANCE, "EvtNotifyBuyInsurance", choice},
        {CMD::CMD_CLAIM_INSURANCE,
         "EvtClaimInsurance",
         {{"claim_list",
           {{{"uin", 7},
             {"claim_gold", 300},
             {"order_id", "o"},
             {"withdraw", 0},
             {"deduct_gold", 10},
             {"insurance_round", 3},
             {"pot_chips", 1000}}}}}},
        {CMD::CMD_MASTER_AUTHORITY_NOTIFY, "EvtMasterAuthorityNotify", json::object()},
        {CMD::CMD_USER_AUTHORITY_NOTIFY, "EvtUserAuthorityNotify", {{"timer", 30}}},
        {CMD::CMD_AUTHORITY_RESULT_FOR_USER,
         "EvtAuthorityResultForUser",
         {{"result", 1}, {"exchanged", 0}, {"total_buyin_chips", 2000}, {"master_uin", 7}}},
        {CMD::CMD_AUTHORITY_COUNT_NOTIFY, "EvtAuthorityCountNotify", {{"count", 2}}},
        {CMD::CMD_USER_INSURANCE_TYPE_NOTIFY, "EvtUserInsuranceTypeNotify", {{"type", 2}}},
        {CMD::CMD_USER_DIVIDE_OR_MULTICARD_NOTIFY,
         "EvtUserDivideOrMulticardNotify",
         {{"type", 2},
          {"divide_count", 0},
          {"multicard_count", 3},
          {"ahead_uin", 7},
          {"timer", 10},
          {"pool_gold", 100},
          {"order_id", "o"},
          {"enable_confirm_multicard", 0},
          {"pot_gold", {100}}}},
        {CMD::CMD_USER_AGREED_DIVIDE_NOTIFY,
         "EvtUserAgreedDivideNotify",
         {{"type", 1}, {"is_agree", 0}, {"left_time", 12}}},
        {CMD::CMD_USER_INSURANCE_DELAY_NOTIFY,
         "EvtUserInsuranceDelayNotify",
         {{"left_time", 20}, {"left_count", 1}}},
        {CMD::CMD_USER_INSURANCE_ACTION_NOTIFY, "EvtUserInsuranceActionNotify", action},
        {CMD::CMD_NO_NEED_BUY_INSURANCE_NOTIFY, "EvtNoNeedBuyInsuranceNotify", {{"type", 2}}},
        {CMD::CMD_USER_INSURANCE_MAIN_NOTIFY, "EvtUserInsuranceMainNotify", json::object()},
        {CMD::CMD_TOTALCHIPS_DETAIL_NOTIFY, "EvtTotalchipsDetailNotify", {{"total_chips_detail", pots}}},
        {CMD::CMD_ASYNC_BUYINSURANCE_TIME_NOTIFY, "EvtAsyncBuyinsuranceTimeNotify", {{"left_time", 8}}},
        {CMD::CMD_RISKCONTROLTIMEOUT_NOTIFY, "EvtRiskcontroltimeoutNotify", json::object()},
        {CMD::CMD_PAUSE_DESK_NOTIFY, "EvtPauseDeskNotify", {{"immediate_effect", 1}, {"cm_data", cmData}}},
        {CMD::CMD_RESTART_DESK_NOTIFY, "EvtRestartDeskNotify", {{"cm_data", cmData}}},
        {CMD::CMD_SETTING_DESK_NOTIFY,
         "EvtSettingDeskNotify",
         {{"carry_min", 1000},
          {"carry_max", 4000},
          {"need_buyin_authority", 1},
          {"need_enter_authority", 0},
          {"buy_type", 3},
          {"insurance", 1},
          {"need_protocolpool", 1},
          {"need_multiplecard", 0},
          {"cm_data", cmData}}},
        {CMD::CMD_OPENREST_SHARECARDS_NOTIFY,
         "EvtOpenrestSharecardsNotify",
         {{"share_cards", {1, 2, 3, 4, 5}},
          {"uin", 7},
          {"user_cards",
           {{{"uin", 7},
             {"seatid", 1},
             {"cards", {6, 7}},
             {"formations", {{{"share_cards_num", 5}, {"cards_formation", 2}}}}}}}}},
        {CMD::CMD_USERSTATUS_CHANGE_NOTIFY, "EvtUserstatusChangeNotify", {{"uin", 7}, {"status", 1020}}},
        {CMD::CMD_OCCUPY_SEAT_NOTIFY,
         "EvtOccupySeatNotify",
         {{"action", 1},
          {"occupy_time", 180},
          {"op_uin", 7},
          {"seat_id", 2},
          {"status", 2000},
          {"reason", 0},
          {"occupy_status", 2}}},
        {CMD::EXIT_RESPONSE_EVT, "EvtUserExit", {{"reason", 3}, {"prompt", "closed"}, {"next_uin", 8}}},
        {CMD::GAME_STAR_EVT,
         "EvtGameStart",
         {{"straddle_delay_time", 3},
          {"must_spend", 10},
          {"previous_bet", 10},
          {"straddle", {{"available", 1}, {"reason", 0}, {"setting", 1}, {"amount", 40}}}}},
        {CMD::RESULT_EVT, "EvtGameOver", {{"remain_time", 300}, {"multi_user_cards", json::array()}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(CMD::nameOf(row.cmd)));
        // Pushes are looked up under "rsp" just like answers, since both are messages the client
        // reads.
        expectFills(*schema, names, "rsp", row.cmd, row.rsp, row.model);
    }
}
