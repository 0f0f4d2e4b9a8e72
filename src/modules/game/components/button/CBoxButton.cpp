/*
 * Keeps a tick state and mirrors it in the button's image and the label's colour. Touches, click,
 * hide and disabling all end in domark or unmark, which change the state, redraw and then run the
 * callback, so the callback already sees the new state. The state and callback work even when the
 * node is not a button; only the drawing is skipped.
 */
#include "modules/game/components/button/CBoxButton.h"

#include "common/Util.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "music/MusicPlayer.h"
#include "res/GameRes.h"

namespace table {

namespace {

constexpr eng::Color3B kTicked{7, 78, 22};
constexpr eng::Color3B kUnticked{0, 111, 118};
constexpr eng::Color3B kDisabled{75, 75, 75};
constexpr eng::Color3B kEnabled{255, 255, 255};

} // namespace

CBoxButton::CBoxButton(std::shared_ptr<eng::Node> node, int index)
    : node_(std::move(node)), button_(std::dynamic_pointer_cast<eng::ui::Button>(node_)), index_(index) {
    if (!button_) {
        return;
    }
    lblNumber_ = eng::ui::Widget::seekAs<eng::ui::Text>(button_, "lbl_num", false);
    button_->setTouchEnabled(true);
    // The listener captures the bare box, which is why the destructor replaces it with an empty
    // one: the widget can outlive the box.
    button_->addClickEventListener([this](eng::ui::Widget*) {
        if (!clickable_) {
            return;
        }
        MusicPlayer::get().playMyEffect("BTN");
        click();
    });
    showMark();
}

CBoxButton::~CBoxButton() {
    if (button_) {
        button_->addClickEventListener({});
    }
}

std::string CBoxButton::imageKey(int index, bool ticked) {
    // An index other than 2 or 3 falls back to the images of box 1.
    const char* base = index == 2 ? "btn_bet_6" : index == 3 ? "btn_bet_8" : "btn_bet_5";
    return std::string(base) + (ticked ? "_sel" : "");
}

void CBoxButton::showMark() {
    if (button_) {
        const std::string image = GameRes::path(imageKey(index_, marked_));
        button_->loadTextures(image, image, image);
    }
    if (lblNumber_) {
        lblNumber_->setTextColor(eng::Color4B(marked_ ? kTicked : kUnticked, 255));
    }
}

void CBoxButton::click() {
    if (marked_) {
        unmark();
    } else {
        domark();
    }
}

void CBoxButton::domark() {
    marked_ = true;
    showMark();
    // The local copy keeps the function alive while it runs, even if it calls setCallback on this
    // box.
    if (auto cb = callback_) {
        cb(*this);
    }
}

void CBoxButton::unmark() {
    marked_ = false;
    showMark();
    if (auto cb = callback_) {
        cb(*this);
    }
}

void CBoxButton::setCallback(std::function<void(CBoxButton&)> cb) {
    callback_ = std::move(cb);
}

void CBoxButton::setNumber(int64_t n) {
    // An empty label is still written when the amount is unchanged, such as a first 0.
    if (n == number_ && lblNumber_ && !lblNumber_->getString().empty()) {
        return;
    }
    number_ = n;
    if (lblNumber_) {
        lblNumber_->setString(Util::getFormatString(static_cast<double>(n)));
    }
}

void CBoxButton::show() {
    setEnable(true);
    if (node_) {
        node_->setVisible(true);
    }
}

void CBoxButton::hide() {
    // Runs the callback even when the box was not ticked, as does setEnable(false).
    unmark();
    if (node_) {
        node_->setVisible(false);
    }
}

void CBoxButton::setEnable(bool on) {
    if (!on) {
        unmark();
    }
    clickable_ = on;
    if (button_) {
        button_->setTouchEnabled(on);
        button_->setColor(on ? kEnabled : kDisabled);
    }
}

} // namespace table
