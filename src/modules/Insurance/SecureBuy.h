// SecureBuy: the pool's purchase panel ("insurance_buy", layout GameRes.gameSecureBuyJson, body
// "panel_bg" at design y 438), made from a purchase offer. It shows the pots inside the offer's
// sentence, the outs and their probability, the odds (one decimal), the buyer's stake and the pool;
// the outs fold out of "poker_bg" (btn_down / btn_up, 0.2 s, two presets by the number of outs) with
// the second line masked. The premium slider (secure::SecurePremium: from the room's small blind to
// max_buy_gold, snapped to whole small blinds on release, the break-even mark "panel_baoben" and the
// tip in the knob) sets the premium and its payout. "btn_sure" buys: CMD_BUY_INSURANCE {bought 1,
// order_id, order_gold = the premium} and the panel removes itself at once; a tap on the background
// declines: {bought 0, order_gold 0, order_id} and ET.REMOVE_INSURANCE_LAYER {name "buy"}. The
// countdown on the sure button ("Buy (12s)") goes one down a second from delay_time and at 0 raises
// the removal with nothing sent. Answers are not read. Frame-loop thread only.
#pragma once

#include "common/KnobTrack.h"
#include "modules/Insurance/SecureAmounts.h"
#include "modules/Insurance/SecurePanel.h"
#include "modules/Insurance/SecureRecords.h"

class SecureBuy : public SecurePanel {
public:
    static constexpr const char* TAG = "SecureBuy";
    static constexpr float BODY_Y = 438;
    static constexpr float FOLD_TIME = 0.2f;
    static constexpr float ITEM_WIDTH = 75;
    static constexpr float ITEM_HEIGHT = 104;
    static constexpr int PER_LINE = 8;

    struct FoldPreset {
        float move, correction, imageScale, backgroundScale;
    };
    static constexpr FoldPreset MANY_OUTS{200, 0.15f, 1.35f, 1.2f};
    static constexpr FoldPreset FEW_OUTS{140, -0.13f, 1.25f, 0.85f};

    static std::shared_ptr<SecureBuy> create(const SecureOffer& offer);
    explicit SecureBuy(SecureOffer offer);

    const secure::SecurePremium& premium() const { return premium_; }
    const FoldPreset& foldPreset() const { return preset_; }
    // The seconds counted so far on the sure button (0 before the first tick).
    int getCountDownTime() const { return leftTime_; }
    // The outs items in poker_bg, in order.
    const std::vector<std::shared_ptr<eng::Node>>& outItems() const { return items_; }
    // The tip's text key for the premium shown.
    static const char* tipKey(secure::SecurePremium::Tip tip);

private:
    void build();
    void fillData();
    void buildOuts();
    void wireEvents();
    void fold(bool open);
    void apply(double fraction);
    void showPremium();
    void dealWithSure();
    void tick();

    SecureOffer offer_;
    secure::SecurePremium premium_;
    FoldPreset preset_;
    KnobTrack track_;
    std::vector<std::shared_ptr<eng::Node>> items_;
    int seconds_ = 0;
    int leftTime_ = 0;
    bool counting_ = false;
};
