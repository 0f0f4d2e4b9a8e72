#include "app/driver/visits/PanelsVisit.h"

#include "app/driver/SceneProbe.h"
#include "engine/core/Node.h"

#include <string>

namespace {

// The panels, named after their classes.
constexpr const char* kProfit = "ProfitInDesk";
constexpr const char* kRight = "RightInDesk";
constexpr const char* kRecord = "RecordInDesk";
constexpr const char* kChart = "CardTypeInDesk";
// Right of the statistics (the left 500 points) and left of the right-hand panels: the panel's own
// backdrop, whose touch closes it.
constexpr eng::Vec2 kRightOfLeftPanel{640, 300};
constexpr eng::Vec2 kLeftOfRightPanel{80, 300};

} // namespace

PanelsVisit::PanelsVisit(const char* name) : Visit(name) {
    const std::string which = name;
    if (which == kStatistics) {
        step(
            "statistics button to press",
            [] { return SceneProbe::pressable(SceneProbe::find("bnt_rt_record")); },
            [this] { tap(SceneProbe::find("bnt_rt_record")); });
        step(
            "statistics drawn", [] { return settled(SceneProbe::find(kProfit)); },
            [this] { screenshot("statistics.png"); });
        closeBeside(kProfit, kRightOfLeftPanel);
        return;
    }
    openQuickMenu();
    if (which == kQuick) {
        step(
            "quick menu drawn", [] { return true; }, [this] { screenshot("quick_menu.png"); });
        closeBeside(kRight, kLeftOfRightPanel);
        return;
    }
    step(
        "records button of the quick menu",
        [] { return SceneProbe::pressable(SceneProbe::find("btn_record")); },
        [this] { tap(SceneProbe::find("btn_record")); });
    step(
        "records drawn", [] { return settled(SceneProbe::find(kRecord)) && !SceneProbe::find(kRight); },
        [this] { screenshot("records.png"); });
    step(
        "previous page button", [] { return SceneProbe::pressable(SceneProbe::find("btn_record2")); },
        [this] { tap(SceneProbe::find("btn_record2")); });
    step(
        "previous page drawn", [] { return settled(SceneProbe::find(kRecord)); },
        [this] { screenshot("records_page1.png"); });
    step(
        "return button", [] { return SceneProbe::pressable(SceneProbe::find("btn_return")); },
        [this] { tap(SceneProbe::find("btn_return")); });
    step(
        "chart button of the quick menu",
        [] { return !SceneProbe::find(kRecord) && SceneProbe::pressable(SceneProbe::find("btn_card_type")); },
        [this] { tap(SceneProbe::find("btn_card_type")); });
    step(
        "chart drawn", [] { return settled(SceneProbe::find(kChart)) && !SceneProbe::find(kRight); },
        [this] { screenshot("hand_chart.png"); });
    closeBeside(kChart, kLeftOfRightPanel);
}

void PanelsVisit::openQuickMenu() {
    step(
        "side tab to press", [] { return SceneProbe::pressable(SceneProbe::find("btn_showrightpanel")); },
        [this] { tap(SceneProbe::find("btn_showrightpanel")); });
    step("quick menu drawn", [] { return settled(SceneProbe::find(kRight)); });
}

void PanelsVisit::closeBeside(const char* panel, const eng::Vec2& at) {
    step(
        "table beside the panel", [] { return true; }, [this, at] { tapAt(at); });
    step(std::string(panel) + " closed", [panel] { return !SceneProbe::find(panel); });
}
