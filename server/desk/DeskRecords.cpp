/*
 * Sums up what each player and the desk as a whole have done, and turns it into the JSON answers
 * for the statistics and the hand records. Buy-ins, cash-outs and finished hands change the sums
 * and raise `version_`, which goes into the uuid by which a receiver is spared a list it already
 * has. Finished hands sit in a bounded queue, while their ids and the sums behind the averages go
 * on growing, so an id can be listed whose hand is gone.
 */
#include "server/desk/DeskRecords.h"

#include <algorithm>
#include <functional>

namespace srv {

using nlohmann::json;

void DeskRecords::boughtIn(const MemberProfile& who, std::int64_t chips) {
    Player& p = players_[who.uin];
    // Each buy-in replaces the stored profile, so a player who has left is still listed as he was
    // at his latest buy-in.
    p.profile = who;
    p.bought += chips;
    ++version_;
}

void DeskRecords::tookAway(std::int64_t uin, std::int64_t chips) {
    auto it = players_.find(uin);
    // A player who never bought in has no entry and gets none here. A zero amount leaves
    // `version_` alone, so receivers need not fetch an unchanged list again.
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
    roundIds_.push_back(hand.roundId);
    hands_.push_back(std::move(hand));
    // The hand over the limit pushes out the oldest one. The count, the sums and `roundIds_` are
    // not reduced, so the averages still cover every hand.
    if (hands_.size() > kKeptHands) {
        hands_.pop_front();
    }
    ++version_;
}

void DeskRecords::shownAfter(std::int64_t roundId, std::int64_t uin, const std::vector<int>& cards) {
    // Only the newest hand can be amended; a late report for an earlier round is dropped.
    // `version_` stays as it is because shown cards are not part of the statistics.
    if (hands_.empty() || hands_.back().roundId != roundId) {
        return;
    }
    for (auto& row : hands_.back().rows) {
        if (row.profile.uin == uin) {
            row.shown = cards;
        }
    }
}

namespace {

// The members' part of the statistics' version: who is at the desk, seated, and connected.
std::size_t membership(const std::vector<DeskRecords::Attendee>& here) {
    // The key reads like "7sp;9wa;": 7 seated and present, 9 watching and away. Chips are left
    // out, since buy-ins, cash-outs and hands already raise `version_`. The order of `here`
    // counts, so callers must list the same members in the same order.
    std::string key;
    for (const auto& a : here) {
        key += std::to_string(a.profile.uin) + (a.seated ? "s" : "w") + (a.present ? "p" : "a") + ";";
    }
    return std::hash<std::string>{}(key);
}

json entry(const MemberProfile& who, std::int64_t bought, std::int64_t result, bool watching, bool online) {
    return {{"uin", who.uin},           {"exchange_chips", bought},
            {"win_chips", result},      {"nick", who.nick},
            {"is_insurance", 0},        {"portrait", who.portrait},
            {"sex", who.sex},           {"just_view", watching ? 1 : 0},
            {"status", online ? 1 : 0}, {"openid", who.openid}};
}

} // namespace

json DeskRecords::statistics(const std::string& knownUuid, int remainTime,
                             const std::vector<Attendee>& here) const {
    std::map<std::int64_t, const Attendee*> now;
    for (const auto& a : here) {
        now[a.profile.uin] = &a;
    }
    const std::string uuid = std::to_string(version_) + "-" + std::to_string(membership(here));
    json list = json::array();
    // With a matching uuid only the list stays empty; the time, hand count and averages are sent
    // regardless.
    if (knownUuid != uuid) {
        for (const auto& [uin, p] : players_) {
            auto at = now.find(uin);
            const Attendee* a = at == now.end() ? nullptr : at->second;
            // Somebody no longer at the desk holds nothing, so his result rests on what he took
            // away. Bought 2000, took away 500 and holds 1800: 1800 + 500 - 2000 gives a win of
            // 300.
            const std::int64_t held = a ? a->held : 0;
            // A seated player counts as at the desk while the seat lasts; a watcher while connected.
            const bool online = a && (a->seated || a->present);
            list.push_back(entry(p.profile, p.bought, held + p.away - p.bought, a && !a->seated, online));
        }
        for (const auto& a : here) {
            if (!players_.count(a.profile.uin) && !a.seated) {
                list.push_back(entry(a.profile, 0, 0, true, a.present));
            }
        }
    }
    return json{{"remain_time", remainTime},
                {"round_count", handCount_},
                {"average_time", handCount_ ? static_cast<int>(seconds_ / handCount_) : 0},
                {"average_pot_chips", handCount_ ? pots_ / handCount_ : 0},
                {"uuid", uuid},
                {"data_list", list}};
}

std::optional<json> DeskRecords::record(std::optional<std::int64_t> roundId, std::int64_t receiver) const {
    const json ids = roundIds_;
    const HandRecord* hand = nullptr;
    if (roundId) {
        auto it = std::find_if(hands_.begin(), hands_.end(),
                               [&](const HandRecord& h) { return h.roundId == *roundId; });
        // An unknown or dropped id gives no answer at all, whereas asking for the latest hand
        // before any was played gives an answer with empty lists.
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
            // This decides what the receiver may see of the row. The type of a hidden hand is sent
            // as 0, but a fold stays -1 for everybody. `shown` goes out to everyone as it is,
            // which is how cards shown after the hand reach the others.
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
            // The board and its runs belong to the hand, not to a player, so they travel once, on
            // the first row.
            if (rows.empty()) {
                row["share_cards"] = hand->board;
                json runs = json::array();
                for (const auto& dealt : hand->runs) {
                    runs.push_back({{"share_card", dealt}});
                }
                row["multi_share_cards"] = runs;
            }
            rows.push_back(row);
        }
    }
    return json{{"round_id_list", ids}, {"record_list", rows}};
}

} // namespace srv
