#include "app/driver/visits/MenuVisit.h"

#include "app/driver/SceneProbe.h"
#include "engine/core/Node.h"

namespace {

constexpr const char* kButton = "bnt_menu";
// The menu layer, named after its class.
constexpr const char* kMenu = "Menu";
// Below the dropped menu, between the seats and above the own action bar: the table's felt, where a
// touch reaches the table view itself (which closes the menu) and nothing else.
constexpr eng::Vec2 kBareTable{375, 667};

} // namespace

MenuVisit::MenuVisit() : Visit(kName) {
    step(
        "menu button to press", [] { return SceneProbe::pressable(SceneProbe::find(kButton)); },
        [this] { tap(SceneProbe::find(kButton)); });
    step(
        "menu drawn after the touch on its button", [] { return settled(SceneProbe::find(kMenu)); },
        [this] { screenshot("menu_open.png"); });
    step(
        "table beside the open menu", [] { return true; }, [this] { tapAt(kBareTable); });
    step("menu closed after the touch beside it",
         [] { return !SceneProbe::find(kMenu) && SceneProbe::pressable(SceneProbe::find(kButton)); });
}
