// RiskMain: the leader's choice of way for an all-in order ("riskMain", layout GameRes.risk_MainJson):
// the four ways in button order, each with an active and a greyed button, the count of the order's
// outs, and the shared pieces (pot, row of hands with GameTxt.risk_linxianzhongtxt, community cards,
// countdown with the alarm for the leader only, time bank). A way is active when the desk offers it and
// the order permits it (deal directly always); a greyed button does nothing. A tap on an active button
// sends CMD_USER_INSURANCE_TYPE_REQ {type = the way's code, order_id} and closes the panel; at the
// countdown's end the leader's client sends deal directly (code 0) and the panel closes. What opens
// next comes from the server's push of the chosen way. Answers are not read. Frame-loop thread only.
#pragma once

#include "modules/riskcontrol/RiskDecisionPanel.h"

#include <array>

struct Desk;

class RiskMain : public RiskDecisionPanel {
public:
    static constexpr const char* TAG = "RiskMain";

    enum BTNTYPE { INSURANCE = 1, FENCHI = 2, FADUOCIPAI = 3, ZHIJIEFAPAI = 4 };
    // The way codes the request carries (the order's risk_type).
    enum class WayCode { ZHIJIEFAPAI = 0, FENCHI = 1, FADUOCIPAI = 2, INSURANCE = 3 };
    struct Way {
        BTNTYPE button;
        WayCode code;
        const char* active;
        const char* greyed;
    };
    static constexpr std::array<Way, 4> WAYS = {{
        {INSURANCE, WayCode::INSURANCE, "buyinsurance1", "buyinsurance2"},
        {FENCHI, WayCode::FENCHI, "fenchi1", "fenchi2"},
        {FADUOCIPAI, WayCode::FADUOCIPAI, "faduocipai1", "faduocipai2"},
        {ZHIJIEFAPAI, WayCode::ZHIJIEFAPAI, "zhijiefapai1", "zhijiefapai2"},
    }};

    static std::shared_ptr<RiskPanel> create(const nlohmann::json& params);
    explicit RiskMain(nlohmann::json params);

    // Which ways are active, in button order, for the desk's options and the order's permissions.
    static std::array<bool, 4> activeWays(const Desk* desk, const DeskRiskNormalInfo* order);

    void chanageTimeLabel(int seconds, bool silent) override;
    void timeOutHandler() override;

private:
    void build();
    void pick(WayCode code);
};
