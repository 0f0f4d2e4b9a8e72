/*
 * Turns an existing widget into a betting button with callbacks, a label picture, an amount and a
 * countdown ring. The constructor finds the child nodes and registers for touches, and onTouch
 * passes these on to the stored callbacks. The ring reports the time left to countSeconds, which
 * counts whole seconds down and sounds the alarm. handlerCountDown is set only while a ring is
 * attached, and the countdown methods use it as their test. Touch listener and ring both hold a
 * bare pointer to this object, so the destructor detaches them.
 */
#include "modules/game/components/button/BetButton.h"

#include "common/Display.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Ko.h"
#include "modules/game/components/AmountText.h"
#include "music/MusicPlayer.h"
#include "platform/Platform.h"
#include "res/GameRes.h"

#include <array>
#include <cmath>
#include <limits>

namespace table {

namespace {

constexpr eng::Color3B kNumberEnabled{42, 239, 255};
constexpr eng::Color3B kNumberDisabled{194, 208, 211};

// The enabled label image of each set; the disabled one adds "_unsel".
constexpr std::array<const char*, 7> kSetImages = {"img_txt_bet_6", "img_txt_bet_9", "img_txt_bet_10",
                                                   "img_txt_bet_7", "img_txt_bet_8", "img_jiazu_2",
                                                   "img_jiazu_3"};

// The whole-second counter one below `whole` seconds: a time from the server beyond an int of seconds
// counts from the largest int, one below none from -1.
int secondBelow(double whole) {
    // Written as a negated comparison so that a NaN ends up here too.
    if (!(whole > 0)) {
        return -1;
    }
    // The limit is tested before the cast, because converting a double outside the range of int is
    // undefined. 15 gives 14.
    return whole >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() - 1
                                                    : static_cast<int>(whole) - 1;
}

bool isAlarmSecond(int second) {
    return second == 9 || second == 4 || second == 3 || second == 2 || second == 1;
}

} // namespace

BetButton::BetButton(std::shared_ptr<eng::Node> node)
    : node_(std::move(node)), widget_(std::dynamic_pointer_cast<eng::ui::Widget>(node_)) {
    // A node that is not a widget leaves the children unset and takes no touches; the update
    // methods check their pointers for this case.
    if (!widget_) {
        return;
    }
    imgText = eng::ui::Widget::seekAs<eng::ui::ImageView>(widget_, "text", false);
    lblNumber = eng::ui::Widget::seekAs<eng::ui::Text>(widget_, "lbl_num", false);
    widget_->setTouchEnabled(true);
    widget_->addTouchEventListener(
        [this](eng::ui::Widget*, eng::ui::TouchEventType type) { onTouch(static_cast<int>(type)); });
}

BetButton::~BetButton() {
    if (widget_) {
        widget_->addTouchEventListener({});
    }
    if (handlerCountDown) {
        Display::removeCountDown(node_, handlerCountDown);
    }
}

void BetButton::onTouch(int type) {
    // The widget may go while a callback runs; the callbacks are copied for the same reason.
    const auto keep = widget_;
    // BEGAN and MOVED are passed on whatever bolEnabled says, while ENDED and CANCELED are dropped
    // when it is false. A press under way when the button is disabled therefore gets no closing
    // call.
    switch (static_cast<eng::ui::TouchEventType>(type)) {
    case eng::ui::TouchEventType::BEGAN:
        if (auto f = callbacks_.callBegan) {
            f(keep, keep->getTouchBeganPosition());
        }
        break;
    case eng::ui::TouchEventType::MOVED:
        if (auto f = callbacks_.callMoved) {
            f(keep, keep->getTouchMovePosition());
        }
        break;
    case eng::ui::TouchEventType::ENDED:
        if (!bolEnabled) {
            break;
        }
        if (auto f = callbacks_.callEnded) {
            f(keep, keep->getTouchEndPosition());
        }
        // The click sounds even without an end callback. No member is used after the callback has
        // run, as it may have destroyed this button.
        MusicPlayer::get().playMyEffect("BTN");
        break;
    case eng::ui::TouchEventType::CANCELED:
        if (!bolEnabled) {
            break;
        }
        if (auto f = callbacks_.callCancel) {
            f(keep);
        }
        break;
    }
}

void BetButton::updateWithData(const Callbacks& callbacks) {
    callbacks_ = callbacks;
    setBtnEnabled(true);
}

void BetButton::updateWithTextRes(const std::string& image, int set) {
    // The set is stored even when the image is empty or there is no image view.
    index = set;
    if (imgText && !image.empty()) {
        imgText->loadTexture(image);
    }
}

std::string BetButton::setImageKey(int set, bool enabled) {
    // Sets run from 1 to 7 and anything else falls back to 1. Set 2 gives "img_txt_bet_9", or
    // "img_txt_bet_9_unsel" when disabled.
    const int i = set >= 1 && set <= static_cast<int>(kSetImages.size()) ? set : 1;
    return std::string(kSetImages[static_cast<std::size_t>(i - 1)]) + (enabled ? "" : "_unsel");
}

void BetButton::updateTextResByEnable(bool enabled) {
    if (imgText) {
        imgText->loadTexture(GameRes::path(setImageKey(getIndex(), enabled)));
    }
    if (lblNumber) {
        lblNumber->setTextColor(eng::Color4B(enabled ? kNumberEnabled : kNumberDisabled, 255));
    }
}

void BetButton::updateWithNumber(int64_t n, bool allIn) {
    // The number keeps the real amount even when the label reads ALL_IN_TEXT instead.
    number = n;
    if (lblNumber) {
        AmountText::set(lblNumber, n, NUMBER_WIDTH, NUMBER_FONT);
        if (allIn) {
            lblNumber->setString(ALL_IN_TEXT);
        }
    }
    if (imgText) {
        imgText->setVisible(!allIn);
    }
}

void BetButton::setBtnEnabled(bool enabled, bool withText) {
    bolEnabled = enabled;
    if (widget_) {
        widget_->setEnabled(enabled);
        widget_->setBright(enabled);
        widget_->setTouchEnabled(enabled);
    }
    // This shows the label picture again, so an updateWithNumber for all-in, which hides it, has
    // to come after this call.
    if (withText) {
        if (imgText) {
            imgText->setVisible(true);
        }
        updateTextResByEnable(enabled);
    }
}

void BetButton::addCountDown(const CountDown& countDown) {
    // A ring still running is taken off first, since handlerCountDown can hold just one.
    removeCountDown();
    endCall_ = countDown.endCall;
    // remainTime is the next whole second to fall below: 14.2 s left is rounded up to 15 and gives
    // 14, which is counted once less than 14 s remain.
    remainTime = secondBelow(std::ceil(countDown.remainTime));
    ::CountDown::Options options;
    const eng::Size size = node_ ? node_->getContentSize() : eng::Size{};
    options.posx = size.width / 2 - 1.5f;
    options.posy = size.height / 2 + 10;
    options.zorder = COUNTDOWN_Z;
    options.defaultTime = countDown.defaultTime > 0 ? countDown.defaultTime : 1;
    options.bolInnerEx = true;
    options.isMy = true;
    options.bolText = true;
    options.notTextColor = true;
    handlerCountDown = Display::addCountDown(
        node_, countDown.remainTime, [this](double left) { countSeconds(left); },
        [this] {
            // Counts off what is left before the end is reported. At remainTime 2 this still
            // sounds the alarms for 2 and 1.
            countSeconds(0);
            // The call may remove the ring (and so stop further calls) or leave it running.
            if (auto f = endCall_) {
                f();
            }
        },
        options);
}

void BetButton::countSeconds(double left) {
    // A loop, because a late frame can jump over several seconds. From 5 with 2.5 s left it counts
    // off 5, 4 and 3, sounds the alarm for 4 and 3, and stops at 2.
    while (left < remainTime && remainTime >= 0) {
        const int before = remainTime--;
        if (isAlarmSecond(before)) {
            if (const auto& platform = ko::get().platform) {
                platform->playVibrate(VIBRATE_MS);
            }
            MusicPlayer::get().playMyEffect("G_ALARM");
        }
    }
}

bool BetButton::removeCountDown() {
    if (!handlerCountDown) {
        return false;
    }
    // The member is emptied before the ring is removed, so code reached from that call already
    // finds no countdown.
    const auto ring = std::move(handlerCountDown);
    handlerCountDown.reset();
    Display::removeCountDown(node_, ring);
    return true;
}

void BetButton::resetRemainTime(double seconds) {
    if (!handlerCountDown) {
        return;
    }
    handlerCountDown->resetRemainTime(seconds);
    // Read back from the ring after the reset and rounded down, unlike in addCountDown: 10.6 s
    // left gives 9 here and would give 10 there.
    remainTime = secondBelow(std::floor(handlerCountDown->remaining()));
}

int BetButton::getRemainTime() const {
    // remainTime can be -1 when there was no time to count, so callers get 0 instead.
    return handlerCountDown && remainTime > 0 ? remainTime : 0;
}

std::optional<double> BetButton::countDownGone() const {
    // An empty result tells "no countdown" apart from one that has just begun.
    if (!handlerCountDown) {
        return std::nullopt;
    }
    return handlerCountDown->gone();
}

void BetButton::setCallBegan(Call f) {
    callbacks_.callBegan = std::move(f);
}

void BetButton::setCallMoved(Call f) {
    callbacks_.callMoved = std::move(f);
}

void BetButton::setCallEnded(Call f) {
    callbacks_.callEnded = std::move(f);
}

void BetButton::setCallCancel(Cancel f) {
    callbacks_.callCancel = std::move(f);
}

void BetButton::setCallBack(const Callbacks& callbacks) {
    // Replaces all the callbacks at once but, unlike updateWithData, leaves the enabled state as
    // it is.
    callbacks_ = callbacks;
}

} // namespace table
