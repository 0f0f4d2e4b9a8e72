// Config: `Cache.Config`, the server configuration of the sign-in reply (a signed body, already
// checked) copied into plain records: rooms, error texts by result code, the insurance odds sheet,
// the desk-extension sheet and the smaller tables nothing reads yet. Made anew with the stores; every
// sign-in saves into it again. Room, error, group and desk-gift entries are only ever overwritten,
// never removed. The list getters hand out copies. Frame-loop thread.
#pragma once

#include "native/protobuf/MessageReader.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct RoomInfo {
    std::optional<int64_t> id, carry_min, carry_limit, small_blind, big_blind, seat_limit, enter_limit, group,
        must_spend;
    std::optional<double> service_rate;
    std::optional<int64_t> carry_chips, call_time_gold, show_rest_card_gold;
    std::vector<int64_t> bets;
    std::vector<int64_t> call_time_gold_list;
};

struct InsuranceSheetRow {
    std::optional<int64_t> outs_num;
    std::optional<double> claim_odds;
};

struct DeskDelaySheetRow {
    std::optional<int64_t> delay_type, delay_hours, multi_small_blind;
};

class Config {
public:
    static constexpr const char* TAG = "Config";
    static constexpr int64_t kCustomizeRoomIdFloor = 10000;

    // Copies the configuration message in the fixed order. False when it cannot be stored (no message,
    // a field of an unexpected shape): the sign-in then reports the store failure; what was written
    // before the failure stays.
    bool saveConfig(const native::pb::MessageReader& message);

    // Odds for a number of outs: nothing with no or an empty sheet; 0 for outs absent or not above 0;
    // the first matching row; 0.5 from 20 outs on; else 0. The odds are those InsuranceMath prices
    // with (the sheet's value to the millionth); the panels' amounts use InsuranceMath::lookupOdds on
    // `insurance_sheets` directly.
    std::optional<double> getOddsByOuts(std::optional<int64_t> outs) const;
    std::optional<RoomInfo> getCustomizeRoomInfoById(int64_t id) const;
    // The time-box item of box_index; nothing when box_index is outside 0..max_index.
    std::optional<nlohmann::json> getTimeBoxInfo() const;
    // The room record of the desk's room id, or nothing.
    const RoomInfo* getRoom(int64_t id) const;
    // The rooms whose `group` is `type`, by id.
    std::vector<RoomInfo> getRoomlistByType(int64_t type) const;
    std::vector<RoomInfo> getCustomizeRoomList() const { return copyArray(_customize_roomlist); }
    // The desk durations offered for a custom room, ascending.
    std::vector<int64_t> getCustomizeRoomTimes() const { return copyArray(_customize_timelist); }
    // The buy-in multiples offered for a custom room, in the server's order.
    std::vector<int64_t> getCustomizeRoomBuyinLimit() const { return copyArray(_customize_buyin); }
    // The id of the custom room with this small blind (the lowest buy-in unit first), or nothing.
    std::optional<int64_t> getCustomizeRoomidByBlind(int64_t smallBlind) const;
    // A copy of one of the store's lists, so that a caller's edits never reach the store.
    template <typename T> static std::vector<T> copyArray(const std::vector<T>& list) { return list; }
    // The configured text of a result code, or nothing (the caller uses its own fallback).
    std::optional<std::string> getErrorMsg(int64_t ret) const;

    std::map<int64_t, RoomInfo> _roomList;
    std::map<int64_t, std::string> _errorMsg;
    std::vector<InsuranceSheetRow> insurance_sheets;
    std::vector<DeskDelaySheetRow> deskdelay_sheets;
    std::vector<RoomInfo> _customize_roomlist;

    // Filled, read by nothing yet.
    nlohmann::json timestamp;
    int firstBuy = 0;
    nlohmann::json broadcastCost, qqCommunicate, _hasPickBeautyDayReward, _defaultDelayTime, phoneNum;
    nlohmann::json shop_activity_id, shop_banner_url, shop_activity_url;
    std::map<int64_t, std::string> _groupList;
    nlohmann::json _giftList = nlohmann::json::array();
    int64_t box_index = -1;
    int64_t max_index = 0;
    std::map<int64_t, nlohmann::json> boxConfig;
    nlohmann::json when_to_share = nlohmann::json::object();
    std::vector<int64_t> _customize_timelist;
    std::vector<int64_t> _customize_buyin;
    std::vector<std::string> hiding_portrait;
    // The feature flags of `modules` are the globals BOL_MODULE_BIT_* (GameGlobals).

    // The fixed rows written after the server's, so that they win.
    static const std::map<int64_t, std::string>& net_error_config();
};
