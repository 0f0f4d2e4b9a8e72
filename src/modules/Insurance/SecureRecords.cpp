/*
 * Converts pool data between server messages, JSON event payloads and plain records. Both ways of
 * reading a pool record fall back to the same defaults, so panels can use the fields without
 * checks. The exception is uin, which stays optional because an unknown insurer must differ from
 * any real number. A new pool field has to be added to both readers and to toJson, or it gets lost
 * when the record travels through an event.
 */
#include "modules/Insurance/SecureRecords.h"

namespace {

// Strict about the kind: 5 is taken, while 5.0, "5" and null all give 0.
int64_t intOf(const nlohmann::json& t, const char* key) {
    const auto it = t.find(key);
    return it != t.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}

std::string textOf(const nlohmann::json& t, const char* key) {
    const auto it = t.find(key);
    return it != t.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

// For all fields but uin, a missing value can no longer be told from an empty or zero one.
SecurePoolInfo SecurePoolInfo::from(const native::pb::MessageReader& msg) {
    SecurePoolInfo i;
    i.uin = msg.getInt("uin");
    i.nick = msg.getString("nick").value_or("");
    i.portrait = msg.getString("portrait").value_or("");
    i.pool_gold = msg.getInt("pool_gold").value_or(0);
    i.invest_gold = msg.getInt("invest_gold").value_or(0);
    i.revenue_gold = msg.getInt("revenue_gold").value_or(0);
    i.min_buy_gold = msg.getInt("min_buy_gold").value_or(0);
    i.max_buy_gold = msg.getInt("max_buy_gold").value_or(0);
    i.auto_supply = msg.getInt("auto_supply").value_or(0);
    return i;
}

// Anything but an object, such as the null passed for a missing model, gives the default record.
SecurePoolInfo SecurePoolInfo::from(const nlohmann::json& t) {
    SecurePoolInfo i;
    if (!t.is_object()) {
        return i;
    }
    // Read apart from the others because intOf would turn a missing uin into 0, which would then
    // pass for a known insurer.
    if (t.contains("uin") && t["uin"].is_number_integer()) {
        i.uin = t["uin"].get<int64_t>();
    }
    i.nick = textOf(t, "nick");
    i.portrait = textOf(t, "portrait");
    i.pool_gold = intOf(t, "pool_gold");
    i.invest_gold = intOf(t, "invest_gold");
    i.revenue_gold = intOf(t, "revenue_gold");
    i.min_buy_gold = intOf(t, "min_buy_gold");
    i.max_buy_gold = intOf(t, "max_buy_gold");
    i.auto_supply = intOf(t, "auto_supply");
    return i;
}

// Reading the result back with from gives an equal record.
nlohmann::json SecurePoolInfo::toJson() const {
    nlohmann::json t = {{"nick", nick},
                        {"portrait", portrait},
                        {"pool_gold", pool_gold},
                        {"invest_gold", invest_gold},
                        {"revenue_gold", revenue_gold},
                        {"min_buy_gold", min_buy_gold},
                        {"max_buy_gold", max_buy_gold},
                        {"auto_supply", auto_supply}};
    // An unknown insurer leaves the key out instead of writing 0 or null, so the reader finds it
    // unset again.
    if (uin) {
        t["uin"] = *uin;
    }
    return t;
}

// Offers are read from messages only and have no JSON form here. An absent delay_time becomes 0
// and an absent order_id an empty string, so the record alone does not show that they were
// missing.
SecureOffer SecureOffer::from(const native::pb::MessageReader& msg) {
    SecureOffer o;
    o.order_id = msg.getString("order_id").value_or("");
    o.delay_time = msg.getInt("delay_time").value_or(0);
    o.pool_gold = msg.getInt("pool_gold").value_or(0);
    o.bet_chips = msg.getInt("bet_chips").value_or(0);
    o.pot_chips_list = msg.getInts("pot_chips_list");
    o.min_buy_gold = msg.getInt("min_buy_gold").value_or(0);
    o.mid_buy_gold = msg.getInt("mid_buy_gold").value_or(0);
    o.max_buy_gold = msg.getInt("max_buy_gold").value_or(0);
    o.outs_probability = msg.getInt("outs_probability").value_or(0);
    // Read as a number rather than an integer, since odds can carry a fraction.
    o.claim_odds = msg.getNumber("claim_odds").value_or(0);
    o.outs_cards_list = msg.getInts("outs_cards_list");
    return o;
}
