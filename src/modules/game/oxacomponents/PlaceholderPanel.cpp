/*
 * Draws a dim, labelled rectangle in the place of a named panel and raises that panel's remove
 * event on a tap. The name drives everything: create() checks it, contentArea() turns it into a
 * rectangle and removeEventOf() into an event. Both mappings end in a fallback, so they rely on
 * the check in create().
 */
#include "modules/game/oxacomponents/PlaceholderPanel.h"

#include "common/Util.h"
#include "core/ET.h"
#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "framework/Ko.h"
#include "res/GameRes.h"

namespace {

namespace P = InDeskPanelName;

constexpr float kFontSize = 28;

// Chat has no test of its own and is the fallback. A panel name added later needs a branch here,
// or its tap would raise chat's event.
int removeEventOf(std::string_view name) {
    if (name == P::invite) {
        return ET::REMOVE_VIEW_INVITE_IN_DESK;
    }
    if (name == P::cardType) {
        return ET::REMOVE_VIEW_CARD_TYPE_IN_DESK;
    }
    if (name == P::right) {
        return ET::REMOVE_VIEW_RIGHT_IN_DESK;
    }
    if (name == P::record) {
        return ET::REMOVE_VIEW_RECORD_IN_DESK;
    }
    if (name == P::profit) {
        return ET::REMOVE_VIEW_PROFIT_IN_DESK;
    }
    if (name == P::face) {
        return ET::REMOVE_VIEW_FACE_IN_DESK;
    }
    return ET::REMOVE_VIEW_CHAT_IN_DESK;
}

} // namespace

std::shared_ptr<PlaceholderPanel> PlaceholderPanel::create(std::string_view name) {
    if (!isPanelName(name)) {
        return nullptr;
    }
    auto panel = std::make_shared<PlaceholderPanel>();
    panel->name_ = std::string(name);
    panel->build();
    return panel;
}

// The right-hand areas end at x 750: 250 + 500 for the wide panels and 600 + 150 for the narrow
// one. Names not tested here, such as profit, get the left 500.
eng::Rect PlaceholderPanel::contentArea(std::string_view name) {
    const auto win = eng::Director::getInstance()->getWinSize();
    if (name == P::invite || name == P::cardType || name == P::record) {
        return {250, 0, 500, win.height};
    }
    if (name == P::right) {
        return {600, 0, 150, win.height};
    }
    if (name == P::face) {
        return {0, 0, win.width, 300};
    }
    return {0, 0, 500, win.height};
}

void PlaceholderPanel::build() {
    const eng::Rect area = contentArea(name_);
    auto back = eng::LayerColor::create({20, 24, 32, 220}, area.size.width, area.size.height);
    back->setPosition(area.origin);
    addChild(back);
    auto label = eng::Label::createWithTTF(name_, GameRes::path("font1"), kFontSize);
    label->setAnchorPoint({0.5f, 0.5f});
    // The label is a child of the rectangle, so its centre is half the area's size, without the
    // origin.
    label->setPosition(area.size.width / 2, area.size.height / 2);
    back->addChild(label);
    const int removeEvent = removeEventOf(name_);
    Util::addTouchListener(back, {{},
                                  {},
                                  [removeEvent](const eng::Touch&) {
                                      ko::event().dispatchEvent(removeEvent, nlohmann::json::object());
                                  },
                                  {}});
}
