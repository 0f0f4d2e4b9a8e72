// RiskConsentPanel: the base of the two consent panels in which the opponent answers the leader's
// proposal (the split RiskPoolSure, the runs RiskMultipleSure), read from the desk model's proposal
// protocolPollInfo and order riskNormalInfo. Its own countdown, on the panel's node: from the
// proposal's timer (10 without one), "lbl_agreetime" shows "(10s)"; every second one off, the alarm
// (500 ms vibration and "G_ALARM") at 8 and at 1 to 4, and at 0 or below the panel refuses. "btn_agree"
// answers 1, "btn_refuse" and the countdown's end 0: CMD_USER_AGREED_DIVIDE_REQ {type, order_id,
// is_agree} (answer not read), then the panel closes at once. A panel closed from outside (a
// close-all) stops its countdown with its node and sends nothing. The layout's background takes no
// touches; the controller calls none of the panel operations on it. Frame-loop thread only.
#pragma once

#include "modules/riskcontrol/RiskPanel.h"

class RiskConsentPanel : public RiskPanel {
public:
    static constexpr const char* TAG = "RiskConsentPanel";
    enum ChoseType { REFUSE = 0, ACCEPTED = 1 };
    static constexpr int DEFAULTTIME = 10;

    // The seconds left.
    int totalTime() const { return totalTime_; }

protected:
    // `type`: 1 the split, 2 the runs.
    RiskConsentPanel(std::string name, int type);

    // Loads the layout, fills it (fill), starts the countdown and wires the two buttons.
    void build(const std::string& layoutKey);
    virtual void fill() = 0;

private:
    void tick();
    void afterClickHandler(ChoseType choice);

    int type_;
    int totalTime_ = DEFAULTTIME;
    bool answered_ = false;
};
