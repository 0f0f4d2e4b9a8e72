// SecureList: the pool list panel ("insurance_list", layout GameRes.gameSecureListJson, body
// "panel_bg" at design y 326) that everybody but the insurer sees after a pool query. It pops in
// (opacity 0 and scale 0.4 to full in 0.1 s). With a pool run by somebody ("panel_jie"): the insurer's
// nick, pool gold and head (64 px); without one: the note and the button to become the insurer
// ("btn_jiebaoxian"), which toasts GameTxt.game_cannot_use_insurance below 5,000 big blinds of the
// desk's room and otherwise raises ET.GET_INSURANCE_SETTING {flag false, model}. The odds table of the
// configuration in "lbl_panel"; "btn_rule" raises ET.GET_INSURANCE_RULES; the background removes
// "list". Frame-loop thread only.
#pragma once

#include "modules/Insurance/SecurePanel.h"
#include "modules/Insurance/SecureRecords.h"

class SecureList : public SecurePanel {
public:
    static constexpr const char* TAG = "SecureList";
    static constexpr float BODY_Y = 326;
    static constexpr float POP_TIME = 0.1f;
    static constexpr float POP_SCALE = 0.4f;
    static constexpr float HEAD_SIZE = 64;

    static std::shared_ptr<SecureList> create(bool isApplied, const SecurePoolInfo& info);
    SecureList(bool isApplied, SecurePoolInfo info);

private:
    void build();
    void becomeInsurer() const;

    bool isApplied_;
    SecurePoolInfo info_;
};
