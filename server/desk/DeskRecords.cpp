#include "server/desk/DeskRecords.h"

#include <algorithm>

namespace srv {

using nlohmann::json;

void DeskRecords::boughtIn(const MemberProfile& who, std::int64_t chips) {
    Player& p = players_[who.uin];
    p.profile = who;
    p.bought += chips;
    ++version_;
}

void DeskRecords::tookAway(std::int64_t uin, std::int64_t chips) {
    auto it = players_.find(uin);
    if (it != players_.end() && chips != 0) {
        it->second.away += chips;
        ++version_;
    }
}

MemberProfile DeskRecords::profile(std::int64_t uin) const {
    auto it = players_.find(uin);
    if (it != players_.end()) {
        return it->second.profile;
    }
    MemberProfile p;
    p.uin = uin;
    return p;
}

void DeskRecords::addHand(HandRecord hand) {
    ++handCount_;
    seconds_ += hand.seconds;
    pots_ += hand.pot;
    hands_.push_back(std::move(hand));
    if (hands_.size() > kKeptHands) {
        hands_.pop_front();
    }
    ++version_;
}

void DeskRecords::shownAfter(std::int64_t roundId, std::int64_t uin, const std::vector<int>& cards) {
    if (hands_.empty() || hands_.back().roundId != roundId) {
        return;
    }
    for (auto& row : hands_.back().rows) {
        if (row.profile.uin == uin) {
            row.shown = cards;
        }
    }
}

json DeskRecords::statistics(const std::string& knownUuid, int remainTime,
                             const std::function<Presence(std::int64_t)>& presence) const {
    json list = json::array();
    if (knownUuid != uuid()) {
        for (const auto& [uin, p] : players_) {
            const Presence now = presence(uin);
            list.push_back({{"uin", uin},
                            {"exchange_chips", p.bought},
                            {"win_chips", now.held + p.away - p.bought},
                            {"nick", p.profile.nick},
                            {"is_insurance", 0},
                            {"portrait", p.profile.portrait},
                            {"sex", p.profile.sex},
                            {"just_view", now.atDesk && !now.seated ? 1 : 0},
                            {"status", now.atDesk ? 1 : 0},
                            {"openid", p.profile.openid}});
        }
    }
    return json{{"remain_time", remainTime},
                {"round_count", handCount_},
                {"average_time", handCount_ ? static_cast<int>(seconds_ / handCount_) : 0},
                {"average_pot_chips", handCount_ ? pots_ / handCount_ : 0},
                {"uuid", uuid()},
                {"data_list", list}};
}

std::optional<json> DeskRecords::record(std::optional<std::int64_t> roundId, std::int64_t receiver) const {
    json ids = json::array();
    for (const auto& h : hands_) {
        ids.push_back(h.roundId);
    }
    const HandRecord* hand = nullptr;
    if (roundId) {
        auto it = std::find_if(hands_.begin(), hands_.end(),
                               [&](const HandRecord& h) { return h.roundId == *roundId; });
        if (it == hands_.end()) {
            return std::nullopt;
        }
        hand = &*it;
    } else if (!hands_.empty()) {
        hand = &hands_.back();
    }
    json rows = json::array();
    if (hand) {
        for (const auto& r : hand->rows) {
            const bool open = r.profile.uin == receiver || r.showdown;
            json row = {{"uin", r.profile.uin},
                        {"nick", r.profile.nick},
                        {"openid", r.profile.openid},
                        {"portrait", r.profile.portrait},
                        {"sex", r.profile.sex},
                        {"chips", r.net},
                        {"win_chips", r.won},
                        {"max_cards_formation", open || r.formation < 0 ? r.formation : 0},
                        {"status", 0},
                        {"insurance_num", r.insurance},
                        {"hold_cards", open ? json::array({r.cards[0], r.cards[1]}) : json::array()},
                        {"show_cards", r.shown}};
            if (rows.empty()) {
                row["share_cards"] = hand->board;
            }
            rows.push_back(row);
        }
    }
    return json{{"round_id_list", ids}, {"record_list", rows}};
}

} // namespace srv
