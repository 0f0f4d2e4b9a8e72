// PanelsVisit: the side panels of the table, as a person opens them. `--visit statistics`: the
// statistics button "bnt_rt_record", the desk statistics once they stand still (statistics.png),
// closed with a touch on the table beside them. `--visit quick`: the side tab "btn_showrightpanel",
// the quick menu (quick_menu.png), its own head, which closes the menu and opens the own card
// (card_own.png, closed on its backdrop), the side tab again and the menu's share button, which closes
// the menu and opens the share sheet (share_sheet.png, closed on its backdrop). `--visit records`,
// once two own results are settled (so that there are pages to turn): the side tab, the quick menu's
// records button, the records once drawn (records.png, the latest hand), the previous page
// (records_page1.png), each once its rows' portraits have landed, the return button back to the quick menu,
// its chart button, the chart with the own hand's row marked (hand_chart.png), closed with a touch on it. The
// side tab, and each touch in the quick menu or on a popup, waits while a popup (the straddle window of a
// hand's start) lies over it. Each visit ends with the table bare again. Needs no scenario.
#pragma once

#include "app/driver/visits/Visit.h"

class PanelsVisit : public Visit {
public:
    static constexpr const char* TAG = "PanelsVisit";
    static constexpr const char* kStatistics = "statistics";
    static constexpr const char* kQuick = "quick";
    static constexpr const char* kRecords = "records";

    static constexpr int kRecordsHandsBefore = 2;

    explicit PanelsVisit(const char* name);
    int handsBefore() const override;

private:
    void openQuickMenu();
    void closeBeside(const char* panel, const eng::Vec2& at);
    // The popup of that registry name (`what` in the give-up lines) popped in, saved under
    // `picture`, closed on its backdrop.
    void closePopup(const char* popup, const std::string& what, const char* picture);

    bool records_ = false;
};
