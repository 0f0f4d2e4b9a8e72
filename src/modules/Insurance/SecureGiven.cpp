/*
 * Fills the insurer's panel once from a copy of the pool information and wires its buttons to
 * events. The figures are not refreshed afterwards, so a changed pool needs a new panel. The same
 * copy travels with the top-up event, which lets the supply panel start from what is shown here.
 */
#include "modules/Insurance/SecureGiven.h"

#include "cache/Cache.h"
#include "cache/Config.h"
#include "core/ET.h"
#include "engine/ui/Text.h"
#include "framework/Ko.h"
#include "modules/Insurance/SecureOddsTable.h"

// Use this instead of the constructor, which leaves the panel without layout, texts or handlers.
std::shared_ptr<SecureGiven> SecureGiven::create(const SecurePoolInfo& info) {
    auto panel = std::make_shared<SecureGiven>(info);
    panel->build();
    return panel;
}

SecureGiven::SecureGiven(SecurePoolInfo info) : SecurePanel("give"), info_(std::move(info)) {}

void SecureGiven::build() {
    if (!loadLayout("gameSecureGiveJson", "panel_bg", BODY_Y)) {
        return;
    }
    // A widget absent from the layout is skipped, so the remaining texts are still set.
    const auto put = [this](const char* name, const std::string& text) {
        if (const auto t = widget<eng::ui::Text>(name)) {
            t->setString(text);
        }
    };
    put("lbl_nick", info_.nick);
    put("lbl_baoxiancoin", std::to_string(info_.pool_gold));
    put("lbl_coin1", std::to_string(info_.invest_gold));
    put("lbl_coin1_3", std::to_string(info_.revenue_gold));
    if (const auto head = widget<eng::ui::Widget>("img_icon_bg")) {
        Util::updateUserHead(head, info_.portrait, ownSex(), headOptions(HEAD_SIZE));
    }
    if (const auto table = widget<eng::ui::Widget>("lbl_panel")) {
        const auto& config = Cache::instance().Config;
        // Without a configuration the sheet is empty and only the header labels are drawn.
        SecureOddsTable::createRateList(table,
                                        config ? config->insurance_sheets : std::vector<InsuranceSheetRow>{});
    }
    onTap("btn_rules", [] { ko::event().dispatchEvent(ET::GET_INSURANCE_RULES, std::any()); });
    // Capturing this ties the handler to the panel, whose own layout holds the button. Flag true
    // asks for a top-up.
    onTap("btn_buchong", [this] {
        ko::event().dispatchEvent(ET::GET_INSURANCE_SETTING,
                                  nlohmann::json{{"flag", true}, {"model", info_.toJson()}});
    });
    closeOnBackground();
}
