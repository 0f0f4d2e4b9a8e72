// HouseHolderController: the room owner's controller. The table view makes one anew at each own
// entry, with the table view as the parent of the owner's layers (z 5000); it never makes a view and
// is never torn down, and a newer controller takes the events over from an older one. It registers,
// for its whole life, SHOW_HOUSEHOLDER_LAYER, REMOVE_HOUSEHOLDER_LAYER, HOUSEHOLDER_PAUSE_GAME,
// HOUSEHOLDER_RESUME_GAME, HOUSEHOLDER_SETTINE_DESK_INFO and HOUSEHOLDER_SET_GAME_LEFTTIME. This
// version has no layers yet: it logs each event it hears. It holds its parent through a ViewHandle and does
// nothing once that view is gone. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"
#include "framework/vc/Controller.h"
#include "framework/vc/ViewHandle.h"

#include <memory>

class HouseHolderController : public Controller {
public:
    static constexpr const char* TAG = "HouseHolderController";
    static constexpr int RISKORDER = 5000;

    explicit HouseHolderController(const std::shared_ptr<eng::Node>& parent) : parent_(parent) {}

    void initGlobalEvent() override;
    const char* tag() const override { return TAG; }

    // The view while it is alive and in the scene, else nothing.
    std::shared_ptr<eng::Node> parent() const { return parent_.lock(); }

private:
    ViewHandle<eng::Node> parent_;
};
