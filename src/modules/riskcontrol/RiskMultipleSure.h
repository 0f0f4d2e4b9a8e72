// RiskMultipleSure: the consent panel of several runs ("riskMultipleSure", layout
// GameRes.risk_MultipleSureJson): "lbl_tips1" and "lbl_tips2" show GameTxt.risk_multiplecard_suc_tip1
// and tip2 with the proposal's multicard_count. The countdown and the answer (type 2) are
// RiskConsentPanel's. Frame-loop thread only.
#pragma once

#include "modules/riskcontrol/RiskConsentPanel.h"

class RiskMultipleSure : public RiskConsentPanel {
public:
    static constexpr const char* TAG = "RiskMultipleSure";

    static std::shared_ptr<RiskPanel> create(const nlohmann::json& params);
    RiskMultipleSure();

private:
    void fill() override;
};
