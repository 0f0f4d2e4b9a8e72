// User: the turn countdown, the kept seat, the chat and voice pops.
#include "modules/game/components/user/User.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "cache/DeskRecords.h"
#include "common/Display.h"
#include "common/GameConstants.h"
#include "core/ET.h"
#include "engine/ui/Widget.h"
#include "framework/Ko.h"
#include "modules/game/DeskModel.h"
#include "modules/game/GameView.h"
#include "modules/game/components/chip/UserChipHeap.h"
#include "modules/game/components/user/UserDisplay.h"
#include "modules/game/components/user/UserStatusNode.h"
#include "music/MusicPlayer.h"
#include "res/GameTxt.h"
#include "res/config/GameStatus.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace table {

namespace {
// Both the full length of the kept-seat ring and the upper limit for the time it is given, in
// seconds.
constexpr double OCCUPY_FULL = 180;
constexpr int OCCUPY_INNER_OPACITY = 120;
} // namespace

// The extension counts only while call time is in use, and is then the desk's call time multiplied
// by the seat's count. With a base of 15, a call time of 20 and a count of 2, the turn lasts 55
// seconds.
double User::turnLength() const {
    double length = defaultCountTimer;
    if (call_time_using.value_or(0) == 1) {
        const Desk& desk = deskModel();
        length += static_cast<double>(desk.call_time.value_or(0)) * static_cast<double>(call_time_count);
    }
    return length;
}

namespace {
// The remaining and full times are passed separately, so a ring can start partly used, for example
// with 10 seconds left of 15. It is centred on the seat node.
std::shared_ptr<CountDown> turnRing(const std::shared_ptr<eng::Node>& seat, double remaining, double full,
                                    std::function<void()> done) {
    CountDown::Options o;
    o.defaultTime = full;
    o.bolInnerEx = true;
    o.bolOut = true;
    o.bolText = true;
    o.posx = seat->getContentSize().width / 2;
    o.posy = seat->getContentSize().height / 2;
    o.zorder = User::RING_Z;
    return Display::addCountDown(seat, remaining, {}, std::move(done), o);
}
} // namespace

// The label step comes first and runs even when a ring is already turning: the call-time label is
// drawn while call time is in use, otherwise the last action label goes. After that, a running
// ring or an empty seat ends the call, so a repeated call neither restarts the ring nor raises the
// event again.
void User::addTimer(std::optional<double> timeUsed) {
    if (call_time_using.value_or(0) == 1) {
        resetRemainTime(std::nullopt);
    } else {
        removeStatus("other");
    }
    if (timerHandler || !_onDesk) {
        return;
    }
    const double used = std::max(0.0, timeUsed.value_or(0));
    const double length = turnLength();
    // Raised for the own seat too, which is why it stands before the isMine return. With 3.7
    // seconds used of 15 it carries time 3 and totalTime 15, while the ring below starts at 11.3.
    ko::event().dispatchEvent(ET::GAME_CHANGE_BUTTON_STATUS,
                              nlohmann::json{{"uin", uin},
                                             {"time", static_cast<int64_t>(std::floor(used))},
                                             {"totalTime", static_cast<int64_t>(std::floor(length))}});
    if (isMine()) {
        return;
    }
    // The seat holds the ring and the ring holds this callback, so a strong pointer here would
    // form a cycle that keeps the seat alive.
    std::weak_ptr<User> weak = sharedAs<User>();
    timerHandler = turnRing(node_, length - used, length, [weak] {
        if (const auto self = weak.lock()) {
            self->removeTimer();
        }
    });
}

void User::removeTimer() {
    // The handle is cleared after removal, so a second call, such as one after the ring has run
    // out, does nothing.
    if (timerHandler) {
        Display::removeCountDown(node_, timerHandler);
        timerHandler.reset();
    }
}

bool User::existTimer() const {
    return timerHandler != nullptr;
}

// Empty means no ring is turning, which differs from a ring that has just started and reports a
// time near zero.
std::optional<double> User::turnTimeGone() const {
    if (!timerHandler) {
        return std::nullopt;
    }
    return timerHandler->gone();
}

// Without a value only the call-time label is drawn and a running ring is left alone. With a value
// the ring is set to it, or a new one is made for another player's seat; the own seat without a
// ring returns before the label.
void User::resetRemainTime(std::optional<double> seconds) {
    if (seconds) {
        const double s = std::max(0.0, *seconds);
        if (timerHandler) {
            timerHandler->resetRemainTime(s);
        } else if (isMine()) {
            return;
        } else {
            std::weak_ptr<User> weak = sharedAs<User>();
            // A new ring treats the given time as its full length, so it starts whole. At 0
            // seconds the length becomes 1, so that it is never zero.
            timerHandler = turnRing(node_, s, s > 0 ? s : 1, [weak] {
                if (const auto self = weak.lock()) {
                    self->removeTimer();
                }
            });
        }
    }
    name->update({"other", "", GameUserStatus::STATUS_CALLTIME, isDirectionRight(), isMine()});
}

// Acts only on a record whose status is the kept seat. The own seat shows the button and hides its
// chip heap, other seats show the picture, and each side hides the opposite mark.
void User::occupyLeave(const DeskUser& record) {
    if (record.status.value_or(0) != UserStatus::USER_STATE_OCCUPY_LEAVE) {
        return;
    }
    if (isMine()) {
        if (btnOccupyLeave) {
            btnOccupyLeave->setVisible(true);
        }
        if (imgOccupyLeave) {
            imgOccupyLeave->setVisible(false);
        }
        myChipHeap->setMySelfChipHeapVisible(false);
    } else {
        if (imgOccupyLeave) {
            imgOccupyLeave->setVisible(true);
        }
        if (btnOccupyLeave) {
            btnOccupyLeave->setVisible(false);
        }
    }
    if (!lblOccupyTime) {
        return;
    }
    lblOccupyTime->setVisible(true);
    // A record can arrive while an earlier ring is still turning. Removing that one first keeps a
    // single ring on the label, with occupyTimerHandler pointing at it.
    removeOccupyTimer();
    double left = static_cast<double>(record.occupy_time.value_or(0));
    // A time outside 0 to 180 is logged and then held to the range: 200 becomes 180 and -5 becomes
    // 0.
    if (left < 0 || left > OCCUPY_FULL) {
        logw("seat " + std::to_string(index) + " kept for " + std::to_string(record.occupy_time.value_or(0)) +
                 " s: the ring shows at most 180 s",
             TAG);
        left = std::clamp(left, 0.0, OCCUPY_FULL);
    }
    CountDown::Options o;
    o.defaultTime = OCCUPY_FULL;
    o.bolBg = true;
    o.bolInnerEx = true;
    o.opacity = OCCUPY_INNER_OPACITY;
    o.bolOut = true;
    o.bolText = true;
    o.timeUnit = "S";
    o.notTextColor = true;
    o.posx = lblOccupyTime->getContentSize().width / 2;
    o.posy = lblOccupyTime->getContentSize().height / 2;
    o.zorder = RING_Z;
    std::weak_ptr<User> weak = sharedAs<User>();
    // The ring is a child of the time label and not of the seat node, so removeOccupyTimer has to
    // pass the same label.
    occupyTimerHandler = Display::addCountDown(
        lblOccupyTime, left, {},
        [weak] {
            if (const auto self = weak.lock()) {
                self->removeOccupyTimer();
            }
        },
        o);
}

void User::hideOccupyLeave() {
    // The cast gives both entries of the list one pointer type; either may be null.
    for (const auto& n : {std::static_pointer_cast<eng::Node>(btnOccupyLeave), imgOccupyLeave}) {
        if (n) {
            n->setVisible(false);
        }
    }
    removeOccupyTimer();
}

void User::removeOccupyTimer() {
    if (occupyTimerHandler && lblOccupyTime) {
        Display::removeCountDown(lblOccupyTime, occupyTimerHandler);
    }
    // Cleared even when there is no label, so no old handle is kept.
    occupyTimerHandler.reset();
}

// Type 0 puts a face in the middle of the seat and ignores the chat pop setting. Type 2 draws a
// text bubble only when that setting is on, and other types do nothing.
void User::showPopChat(const ChatPop& message) {
    if (message.content_type == 0) {
        const auto face = UserDisplay::get().getNobleFaceNode(message.content, GameTxt::list("string633"));
        if (face) {
            const eng::Size size = getContentSize();
            face->setPosition(size.width / 2, size.height / 2);
            node_->addChild(face, EXPRESSION_Z);
        }
        return;
    }
    if (message.content_type != 2 || !MusicPlayer::get().getChatPopEnabled()) {
        return;
    }
    eng::Node* seatParent = getParent();
    // The bubble goes on the seat's grandparent, or on the parent when there is none above it. Its
    // coordinates differ from the seat's, so the centre is converted to world space and then into
    // the board's space.
    eng::Node* board = seatParent && seatParent->getParent() ? seatParent->getParent() : seatParent;
    if (!board) {
        return;
    }
    const eng::Vec2 centre = seatParent->convertToWorldSpace(getCenterPosition());
    bool actionBarOpen = false;
    // Climbs the tree to the nearest GameView to learn whether the own player is acting. If there
    // is none, the flag stays false.
    for (eng::Node* p = seatParent; p; p = p->getParent()) {
        if (const auto* view = dynamic_cast<const GameView*>(p)) {
            actionBarOpen = view->hand.isMyselfOperator;
            break;
        }
    }
    const auto chat =
        UserDisplay::get().getChatNode(message.content, getContentSize(), board->convertToNodeSpace(centre),
                                       hashIndex, total, actionBarOpen);
    const auto ref = board->shared_from_this();
    for (const auto& n : {chat.bubble, chat.text}) {
        if (n) {
            ref->addChild(n, GameConstants::WAITZ);
        }
    }
}

// The duration may be a number or text: "5.5" gives 5.5, and text that does not start with a
// number gives 0. A missing, negative or non-finite value also becomes 0, so the bubble is still
// made and its timer removes it after no delay.
void User::onPlayingVoice(const nlohmann::json& entry) {
    double duration = 0;
    if (entry.is_object() && entry.contains("duration")) {
        const auto& d = entry["duration"];
        if (d.is_number()) {
            duration = d.get<double>();
        } else if (d.is_string()) {
            duration = std::strtod(d.get<std::string>().c_str(), nullptr);
        }
    }
    if (!std::isfinite(duration) || duration < 0) {
        duration = 0;
    }
    // The first half of the seats, rounded up, gets direction true: with 9 seats those are indexes
    // up to 5, with 6 seats up to 3, because the division drops the remainder.
    name->addVoice(duration, index <= (total + 1) / 2);
}

void User::removePlayingVoice() {
    name->removeVoice();
}

} // namespace table
