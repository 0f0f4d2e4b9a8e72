// CardVisit (`--visit card`): the player card and a thrown emoticon. Taps Bot 1's seat (the first
// bot of a fresh texas-server, found by the nick drawn on it) while no popup is open, saves
// card_other.png once the card has popped in with its emoticons, taps the first (the cheapest)
// emoticon, which the card may throw while both are seated, saves throw.png a quarter of a second
// into the flight, waits for the throw to end and closes the card with a touch on its backdrop. Each
// touch on the card waits while another popup (the straddle window of a hand's start) lies over it;
// a popup that comes over the card during the flight spoils the picture, and the emoticon is thrown
// again once that throw has ended and the card is clear.
// Needs no scenario; the player must be seated.
#pragma once

#include "app/driver/visits/Visit.h"

class CardVisit : public Visit {
public:
    static constexpr const char* TAG = "CardVisit";
    static constexpr const char* kName = "card";
    static constexpr const char* kBot = "Bot 1";

    CardVisit();

private:
    // Taps the cheapest emoticon once no popup lies over the card, and again after a throw that a
    // popup came over before its picture; true a quarter second into a flight still in sight.
    bool throwInSight();

    bool thrown_ = false;  // the emoticon tapped for the throw under way
    double thrownAt_ = -1; // engine time that throw was first seen in flight
    bool covered_ = false; // a popup came over the card during that throw
};
