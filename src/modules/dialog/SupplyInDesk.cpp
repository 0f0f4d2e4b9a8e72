/*
 * Lets the player pick an amount of chips on a slider and asks the table to exchange it. The popup
 * starts in a waiting state and dispatches GET_SUPPLY_CHIPS_INFO; updateWithData() turns the
 * answer into a SupplySlider, draws the ticks and ends the wait. Drags, track taps and new answers
 * all go through select(), which keeps fraction_, amount_, the warning, the fee, the tick labels
 * and the OK button in step. A change of the user's gold puts the popup back to waiting and asks
 * again. onOk() sends the chosen amount and closes.
 */
#include "modules/dialog/SupplyInDesk.h"

#include "cache/Cache.h"
#include "cache/Config.h"
#include "cache/Desk.h"
#include "cache/User.h"
#include "common/Util.h"
#include "core/ET.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/Ko.h"
#include "framework/event/Payload.h"
#include "framework/log/Log.h"
#include "modules/dialog/DialogNames.h"
#include "modules/game/DeskModel.h"
#include "modules/game/GameViewHost.h"
#include "platform/Platform.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"

#include <cmath>
#include <limits>

namespace {

// The popup that hears REFRESH_USER_GOLD, so that removing an older one never drops a newer one's.
std::weak_ptr<SupplyInDesk>& goldListener() {
    static std::weak_ptr<SupplyInDesk> listener;
    return listener;
}

void setRightSize(const std::shared_ptr<eng::ui::Text>& label, double amount, double width, int maxFontSize) {
    if (!label) {
        return;
    }
    const auto fitted = Util::rightSizeByNumbers(amount, width, maxFontSize);
    label->setString(fitted.text);
    // Without a fitted size the label keeps the font size it has.
    if (fitted.fontSize) {
        label->setFontSize(static_cast<float>(*fitted.fontSize));
    }
}

} // namespace

std::shared_ptr<SupplyInDesk> SupplyInDesk::create() {
    auto s = std::make_shared<SupplyInDesk>();
    if (s->loadLayout("jsonSupplyInDesk")) {
        s->closeOnBackdrop();
        s->build();
    }
    s->popIn();
    goldListener() = s;
    // The event handler holds the popup weakly, so being registered does not keep it alive.
    std::weak_ptr<SupplyInDesk> weak = s;
    ko::event().addEvent(ET::REFRESH_USER_GOLD, [weak] {
        if (const auto popup = weak.lock()) {
            popup->refreshGold();
        }
    });
    return s;
}

SupplyInDesk::SupplyInDesk() : DialogPopup(DialogName::supply) {}

void SupplyInDesk::build() {
    panelSlider_ = widget<eng::ui::Widget>("panel_slider");
    knob_ = widget<eng::ui::Widget>("btn_slider");
    track_ = widget<eng::ui::Widget>("panel_switch");
    start_ = widget<eng::ui::Widget>("img_slider_start");
    end_ = widget<eng::ui::Widget>("img_slider_end");
    carryMinLabel_ = widget<eng::ui::Widget>("lbl_carry_min");
    warn_ = widget<eng::ui::Widget>("panel_warn");
    gold_ = widget<eng::ui::Text>("lbl_gold");
    fee_ = widget<eng::ui::Text>("lbl_server");
    warnText_ = widget<eng::ui::Text>("lbl_tip_warn");
    ok_ = widget<eng::ui::Button>("btn_ok");
    // The knob rests at the start of the track until the first answer places it.
    if (knob_ && start_) {
        knob_->setPositionX(start_->getPositionX());
    }
    if (knob_) {
        knob_->setTouchEnabled(true);
        // A drag moves the knob by the finger's travel, not to the finger, so it does not jump
        // when gripped off centre. With the knob at 100, a touch that goes from 110 to 160, a
        // track starting at 50 and a length of 200, the fraction is (100 + 50 - 50) / 200 = 0.5.
        knob_->addTouchEventListener([this](eng::ui::Widget* knob, eng::ui::TouchEventType type) {
            if (waiting_ || !slider_ || !slider_->movable()) {
                return;
            }
            switch (type) {
            case eng::ui::TouchEventType::BEGAN:
                knobX0_ = knob->getPositionX();
                touchX0_ = localX(knob->getTouchBeganPosition());
                break;
            case eng::ui::TouchEventType::MOVED:
                // The length is a divisor, and it is 0 when an end marker is missing from the
                // layout.
                if (trackLength() > 0) {
                    select((knobX0_ + (localX(knob->getTouchMovePosition()) - touchX0_) - trackStart()) /
                           trackLength());
                }
                break;
            case eng::ui::TouchEventType::ENDED:
            case eng::ui::TouchEventType::CANCELED:
                // On release the knob goes to the place that belongs to the chosen amount, which
                // may differ a little from where the finger left it.
                select(slider_->fractionOf(amount_));
                break;
            }
        });
    }
    if (track_) {
        track_->setTouchEnabled(true);
        track_->addClickEventListener([this](eng::ui::Widget* track) {
            if (waiting_ || !slider_ || !slider_->movable() || trackLength() <= 0) {
                return;
            }
            const double p = (localX(track->getTouchEndPosition()) - trackStart()) / trackLength();
            // Going to an amount and back puts the knob at that amount's own place, as the end of
            // a drag does.
            select(slider_->fractionOf(slider_->amountAt(p)));
        });
    }
    if (ok_) {
        ok_->addClickEventListener([this](eng::ui::Widget*) { onOk(); });
    }
    if (const auto add = widget<eng::ui::Button>("btn_add")) {
        add->addClickEventListener([](eng::ui::Widget*) {
            if (const auto& platform = ko::get().platform) {
                platform->goShop();
            }
        });
    }
    // No answer has come yet, so the slider has no range to work with.
    setWaiting();
}

void SupplyInDesk::initWithData(const nlohmann::json& data, const DialogCallbacks&) {
    if (data.is_object() && data.contains("seatId")) {
        // A screen index: a whole number an int holds, else no seat.
        const auto seat = payload::integer(data["seatId"]);
        if (seat && *seat >= std::numeric_limits<int>::min() && *seat <= std::numeric_limits<int>::max()) {
            seatId_ = static_cast<int>(*seat);
        }
    }
    // Asks for the figures the slider needs; the popup stays locked until updateWithData() is
    // called with them.
    ko::event().dispatchEvent(ET::GET_SUPPLY_CHIPS_INFO);
}

// The flag is needed beside the disabled widgets: the track stays enabled here, and its handler,
// the knob's and onOk() all check waiting_.
void SupplyInDesk::setWaiting() {
    waiting_ = true;
    if (knob_) {
        knob_->setEnabled(false);
    }
    if (ok_) {
        ok_->setEnabled(false);
    }
}

// The slider's range depends on the user's gold, so the old range is locked and a new answer asked
// for.
void SupplyInDesk::refreshGold() {
    if (gold_) {
        gold_->setString(
            Util::getFormatString(static_cast<double>(Cache::instance().user->getInt("gold").value_or(0))));
    }
    setWaiting();
    ko::event().dispatchEvent(ET::GET_SUPPLY_CHIPS_INFO);
}

void SupplyInDesk::updateWithData(const native::pb::MessageReader& model) {
    Cache& cache = Cache::instance();
    const Desk& desk = deskModel();
    const int64_t roomid = desk.roomid.value_or(0);
    // Figures the desk, the room list or the answer does not give are taken as 0, except that
    // bigBlind and feeRate keep the Range's own defaults when their room entry is not found.
    SupplySlider::Range r;
    r.carryMin = desk.carry_min.value_or(0);
    r.carryMax = desk.carry_max.value_or(0);
    r.carryLimit = desk.carry_limit.value_or(0);
    if (cache.Config) {
        if (const RoomInfo* room = cache.Config->getRoom(roomid)) {
            r.bigBlind = room->big_blind.value_or(0);
        }
        if (const auto custom = cache.Config->getCustomizeRoomInfoById(roomid)) {
            r.feeRate = custom->service_rate.value_or(0);
        }
    }
    r.userGold = model.getInt("user_gold").value_or(0);
    r.maxSupplement = model.getInt("max_supplement").value_or(0);
    // Each answer replaces the whole slider. This must come first, as movable(), buildTicks() and
    // select() below all read it.
    slider_.emplace(r);
    if (const auto host = tableHost()) {
        host->updateMyDeskChips();
    }
    // Cleared before select(), which enables the OK button only when nothing is being waited for.
    waiting_ = false;
    if (knob_) {
        knob_->setEnabled(true);
        // A slider with no room to move keeps its knob enabled but takes no touches on it.
        knob_->setTouchEnabled(slider_->movable());
    }
    // The ticks come before select(), which styles the label of the chosen one.
    buildTicks();
    setRightSize(gold_, static_cast<double>(cache.user->getInt("gold").value_or(0)), 100, 24);
    // A new answer drops the earlier choice and goes back to the starting amount.
    select(slider_->startFraction());
}

// Needs slider_ to be set. Tick k, counted from 1, is found again by the tags TICK_TAG + k and
// TICK_LABEL_TAG + k, so a later answer reuses the nodes and rewrites the amounts instead of
// stacking new ones.
void SupplyInDesk::buildTicks() {
    if (!panelSlider_ || !start_ || !carryMinLabel_) {
        return;
    }
    const auto ticks = slider_->ticks();
    const std::string node = GameRes::path("img_supply_node");
    const std::string font = GameRes::path("font1");
    for (size_t i = 0; i < ticks.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        // A tick at fraction 0.25 of a track 400 long stands 100 right of the start; its label
        // keeps the same distance from lbl_carry_min.
        const float dx = static_cast<float>(ticks[i].fraction) * trackLength();
        if (!panelSlider_->getChildByTag(TICK_TAG + k)) {
            auto sprite = eng::Sprite::create(node);
            sprite->setPosition(trackStart() + dx, start_->getPositionY());
            panelSlider_->addChild(sprite, 2, TICK_TAG + k);
        }
        auto label = std::dynamic_pointer_cast<eng::Label>(panelSlider_->getChildByTag(TICK_LABEL_TAG + k));
        if (!label) {
            label = eng::Label::createWithTTF("", font, TICK_FONT_SIZE);
            label->setPosition(carryMinLabel_->getPositionX() + dx, carryMinLabel_->getPositionY());
            panelSlider_->addChild(label, 2, TICK_LABEL_TAG + k);
        }
        label->setString(Util::rightSizeByNumbers(static_cast<double>(ticks[i].amount), 50).text);
    }
    // An earlier answer may have drawn more ticks than this one has.
    for (int k = static_cast<int>(ticks.size()) + 1;; ++k) {
        // Tags run without gaps, so the first k with neither node ends the loop. After five ticks,
        // an answer with three removes 4 and 5 and stops at 6.
        const auto tick = panelSlider_->getChildByTag(TICK_TAG + k);
        const auto label = panelSlider_->getChildByTag(TICK_LABEL_TAG + k);
        if (!tick && !label) {
            break;
        }
        if (tick) {
            tick->removeFromParent(true);
        }
        if (label) {
            label->removeFromParent(true);
        }
    }
}

// The one place where fraction_ and amount_ change. It does nothing before the first answer.
void SupplyInDesk::select(double p) {
    if (!slider_) {
        return;
    }
    const SupplySlider& s = *slider_;
    // A slider that cannot move stays at its start whatever p is; otherwise p is clamped, so a
    // drag past either end is harmless.
    fraction_ = s.movable() ? s.clamp(p) : s.startFraction();
    amount_ = s.amountAt(fraction_);
    const auto warning = s.check(amount_);
    if (warn_) {
        warn_->setVisible(warning != SupplySlider::Warning::None);
    }
    // The text is left alone when there is no warning, since its panel is hidden then.
    if (warnText_ && warning != SupplySlider::Warning::None) {
        warnText_->setString(GameTxt::text(warning == SupplySlider::Warning::NotEnoughGold
                                               ? "not_enough_supply_chips_tip"
                                               : "more_max_supply_chips_tip"));
    }
    if (ok_) {
        // The waiting check matters here too: a choice alone must not enable the button before the
        // answer is in.
        ok_->setEnabled(!waiting_ && s.canBuy(amount_));
    }
    if (fee_) {
        const auto fitted = Util::rightSizeByNumbers(static_cast<double>(s.fee(amount_)), 100, 25);
        fee_->setString(GameTxt::format("customize_service_fee", {fitted.text}));
        if (fitted.fontSize) {
            fee_->setFontSize(static_cast<float>(*fitted.fontSize));
        }
    }
    if (panelSlider_ && carryMinLabel_) {
        const auto ticks = s.ticks();
        for (size_t i = 0; i < ticks.size(); ++i) {
            const auto label = std::dynamic_pointer_cast<eng::Label>(
                panelSlider_->getChildByTag(TICK_LABEL_TAG + static_cast<int>(i) + 1));
            if (!label) {
                continue;
            }
            // A difference of 1 still counts as chosen, so an amount that is one off through
            // rounding marks its tick: for a tick of 1000, both 999 and 1001 do, 1002 does not.
            const bool chosen = std::llabs(ticks[i].amount - amount_) < 2;
            label->setTextColor(eng::Color4B(chosen ? CHOSEN_COLOR : TICK_COLOR, 255));
            label->setFontSize(chosen ? CHOSEN_FONT_SIZE : TICK_FONT_SIZE);
            // Colour, size and height are set for chosen and plain labels alike, which clears the
            // mark of the previous choice.
            label->setPositionY(carryMinLabel_->getPositionY() + (chosen ? CHOSEN_RAISE : 0));
        }
    }
    if (knob_) {
        knob_->setPositionX(trackStart() + static_cast<float>(fraction_) * trackLength());
    }
}

void SupplyInDesk::onOk() {
    // Checked again at the tap, so a request never goes out while waiting or for an amount that
    // canBuy() refuses.
    if (waiting_ || !slider_ || !slider_->canBuy(amount_)) {
        return;
    }
    nlohmann::json request = {{"immediately", 1}, {"exchange_chips", amount_}, {"action", 1}};
    // Without a valid seatId in the opening data the request carries no seat_id at all.
    if (seatId_) {
        request["seat_id"] = *seatId_;
    }
    // Keeps the popup alive to the end of this method, even if a handler of the event or the close
    // drops its last other owner.
    const auto keep = shared_from_this();
    ko::event().dispatchEvent(ET::NET_EXCAHNGE_CHIPS_REQ, request);
    requestClose();
}

void SupplyInDesk::remove() {
    // The event is removed by name alone, so only the popup that is the current listener may do
    // it. The reset makes a second remove() skip this step.
    if (goldListener().lock().get() == this) {
        ko::event().removeEvent(ET::REFRESH_USER_GOLD);
        goldListener().reset();
    }
    DialogPopup::remove();
}

// Touches come in world coordinates, while the knob and the end markers are placed inside
// panel_slider. Both must be in one space before they are subtracted.
float SupplyInDesk::localX(const eng::Vec2& worldPoint) const {
    return panelSlider_ ? panelSlider_->convertToNodeSpace(worldPoint).x : worldPoint.x;
}

float SupplyInDesk::trackStart() const {
    return start_ ? start_->getPositionX() : 0.f;
}

// 0 when either marker is missing; code that divides by it has to check for that first.
float SupplyInDesk::trackLength() const {
    return start_ && end_ ? end_->getPositionX() - start_->getPositionX() : 0.f;
}
