// CardVisit (`--visit card`): the player card and a thrown emoticon. Taps Bot 1's seat (the first
// bot of a fresh texas-server, found by the nick drawn on it), saves card_other.png once the card has popped
// in with its emoticons, taps the first (the cheapest) emoticon, which the card may throw while both are
// seated, saves throw.png a quarter of a second into the flight, waits for the throw to end and
// closes the card with a touch on its backdrop. Needs no scenario; the player must be seated.
#pragma once

#include "app/driver/visits/Visit.h"

class CardVisit : public Visit {
public:
    static constexpr const char* TAG = "CardVisit";
    static constexpr const char* kName = "card";
    static constexpr const char* kBot = "Bot 1";

    CardVisit();

private:
    double thrownAt_ = -1; // engine time the throw was first seen in flight
};
