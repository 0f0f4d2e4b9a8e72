// SecureSupply: the pool's investment or top-up panel ("insurance_supply", layout
// GameRes.gameSecureSupplyJson, body "pan_bg" at design y 326), made with {flag, model}: flag false, a
// player invests to become the insurer; flag true, the insurer tops up the own pool. The range and the
// three caption pairs (lbl_min/coin_min, lbl_middle/coin_middle, lbl_max/coin_max) are SupplyRange's;
// "lbl_coin" shows GameTxt.stringbx3 and the own gold; the amount "lbl_coinnumber" follows the knob
// ("btn_slider" between "slid_begin" and "slid_end", bar "red_slider"), locked at the range's end when
// the range is not positive; no snapping. "check_box1" (automatic top-up) starts with the pool's
// auto_supply on a top-up, cleared on an investment. "btn_sure": a top-up toasts
// GameTxt.stringcannotbuchong when it cannot reach the pool's minimum and sends CMD_SUPPLY_INSURANCE
// {supply_gold, auto_supply} in any case (the server refuses that one); an investment sends
// CMD_SELL_INSURANCE {invest_gold, auto_supply}; then every panel of the module closes
// (ET.REMOVE_INSURANCE_LAYER without payload). "btn_back" removes this panel. Frame-loop thread only.
#pragma once

#include "common/KnobTrack.h"
#include "modules/Insurance/SecureAmounts.h"
#include "modules/Insurance/SecurePanel.h"
#include "modules/Insurance/SecureRecords.h"

class SecureSupply : public SecurePanel {
public:
    static constexpr const char* TAG = "SecureSupply";
    static constexpr float BODY_Y = 326;

    static std::shared_ptr<SecureSupply> create(bool flag, const SecurePoolInfo& model);
    SecureSupply(bool flag, SecurePoolInfo model);

    const secure::SupplyRange& range() const { return range_; }
    int64_t chipSelected() const { return chipSelected_; }

private:
    void build();
    void apply(double fraction);
    void sure();

    bool _isMySupplid;
    SecurePoolInfo model_;
    secure::SupplyRange range_;
    KnobTrack track_;
    int64_t chipSelected_ = 0;
    int64_t _userGold = 0;
};
