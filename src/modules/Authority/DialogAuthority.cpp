/*
 * Builds the banner from its layout, slides its panel in and counts the seconds down. The order is
 * create, adding to the view, then initWithData; the timer starts from a callback at the end of
 * the slide. Expiry goes through the owner so that its reference is cleared together with the
 * node.
 */
#include "modules/Authority/DialogAuthority.h"

#include "modules/Authority/AuthorityController.h"

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "framework/log/Log.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"

#include <algorithm>

namespace {
constexpr const char* kTickKey = "DialogAuthority.tick";
} // namespace

std::shared_ptr<DialogAuthority> DialogAuthority::create() {
    auto banner = std::make_shared<DialogAuthority>();
    banner->setName(NODE_NAME);
    banner->setCascadeOpacityEnabled(true);
    const std::string file = GameRes::path("gameAuthorityInJson");
    banner->root_ = file.empty() ? nullptr : eng::ui::LayoutLoader::load(file);
    if (!banner->root_) {
        loge("no layout for the buy-in approval banner", TAG);
        return banner;
    }
    banner->addChild(banner->root_);
    banner->panel_ = eng::ui::Widget::seekByName(banner->root_, "panel");
    banner->label_ = eng::ui::Widget::seekAs<eng::ui::Text>(banner->root_, "label_tips");
    if (banner->panel_) {
        const float h = eng::Director::getInstance()->getWinSize().height;
        // On a 1334-point screen the panel starts at 1372, 38 points above the top edge, and the
        // slide brings it to 1257.
        banner->panel_->setPosition(0, PANEL_START_Y * h / 1334.f);
    }
    return banner;
}

void DialogAuthority::initWithData(int timer) {
    secondsLeft_ = timer;
    showSeconds();
    if (secondsLeft_ <= 0) {
        expire();
        return;
    }
    if (!panel_) {
        return;
    }
    // The panel's action holds the banner weakly; a strong pointer would form a cycle, since the
    // banner owns the panel.
    std::weak_ptr<eng::Node> weak = shared_from_this();
    panel_->runAction(eng::Sequence::create(
        eng::MoveBy::create(SLIDE_TIME, {0, -SLIDE}), eng::CallFunc::create([weak] {
            const auto self = std::static_pointer_cast<DialogAuthority>(weak.lock());
            if (self && !self->isCleanedUp()) {
                self->schedule([self = self.get()](float) { self->tick(); }, 1.f, kTickKey);
            }
        })));
}

void DialogAuthority::showSeconds() {
    if (label_) {
        // A negative timer is written as 0.
        label_->setString(
            GameTxt::format("string_authority_txt", {std::to_string(std::max(secondsLeft_, 0))}));
    }
}

void DialogAuthority::tick() {
    // A timer of 3 shows 3 during the slide, then 2, 1 and 0; the banner expires in the same tick
    // that writes 0.
    --secondsLeft_;
    showSeconds();
    if (secondsLeft_ <= 0) {
        unschedule(kTickKey);
        expire();
    }
}

void DialogAuthority::expire() {
    // Removal may drop the last outside reference, so this one keeps the object alive until the
    // method returns.
    const auto keep = shared_from_this();
    if (const auto owner = owner_.lock()) {
        owner->bannerExpired(*this);
    } else {
        remove();
    }
}

void DialogAuthority::remove() {
    if (getParent()) {
        removeFromParent(true);
    }
}
