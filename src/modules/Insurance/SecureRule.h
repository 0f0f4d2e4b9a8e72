// SecureRule: the pool's rules panel ("insurance_rule", layout GameRes.gameSecureRuleJson, body
// "panel_bg" at design y 326): "note_listview" is emptied and gets one item 587 wide per entry of
// GameTxt.secure_List, in order: the title (system font GameRes.font1, size 25, left-aligned, 561
// wide) above the content (size 20, left-aligned, 561 wide, colour (180,180,180)), the item title
// height + content height + 50 high. "btn_back" and the background remove the panel. Frame-loop
// thread only.
#pragma once

#include "modules/Insurance/SecurePanel.h"

class SecureRule : public SecurePanel {
public:
    static constexpr const char* TAG = "SecureRule";
    static constexpr float BODY_Y = 326;
    static constexpr float ITEM_WIDTH = 587;
    static constexpr float TEXT_WIDTH = 561;

    static std::shared_ptr<SecureRule> create();
    SecureRule();

private:
    void build();
};
