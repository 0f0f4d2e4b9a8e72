/*
 * Turns each call into one event on the shared bus. Depending on the event, the payload is a JSON
 * object whose fields are found by key, a bare int, or an empty std::any. Nothing is stored here,
 * so any order between calls matters only to whoever handles the events.
 */
#include "modules/riskcontrol/RiskEvents.h"

#include "core/ET.h"
#include "framework/Ko.h"

#include <any>

namespace {
// One-value events carry the value itself; without a value, no payload.
std::any valueOrNothing(std::optional<int> v) {
    // The test is for presence, not for a non-zero value: a 0 passed to resetDataTime() travels as
    // 0, and only a missing value gives the empty payload.
    return v ? std::any(*v) : std::any();
}
} // namespace

void RiskEvents::showLayer(const std::string& name, nlohmann::json params) {
    // Writing a key into an array or a scalar would throw, so anything but an object is replaced
    // and its content dropped.
    if (!params.is_object()) {
        params = nlohmann::json::object();
    }
    // Written last, so a "name" already in params is overwritten.
    params["name"] = name;
    ko::event().dispatchEvent(ET::SHOW_RISKCONTROLE_LAYER, params);
}

void RiskEvents::removeLayer(const std::optional<std::string>& name) {
    nlohmann::json p = nlohmann::json::object();
    if (name) {
        p["name"] = *name;
    }
    ko::event().dispatchEvent(ET::REMOVE_RISKCONTROLE_LAYER, p);
}

void RiskEvents::beginCountdown(std::optional<int> seconds) {
    ko::event().dispatchEvent(ET::BEGIN_RISKCONTROLE_COUNTDOWN, valueOrNothing(seconds));
}

void RiskEvents::endCountdown() {
    ko::event().dispatchEvent(ET::END_RISKCONTROLE_COUNTDOWN, std::any());
}

void RiskEvents::pauseAction() {
    ko::event().dispatchEvent(ET::PAUSE_RISKCONTROLE_ACTION, std::any());
}

void RiskEvents::resumeAction(std::optional<int> time) {
    nlohmann::json p = nlohmann::json::object();
    if (time) {
        p["time"] = *time;
    }
    ko::event().dispatchEvent(ET::RESUE_RISKCONTROLE_ACTION, p);
}

void RiskEvents::refuseProtocol() {
    ko::event().dispatchEvent(ET::REFUSE_PROTOCOL_ACTION, std::any());
}

void RiskEvents::showRealActionByTime() {
    ko::event().dispatchEvent(ET::SHOW_REALACTION_BY_TIME, std::any());
}

void RiskEvents::addDelayTime(std::optional<int> seconds) {
    ko::event().dispatchEvent(ET::RISK_ADD_DELAY_TIME, valueOrNothing(seconds));
}

void RiskEvents::resetDataTime(std::optional<int> resumeTimer) {
    ko::event().dispatchEvent(ET::RISK_RESET_DATA_TIME, valueOrNothing(resumeTimer));
}
