// StraddleSetView: the straddle offer "straddle" (layout GameRes.jsonStraddleSetView), opened by the
// table controller at the start of a hand with {available, reason, setting, amount, delayTime}. It
// shows at once (no pop-in) and has no backdrop close. lbl_timer counts delayTime down once a second
// (a local timer on the label); when the count reaches 0 the popup asks for its own close (a
// delayTime of 0 or less closes it after 1 s). With available 0 it only says that the player cannot
// straddle; otherwise it shows the amount and btn_set, which sends CMD_SET_STRUDDLE {straddle 1} once
// (no answer is awaited), hides itself and shows the tip. remove() stops the countdown. The table
// controller also closes it on the hand's second start push and the own stand-up. Frame-loop thread
// only.
#pragma once

#include "modules/dialog/DialogPopup.h"

namespace eng {
class Action;
}

class StraddleSetView : public DialogPopup {
public:
    static constexpr const char* TAG = "StraddleSetView";
    // Where the tip stands when the player cannot straddle.
    static constexpr float UNAVAILABLE_TIP_Y = 80;

    static std::shared_ptr<StraddleSetView> create();
    StraddleSetView();

    void initWithData(const nlohmann::json& data, const DialogCallbacks& callbacks) override;
    void remove() override;

    // The seconds the timer shows.
    int count() const { return count_; }

private:
    void onSet();

    int64_t amount_ = 0;
    int count_ = 0;
    bool sent_ = false;
    std::shared_ptr<eng::Action> countdown_;
};
