/*
 * Turns a layout node into a button with a sound, a replaceable callback and a tint for the
 * disabled state. A touch reaches the listener set in the constructor, which checks `clickable`,
 * plays the sound and calls click(), which runs the callback. changeStatus can swap picture,
 * number, callback and value while the button is in use. A node that is not a widget can still be
 * shown, hidden and filled, but gets no touches.
 */
#include "modules/game/components/button/IButton.h"

#include "common/Util.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/log/Log.h"
#include "music/MusicPlayer.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"

namespace table {

namespace {

constexpr eng::Color3B kDisabled{75, 75, 75};
constexpr eng::Color3B kEnabled{255, 255, 255};

// Centres the child only if its anchor is its middle, which _genNumberNode sets for this reason.
void centreIn(const std::shared_ptr<eng::Node>& child, const std::shared_ptr<eng::Node>& parent) {
    const eng::Size size = parent->getContentSize();
    child->setPosition(size.width / 2, size.height / 2);
    parent->addChild(child);
}

} // namespace

IButton::IButton(std::shared_ptr<eng::Node> node, bool keep)
    : node_(std::move(node)), widget_(std::dynamic_pointer_cast<eng::ui::Widget>(node_)) {
    callback_ = [](IButton& b) { logd("button " + b.name.name.value_or("") + " pressed", TAG); };
    if (!widget_) {
        return;
    }
    if (!keep) {
        widget_->removeAllChildren();
        if (auto button = std::dynamic_pointer_cast<eng::ui::Button>(widget_)) {
            button->setTitleText("");
        }
    }
    widget_->setTouchEnabled(true);
    widget_->addClickEventListener([this](eng::ui::Widget*) {
        if (!clickable) {
            return;
        }
        MusicPlayer::get().playMyEffect("BTN");
        click();
    });
}

// The widget can outlive this object, and its listener holds a bare `this`, so the listener is
// replaced by an empty one.
IButton::~IButton() {
    if (widget_) {
        widget_->addClickEventListener({});
    }
}

void IButton::setCallback(std::function<void(IButton&)> cb) {
    callback_ = std::move(cb);
}

// Runs a copy, so a callback may call setCallback or changeStatus without destroying the function
// being executed. `clickable` is not tested here, so a call from code works on a disabled button
// too.
void IButton::click() {
    if (auto cb = callback_) {
        cb(*this);
    }
}

// Merges: fields left empty in the argument keep their present value.
void IButton::setName(const Name& n) {
    if (n.name) {
        name.name = n.name;
    }
    if (n.tag) {
        name.tag = n.tag;
    }
    if (n.content) {
        name.content = n.content;
    }
}

void IButton::setSelect(std::optional<bool> on) {
    if (on) {
        select = on;
    }
}

// Whether an argument is given decides, not its value: show() also enables the button, while
// show(true) and show(false) both leave that state alone.
void IButton::show(std::optional<bool> onlyShow) {
    if (!onlyShow) {
        setEnable(true);
    }
    if (node_) {
        node_->setVisible(true);
    }
}

void IButton::hide() {
    if (node_) {
        node_->setVisible(false);
    }
}

void IButton::setEnable(bool on) {
    clickable = on;
    if (widget_) {
        widget_->setTouchEnabled(on);
        widget_->setColor(on ? kEnabled : kDisabled);
    }
}

// Applies only the parts that are set. Picture and number each clear the node's children first, so
// when both are given the number remains.
void IButton::changeStatus(const Status& status) {
    if (node_ && status.coat) {
        node_->removeAllChildren();
        centreIn(eng::Sprite::create(GameRes::path(*status.coat)), node_);
    }
    if (node_ && status.number) {
        node_->removeAllChildren();
        centreIn(_genNumberNode(*status.number, status.fllow.value_or(false)), node_);
    }
    if (status.callback) {
        callback_ = status.callback;
    }
    if (!status.value.is_null()) {
        value = status.value;
    }
}

// Lines up prefix, digits and unit picture from left to right. Parts 30, 60 and 20 wide start at
// 0, 30 and 90 and give a width of 110. A unit matching neither text adds no picture.
std::shared_ptr<eng::Node> IButton::_genNumberNode(int64_t n, bool withPrefix,
                                                   const std::optional<std::string>& prefixImage) {
    auto node = eng::Node::create();
    float width = 0, height = 0;
    const auto append = [&](const std::shared_ptr<eng::Node>& part) {
        part->setAnchorPoint({0, 0});
        part->setPosition(width, 0);
        width += part->getContentSize().width;
        height = std::max(height, part->getContentSize().height);
        node->addChild(part);
    };
    const auto [shown, unit] = Util::getFormat(static_cast<double>(n));
    if (withPrefix) {
        append(eng::Sprite::create(prefixImage ? *prefixImage : GameRes::path("res023")));
    }
    auto digits = eng::Label::createWithCharMap(GameRes::path("res020"), DIGIT_WIDTH, DIGIT_HEIGHT, '.');
    digits->setString(Util::numberText(shown));
    append(digits);
    if (unit == GameTxt::text("string012")) {
        append(eng::Sprite::create(GameRes::path("res024")));
    } else if (unit == GameTxt::text("string011")) {
        append(eng::Sprite::create(GameRes::path("res021")));
    }
    // The size has to be set by hand from the parts; the middle anchor relies on it when the node
    // is centred.
    node->setContentSize({width, height});
    node->setAnchorPoint({0.5f, 0.5f});
    return node;
}

} // namespace table
