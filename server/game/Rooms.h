// The rooms (blind levels) the server opens desks in, and the configuration it signs and sends at
// sign-in (rooms, error texts, odds and extension sheets). Fixed tables; stateless.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace srv {

struct Room {
    std::int64_t id = 0;
    std::int64_t smallBlind = 0;
    std::int64_t bigBlind = 0;
    std::int64_t carryMin = 0; // the buy-in unit
    int seatLimit = 9;
    double serviceRate = 0.05;
    std::int64_t callTimeGold = 10;                           // a time bank use beyond the list
    std::array<std::int64_t, 3> callTimeGoldList{10, 20, 40}; // the time bank's uses, in order
    std::int64_t showRestCardGold = 5;                        // the rest of the board after a hand
};

// One row of the insurance odds sheet: the claim odds paid for a number of outs.
struct OddsRow {
    std::int64_t outs_num = 0;
    double claim_odds = 0;
};

class Rooms {
public:
    static constexpr const char* TAG = "Rooms";
    static constexpr std::int64_t kDefaultRoom = 10009;

    // The most outs the sheet pays at 30/k (above them 30/k would pay more than a fair bet).
    static constexpr std::int64_t kLastPaidOuts = 14;

    static std::optional<Room> find(std::int64_t id);
    // The insurance odds sheet, in the order it is sent; the desks price their orders on it.
    static std::vector<OddsRow> oddsSheet();
    // The configuration message (GameConfig) as a plain table.
    static nlohmann::json configTable();
};

} // namespace srv
