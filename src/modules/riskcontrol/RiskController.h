// RiskController: the all-in options controller. The table view makes one anew at each own entry on
// desks that allow an all-in option, with the table view as the parent of its panels; it never makes
// a view and is never torn down, and because the bus keeps one handler per event a newer controller
// takes every event over from an older one. It registers, for its whole life, SHOW_RISKCONTROLE_LAYER,
// REMOVE_RISKCONTROLE_LAYER, BEGIN_RISKCONTROLE_COUNTDOWN, END_RISKCONTROLE_COUNTDOWN,
// PAUSE_RISKCONTROLE_ACTION, RESUE_RISKCONTROLE_ACTION, REFUSE_PROTOCOL_ACTION,
// SHOW_REALACTION_BY_TIME, RISK_ADD_DELAY_TIME and RISK_RESET_DATA_TIME (raised through RiskEvents).
// This version has no panels yet: SHOW_RISKCONTROLE_LAYER {name "riskRules"} (the menu's all-in
// rules) puts up a labelled stand-in (PlaceholderLayer) at z 5000, once while it is open, and
// REMOVE_RISKCONTROLE_LAYER {name "riskRules"}, {} or nothing takes it off; every other event and
// name is only logged. It holds its parent through a ViewHandle and does nothing once that view is
// gone. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"
#include "framework/vc/Controller.h"
#include "framework/vc/ViewHandle.h"

#include <memory>
#include <string>

class RiskController : public Controller {
public:
    static constexpr const char* TAG = "RiskController";
    static constexpr int RISKORDER = 5000;

    explicit RiskController(const std::shared_ptr<eng::Node>& parent) : parent_(parent) {}

    void initGlobalEvent() override;
    const char* tag() const override { return TAG; }

    // The view while it is alive and in the scene, else nothing.
    std::shared_ptr<eng::Node> parent() const { return parent_.lock(); }
    // The open stand-in of a panel name, else nothing.
    std::shared_ptr<eng::Node> openPanel(const std::string& name) const;

private:
    ViewHandle<eng::Node> parent_;
    std::weak_ptr<eng::Node> standIn_; // the rules panel's stand-in while it is open
};
