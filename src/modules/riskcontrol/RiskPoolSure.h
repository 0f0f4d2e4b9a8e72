// RiskPoolSure: the consent panel of a split ("riskPoolSure", layout GameRes.risk_PoolSureJson, z one
// above the other all-in panels). For the proposer (uin = the proposal's ahead_uin) the labels with
// suffix 1, for the other user of the order (the last one when there are several) those with suffix 2:
// the nick followed by ":" ("lbl_nick"), the share "(70%)" ("lbl_rate", divide_count and 100 minus it,
// held to 0..100), the amount ("lbl_jifenpai", the proposal's first pot_gold entry and its last entry
// after the first, 0 where there is none), the win rate text ("lbl_win_rate",
// GameTxt.risk_protocolpool_outs_probability with outs_probability and 100 minus it). The countdown
// and the answer (type 1) are RiskConsentPanel's. Frame-loop thread only.
#pragma once

#include "modules/riskcontrol/RiskConsentPanel.h"

class RiskPoolSure : public RiskConsentPanel {
public:
    static constexpr const char* TAG = "RiskPoolSure";

    static std::shared_ptr<RiskPanel> create(const nlohmann::json& params);
    RiskPoolSure();

private:
    void fill() override;
};
