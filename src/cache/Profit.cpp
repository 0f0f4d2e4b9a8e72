/*
 * Turns one desk statistics message into stored totals and five player lists. The totals are
 * replaced first; then each entry of data_list is trimmed to known fields and sorted by status,
 * just_view and exchange_chips. The two sorting tests are independent, so an entry may land in
 * several lists or in none.
 */
#include "cache/Profit.h"

namespace {

// A missing field gives a null value, so a total from an earlier message does not linger.
nlohmann::json field(const nlohmann::json& table, const char* name) {
    const auto it = table.find(name);
    return it == table.end() ? nlohmann::json() : *it;
}

// Text, booleans and nulls count as 0; a fraction is cut toward zero.
int64_t whole(const nlohmann::json& table, const char* name) {
    const auto it = table.find(name);
    if (it == table.end() || !it->is_number()) {
        return 0;
    }
    return it->is_number_integer() ? it->get<int64_t>() : static_cast<int64_t>(it->get<double>());
}

} // namespace

void Profit::updateWithData(const native::pb::MessageReader& message) {
    if (!message.valid()) {
        return;
    }
    const nlohmann::json table = message.toTable();
    remain_time = field(table, "remain_time");
    round_count = field(table, "round_count");
    average_time = field(table, "average_time");
    average_pot_chips = field(table, "average_pot_chips");
    uuid = field(table, "uuid");

    const nlohmann::json entries = field(table, "data_list");
    if (!entries.is_array() || entries.empty()) {
        return;
    }
    nowList_.clear();
    leaveList_.clear();
    viewList_.clear();
    onlineViewList_.clear();
    leaveViewList_.clear();
    for (const auto& source : entries) {
        nlohmann::json entry = nlohmann::json::object();
        for (const char* name : {"uin", "exchange_chips", "win_chips", "nick", "is_insurance", "portrait",
                                 "sex", "just_view", "status", "openid"}) {
            if (const auto it = source.find(name); it != source.end()) {
                entry[name] = *it;
            }
        }
        const int64_t status = whole(source, "status");
        const int64_t justView = whole(source, "just_view");
        // With status 0, just_view 1 and exchange_chips 200 an entry goes to leaveList_, viewList_
        // and leaveViewList_; with all three at 0 it goes nowhere.
        if (status == 1 && justView == 0) {
            nowList_.push_back(entry);
        } else if (whole(source, "exchange_chips") > 0) {
            leaveList_.push_back(entry);
        }
        if (justView == 1) {
            viewList_.push_back(entry);
            (status == 1 ? onlineViewList_ : leaveViewList_).push_back(entry);
        }
    }
}
