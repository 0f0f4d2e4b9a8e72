// MenuVisit (`--visit menu`): opens the table menu with its button "bnt_menu", waits until the menu
// has slid down and stands still, saves menu_open.png, and closes it again with a touch on the bare
// table beside it; done once the menu is gone and its button takes touches again. Needs no scenario.
#pragma once

#include "app/driver/visits/Visit.h"

class MenuVisit : public Visit {
public:
    static constexpr const char* TAG = "MenuVisit";
    static constexpr const char* kName = "menu";

    MenuVisit();
};
