// RiskController: the all-in options controller, the one owner of the all-in panels and of the
// countdown they share. It has no view: it opens and closes the panels of its registry
// (RiskPanelTable) by name on bus events, keeps at most one panel per name, and runs one 1-second
// countdown whose every step it hands to the open panels, with pause, resume, freeze and time-bank
// restarts. It decides nothing: the server decides, the panels ask, the controller routes and times.
//
// Made by the table view at each own entry on desks that allow an all-in option, with the view as the
// parent of its panels (the dialog layer when none is given). At construction it adds its countdown
// node to the parent; make<> then registers SHOW_RISKCONTROLE_LAYER, REMOVE_RISKCONTROLE_LAYER,
// BEGIN_RISKCONTROLE_COUNTDOWN, END_RISKCONTROLE_COUNTDOWN, PAUSE_RISKCONTROLE_ACTION,
// RESUE_RISKCONTROLE_ACTION, REFUSE_PROTOCOL_ACTION, SHOW_REALACTION_BY_TIME, RISK_ADD_DELAY_TIME and
// RISK_RESET_DATA_TIME (raised through RiskEvents) for its whole life. The bus keeps one handler per
// event, so a newer controller takes every event over; it also retires the one before it, whose
// panels close and whose countdown stops, so that of two controllers made in turn only the second acts.
// The parent is held weakly: once the view is released nothing is added to it (an open asks nothing
// of a released view) and a start only relabels, as the countdown node went with the view.
//
// Every step that reaches the open panels (labels, time-out, live choice, close-all) visits them in
// registry order over a copy of the open panels taken before the first call, skipping any that an
// earlier call closed: panels close themselves (and each other) in timeOutHandler.
//
// Countdown states: idle (never started or ended, leftTime 0), running (one repeating 1-second step on
// the countdown node: leftTime drops by 1, every open panel is labelled, and at 0 or below every open
// panel times out once and the step stops), frozen (pauseStatus: labels only). A Resume without a time
// when no pause saved one counts as 0 (toast, close all). Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"
#include "framework/vc/Controller.h"
#include "framework/vc/ViewHandle.h"
#include "modules/riskcontrol/RiskPanelTable.h"

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class RiskController : public Controller {
public:
    static constexpr const char* TAG = "RiskController";
    static constexpr float TICK = 1.0f;

    // `parent`: the node the panels are added to; nothing: the dialog layer.
    explicit RiskController(const std::shared_ptr<eng::Node>& parent);

    void initGlobalEvent() override;
    const char* tag() const override { return TAG; }

    // --- the events' effects ---
    // SHOW_RISKCONTROLE_LAYER: opens the named panel with the parameters (leftTime written here).
    void open(nlohmann::json params);
    // REMOVE_RISKCONTROLE_LAYER: that panel, or every open one.
    void close(const std::optional<std::string>& name = std::nullopt);
    // BEGIN_RISKCONTROLE_COUNTDOWN and the restarts: nothing given: the order's delay_time, else 25.
    void start(std::optional<int> seconds, bool silent);
    void end();
    void pause();
    void resume(std::optional<int> time);
    void refusal();
    void liveChoice();
    void timeBank(std::optional<int> seconds);
    void freezeSetting(std::optional<int> resumeTimer);

    // --- state ---
    // The parent while it is alive and in the scene, else nothing.
    std::shared_ptr<eng::Node> parent() const { return parent_.lock(); }
    // The open panel of a name, else nothing.
    std::shared_ptr<RiskPanel> openPanel(const std::string& name) const;
    std::optional<int> leftTime() const { return leftTime_; }
    std::optional<int> pauseTime() const { return pauseTime_; }
    bool pauseStatus() const { return pauseStatus_; }
    // The 1-second step runs.
    bool ticking() const;

private:
    std::vector<std::shared_ptr<RiskPanel>> openPanels() const;
    void visit(const std::function<void(RiskPanel&)>& f) const;
    void tick();
    void stopTick();
    void retire();

    ViewHandle<eng::Node> parent_;
    std::weak_ptr<eng::Node> countdown_;
    std::optional<int> leftTime_;
    std::optional<int> pauseTime_;
    bool pauseStatus_ = false;
    bool retired_ = false;
    std::array<std::weak_ptr<RiskPanel>, RiskPanelTable::kSize> slots_;
};
