#include "modules/riskcontrol/RiskPanel.h"

#include "common/Display.h"
#include "engine/core/Director.h"
#include "modules/riskcontrol/RiskEvents.h"

RiskPanel::RiskPanel(std::string name, nlohmann::json params)
    : name_(std::move(name)), params_(params.is_object() ? std::move(params) : nlohmann::json::object()) {
    setContentSize(eng::Director::getInstance()->getWinSize());
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

void RiskPanel::chanageTimeLabel(int, bool) {}
void RiskPanel::timeOutHandler() {}
void RiskPanel::showInsuranceAction() {}
void RiskPanel::handlerAfterRefuse() {}
void RiskPanel::afterClickSureHandler() {}

bool RiskPanel::loadLayout(const std::string& resKey) {
    root_ = Display::addCentredLayout(*this, resKey, "panel " + name_);
    return root_ != nullptr;
}

void RiskPanel::closeSelf() const {
    RiskEvents::removeLayer(name_);
}
