/*
 * Gives the pool panels their shared frame: naming, layout loading, tap wiring, events and
 * requests. A derived panel calls loadLayout first, because widget lookups search the loaded root
 * and find nothing before that. Closing is indirect: a tap raises an event carrying the short
 * name, and its handler takes the panel off the layer.
 */
#include "modules/Insurance/SecurePanel.h"

#include "cache/Cache.h"
#include "cache/User.h"
#include "common/Display.h"
#include "core/ET.h"
#include "engine/core/Director.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "modules/Insurance/SecureController.h"
#include "net/Net.h"

// The node name comes from the controller's own rule, which is what lets the controller find the
// panel later. Cascading makes a fade or tint of the panel reach its whole layout.
SecurePanel::SecurePanel(std::string shortName) : shortName_(std::move(shortName)) {
    setName(SecureController::nodeName(shortName_));
    setContentSize(eng::Director::getInstance()->getWinSize());
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

// A missing body widget is not a failure: the layout keeps its own position and the result is
// still true.
bool SecurePanel::loadLayout(const std::string& resKey, const std::string& body, float y) {
    root_ = Display::addCentredLayout(*this, resKey, "insurance panel " + shortName_);
    if (!root_) {
        return false;
    }
    if (const auto b = widget<eng::ui::Widget>(body)) {
        // The root is the design's size, scaled with the screen: a design y is a root y.
        b->setPositionY(y);
    }
    return true;
}

void SecurePanel::closeOnBackground() {
    if (const auto bg = widget<eng::ui::Widget>("bg")) {
        bg->setTouchEnabled(true);
        // The name is copied into the handler, so it does not depend on the panel object.
        bg->addClickEventListener([name = shortName_](eng::ui::Widget*) { removeLayer(name); });
    }
}

// Without a name the payload is an empty std::any rather than JSON, so a handler must expect both
// forms.
void SecurePanel::removeLayer(const std::optional<std::string>& shortName) {
    if (shortName) {
        ko::event().dispatchEvent(ET::REMOVE_INSURANCE_LAYER, nlohmann::json{{"name", *shortName}});
    } else {
        ko::event().dispatchEvent(ET::REMOVE_INSURANCE_LAYER, std::any());
    }
}

// The callback holds only the command number, so an answer may arrive after the panel is gone.
// Failures are just logged, and without a net object the request is dropped silently.
void SecurePanel::send(int cmd, nlohmann::json body) {
    const auto net = GameNetPtr();
    if (!net) {
        return;
    }
    NetRequest request;
    request.cmd = cmd;
    request.body = std::move(body);
    request.callback = [cmd](const NetResponse& rsp) {
        if (rsp.ret != 0) {
            logd("insurance request " + std::to_string(cmd) + " answered " + std::to_string(rsp.ret), TAG);
        }
    };
    net->send(std::move(request));
}

void SecurePanel::toast(const std::string& txt) {
    ko::event().dispatchEvent(ET::GLOBAL_TOAST, nlohmann::json{{"txt", txt}});
}

Util::HeadOptions SecurePanel::headOptions(float size) {
    Util::HeadOptions options;
    options.url = true;
    options.circle = true;
    options.add = true;
    options.scale = size;
    return options;
}

// Falls back to 0 when no user is loaded or the field is missing.
int SecurePanel::ownSex() {
    const auto& user = Cache::instance().user;
    return user ? static_cast<int>(user->getInt("sex").value_or(0)) : 0;
}

// A name not in the layout drops fn without notice. Touch is switched on explicitly, so the tap
// does not rely on the layout's setting.
void SecurePanel::onTap(const std::string& name, std::function<void()> fn) const {
    if (const auto w = widget<eng::ui::Widget>(name)) {
        w->setTouchEnabled(true);
        w->addClickEventListener([fn = std::move(fn)](eng::ui::Widget*) { fn(); });
    }
}
