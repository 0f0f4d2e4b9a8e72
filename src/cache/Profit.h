// Profit: `Cache.profit`, the desk statistics: totals of the desk and five lists of player entries
// {uin, exchange_chips, win_chips, nick, is_insurance, portrait, sex, just_view, status, openid}.
// Filled from the statistics answer and push; made anew with the stores; frame-loop thread.
#pragma once

#include "native/protobuf/MessageReader.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

class Profit {
public:
    static constexpr const char* TAG = "Profit";
    using List = std::vector<nlohmann::json>;

    // Nothing for an invalid reader. The totals are always taken; the lists are sorted anew only when
    // data_list has an entry, so an empty data_list keeps the lists drawn before.
    void updateWithData(const native::pb::MessageReader& message);

    const List& getNowList() const { return nowList_; }
    const List& getLeaveList() const { return leaveList_; }
    const List& getViewList() const { return viewList_; }
    const List& getOnlineViewList() const { return onlineViewList_; }
    const List& getLeaveViewList() const { return leaveViewList_; }
    // The statistics' uuid, sent back with the next statistics request; a null value while unset.
    nlohmann::json getUUID() const { return uuid; }

    nlohmann::json remain_time;
    nlohmann::json round_count;
    nlohmann::json average_time;
    nlohmann::json average_pot_chips;
    nlohmann::json uuid;

private:
    List nowList_;
    List leaveList_;
    List viewList_;
    List onlineViewList_;
    List leaveViewList_;
};
