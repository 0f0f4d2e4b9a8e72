// GameConstants: the kinds of the table self-check with the descriptions its report lines carry, and
// shared z-orders. One instance, made when the common group loads (it reads the window width to
// centre its layout values). Read-only after construction.
#pragma once

#include <string>

class GameConstants {
public:
    static constexpr const char* TAG = "GameConstants";

    static constexpr int CHECKUI_USERS = 0;
    static constexpr int CHECKUI_SHARE_CARDS = 1;
    static constexpr int CHECKUI_HANDCARDS = 2;
    static constexpr int CHECKUI_CHIPS = 3;
    static constexpr int CHECKUI_OTHER_HANDCARDS = 4;

    static constexpr int WAITZ = 9;
    static constexpr int MENU_ZORDER = 12;

    static constexpr int DESK_CARD_Z = 1;
    static constexpr int DEALER_Z = 0;
    static constexpr int CHIP_HEAP_Z = 1;
    static constexpr int SPECIAL_CARDTYPE_Z = 2;
    static constexpr int LOWER_USER_Z = 2;
    static constexpr int USER_LIST_Z = 3;
    static constexpr int CARDTYPE_HELP_Z = 5;
    static constexpr int MOVEING_Z = 8;
    static constexpr int DIALOG_Z = 10;
    static constexpr int DIALOG2_Z = 11;
    static constexpr int DESK_OFFSET = -10;

    explicit GameConstants(double windowWidth = 750) : centreX(windowWidth / 2) {}

    // The description of a self-check kind; "未知类型" for any other value.
    static std::string getUICheckTypeDescription(int kind);

    double centreX; // the window's centre, on which the layout values are centred
};
