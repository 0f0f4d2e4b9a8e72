/*
 * Turns the configuration message into a JSON table, copies it into plain records and answers
 * lookups on them. The helpers in the unnamed namespace decide how strict the copy is: an absent
 * field yields nothing, while a number or list field of the wrong type throws, which saveConfig
 * turns into a false result. Order matters inside saveConfig, because the custom-room list is
 * derived from the room map filled earlier in the same call. Saving also sets the module flags in
 * the globals, not only members of this object. Lookups report a miss through an empty value or a
 * null pointer.
 */
#include "cache/Config.h"

#include "framework/log/Log.h"
#include "res/config/GameGlobals.h"
#include "res/config/GameStatus.h"
#include "res/config/InsuranceMath.h"

#include <algorithm>
#include <stdexcept>

namespace {

using nlohmann::json;

// Returns a reference to a shared null for an absent key or a table that is not an object, so
// lookups can be chained: with no store_activity, its activity_id simply reads as null. Other
// references point into the table and live only as long as it does.
const json& member(const json& table, const char* name) {
    static const json none;
    if (!table.is_object()) {
        return none;
    }
    const auto it = table.find(name);
    return it == table.end() ? none : *it;
}

// Fractions are cut toward zero, so 2.9 gives 2 and -2.9 gives -2, and booleans become 1 or 0.
// Absent and null give nothing; other types, a numeric string such as "5" included, throw.
std::optional<int64_t> optInt(const json& table, const char* name) {
    const json& v = member(table, name);
    if (v.is_number_integer()) {
        return v.get<int64_t>();
    }
    if (v.is_number()) {
        return static_cast<int64_t>(v.get<double>());
    }
    if (v.is_boolean()) {
        return v.get<bool>() ? 1 : 0;
    }
    if (!v.is_null()) {
        throw std::runtime_error(std::string("field ") + name + " is not a number");
    }
    return std::nullopt;
}

// Stricter than optInt about booleans: true throws here instead of reading as 1.
std::optional<double> optNum(const json& table, const char* name) {
    const json& v = member(table, name);
    if (v.is_number()) {
        return v.get<double>();
    }
    if (!v.is_null()) {
        throw std::runtime_error(std::string("field ") + name + " is not a number");
    }
    return std::nullopt;
}

// An absent list reads as an empty one, so callers can loop without a check. The static array
// keeps the returned reference valid.
const json& listOf(const json& table, const char* name) {
    static const json empty = json::array();
    const json& v = member(table, name);
    if (v.is_null()) {
        return empty;
    }
    if (!v.is_array()) {
        throw std::runtime_error(std::string("field ") + name + " is not a list");
    }
    return v;
}

std::vector<int64_t> intList(const json& table, const char* name) {
    std::vector<int64_t> out;
    for (const auto& v : listOf(table, name)) {
        // An element that is not a number, null included, makes get<double> throw, which fails the
        // whole save.
        out.push_back(v.is_number_integer() ? v.get<int64_t>() : static_cast<int64_t>(v.get<double>()));
    }
    return out;
}

// Absent fields stay empty instead of becoming 0, so readers can tell "not configured" from a real
// zero. A record without an id is dropped by saveConfig.
RoomInfo roomFrom(const json& entry) {
    RoomInfo room;
    room.id = optInt(entry, "id");
    room.carry_min = optInt(entry, "carry_min");
    room.carry_limit = optInt(entry, "carry_limit");
    room.small_blind = optInt(entry, "small_blind");
    room.big_blind = optInt(entry, "big_blind");
    room.seat_limit = optInt(entry, "seat_limit");
    room.enter_limit = optInt(entry, "enter_limit");
    room.group = optInt(entry, "group");
    room.must_spend = optInt(entry, "must_spend");
    room.service_rate = optNum(entry, "service_rate");
    room.carry_chips = optInt(entry, "carry_chips");
    room.call_time_gold = optInt(entry, "call_time_gold");
    room.show_rest_card_gold = optInt(entry, "show_rest_card_gold");
    room.bets = intList(entry, "bets");
    room.call_time_gold_list = intList(entry, "call_time_gold_list");
    return room;
}

// The custom-room record keeps the first eleven room fields, up to carry_chips.
RoomInfo customizeRecord(const RoomInfo& room) {
    // Copies everything and then clears what does not belong, so a field added to RoomInfo appears
    // in custom-room records unless it is cleared here too.
    RoomInfo record = room;
    record.call_time_gold.reset();
    record.show_rest_card_gold.reset();
    record.bets.clear();
    record.call_time_gold_list.clear();
    return record;
}

} // namespace

const std::map<int64_t, std::string>& Config::net_error_config() {
    static const std::map<int64_t, std::string> rows = {
        {-200, "Network connection timed out, please try again later"}};
    return rows;
}

bool Config::saveConfig(const native::pb::MessageReader& message) {
    if (!message.valid()) {
        loge("no configuration message to store", TAG);
        return false;
    }
    try {
        const json table = message.toTable();

        timestamp = member(table, "timestamp");
        firstBuy = 0;
        broadcastCost = member(table, "broadcast_cost");
        qqCommunicate = member(table, "qq_communicate");
        _hasPickBeautyDayReward = member(table, "has_pick_beauty_day_reward");
        _defaultDelayTime = member(table, "default_delay");
        phoneNum = member(table, "phone");
        const json& activity = member(table, "store_activity");
        shop_activity_id = member(activity, "activity_id");
        shop_banner_url = member(activity, "banner_url");
        shop_activity_url = member(activity, "activity_url");

        // A bit mask: with modules at 5, a flag whose mask is 4 comes out true and one whose mask
        // is 2 false. An absent field turns all five flags off.
        const auto modules = static_cast<uint64_t>(optInt(table, "modules").value_or(0));
        GameGlobals& g = G();
        g.BOL_MODULE_BIT_STORE = (modules & TB_MODULE_BIT::MODULE_BIT_STORE) != 0;
        g.BOL_MODULE_BIT_EASY_BUY = (modules & TB_MODULE_BIT::MODULE_BIT_EASY_BUY) != 0;
        g.BOL_MODULE_BIT_KNAPSACK = (modules & TB_MODULE_BIT::MODULE_BIT_KNAPSACK) != 0;
        g.BOL_MODULE_BIT_ACTIVITY = (modules & TB_MODULE_BIT::MODULE_BIT_ACTIVITY) != 0;
        g.BOL_MODULE_BIT_REVIEW = (modules & TB_MODULE_BIT::MODULE_BIT_REVIEW) != 0;

        for (const auto& entry : listOf(table, "group")) {
            // An entry without an id is skipped, while one with an id but no string name is kept
            // under an empty name.
            if (const auto id = optInt(entry, "id")) {
                const json& name = member(entry, "name");
                _groupList[*id] = name.is_string() ? name.get<std::string>() : std::string{};
            }
        }
        // Overwritten entry by entry: a shorter list keeps the tail of the one before.
        const json& gifts = listOf(table, "desk_gift_list");
        for (size_t i = 0; i < gifts.size(); ++i) {
            json gift = {{"gold", member(gifts[i], "gold")}, {"item_id", member(gifts[i], "item_id")}};
            if (i < _giftList.size()) {
                _giftList[i] = std::move(gift);
            } else {
                _giftList.push_back(std::move(gift));
            }
        }

        for (const auto& entry : listOf(table, "room")) {
            RoomInfo room = roomFrom(entry);
            if (room.id) {
                // The whole record replaces an earlier one with the same id, so the last duplicate
                // wins. std::move is only a cast, so the key is read before the contents move.
                _roomList[*room.id] = std::move(room);
            }
        }

        for (const auto& entry : listOf(table, "error_list")) {
            const auto id = optInt(entry, "id");
            const json& text = member(entry, "msg");
            if (id && text.is_string()) {
                _errorMsg[*id] = text.get<std::string>();
            }
        }
        for (const auto& [code, text] : net_error_config()) {
            _errorMsg[code] = text;
        }

        // Unlike the rooms and error texts, both sheets are emptied first, so a save replaces them
        // whole, with rows in message order.
        insurance_sheets.clear();
        for (const auto& entry : listOf(table, "insurance_sheets")) {
            insurance_sheets.push_back({optInt(entry, "outs_num"), optNum(entry, "claim_odds")});
        }
        deskdelay_sheets.clear();
        for (const auto& entry : listOf(table, "desk_delay_conf")) {
            deskdelay_sheets.push_back({optInt(entry, "delay_type"), optInt(entry, "delay_hours"),
                                        optInt(entry, "multi_small_blind")});
        }

        const json& timeBox = member(table, "time_box");
        // Without a time_box object the box state of the previous save stays as it was.
        if (timeBox.is_object()) {
            // The fallback of -1 lies below the range getTimeBoxInfo accepts, so an absent index
            // means no current box.
            box_index = optInt(timeBox, "box_index").value_or(-1);
            max_index = 0;
            boxConfig.clear();
            for (const auto& item : listOf(timeBox, "items")) {
                const int64_t index = optInt(item, "index").value_or(0);
                const int64_t begin = optInt(item, "time_begin").value_or(0);
                const int64_t end = optInt(item, "time_end").value_or(0);
                // The duration is derived here: time_begin 300 and time_end 900 give 600. A
                // repeated index overwrites the earlier item.
                boxConfig[index] = {{"index", index},
                                    {"gold", member(item, "gold")},
                                    {"time_begin", begin},
                                    {"time_end", end},
                                    {"duration", end - begin}};
                max_index = std::max(max_index, index);
            }
        }

        const json& share = member(table, "when_to_share");
        for (const char* name : {"classic_win_big_blind", "bairen_win_chips", "bairen_win_over_i_had"}) {
            // All three keys are written on each save, with null for an absent one.
            when_to_share[name] = member(share, name);
        }

        _customize_timelist = intList(table, "private_times");
        std::sort(_customize_timelist.begin(), _customize_timelist.end());
        _customize_roomlist.clear();
        // Goes through the whole room map, so custom rooms kept from an earlier save are included
        // as well. The bound is exclusive: id 10000 is left out, 10001 is taken.
        for (const auto& [id, room] : _roomList) {
            if (id > kCustomizeRoomIdFloor) {
                _customize_roomlist.push_back(customizeRecord(room));
            }
        }
        // The map yields rooms by ascending id and the sort is stable, so rooms with equal
        // carry_min stay in id order. An absent carry_min sorts as 0. getCustomizeRoomidByBlind
        // relies on this order, since it returns the first match.
        std::stable_sort(_customize_roomlist.begin(), _customize_roomlist.end(),
                         [](const RoomInfo& a, const RoomInfo& b) {
                             return a.carry_min.value_or(0) < b.carry_min.value_or(0);
                         });

        _customize_buyin = intList(table, "buyin_multiples");

        hiding_portrait.clear();
        const json& portraits = listOf(table, "hiding_portrait");
        // The list ends up with either no entries or exactly two: a single portrait is ignored,
        // and so are those after the second.
        if (portraits.size() >= 2) {
            for (size_t i = 0; i < 2; ++i) {
                hiding_portrait.push_back(portraits[i].is_string() ? portraits[i].get<std::string>() : "");
            }
        }
        return true;
    } catch (const std::exception& e) {
        // Catches the helpers' own errors and the JSON library's type errors alike, as both derive
        // from std::exception.
        loge(std::string("configuration not stored: ") + e.what(), TAG);
        return false;
    }
}

std::optional<double> Config::getOddsByOuts(std::optional<int64_t> outs) const {
    const std::optional<InsuranceMath::Odds> odds = InsuranceMath::lookupOdds(insurance_sheets, outs);
    if (!odds) {
        return std::nullopt;
    }
    return odds->value();
}

std::optional<RoomInfo> Config::getCustomizeRoomInfoById(int64_t id) const {
    for (const auto& room : _customize_roomlist) {
        if (room.id == id) {
            return room;
        }
    }
    return std::nullopt;
}

std::optional<nlohmann::json> Config::getTimeBoxInfo() const {
    // A box_index inside the range can still miss: with items 1 and 3, max_index is 3 and index 2
    // passes this check, but the lookup below finds nothing.
    if (box_index < 0 || box_index > max_index) {
        return std::nullopt;
    }
    const auto it = boxConfig.find(box_index);
    return it == boxConfig.end() ? std::nullopt : std::optional<json>(it->second);
}

// The pointer leads into the room map itself. A later save can change the record behind it, and it
// dies with this Config, so use it at once rather than keep it.
const RoomInfo* Config::getRoom(int64_t id) const {
    const auto it = _roomList.find(id);
    return it == _roomList.end() ? nullptr : &it->second;
}

std::optional<std::string> Config::getErrorMsg(int64_t ret) const {
    const auto it = _errorMsg.find(ret);
    return it == _errorMsg.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::vector<RoomInfo> Config::getRoomlistByType(int64_t type) const {
    std::vector<RoomInfo> rooms;
    for (const auto& [id, room] : _roomList) {
        // An absent group is unequal to any number, so rooms without one never match, not even for
        // type 0.
        if (room.group == type) {
            rooms.push_back(room);
        }
    }
    return rooms;
}

std::optional<int64_t> Config::getCustomizeRoomidByBlind(int64_t smallBlind) const {
    for (const auto& room : _customize_roomlist) {
        if (room.small_blind == smallBlind) {
            return room.id;
        }
    }
    return std::nullopt;
}
