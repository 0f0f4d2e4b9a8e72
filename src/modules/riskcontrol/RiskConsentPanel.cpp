/*
 * Asks the opponent for one yes or no to a proposal and sends it to the server. build() takes the
 * starting seconds from the desk model, lets the subclass fill its content, then starts the
 * one-second step and wires both buttons. The buttons and the last step all end in
 * afterClickHandler(), where answered_ lets a single answer through.
 */
#include "modules/riskcontrol/RiskConsentPanel.h"

#include "cache/Desk.h"
#include "engine/ui/Text.h"
#include "framework/Ko.h"
#include "modules/game/DeskModel.h"
#include "modules/riskcontrol/RiskPieces.h"
#include "music/MusicPlayer.h"
#include "platform/Platform.h"
#include "res/config/CMD.h"

namespace {

// Key shared by schedule() and both unschedule() calls; they must agree or the step would run on.
constexpr const char* kTick = "consent_countdown";

std::string secondsText(int seconds) {
    return "(" + std::to_string(seconds) + "s)";
}

} // namespace

RiskConsentPanel::RiskConsentPanel(std::string name, int type)
    : RiskPanel(std::move(name), {}), type_(type) {}

void RiskConsentPanel::build(const std::string& layoutKey) {
    loadLayout(layoutKey);
    if (const auto bg = widget<eng::ui::Widget>("bg")) {
        bg->setTouchEnabled(false);
    }
    const auto& poll = deskModel().protocolPollInfo;
    totalTime_ = risk::Countdown::seconds(poll && poll->timer ? *poll->timer : DEFAULTTIME);
    fill();
    if (const auto label = widget<eng::ui::Text>("lbl_agreetime")) {
        label->setString(secondsText(totalTime_));
    }
    schedule([this](float) { tick(); }, 1.0f, kTick);
    if (const auto agree = widget<eng::ui::Widget>("btn_agree")) {
        agree->addClickEventListener([this](eng::ui::Widget*) { afterClickHandler(ACCEPTED); });
    }
    if (const auto refuse = widget<eng::ui::Widget>("btn_refuse")) {
        refuse->addClickEventListener([this](eng::ui::Widget*) { afterClickHandler(REFUSE); });
    }
}

void RiskConsentPanel::tick() {
    // The label is redrawn before the zero check, so "(0s)" is set before the refusal goes out.
    // From 10, the tenth step refuses.
    --totalTime_;
    if (risk::Alarm{}.rings(totalTime_, false)) {
        if (const auto& platform = ko::get().platform) {
            platform->playVibrate(risk::Alarm::kVibrateMs);
        }
        MusicPlayer::get().playMyEffect("G_ALARM");
    }
    if (const auto label = widget<eng::ui::Text>("lbl_agreetime")) {
        label->setString(secondsText(totalTime_));
    }
    if (totalTime_ <= 0) {
        unschedule(kTick);
        afterClickHandler(REFUSE);
    }
}

void RiskConsentPanel::afterClickHandler(ChoseType choice) {
    // A button tap and the final step can both arrive here; only the first one sends.
    if (answered_) {
        return;
    }
    answered_ = true;
    unschedule(kTick);
    // Without an order the answer still goes out, with an empty order_id.
    const auto& order = deskModel().riskNormalInfo;
    send(CMD::CMD_USER_AGREED_DIVIDE_REQ, {{"type", type_},
                                           {"order_id", order ? order->order_id.value_or("") : std::string()},
                                           {"is_agree", static_cast<int>(choice)}});
    closeSelf();
}
