/*
 * Runs the straddle offer from its data to its close. create() wires the button, then
 * initWithData() reads the offer, starts the countdown and picks one of two faces: a bare tip when
 * straddling is not available, or the amount with its button. The countdown runs in both cases and
 * closes the popup at 0. onSet() sends the request once and swaps the button for a tip, while the
 * countdown goes on.
 */
#include "modules/dialog/StraddleSetView.h"

#include "cache/Cache.h"
#include "cache/Config.h"
#include "cache/Desk.h"
#include "common/Display.h"
#include "common/Util.h"
#include "engine/core/action/Action.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/log/Log.h"
#include "modules/dialog/DialogNames.h"
#include "modules/game/DeskModel.h"
#include "net/Net.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"

#include <algorithm>

namespace {

// Reads a number as a whole one, cutting the fraction: 12.7 gives 12. A missing key, a value that
// is not a number, or one beyond 9.0e15 either way gives the fallback. The bound keeps the cast
// from double within what int64_t holds.
int64_t whole(const nlohmann::json& data, const char* key, int64_t fallback) {
    if (!data.is_object() || !data.contains(key) || !data[key].is_number()) {
        return fallback;
    }
    const double v = data[key].get<double>();
    return v >= -9.0e15 && v <= 9.0e15 ? static_cast<int64_t>(v) : fallback;
}

} // namespace

std::shared_ptr<StraddleSetView> StraddleSetView::create() {
    auto v = std::make_shared<StraddleSetView>();
    if (v->loadLayout("jsonStraddleSetView")) {
        if (const auto set = v->widget<eng::ui::Button>("btn_set")) {
            // The raw pointer avoids a cycle: a shared one held by the popup's own button would
            // keep the popup alive.
            set->addClickEventListener([v = v.get()](eng::ui::Widget*) { v->onSet(); });
        }
    }
    return v;
}

StraddleSetView::StraddleSetView() : DialogPopup(DialogName::straddle) {}

void StraddleSetView::initWithData(const nlohmann::json& data, const DialogCallbacks&) {
    const int64_t delay = whole(data, "delayTime", 0);
    // Held to 0..86400 seconds before the narrowing to int, so -5 becomes 0 and a huge delay
    // becomes one day.
    count_ = static_cast<int>(std::clamp<int64_t>(delay, 0, 24 * 3600));
    amount_ = whole(data, "amount", 0);
    const auto timer = widget<eng::ui::Text>("lbl_timer");
    const auto tip = widget<eng::ui::Text>("lbl_tip");
    if (timer) {
        timer->setString(std::to_string(count_));
        // shared_from_this() needs a popup already owned by a shared_ptr, as create() returns it.
        // The timer holds it weakly and does nothing once it is gone.
        std::weak_ptr<StraddleSetView> weak = std::static_pointer_cast<StraddleSetView>(shared_from_this());
        countdown_ = Display::addLocalTimer(timer, count_ > 0 ? count_ : 0, 1.f, 0.f,
                                            [weak](const std::shared_ptr<eng::Node>& node, int left) {
                                                const auto self = weak.lock();
                                                if (!self) {
                                                    return;
                                                }
                                                self->count_ = left;
                                                if (left > 0) {
                                                    if (const auto label =
                                                            std::dynamic_pointer_cast<eng::ui::Text>(node)) {
                                                        label->setString(std::to_string(left));
                                                    }
                                                    return;
                                                }
                                                // Dropped before the close is asked for, so remove()
                                                // does not try to stop a timer that has run out.
                                                self->countdown_.reset();
                                                self->requestClose();
                                            });
    }
    // A missing or unreadable `available` counts as 0 too.
    if (whole(data, "available", 0) == 0) {
        for (const char* hidden : {"btn_set", "img_gold", "lbl_gold"}) {
            if (const auto w = widget<eng::ui::Widget>(hidden)) {
                w->setVisible(false);
            }
        }
        if (tip) {
            tip->setString(GameTxt::text("struddle_tip_desc_6"));
            tip->setVisible(true);
            tip->setPositionY(UNAVAILABLE_TIP_Y);
        }
        return;
    }
    if (const auto title = widget<eng::ui::Text>("lbl_title")) {
        title->setString(GameTxt::text("struddle_tip_desc_7"));
    }
    if (const auto gold = widget<eng::ui::Text>("lbl_gold")) {
        gold->setString(Util::getFormatString(static_cast<double>(amount_)));
    }
}

void StraddleSetView::onSet() {
    if (sent_) {
        return;
    }
    // Set before the network is looked up, so a second tap does nothing even when no request could
    // be sent.
    sent_ = true;
    if (const auto net = GameNetPtr()) {
        NetRequest request;
        request.cmd = CMD::CMD_SET_STRUDDLE;
        request.body = nlohmann::json{{"straddle", 1}};
        request.callback = [](const NetResponse& rsp) {
            logd("straddle answered with " + std::to_string(rsp.ret), TAG);
        };
        net->send(std::move(request));
    }
    if (const auto set = widget<eng::ui::Widget>("btn_set")) {
        set->setVisible(false);
    }
    // Stays 0 when the config or the room is not known; then only an amount of 0 passes as twice
    // the big blind.
    int64_t bigBlind = 0;
    const Cache& cache = Cache::instance();
    if (cache.Config) {
        if (const RoomInfo* room = cache.Config->getRoom(deskModel().roomid.value_or(0))) {
            bigBlind = room->big_blind.value_or(0);
        }
    }
    // Twice the big blind, without doubling a big blind that the room list may hold at any size.
    const bool plain = amount_ % 2 == 0 && amount_ / 2 == bigBlind;
    // With a big blind of 100, an amount of 200 takes struddle_tip_desc_6, while 201 (odd) and 300
    // (half is 150) take struddle_tip_desc_8.
    if (const auto tip = widget<eng::ui::Text>("lbl_tip")) {
        tip->setString(GameTxt::text(plain ? "struddle_tip_desc_6" : "struddle_tip_desc_8"));
        tip->setVisible(true);
    }
}

void StraddleSetView::remove() {
    // Empty when the count has already reached 0 or the layout had no timer label, so there is
    // nothing to stop.
    if (countdown_) {
        Display::removeLocalTimer(widget<eng::ui::Text>("lbl_timer"), countdown_);
        countdown_.reset();
    }
    DialogPopup::remove();
}
