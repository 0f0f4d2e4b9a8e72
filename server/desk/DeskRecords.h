// What a desk remembers of its past for the desk statistics and the hand records: each player's
// buy-ins and the chips that left with them, the ids of every hand of the desk's life and the last
// `kKeptHands` hands with every player's hole cards, net result and hand type. Owned by its Desk, which
// reports each buy-in, cash-out and finished hand; single-threaded; answers as the message tables of the
// statistics push and the record answer.
#pragma once

#include "server/desk/MemberProfile.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace srv {

class DeskRecords {
public:
    static constexpr const char* TAG = "DeskRecords";
    static constexpr std::size_t kKeptHands = 100;

    struct Row {
        MemberProfile profile;
        std::array<int, 2> cards{-1, -1};
        std::int64_t net = 0; // won less put in
        std::int64_t won = 0;
        std::int64_t insurance = 0; // the hand's insurance claims less its premiums
        int formation = -1;         // best hand type, -1 folded
        bool showdown = false;      // the hand was shown at the showdown
        std::vector<int> shown;     // cards shown (at the showdown both, after the hand those chosen)
    };
    struct HandRecord {
        std::int64_t roundId = 0;
        std::vector<int> board;
        std::vector<std::vector<int>> runs; // a board run several times: the cards each run dealt
        std::vector<Row> rows;
        double seconds = 0; // from the deal to the result
        std::int64_t pot = 0;
    };
    // A member of the desk now (seated or watching), for the statistics.
    struct Attendee {
        MemberProfile profile;
        bool seated = false;
        bool present = true;   // the connection is at the desk (a watcher without one is away)
        std::int64_t held = 0; // chips at the desk
    };

    void boughtIn(const MemberProfile& who, std::int64_t chips);
    void tookAway(std::int64_t uin, std::int64_t chips);
    void addHand(HandRecord hand);
    // A player showed cards of the last hand after it.
    void shownAfter(std::int64_t roundId, std::int64_t uin, const std::vector<int>& cards);

    // EvtPeriodStatNotify: the desk's statistics over `here`, the members now: every player who
    // bought in (in uin order), then the watchers who never did (`just_view` 1, `status` 1 online and
    // 0 away). The `uuid` changes whenever somebody enters, leaves, sits, stands, buys in or a hand
    // ends; the players' list is empty when the receiver's `knownUuid` is the current one.
    nlohmann::json statistics(const std::string& knownUuid, int remainTime,
                              const std::vector<Attendee>& here) const;
    // GameLastRecordRsp for `receiver`: the hand `roundId` (the latest without one) and the ids of
    // every hand of the desk, oldest first; a player's hole cards only for that player, or when
    // shown. Nothing when that hand is not kept (older than the last `kKeptHands`, or unknown).
    std::optional<nlohmann::json> record(std::optional<std::int64_t> roundId, std::int64_t receiver) const;
    // The profile of a player who bought in here (only the uin for anybody else).
    MemberProfile profile(std::int64_t uin) const;

private:
    struct Player {
        MemberProfile profile;
        std::int64_t bought = 0;
        std::int64_t away = 0; // chips that left the desk with the player
    };
    std::map<std::int64_t, Player> players_;
    std::deque<HandRecord> hands_;
    std::vector<std::int64_t> roundIds_; // every hand of the desk, oldest first
    int version_ = 1;
    int handCount_ = 0;
    double seconds_ = 0;
    std::int64_t pots_ = 0;
};

} // namespace srv
