// The rooms (blind levels) the server opens desks in, and the configuration it signs and sends at
// sign-in (rooms, error texts, odds and extension sheets). Fixed tables; stateless.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace srv {

struct Room {
    std::int64_t id = 0;
    std::int64_t smallBlind = 0;
    std::int64_t bigBlind = 0;
    std::int64_t carryMin = 0; // the buy-in unit
    int seatLimit = 9;
};

class Rooms {
public:
    static constexpr const char* TAG = "Rooms";
    static constexpr std::int64_t kDefaultRoom = 10009;

    static std::optional<Room> find(std::int64_t id);
    // The configuration message (GameConfig) as a plain table.
    static nlohmann::json configTable();
};

} // namespace srv
