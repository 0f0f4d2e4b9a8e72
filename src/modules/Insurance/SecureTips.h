// SecureTips: the pool's waiting notice ("insurance_tips", layout GameRes.gameSecureTipsJson, body
// "panel_bg" at design y 627): "label_tips" shows GameTxt.buybxtipsinfo with the seconds, from the
// offer's delay_time one down a second; at 0 or below it raises ET.REMOVE_INSURANCE_LAYER {name "tips"}
// and stops. Frame-loop thread only.
#pragma once

#include "modules/Insurance/SecurePanel.h"
#include "modules/Insurance/SecureRecords.h"

class SecureTips : public SecurePanel {
public:
    static constexpr const char* TAG = "SecureTips";
    static constexpr float BODY_Y = 627;

    static std::shared_ptr<SecureTips> create(const SecureOffer& offer);
    SecureTips();

    int seconds() const { return seconds_; }

private:
    void build(const SecureOffer& offer);
    void show();

    int seconds_ = 0;
};
