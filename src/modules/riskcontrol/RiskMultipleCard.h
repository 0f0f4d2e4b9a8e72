// RiskMultipleCard: the multi-run proposal panel ("riskMultipleCard", layout
// GameRes.risk_MultipleCardJson). The leader picks 2 or 3 runs of the rest of the board with the two
// boxes "checkbox_twice" / "checkbox_third", which behave as radio buttons: every tap (also on the box
// already selected) selects that box, clears the other and sends the live choice
// CMD_USER_INSURANCE_ACTION_REQ {order_id, multicard_count}. Proposing ("btn_goumaibaoxian") shows the
// waiting look ("lbl_waiting", the three leader buttons hidden, only the chosen count left, its label
// at x 298 and its box at 363) and sends CMD_USER_DIVIDE_OR_MULTICARD_REQ {type 2, divide_count 100,
// multicard_count, order_id}; its answer is read: any code but 0 (a refusal, the time-out -200)
// toasts GameTxt.risk_multiplecard_req_fail and the waiting look stays. A refusal
// (afterClickSureHandler, the leader's client only) toasts and shows the buttons and both counts again
// at their places (202/267 and 381/452), the boxes as they were.
//
// The mirror (showInsuranceAction) follows a live choice of type 2 with a count of 2 or 3 on every
// client, the leader's included, and sets the count the panel proposes as well as the boxes, so that
// a proposal carries the count the boxes show.
//
// Watch copy (isInVisible): "lbl_waiting" shows GameTxt.risk_waittingmultiplecardtxt, no buttons, no
// time bank, the boxes take no touches; a tap on its background closes every all-in panel and brings
// the waiting notice back. The leader's background takes no touches. Frame-loop thread only.
#pragma once

#include "modules/riskcontrol/RiskProposalPanel.h"

class RiskMultipleCard : public RiskProposalPanel {
public:
    static constexpr const char* TAG = "RiskMultipleCard";
    static constexpr int kTwice = 2;
    static constexpr int kThird = 3;
    struct Place {
        float label, box;
    };
    static constexpr Place TWICE_PLACE{202, 267};
    static constexpr Place THIRD_PLACE{381, 452};
    static constexpr Place CHOSEN_PLACE{298, 363};

    static std::shared_ptr<RiskPanel> create(const nlohmann::json& params);
    explicit RiskMultipleCard(nlohmann::json params);

    void showInsuranceAction() override;
    // The opponent refused the runs.
    void afterClickSureHandler() override;

    int multicardCount() const { return multicard_count; }

private:
    void build();
    void wireButtons();
    void choose(int count, bool sendChoice);
    void propose();

    int multicard_count = kTwice;
};
