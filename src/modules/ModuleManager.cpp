/*
 * Builds the long-lived controllers, tracks which modules are shown and removes modules in bulk.
 * init has to run first: until then the controller pointers are null, which is why the bulk
 * methods test them. The show and hide events write _moduleTable, and judegeIsIngame and
 * removeExistView read it. Names are turned into controllers by controllerOf, so a flag under a
 * name it does not know is stored but has no effect on removal.
 */
#include "modules/ModuleManager.h"

#include "core/ET.h"
#include "framework/Ko.h"
#include "framework/event/Payload.h"
#include "modules/dialog/DialogController.h"
#include "modules/game/GameController.h"
#include "modules/game/oxacomponents/CardTypeInDesk.h"
#include "modules/game/oxacomponents/ChatInDesk.h"
#include "modules/game/oxacomponents/FaceInDesk.h"
#include "modules/game/oxacomponents/InviteInDesk.h"
#include "modules/game/oxacomponents/ProfitInDesk.h"
#include "modules/game/oxacomponents/RecordInDesk.h"
#include "modules/game/oxacomponents/RightInDesk.h"
#include "modules/global/GlobalController.h"
#include "modules/preload/PreloadController.h"

ModuleManager& ModuleManager::get() {
    static ModuleManager m;
    return m;
}

// Assigns a fresh record into the same static object. Its address stays the same, so references
// from get and the handlers that captured this in init still point to a live object.
void ModuleManager::reset() {
    get() = ModuleManager{};
}

void ModuleManager::init() {
    game = Controller::make<GameController>();
    global = Controller::make<GlobalController>();
    preload = Controller::make<PreloadController>();
    dialog = DialogController::make();
    cancelTable = {"game"};
    // init may run again, and a flag left from the previous run would report a module as shown
    // before its new controller has shown it.
    _moduleTable.clear();
    ProfitInDesk::install();
    RecordInDesk::install();
    CardTypeInDesk::install();
    RightInDesk::install();
    FaceInDesk::install();
    ChatInDesk::install();
    InviteInDesk::install();
    // The outer call fixes the flag value and returns the handler for one event. A payload that
    // yields no name is ignored.
    auto flag = [this](bool shown) {
        return [this, shown](const std::any& p) {
            if (const auto name = payload::text(p)) {
                _moduleTable[*name] = shown;
            }
        };
    };
    ko::event().addEvent(ET::MODULE_SHOW, flag(true));
    ko::event().addEvent(ET::MODULE_HIDE, flag(false));
    logd("module registry built", TAG);
}

bool ModuleManager::judegeIsIngame() const {
    // find is used because the method is const and must not insert an entry for a name that was
    // never shown.
    const auto it = _moduleTable.find("game");
    return it != _moduleTable.end() && it->second;
}

std::shared_ptr<Controller> ModuleManager::controllerOf(const std::string& name) const {
    if (name == "game") {
        return game;
    }
    if (name == "global") {
        return global;
    }
    if (name == "preload") {
        return preload;
    }
    return nullptr;
}

void ModuleManager::removeExistView() {
    // A copy: removing a module changes the flags.
    const auto flags = _moduleTable;
    for (const auto& [name, shown] : flags) {
        if (shown) {
            if (const auto c = controllerOf(name)) {
                c->remove();
            }
        }
    }
    // Runs whatever the flag of "global" says, after the loop has removed the shown modules.
    if (global) {
        global->removeExistView();
    }
}

// Goes by cancelTable and not by the shown flags, so a listed controller gets remove even if its
// module is hidden.
void ModuleManager::removeByCancellation() {
    for (const auto& name : cancelTable) {
        if (const auto c = controllerOf(name)) {
            c->remove();
        }
    }
}

void ModuleManager::initEvent() {
    // The casts give both pointers the common base type that the list needs. dialog is handled
    // separately because it is not a Controller.
    for (const auto& c :
         {std::static_pointer_cast<Controller>(game), std::static_pointer_cast<Controller>(global)}) {
        if (c) {
            c->initGlobalEvent();
        }
    }
    if (dialog) {
        dialog->initEvent();
    }
}

void ModuleManager::removeEvent() {
    for (const auto& c :
         {std::static_pointer_cast<Controller>(game), std::static_pointer_cast<Controller>(global)}) {
        if (c) {
            c->removeModuleEvent();
        }
    }
    if (dialog) {
        dialog->removeAllEvent();
    }
}

void ModuleManager::removeAllPopupWindow() {
    if (dialog) {
        dialog->remove();
    }
}
