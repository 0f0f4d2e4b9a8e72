#include "app/driver/visits/OwnerVisit.h"

#include "app/driver/SceneProbe.h"
#include "engine/core/Node.h"

namespace {

constexpr const char* kMenuButton = "bnt_menu";
constexpr const char* kMenu = "Menu";
constexpr const char* kMain = "houseHolderMain";
constexpr const char* kSet = "houseHolderSet";
// The menu's room-owner item is its button tagged with the item's number.
constexpr int kOwnerItemTag = 6;
// The overlay, named after its class, and the z of the toasts on it.
constexpr const char* kOverlay = "GlobalView";
constexpr int kToastZ = 99999999;

std::shared_ptr<eng::Node> ownerItem() {
    const auto menu = SceneProbe::find(kMenu);
    return menu ? menu->getChildByTag(kOwnerItemTag) : nullptr;
}

std::shared_ptr<eng::Node> in(const char* layer, const char* name) {
    const auto root = SceneProbe::find(layer);
    return root ? SceneProbe::find(name, root) : nullptr;
}

// The pause button in the mode that resumes (its resume picture drawn).
bool resumeShown() {
    const auto button = in(kMain, "btn_pause");
    const auto resume = button ? SceneProbe::find("img2", button) : nullptr;
    return resume != nullptr;
}

// A toast faded in (or nearly) on the overlay.
bool toastShown() {
    const auto overlay = SceneProbe::find(kOverlay);
    if (!overlay) {
        return false;
    }
    for (const auto& child : overlay->getChildren()) {
        if (child->getLocalZOrder() == kToastZ && child->getDisplayedOpacity() > 200) {
            return true;
        }
    }
    return false;
}

} // namespace

OwnerVisit::OwnerVisit() : Visit(kName) {
    openDeskInformation();
    step(
        "desk information with its pause button",
        [] { return SceneProbe::pressable(in(kMain, "btn_pause")); },
        [this] {
            screenshot("owner_info.png");
            tap(in(kMain, "btn_pause"));
        });
    step("pause button turned to resume after the pause", resumeShown);
    step(
        "resume button taking touches once the desk stopped",
        [] { return resumeShown() && SceneProbe::pressable(in(kMain, "btn_pause")); },
        [this] {
            screenshot("owner_paused.png");
            tap(in(kMain, "btn_set"));
        });
    step(
        "settings drawn with their range",
        [] { return settled(SceneProbe::find(kSet)) && in(kSet, "btn_slider2"); },
        [this] {
            screenshot("owner_settings.png");
            // One step of the range is a seventh of its track; up, or down from the top end.
            const eng::Vec2 thumb = SceneProbe::centre(*in(kSet, "btn_slider2"));
            const eng::Vec2 start = SceneProbe::centre(*in(kSet, "point_slider_start"));
            const eng::Vec2 end = SceneProbe::centre(*in(kSet, "point_slider_end"));
            const float stepX = (end.x - start.x) / 7;
            const float to = thumb.x + stepX <= end.x + 1 ? thumb.x + stepX : thumb.x - stepX;
            context().finger->drag(thumb, {to, thumb.y}, 8);
        });
    step(
        "confirm taking touches after the range changed",
        [] { return SceneProbe::pressable(in(kSet, "btn_goumaibaoxian")); },
        [this] { tap(in(kSet, "btn_goumaibaoxian")); });
    step(
        "range toast after the confirm",
        [] { return !SceneProbe::find(kSet) && !SceneProbe::find(kMain) && toastShown(); },
        [this] { screenshot("owner_settings_applied.png"); });
    openDeskInformation();
    step(
        "resume button on the desk information",
        [] { return resumeShown() && SceneProbe::pressable(in(kMain, "btn_pause")); },
        [this] { tap(in(kMain, "btn_pause")); });
    step(
        "pause button back after the restart",
        [] { return SceneProbe::pressable(in(kMain, "btn_pause")) && !resumeShown(); },
        [this] {
            tapAt({20, 20});
        });
    step("desk information closed by its backdrop", [] { return !SceneProbe::find(kMain); });
}

void OwnerVisit::openDeskInformation() {
    step(
        "menu button to press", [] { return SceneProbe::pressable(SceneProbe::find(kMenuButton)); },
        [this] { tap(SceneProbe::find(kMenuButton)); });
    step(
        "room owner's item of the open menu",
        [] { return settled(SceneProbe::find(kMenu)) && SceneProbe::pressable(ownerItem()); },
        [this] { tap(ownerItem()); });
    // The menu slides away while the desk query is answered: the layer is shot once it has gone.
    step("desk information drawn, the menu gone",
         [] { return settled(SceneProbe::find(kMain)) && !SceneProbe::find(kMenu); });
}
