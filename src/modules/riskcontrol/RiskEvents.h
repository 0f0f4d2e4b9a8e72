// RiskEvents: how the table controller and the table view drive the all-in options controller
// (RiskController): the names of its panels and one call per event it handles, each dispatching the
// event on the bus with the payload that controller reads. The controller is made by the table view
// only on desks that allow an all-in option; where it was never made these events have no handler
// and nothing happens. Dispatch is synchronous; frame-loop thread only.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace RiskPanelName {
inline constexpr const char* riskRules = "riskRules";               // the rules (from the menu)
inline constexpr const char* riskMain = "riskMain";                 // the leader's choice
inline constexpr const char* riskBuyInsurance = "riskBuyInsurance"; // insurance purchase {isClick}
inline constexpr const char* riskPotocolPool = "riskPotocolPool";   // pot split proposal {isClick}
inline constexpr const char* riskMultipleCard = "riskMultipleCard"; // multi-run proposal {isClick}
inline constexpr const char* riskTips = "riskTips";                 // notices {type, ...}
inline constexpr const char* riskPoolSure = "riskPoolSure";         // consent to a split (z one higher)
inline constexpr const char* riskMultipleSure = "riskMultipleSure"; // consent to several runs
} // namespace RiskPanelName

class RiskEvents {
public:
    static constexpr const char* TAG = "RiskEvents";

    // SHOW_RISKCONTROLE_LAYER {name, parameters...}: opens the named panel unless one of that name is
    // open; `params` may be empty or an object, its `name` is set from `name`.
    static void showLayer(const std::string& name, nlohmann::json params = nlohmann::json::object());
    // REMOVE_RISKCONTROLE_LAYER {}: closes every open panel; with a name, {name}: that panel only.
    static void removeLayer(const std::optional<std::string>& name = std::nullopt);
    // BEGIN_RISKCONTROLE_COUNTDOWN (seconds, or nothing: the order's delay_time, else 25).
    static void beginCountdown(std::optional<int> seconds = std::nullopt);
    // END_RISKCONTROLE_COUNTDOWN: the countdown stops at 0.
    static void endCountdown();
    // PAUSE_RISKCONTROLE_ACTION: freezes the countdown.
    static void pauseAction();
    // RESUE_RISKCONTROLE_ACTION {time}: unfreezes at `time` (nothing: the frozen value).
    static void resumeAction(std::optional<int> time = std::nullopt);
    // REFUSE_PROTOCOL_ACTION: the opponent refused the split or the runs.
    static void refuseProtocol();
    // SHOW_REALACTION_BY_TIME: the open panels redraw the leader's live choice.
    static void showRealActionByTime();
    // RISK_ADD_DELAY_TIME (seconds): a time bank was granted; nothing or 0 or less closes every panel.
    static void addDelayTime(std::optional<int> seconds);
    // RISK_RESET_DATA_TIME (the order's resume_timer, or nothing): 0 makes the next countdown start
    // frozen.
    static void resetDataTime(std::optional<int> resumeTimer = std::nullopt);
};
