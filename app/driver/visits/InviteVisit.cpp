#include "app/driver/visits/InviteVisit.h"

#include "app/driver/SceneProbe.h"
#include "engine/core/Node.h"

#include <memory>

namespace {

// The seat-area invite button and the panel, named after their classes.
constexpr const char* kButton = "UserInviteBtn";
constexpr const char* kPanel = "InviteInDesk";
// Left of the panel (the right 500 points): its backdrop, whose touch closes it.
constexpr eng::Vec2 kLeftOfPanel{120, 667};

// In place once it and the table view it slides with stand still, and its fade has ended.
bool inPlace() {
    const auto node = SceneProbe::find(kPanel);
    if (!node || !node->isRunning() || !node->isVisibleInTree() || node->getNumberOfRunningActions() != 0) {
        return false;
    }
    const auto& kids = node->getChildren();
    const eng::Node* view = node->getParent();
    return view && view->getNumberOfRunningActions() == 0 && !kids.empty() &&
           kids.front()->getNumberOfRunningActions() == 0;
}

} // namespace

InviteVisit::InviteVisit() : Visit(kName) {
    step(
        "free seat's invite button", [] { return SceneProbe::pressable(SceneProbe::find(kButton)); },
        [this] { tap(SceneProbe::find(kButton)); });
    step("invite panel slid in", inPlace, [this] { screenshot("invite.png"); });
    step(
        "table beside the panel", [] { return true; }, [this] { tapAt(kLeftOfPanel); });
    step("invite panel closed after the touch beside it", [] { return !SceneProbe::find(kPanel); });
}
