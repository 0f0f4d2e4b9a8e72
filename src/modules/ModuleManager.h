// ModuleManager: the module registry. init constructs, in this order, the table controller, the
// overlay controller, the preload controller and the popup registry (each registering its whole-run
// events), then registers MODULE_SHOW and MODULE_HIDE, which keep the shown flags by module name.
// Other modules reach the controllers through its fields. One record per run of the entry (init
// replaces the old controllers). Frame-loop thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class Controller;
class GameController;
class GlobalController;
class PreloadController;
class DialogController;

struct ModuleManager {
    static constexpr const char* TAG = "ModuleManager";

    std::shared_ptr<GameController> game;
    std::shared_ptr<GlobalController> global;
    std::shared_ptr<PreloadController> preload;
    std::shared_ptr<DialogController> dialog;
    std::vector<std::string> cancelTable;
    // Shown flags by module name; a name never shown counts as not shown.
    std::map<std::string, bool> _moduleTable;

    void init();
    bool judegeIsIngame() const;
    // Removes every shown module, then lets the overlay remove its own views.
    void removeExistView();
    void removeByCancellation();
    // Re-register or unregister the events of the table, overlay and popup controllers; close every
    // popup and unregister the registry's events. Nothing in the system calls them.
    void initEvent();
    void removeEvent();
    void removeAllPopupWindow();

    // The controller of a module name ("game", "global", "preload"), or nothing.
    std::shared_ptr<Controller> controllerOf(const std::string& name) const;

    static ModuleManager& get();
    static void reset();
};
