// RiskBuyInsurance: the insurance purchase panel ("riskBuyInsurance", layout
// GameRes.risk_BuyInsuranceJson). The leader picks the opponents' outs to insure (a card tap toggles
// its mark, the box "checkbox" chooses all or none), sets the premium on the slider ("btn_slider" over
// "bar_select" between "point_slider_start" and "point_slider_end") or with the break-even and
// equal-profit buttons, and buys, deals directly or goes back to the choice of way. The amounts are
// InsuranceAmounts'. Every change (a card, the box, an amount button, the slider's release; never
// while it moves) sends the leader's live choice CMD_USER_INSURANCE_ACTION_REQ {bought 0, order_id,
// order_gold = the fraction in hundred-millionths, buy_cards}; buy and deal directly send
// CMD_BUY_INSURANCE and close the panel; at the countdown's end the leader's client buys when every out
// must be bought, else deals directly, and the panel closes on every client. Answers are not read.
//
// Watch copy (isInVisible): the others' read-only copy, opened from the waiting notice; it mirrors the
// leader's live choice (desk model insuranceActionInfo) at opening and on each showInsuranceAction,
// takes no touch but its background, whose tap goes back to the waiting notice, and sends nothing.
// Buy-all-outs orders lock the outs, the box, other way and deal directly: only the premium moves.
// Without an odds sheet nothing can be bought and every amount is 0. Frame-loop thread only.
#pragma once

#include "engine/core/math/Color.h"
#include "modules/riskcontrol/InsuranceAmounts.h"
#include "modules/riskcontrol/RiskDecisionPanel.h"

#include <vector>

namespace eng::ui {
class CheckBox;
}

class RiskBuyInsurance : public RiskDecisionPanel {
public:
    static constexpr const char* TAG = "RiskBuyInsurance";
    static constexpr int CARDTAG = 100;
    static constexpr bool DEFAULTALLCHOSE = true;
    static constexpr eng::Color3B GRAYCOLOR{125, 125, 125};
    static constexpr eng::Color3B GREENCOLOR{22, 245, 35};
    static constexpr eng::Color3B YELLOWCOLOR{244, 191, 74};
    static constexpr eng::Color3B LOCKCOLOR{75, 75, 75};
    static constexpr eng::Color3B OTHERWAYOFF{165, 165, 165};

    static std::shared_ptr<RiskPanel> create(const nlohmann::json& params);
    explicit RiskBuyInsurance(nlohmann::json params);

    void chanageTimeLabel(int seconds, bool silent) override;
    void timeOutHandler() override;
    void showInsuranceAction() override;

    const InsuranceAmounts& amounts() const { return amounts_; }
    // The chosen outs' card values, in grid order.
    std::vector<int> chosenCards() const;
    // The knob's x in its parent.
    float knobX() const;

private:
    void build();
    void buildOuts();
    void wireButtons();
    void lockForBuyAllOuts();
    void toggle(std::size_t index);
    void chooseAll(bool all);
    void afterChoice(bool sendChoice);
    void slide(double fraction, bool released);
    void drawAmounts();
    void sendLiveChoice() const;
    void buy(bool bought);

    InsuranceAmounts amounts_;
    std::vector<std::shared_ptr<table::Card>> cards_;
    std::vector<bool> chosen_;
    bool buyAllOuts_ = false;
};
