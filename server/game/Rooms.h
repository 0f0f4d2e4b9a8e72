// The rooms (blind levels) the server opens desks in, and the configuration it signs and sends at
// sign-in (rooms, error texts, odds and extension sheets). Fixed tables; stateless.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>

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

// One extra-time offer of the owner's desk settings: its type (the settings request's buy_type),
// the hours it adds to the desk and its price in small blinds of the desk's room.
struct DelayOffer {
    int type = 1;
    int hours = 0;
    std::int64_t multiSmallBlind = 0;
};

class Rooms {
public:
    static constexpr const char* TAG = "Rooms";
    static constexpr std::int64_t kDefaultRoom = 10009;

    // The extra-time offers, as the configuration lists them: type 1 buys nothing; the types 3 and 4
    // buy one and two hours, the meaning the client's time toast gives those types.
    static const std::array<DelayOffer, 3>& delayOffers();
    static std::optional<DelayOffer> delayOffer(int type);

    static std::optional<Room> find(std::int64_t id);
    // The configuration message (GameConfig) as a plain table.
    static nlohmann::json configTable();
};

} // namespace srv
