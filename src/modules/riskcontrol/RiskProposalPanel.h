// RiskProposalPanel: the base of the leader's two proposal panels (the pot split RiskProtocolPool and
// the runs RiskMultipleCard), with what they share over the decision panels' pieces:
//   the header       the two win rates "lbl_myshenglv" / "lbl_othershenglv" (the leader's
//                    outs_probability and the rest, held to 0..100), the nicks "lbl_mynick" /
//                    "lbl_othernick" (the last other user stays), the stake "lbl_touru1" ("0" without one)
//   other way        "btn_othermethod": CMD_USER_INSURANCE_MAIN_REQ {order_id}; disabled and tinted
//                    (165,165,165) on a desk that offers exactly one way (of insurance,
//                    need_protocolpool, need_multiplecard exactly one is 1)
//   deal directly    "btn_zhijiefapai", and the countdown's end on the leader's panel:
//                    CMD_USER_INSURANCE_TYPE_REQ {type 0, order_id}, then the panel closes; a watch
//                    copy's countdown end only closes it
//   the alarm        on the leader's panel only (never on a watch copy), 8 even when silent
//   the buttons      the three leader buttons hidden for the waiting look and shown again on a refusal
// Answers are not read unless the panel says so. Frame-loop thread only.
#pragma once

#include "engine/core/math/Color.h"
#include "modules/riskcontrol/RiskDecisionPanel.h"

class RiskProposalPanel : public RiskDecisionPanel {
public:
    static constexpr const char* TAG = "RiskProposalPanel";
    static constexpr eng::Color3B YELLOWCOLOR{244, 191, 74};
    static constexpr eng::Color3B GREENCOLOR{22, 245, 35};
    static constexpr eng::Color3B OTHERWAYOFF{165, 165, 165};
    // The watch copy's countdown caption (its left edge: it ends before the pot field) and seconds (their
    // centre), in the 750-wide design.
    static constexpr float COPY_CAPTION_X = 502;
    static constexpr float COPY_SECONDS_X = 597;

    void chanageTimeLabel(int seconds, bool silent) override;
    void timeOutHandler() override;

protected:
    RiskProposalPanel(std::string name, nlohmann::json params);

    static std::string orderId();
    // The header labels.
    void fillHeader();
    // The leader's look: time bank and the other-way rule.
    void leaderLook();
    // The watch copy's look: time bank hidden, the countdown moved, `waitLabel` showing `text`, the
    // leader buttons (and `extra` widgets) hidden.
    void copyLook(const std::string& waitLabel, const std::string& text,
                  std::initializer_list<const char*> extra);
    // Other way and deal directly wired.
    void wireWays();
    void dealDirectly();
    // The other-way, deal-directly and propose buttons shown or hidden.
    void showLeaderButtons(bool shown);
    static void toast(const std::string& txt);
};
