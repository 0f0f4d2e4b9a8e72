/*
 * Turns one layout into either a locking or an unlocking dialog and reports the player's
 * confirmation as an event. The flag and password are stored first, then the form is built from
 * them and its controls are wired to sure() and close(). Both ways out meet in close(), where
 * closing_ lets the animation start only once.
 */
#include "modules/game/components/LockDesk.h"

#include "common/Util.h"
#include "core/ET.h"
#include "engine/core/Actions.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Utf8.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "modules/game/components/button/IButton.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"

#include <nlohmann/json.hpp>

namespace table {

// build() chooses textures, tip and password area from lock_ and password_, so both are set first.
// It also calls shared_from_this(), which needs an object already owned by a shared_ptr and so
// cannot run in the constructor.
std::shared_ptr<LockDesk> LockDesk::create(const Options& options) {
    auto dialog = std::make_shared<LockDesk>();
    dialog->lock_ = options.lock;
    dialog->password_ = options.password;
    dialog->build();
    return dialog;
}

LockDesk::~LockDesk() = default;

void LockDesk::build() {
    gui_ = eng::ui::LayoutLoader::load(GameRes::path("CustomizeLockDeskJson"));
    // Without a layout the caller still gets a dialog, but an empty one: gui() is null and no
    // button or key handler exists.
    if (!gui_) {
        loge("the desk lock dialog's layout could not be loaded", TAG);
        return;
    }
    gui_->setAnchorPoint({0.5f, 0.5f});
    addChild(gui_);
    if (auto title = eng::ui::Widget::seekAs<eng::ui::ImageView>(gui_, "img_title")) {
        title->loadTexture(GameRes::path(lock_ ? "customize_lock_title" : "customize_unlock_title"));
    }
    if (auto text = eng::ui::Widget::seekAs<eng::ui::ImageView>(gui_, "img_btn_text")) {
        text->loadTexture(GameRes::path(lock_ ? "customize_lock_btn_text" : "customize_unlock_btn_text"));
    }
    if (auto tip = eng::ui::Widget::seekAs<eng::ui::Text>(gui_, "txt_tip")) {
        tip->setString("(" + GameTxt::text(lock_ ? "customize_desk_lock_tip" : "customize_desk_unlock_tip") +
                       ")");
    }
    // The widgets that keep these callbacks are owned by the dialog, so a strong pointer here
    // would form a cycle and the dialog would never be freed.
    const std::weak_ptr<LockDesk> self = std::static_pointer_cast<LockDesk>(shared_from_this());
    const auto closeIt = [self] {
        if (const auto d = self.lock()) {
            d->close();
        }
    };
    if (auto n = eng::ui::Widget::seekByName(gui_, "btn_close")) {
        btn_close = std::make_shared<IButton>(n);
        btn_close->setCallback([closeIt](IButton&) { closeIt(); });
    }
    if (auto n = eng::ui::Widget::seekByName(gui_, "btn_ok")) {
        btn_ok = std::make_shared<IButton>(n, true);
        btn_ok->setCallback([self](IButton&) {
            if (const auto d = self.lock()) {
                d->sure();
            }
        });
    }
    gui_->setTouchEnabled(true);
    gui_->addClickEventListener([closeIt](eng::ui::Widget*) { closeIt(); });
    Util::registerKeyReleased(shared_from_this(), closeIt);

    auto frame = eng::ui::Widget::seekByName(gui_, "img_editbox");
    // The buttons and back key are wired by now, so a layout lacking this frame still closes. When
    // locking, editName_ then stays null and sure() returns at once.
    if (!frame) {
        return;
    }
    const eng::Size size = frame->getContentSize();
    const std::string font = GameRes::path("font1");
    if (lock_) {
        editName_ =
            eng::ui::TextField::create(GameTxt::text("customize_desk_lock_placehold"), font, FONT_SIZE);
        editName_->ignoreContentAdaptWithSize(false);
        // A tenth of the frame is left margin and the field takes the rest: at width 500 it starts
        // at 50 and is 450 wide.
        editName_->setContentSize({size.width * 0.9f, size.height});
        editName_->setAnchorPoint({0, 0.5f});
        editName_->setPosition(size.width * 0.1f, size.height / 2);
        editName_->setTextColor({0, 0, 0, 255});
        editName_->setMaxLengthEnabled(true);
        editName_->setMaxLength(MAX_PASSWORD);
        editName_->setPasswordEnabled(true);
        editName_->setPasswordStyleText(MASK);
        frame->addChild(editName_);
    } else {
        // Only the length of the password is shown.
        std::string masked;
        // Counts characters, not bytes: "é1" is three bytes in UTF-8 but gives two masks.
        for (std::size_t i = 0, n = eng::ui::utf8::length(password_); i < n; ++i) {
            masked += MASK;
        }
        passwordLabel_ = eng::ui::Text::create(masked, font, FONT_SIZE);
        passwordLabel_->setAnchorPoint({0, 0.5f});
        passwordLabel_->setPosition(size.width * 0.1f, size.height / 2);
        passwordLabel_->setTextColor({0, 0, 0, 255});
        frame->addChild(passwordLabel_);
    }
}

void LockDesk::sure() {
    if (lock_) {
        if (!editName_) {
            return;
        }
        const std::string typed = editName_->getString();
        if (typed.empty()) {
            ko::event().dispatchEvent(
                ET::GLOBAL_TOAST, nlohmann::json{{"txt", GameTxt::text("customize_desk_lock_invalidate")}});
            return;
        }
        ko::event().dispatchEvent(ET::NET_LOCK_CUSTOMIZE_DESK, nlohmann::json{{"password", typed}});
    } else {
        ko::event().dispatchEvent(ET::NET_LOCK_CUSTOMIZE_DESK, nlohmann::json::object());
    }
    close();
}

void LockDesk::close() {
    if (closing_) {
        return;
    }
    closing_ = true;
    // The fade acts on this node, so its opacity has to be passed down for the layout below it to
    // fade too.
    setCascadeOpacityEnabled(true);
    // Scaling and fading run side by side; removal is the next step of the sequence, so it waits
    // for both.
    runAction(eng::Sequence::create(
        eng::Spawn::create(eng::ScaleTo::create(CLOSE_TIME, 0), eng::FadeOut::create(CLOSE_TIME)),
        eng::RemoveSelf::create()));
}

} // namespace table
