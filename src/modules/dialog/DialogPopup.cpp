/*
 * Gives popups their common base: a window-sized node with a loaded layout, an entry animation and
 * two ways to leave. remove detaches the node directly, while requestClose goes through an event,
 * so that the registry erases its record and then calls remove. The default data methods take
 * nothing, and a popup overrides those it needs.
 */
#include "modules/dialog/DialogPopup.h"

#include "common/Display.h"
#include "core/ET.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"

DialogPopup::DialogPopup(std::string popupName) : popupName_(std::move(popupName)) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    setContentSize(win);
    // The centre anchor makes popIn scale the popup about the middle of the window.
    setAnchorPoint({0.5f, 0.5f});
    setPosition(win.width / 2, win.height / 2);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

void DialogPopup::initWithData(const nlohmann::json&, const DialogCallbacks&) {}

void DialogPopup::updateWithData(const native::pb::MessageReader&) {
    logd("popup " + popupName_ + " takes no buy-in information", TAG);
}

void DialogPopup::updateWithData(int64_t, const native::pb::MessageReader&,
                                 const std::optional<std::string>&) {
    logd("popup " + popupName_ + " takes no profile", TAG);
}

void DialogPopup::remove() {
    if (getParent()) {
        removeFromParent(true);
    }
}

bool DialogPopup::loadLayout(const std::string& resKey) {
    root_ = Display::addCentredLayout(*this, resKey, "popup " + popupName_);
    return root_ != nullptr;
}

// The fade reaches the children only because the constructor turned on cascading opacity; without
// it they would be fully visible from the first frame.
void DialogPopup::popIn(float fromScale) {
    setOpacity(0);
    setScale(fromScale);
    runAction(eng::Spawn::create(eng::FadeIn::create(POP_IN_TIME), eng::ScaleTo::create(POP_IN_TIME, 1.f)));
}

void DialogPopup::closeOnBackdrop() {
    // Has to follow a successful loadLayout; without a root there is nothing to tap and no
    // listener is set.
    if (!root_) {
        return;
    }
    root_->setTouchEnabled(true);
    root_->addClickEventListener([this](eng::ui::Widget*) { requestClose(); });
}

void DialogPopup::requestClose() const {
    ko::event().dispatchEvent(ET::REMOVE_VIEW_DIALOG, nlohmann::json{{"name", popupName_}});
}
