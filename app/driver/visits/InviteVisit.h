// InviteVisit (`--visit invite`): the invite panel. Taps the invite button of a free seat, which
// fetches the online friends and opens the panel; saves invite.png once the panel has slid in and
// faded up; closes it with a touch on the table beside it. Needs no scenario.
#pragma once

#include "app/driver/visits/Visit.h"

class InviteVisit : public Visit {
public:
    static constexpr const char* TAG = "InviteVisit";
    static constexpr const char* kName = "invite";

    InviteVisit();
};
