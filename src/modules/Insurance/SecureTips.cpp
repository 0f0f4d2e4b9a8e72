/*
 * Counts down once a second and asks for the notice's removal when the time is up. build sets the
 * start value, shows it and starts the timer, whose callback lowers seconds_ and refreshes the
 * label.
 */
#include "modules/Insurance/SecureTips.h"

#include "engine/ui/Text.h"
#include "res/GameTxt.h"

#include <algorithm>

namespace {

constexpr const char* kTick = "tips_countdown";

} // namespace

std::shared_ptr<SecureTips> SecureTips::create(const SecureOffer& offer) {
    auto panel = std::make_shared<SecureTips>();
    panel->build(offer);
    return panel;
}

SecureTips::SecureTips() : SecurePanel("tips") {}

void SecureTips::build(const SecureOffer& offer) {
    loadLayout("gameSecureTipsJson", "panel_bg", BODY_Y);
    // Clamped while still 64 bits wide, so the cast to int cannot overflow: 100000 becomes 86400.
    seconds_ = static_cast<int>(std::clamp<int64_t>(offer.delay_time, -86400, 86400));
    show();
    schedule(
        [this](float) {
            --seconds_;
            show();
            // Tested after the decrement: a start of 3 shows 3, 2, 1, 0 and ends on the third
            // tick, while a start of 0 ends on the first, showing -1.
            if (seconds_ <= 0) {
                unschedule(kTick);
                removeLayer("tips");
            }
        },
        1.0f, kTick);
}

void SecureTips::show() {
    if (const auto label = widget<eng::ui::Text>("label_tips")) {
        label->setString(GameTxt::format("buybxtipsinfo", {std::to_string(seconds_)}));
    }
}
