// HouseHolderController: the room owner's controller. The table view makes one anew at each own
// entry, with the table view as the parent of the owner's layers (z 5000); it never makes a view and
// is never torn down, and a newer controller takes the events over from an older one. It registers,
// for its whole life, SHOW_HOUSEHOLDER_LAYER, REMOVE_HOUSEHOLDER_LAYER, HOUSEHOLDER_PAUSE_GAME,
// HOUSEHOLDER_RESUME_GAME, HOUSEHOLDER_SETTINE_DESK_INFO and HOUSEHOLDER_SET_GAME_LEFTTIME. This
// version has no layers yet: SHOW_HOUSEHOLDER_LAYER {name "houseHolderMain"} (the menu's desk
// information) puts up a labelled stand-in (PlaceholderLayer) at z 5000, once while it is open, and
// REMOVE_HOUSEHOLDER_LAYER {name} or {} takes it off; every other event and name is only logged. It
// holds its parent through a ViewHandle and does nothing once that view is gone. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"
#include "framework/vc/Controller.h"
#include "framework/vc/ViewHandle.h"

#include <memory>
#include <string>

class HouseHolderController : public Controller {
public:
    static constexpr const char* TAG = "HouseHolderController";
    static constexpr int RISKORDER = 5000;

    explicit HouseHolderController(const std::shared_ptr<eng::Node>& parent) : parent_(parent) {}

    void initGlobalEvent() override;
    const char* tag() const override { return TAG; }

    // The view while it is alive and in the scene, else nothing.
    std::shared_ptr<eng::Node> parent() const { return parent_.lock(); }
    // The open stand-in of a layer name, else nothing.
    std::shared_ptr<eng::Node> openLayer(const std::string& name) const;

private:
    ViewHandle<eng::Node> parent_;
    std::weak_ptr<eng::Node> standIn_; // the desk information layer's stand-in while it is open
};
