/*
 * Covers the whole window with a dim layer and a centred label, and turns a tap into the remove
 * event its creator chose. create() stores the name before it calls build(), which needs it for
 * both the label and the event. The layer does not take itself down; whoever handles the event
 * does.
 */
#include "modules/game/oxacomponents/PlaceholderLayer.h"

#include "common/Util.h"
#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "framework/Ko.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"

#include <nlohmann/json.hpp>

namespace {

constexpr float kFontSize = 28;

} // namespace

std::shared_ptr<PlaceholderLayer> PlaceholderLayer::create(const std::string& name, int removeEvent) {
    auto layer = std::make_shared<PlaceholderLayer>();
    layer->name_ = name;
    layer->build(removeEvent);
    return layer;
}

void PlaceholderLayer::build(int removeEvent) {
    const auto win = eng::Director::getInstance()->getWinSize();
    setContentSize(win);
    auto back = eng::LayerColor::create({20, 24, 32, 220}, win.width, win.height);
    addChild(back);
    auto label = eng::Label::createWithTTF(GameTxt::format("dialog_not_ready", {name_}),
                                           GameRes::path("font1"), kFontSize);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(win.width / 2, win.height / 2);
    back->addChild(label);
    // The closure holds its own copies of the event number and the name and no pointer to the
    // layer, so the listener does not depend on the layer's lifetime.
    Util::addTouchListener(back, {{},
                                  {},
                                  [removeEvent, name = name_](const eng::Touch&) {
                                      ko::event().dispatchEvent(removeEvent, nlohmann::json{{"name", name}});
                                  },
                                  {}});
}
