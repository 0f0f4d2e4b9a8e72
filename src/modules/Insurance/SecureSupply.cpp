/*
 * Lets the player choose a gold amount with a knob and sends it as a top-up or as an investment,
 * depending on the flag given at construction. The constructor computes the range from the pool's
 * figures, and build fills the labels and connects the knob. Each knob movement goes through
 * apply, which stores the amount that sure later sends. If the layout fails to load, build stops
 * before wiring anything, so nothing can be sent.
 */
#include "modules/Insurance/SecureSupply.h"

#include "cache/Cache.h"
#include "cache/User.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Text.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"

namespace {

// Minimum leaves the switch and shares the final return, which also serves a value outside the
// enumeration.
const char* captionKey(secure::SupplyRange::Caption c) {
    switch (c) {
    case secure::SupplyRange::Caption::Maximum:
        return "stringbx2";
    case secure::SupplyRange::Caption::InPool:
        return "stringbx4";
    case secure::SupplyRange::Caption::Minimum:
        break;
    }
    return "stringbx1";
}

} // namespace

std::shared_ptr<SecureSupply> SecureSupply::create(bool flag, const SecurePoolInfo& model) {
    auto panel = std::make_shared<SecureSupply>(flag, model);
    panel->build();
    return panel;
}

// range_ reads model_, not the parameter, which has already been moved from. This relies on model_
// being declared before range_, since members are initialised in declaration order.
SecureSupply::SecureSupply(bool flag, SecurePoolInfo model)
    : SecurePanel("supply"), _isMySupplid(flag), model_(std::move(model)),
      range_(secure::SupplyRange::of(flag, model_.min_buy_gold, model_.max_buy_gold, model_.pool_gold)) {}

void SecureSupply::build() {
    if (!loadLayout("gameSecureSupplyJson", "pan_bg", BODY_Y)) {
        return;
    }
    // The pointers refer to range_ itself, so the loop treats the three pairs alike. A pair that
    // is not shown still gets its texts and is merely hidden.
    const std::pair<const secure::SupplyRange::Pair*, std::pair<const char*, const char*>> pairs[] = {
        {&range_.first, {"lbl_min", "coin_min"}},
        {&range_.middle, {"lbl_middle", "coin_middle"}},
        {&range_.last, {"lbl_max", "coin_max"}},
    };
    for (const auto& [pair, names] : pairs) {
        const auto caption = widget<eng::ui::Text>(names.first);
        const auto amount = widget<eng::ui::Text>(names.second);
        if (caption) {
            caption->setVisible(pair->shown);
            caption->setString(GameTxt::text(captionKey(pair->caption)));
        }
        if (amount) {
            amount->setVisible(pair->shown);
            amount->setString(std::to_string(pair->amount));
        }
    }
    // A missing user or gold value counts as 0. The figure is for the label; the range is computed
    // without it.
    _userGold = Cache::instance().user ? Cache::instance().user->getInt("gold").value_or(0) : 0;
    if (const auto coin = widget<eng::ui::Text>("lbl_coin")) {
        coin->setString(GameTxt::text("stringbx3") + std::to_string(_userGold));
    }
    track_ = KnobTrack(widget<eng::ui::Widget>("btn_slider"), widget<eng::ui::Widget>("slid_begin"),
                       widget<eng::ui::Widget>("slid_end"), widget<eng::ui::LoadingBar>("red_slider"));
    if (const auto knob = widget<eng::ui::Widget>("btn_slider")) {
        knob->setTouchEnabled(range_.movable());
    }
    // Sets the starting amount and label, so that btn_sure has a value to send even if the knob is
    // never moved. track_ has to be assigned before this, because apply places the knob through
    // it.
    apply(0);
    track_.wire([this](double fraction, bool) { apply(fraction); });
    if (const auto box = widget<eng::ui::CheckBox>("check_box1")) {
        // Ticked only for a top-up whose auto_supply is exactly 1.
        box->setSelected(_isMySupplid && model_.auto_supply == 1);
    }
    onTap("btn_sure", [this] { sure(); });
    onTap("btn_back", [this] {
        if (getParent()) {
            removeFromParent(true);
        }
    });
}

void SecureSupply::apply(double fraction) {
    // The stored amount, the label and the knob position all come from q rather than from the raw
    // fraction, so they agree even where held changes the value.
    const double q = range_.held(fraction);
    chipSelected_ = range_.amount(q);
    if (const auto number = widget<eng::ui::Text>("lbl_coinnumber")) {
        number->setString(std::to_string(chipSelected_));
    }
    track_.place(q);
}

void SecureSupply::sure() {
    const auto box = widget<eng::ui::CheckBox>("check_box1");
    // A layout without the check box counts as not ticked and sends 0.
    const int autoSupply = box && box->isSelected() ? 1 : 0;
    if (_isMySupplid) {
        if (range_.warning) {
            toast(GameTxt::text("stringcannotbuchong"));
        }
        send(CMD::CMD_SUPPLY_INSURANCE, {{"supply_gold", chipSelected_}, {"auto_supply", autoSupply}});
    } else {
        send(CMD::CMD_SELL_INSURANCE, {{"invest_gold", chipSelected_}, {"auto_supply", autoSupply}});
    }
    removeLayer(std::nullopt);
}
