/*
 * Shows the pool to a player in one of two forms, chosen once by isApplied_: the running insurer's
 * details, or the invitation to become the insurer. Building fills the layout and starts the
 * pop-in. A tap on the invitation button checks the player's gold against the room's big blind
 * before an event asks for the investment panel; no request is sent to the server from here.
 */
#include "modules/Insurance/SecureList.h"

#include "cache/Cache.h"
#include "cache/Config.h"
#include "cache/Desk.h"
#include "cache/User.h"
#include "common/Util.h"
#include "core/ET.h"
#include "engine/core/Actions.h"
#include "engine/ui/Text.h"
#include "framework/Ko.h"
#include "modules/Insurance/SecureAmounts.h"
#include "modules/Insurance/SecureOddsTable.h"
#include "modules/game/DeskModel.h"
#include "res/GameTxt.h"

std::shared_ptr<SecureList> SecureList::create(bool isApplied, const SecurePoolInfo& info) {
    auto panel = std::make_shared<SecureList>(isApplied, info);
    panel->build();
    return panel;
}

SecureList::SecureList(bool isApplied, SecurePoolInfo info)
    : SecurePanel("list"), isApplied_(isApplied), info_(std::move(info)) {}

void SecureList::build() {
    if (!loadLayout("gameSecureListJson", "panel_bg", BODY_Y)) {
        return;
    }
    // The start values must be set before the actions run, since both actions move from the
    // current state to full. The fade reaches the children because the base class turns on
    // cascading opacity.
    setOpacity(0);
    setScale(POP_SCALE);
    runAction(eng::Spawn::create(eng::FadeIn::create(POP_TIME), eng::ScaleTo::create(POP_TIME, 1.f)));
    // These widgets and "panel_jie" are exact opposites, so one form is visible at a time.
    for (const char* name : {"lbl_note", "btn_jiebaoxian"}) {
        if (const auto w = widget<eng::ui::Widget>(name)) {
            w->setVisible(!isApplied_);
        }
    }
    if (const auto jie = widget<eng::ui::Widget>("panel_jie")) {
        jie->setVisible(isApplied_);
    }
    if (isApplied_) {
        if (const auto nick = widget<eng::ui::Text>("lbl_nick")) {
            nick->setString(info_.nick);
        }
        if (const auto coin = widget<eng::ui::Text>("lbl_coin")) {
            coin->setString(std::to_string(info_.pool_gold));
        }
        if (const auto head = widget<eng::ui::Widget>("img_head")) {
            // The head is added as a child, so an earlier one with this tag is taken off first;
            // otherwise both would be stacked.
            head->removeChildByTag(Util::HEAD_TAG);
            Util::updateUserHead(head, info_.portrait, ownSex(), headOptions(HEAD_SIZE));
        }
    }
    if (const auto table = widget<eng::ui::Widget>("lbl_panel")) {
        // createRateList only adds labels, so whatever the layout placed in the table is cleared
        // beforehand.
        table->removeAllChildren();
        const auto& config = Cache::instance().Config;
        SecureOddsTable::createRateList(table,
                                        config ? config->insurance_sheets : std::vector<InsuranceSheetRow>{});
    }
    onTap("btn_rule", [] { ko::event().dispatchEvent(ET::GET_INSURANCE_RULES, std::any()); });
    onTap("btn_jiebaoxian", [this] { becomeInsurer(); });
    closeOnBackground();
}

// Gold and room are read at the moment of the tap, so a balance changed since the panel opened
// counts. A missing configuration, an unknown room or a room without a big blind gives a big blind
// of 0 for the check.
void SecureList::becomeInsurer() const {
    const auto& config = Cache::instance().Config;
    int64_t bigBlind = 0;
    if (config) {
        const auto it = config->_roomList.find(deskModel().roomid.value_or(0));
        bigBlind = it != config->_roomList.end() ? it->second.big_blind.value_or(0) : 0;
    }
    const int64_t gold = Cache::instance().user->getInt("gold").value_or(0);
    if (!secure::SecureGate::mayInvest(gold, bigBlind)) {
        toast(GameTxt::text("game_cannot_use_insurance"));
        return;
    }
    // Flag false marks a first investment, as opposed to the insurer's top-up.
    ko::event().dispatchEvent(ET::GET_INSURANCE_SETTING,
                              nlohmann::json{{"flag", false}, {"model", info_.toJson()}});
}
