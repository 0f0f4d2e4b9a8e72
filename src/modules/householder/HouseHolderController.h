// HouseHolderController: the room owner's controller. The table view makes one anew at each own
// entry, with itself as the parent of the owner's layers (without a parent they go on the dialog
// layer); it has no view of its own. It opens and closes the layers by name, at most one per name,
// each at z RISKORDER on the parent: "houseHolderMain" (HouseHolderMain, the desk information),
// "houseHolderSet" (HouseHolderSet, the owner's settings) and "houseHolderPauseGame"
// (HouseHolderPauseGame, which nothing opens).
//
// Events, registered for its whole life (a newer controller's registrations replace an older one's):
//   SHOW_HOUSEHOLDER_LAYER {name, remainTime?}: opens that layer unless it is open; other names and
//       payloads without a name are ignored.
//   REMOVE_HOUSEHOLDER_LAYER {name} or {}: closes that layer, or every open one.
//   HOUSEHOLDER_PAUSE_GAME: the open desk information layer redraws its pause button.
//   HOUSEHOLDER_SET_GAME_LEFTTIME "HH:MM:SS": handed to every open layer, and kept: a layer opened
//       later gets the last one before it goes on screen (the table controller sends the clock as it
//       stands when it makes the view's new controller, then at every tick).
//   HOUSEHOLDER_SETTINE_DESK_INFO (the settings push's NetResponse): compares the push with the desk
//       model as it stands and notes the changes in order (range, time bought, entry approval, buy-in
//       approval); each change with something to tell gets the next toast slot, 0.1 s after the push
//       and 1.5 s apart, as delayed calls on the overlay (they show even if the table goes); the
//       range's slot also closes the buy-in popup. At once the desk model takes the push (through
//       the table's host), the open information layer relabels, the table view renews its buy-in
//       authorization prompts, and time bought restarts the desk clock (RESET_DESK_LEFTTIME with the
//       new remaining seconds).
// A big blind of 0 or a room without a record leaves the range toast out (logged) instead of
// dividing by it. A controller made anew takes the layers of its predecessor off the parent (found by
// name), so that none stays on screen unreachable; the table view's removal takes the open ones with
// it. It holds its parent through a ViewHandle and does nothing once that view is gone. Frame-loop
// thread only.
#pragma once

#include "engine/core/Node.h"
#include "framework/vc/Controller.h"
#include "framework/vc/ViewHandle.h"
#include "modules/householder/HouseHolderView.h"

#include <nlohmann/json.hpp>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct NetResponse;

class HouseHolderController : public Controller {
public:
    static constexpr const char* TAG = "HouseHolderController";
    static constexpr int RISKORDER = 5000;
    static constexpr float FIRST_TOAST = 0.1f;
    static constexpr float TOAST_GAP = 1.5f;
    static constexpr double TOAST_TIME = 1.5;

    // The layer names, in their order.
    static const std::array<const char*, 3>& listName();

    // `parent`: the table view; null: the dialog layer.
    explicit HouseHolderController(const std::shared_ptr<eng::Node>& parent);

    void initGlobalEvent() override;
    const char* tag() const override { return TAG; }

    // The parent while it is alive and in the scene, else nothing.
    std::shared_ptr<eng::Node> parent() const { return parent_.lock(); }
    // The open layer of a name, else nothing.
    std::shared_ptr<HouseHolderView> openLayer(const std::string& name) const;

private:
    void showLayer(const nlohmann::json& args);
    // "" closes every open layer.
    void removeLayer(const std::string& name);
    void settingDeskInfo(const NetResponse& rsp);

    ViewHandle<eng::Node> parent_;
    std::map<std::string, std::weak_ptr<HouseHolderView>> open_;
    std::optional<std::string> leftTime_; // the last desk-clock text
};
