// RiskProtocolPool: the pot split proposal panel ("riskPotocolPool", layout
// GameRes.risk_ProtocolPoolJson). The leader picks the share of the pot he takes, a whole per cent from
// 1 to 99 (SplitShare), on the slider ("btn_slider" over "bar_select" between "point_slider_start" and
// "point_slider_end") or with the presets "btn_baoben" (by the win rate) and "btn_dengli" (the
// server's even split, the order's divide_count), and proposes it ("btn_goumaibaoxian"), deals
// directly or goes back to the choice of way. The slider starts at the order's divide_count and that
// share is not sent. Every release of the knob and every preset sends the live choice
// CMD_USER_INSURANCE_ACTION_REQ {bought 0, order_id, divide_count = share}, never while the knob
// moves; a preset keeps the amount labels until the server's echo fills them. Proposing shows the
// waiting look (lbl_wait, the three leader buttons hidden) and sends CMD_USER_DIVIDE_OR_MULTICARD_REQ
// {multicard_count 0, type 1, divide_count, order_id}; a refusal (handlerAfterRefuse, the leader's
// client only) toasts and shows the buttons again, the share kept. Answers are not read.
//
// The leader's panel opened while the desk model still holds an earlier live choice of his keeps the
// amounts of the share it starts at (the earlier echo's amounts would not be what a proposal carries);
// every later echo fills them as usual.
//
// Watch copy (isInVisible): the others' copy opened from the waiting notice, with tipscontent (else
// GameTxt.risk_waitingprotocolpool2) in lbl_wait, no buttons, no time bank, a locked knob; it mirrors
// the leader's live choice (share, bar, knob and the amounts of its pot_gold) and a tap on its
// background brings the waiting notice back. Frame-loop thread only.
#pragma once

#include "modules/riskcontrol/RiskProposalPanel.h"
#include "modules/riskcontrol/SplitShare.h"

class RiskProtocolPool : public RiskProposalPanel {
public:
    static constexpr const char* TAG = "RiskProtocolPool";
    enum ChoseType { FENCHI = 1, FAPAI = 2 };

    static std::shared_ptr<RiskPanel> create(const nlohmann::json& params);
    explicit RiskProtocolPool(nlohmann::json params);

    void showInsuranceAction() override;
    void handlerAfterRefuse() override;

    // The share and its amounts as the panel holds them.
    const risk::SplitShare& share() const { return share_; }
    int64_t totalPool() const { return totalPool_; }

private:
    void build();
    void wireButtons();
    // selectToPercent: the share of a fraction of the track, drawn; the amount labels unless kept.
    void select(const risk::SplitShare& share, bool keepAmounts);
    void mirror(bool opening);
    void sendSeletedCard() const;
    void propose();

    risk::SplitShare share_;
    int64_t totalPool_ = 0;
    int64_t myRate_ = 0;
    std::optional<int64_t> defaultRate_;
};
