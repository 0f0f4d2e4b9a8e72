#include "app/driver/visits/PanelsVisit.h"

#include "app/driver/SceneProbe.h"
#include "engine/core/Node.h"
#include "engine/services/HttpClient.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

namespace {

// The panels, named after their classes.
constexpr const char* kProfit = "ProfitInDesk";
constexpr const char* kRight = "RightInDesk";
constexpr const char* kRecord = "RecordInDesk";
constexpr const char* kChart = "CardTypeInDesk";
// The share sheet, by its name in the popup registry.
constexpr const char* kShareSheet = "share";
// Right of the statistics (the left 500 points) and left of the right-hand panels: the panel's own
// backdrop, whose touch closes it.
constexpr eng::Vec2 kRightOfLeftPanel{640, 300};
constexpr eng::Vec2 kLeftOfRightPanel{80, 300};

// A panel is in its place once it and the table view it slides with stand still.
bool inPlace(const char* panel) {
    const auto node = SceneProbe::find(panel);
    if (!node || !node->isRunning() || !node->isVisibleInTree() || node->getNumberOfRunningActions() != 0) {
        return false;
    }
    const eng::Node* view = node->getParent();
    return view && view->getNumberOfRunningActions() == 0;
}

// A widget of the quick menu.
std::shared_ptr<eng::Node> ofQuickMenu(const char* name) {
    const auto menu = SceneProbe::find(kRight);
    return menu ? SceneProbe::find(name, menu) : nullptr;
}

// A drawn page shows its rows' default heads until their portraits land: a download lands when its
// transfer ends, a cached file is handed over on one of the next frames.
constexpr int kHeadFrames = 3;

bool noHeadDownloads() {
    return eng::HttpClient::getInstance().pendingCount() == 0;
}

// The records' page label ("current/total").
std::string pageLabel() {
    const auto label = std::dynamic_pointer_cast<eng::ui::Text>(SceneProbe::find("lbl_page"));
    return label ? label->getString() : std::string();
}

} // namespace

PanelsVisit::PanelsVisit(const char* name) : Visit(name) {
    const std::string which = name;
    if (which == kStatistics) {
        step(
            "statistics button to press",
            [] { return SceneProbe::pressable(SceneProbe::find("bnt_rt_record")); },
            [this] { tap(SceneProbe::find("bnt_rt_record")); });
        step(
            "statistics drawn", [] { return inPlace(kProfit); }, [this] { screenshot("statistics.png"); });
        closeBeside(kProfit, kRightOfLeftPanel);
        return;
    }
    records_ = which == kRecords;
    openQuickMenu();
    if (which == kQuick) {
        step(
            "quick menu drawn", [] { return true; }, [this] { screenshot("quick_menu.png"); });
        // The own head closes the menu and opens the own card.
        step(
            "own head of the quick menu, no popup open",
            [] { return popups().empty() && SceneProbe::pressable(ofQuickMenu("img_head_bg")); },
            [this] { tap(ofQuickMenu("img_head_bg")); });
        closePopup(kCardPopup, "own card", "card_own.png");
        openQuickMenu();
        // The share button likewise closes the menu and opens the share sheet.
        step(
            "share button of the quick menu, no popup open",
            [] { return popups().empty() && SceneProbe::pressable(ofQuickMenu("btn_share")); },
            [this] { tap(ofQuickMenu("btn_share")); });
        closePopup(kShareSheet, "share sheet", "share_sheet.png");
        return;
    }
    const auto before = std::make_shared<std::string>();
    step(
        "records button of the quick menu",
        [] { return SceneProbe::pressable(SceneProbe::find("btn_record")); },
        [this] { tap(SceneProbe::find("btn_record")); });
    const auto frames = std::make_shared<int>(0);
    step(
        "records drawn with their heads",
        [frames] {
            return inPlace(kRecord) && !SceneProbe::find(kRight) && ++*frames > kHeadFrames &&
                   noHeadDownloads();
        },
        [this, frames] {
            *frames = 0;
            screenshot("records.png");
        });
    step(
        "previous page button", [] { return SceneProbe::pressable(SceneProbe::find("btn_record2")); },
        [this, before] {
            *before = pageLabel();
            tap(SceneProbe::find("btn_record2"));
        });
    step(
        "previous page drawn with its heads",
        [before, frames] {
            return inPlace(kRecord) && !pageLabel().empty() && pageLabel() != *before &&
                   ++*frames > kHeadFrames && noHeadDownloads();
        },
        [this] { screenshot("records_page1.png"); });
    step(
        "return button", [] { return SceneProbe::pressable(SceneProbe::find("btn_return")); },
        [this] { tap(SceneProbe::find("btn_return")); });
    step(
        "chart button of the quick menu",
        [] { return !SceneProbe::find(kRecord) && SceneProbe::pressable(SceneProbe::find("btn_card_type")); },
        [this] { tap(SceneProbe::find("btn_card_type")); });
    step(
        "chart drawn", [] { return inPlace(kChart) && !SceneProbe::find(kRight); },
        [this] { screenshot("hand_chart.png"); });
    closeBeside(kChart, kLeftOfRightPanel);
}

int PanelsVisit::handsBefore() const {
    return records_ ? kRecordsHandsBefore : Visit::handsBefore();
}

void PanelsVisit::openQuickMenu() {
    step(
        "side tab to press, no popup open",
        [] { return popups().empty() && SceneProbe::pressable(SceneProbe::find("btn_showrightpanel")); },
        [this] { tap(SceneProbe::find("btn_showrightpanel")); });
    step("quick menu drawn", [] { return inPlace(kRight); });
}

void PanelsVisit::closeBeside(const char* panel, const eng::Vec2& at) {
    step(
        "table beside the panel", [] { return true; }, [this, at] { tapAt(at); });
    step(std::string(panel) + " closed", [panel] { return !SceneProbe::find(panel); });
}

void PanelsVisit::closePopup(const char* popup, const std::string& what, const char* picture) {
    step(
        what + " popped in over the other popups, the quick menu gone",
        [popup] {
            const auto node = SceneProbe::find(popup);
            return settled(node) && onTop(node) && !SceneProbe::find(kRight);
        },
        [this, picture] { screenshot(picture); });
    step(
        what + " with no popup over it, for a touch on its backdrop",
        [popup] { return onTop(SceneProbe::find(popup)); }, [this] { tapAt(kAbovePopup); });
    step(what + " closed after the touch on its backdrop", [popup] { return !SceneProbe::find(popup); });
}
