// OwnerVisit (`--visit owner`): the room owner's controls as the owner of the desk sees them. Opens
// the desk information from the table menu (its room-owner item) and saves owner_info.png; presses
// pause and, once the desk has stopped (the resume button takes touches), saves owner_paused.png;
// opens the settings (owner_settings.png), drags the upper thumb of the buy-in range a step, confirms
// and saves owner_settings_applied.png with the range toast on the screen; then opens the desk
// information again and resumes. The pause comes first so that it lands between hands, where it
// takes effect at once. Needs no scenario; the desk's owner must be the player (run.sh play passes
// the desktop account as --owner).
#pragma once

#include "app/driver/visits/Visit.h"

class OwnerVisit : public Visit {
public:
    static constexpr const char* TAG = "OwnerVisit";
    static constexpr const char* kName = "owner";

    OwnerVisit();

private:
    // Menu, its room-owner item, then the desk information drawn: the steps that open it.
    void openDeskInformation();
};
