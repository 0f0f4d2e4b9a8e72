// SecureGiven: the insurer's own panel of the pool ("insurance_give", layout GameRes.gameSecureGiveJson,
// body "panel_bg" at design y 326): the insurer's nick and head (60 px) in "panel_top", the pool gold
// "lbl_baoxiancoin", the investment "lbl_coin1" and the earnings "lbl_coin1_3" in plain digits, the
// odds table in "lbl_panel". "btn_rules" raises ET.GET_INSURANCE_RULES, "btn_buchong" (top up)
// ET.GET_INSURANCE_SETTING {flag true, model}; the background removes "give". Frame-loop thread only.
#pragma once

#include "modules/Insurance/SecurePanel.h"
#include "modules/Insurance/SecureRecords.h"

class SecureGiven : public SecurePanel {
public:
    static constexpr const char* TAG = "SecureGiven";
    static constexpr float BODY_Y = 326;
    static constexpr float HEAD_SIZE = 60;

    static std::shared_ptr<SecureGiven> create(const SecurePoolInfo& info);
    explicit SecureGiven(SecurePoolInfo info);

private:
    void build();

    SecurePoolInfo info_;
};
