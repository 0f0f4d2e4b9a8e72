// SecureRecords: the two records of the insurance pool as the module's panels read them, with the
// server's field names: the pool information (the answer to CMD_INSURANCE_INFO, also the payload
// `model` of ET.INSURANCE_INFO and ET.GET_INSURANCE_SETTING) and the purchase offer of the pool
// (read by count and index from the decoded message). Plain values; any thread.
#pragma once

#include "native/protobuf/MessageReader.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SecurePoolInfo {
    std::optional<int64_t> uin; // the insurer
    std::string nick, portrait;
    int64_t pool_gold = 0, invest_gold = 0, revenue_gold = 0;
    int64_t min_buy_gold = 0, max_buy_gold = 0;
    int64_t auto_supply = 0;

    static SecurePoolInfo from(const native::pb::MessageReader& msg);
    // From a plain table (fields missing or of another kind stay at their defaults).
    static SecurePoolInfo from(const nlohmann::json& table);
    nlohmann::json toJson() const;
};

struct SecureOffer {
    std::string order_id;
    int64_t delay_time = 0, pool_gold = 0, bet_chips = 0;
    std::vector<int64_t> pot_chips_list;
    int64_t min_buy_gold = 0, mid_buy_gold = 0, max_buy_gold = 0;
    int64_t outs_probability = 0;
    double claim_odds = 0;
    std::vector<int64_t> outs_cards_list;

    static SecureOffer from(const native::pb::MessageReader& msg);
};
