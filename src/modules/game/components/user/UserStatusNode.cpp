/*
 * Draws a nick label, an action picture and a voice bubble on one wrapped seat node. The update
 * method replaces the nick or the picture according to the type, and each replacement takes off
 * its own predecessor only, so a new nick leaves the action picture in place until removeStatus.
 * The voice bubble is independent of both and is ended either by a timed action run on the wrapped
 * node or by removeVoice.
 */
#include "modules/game/components/user/UserStatusNode.h"

#include "engine/core/Actions.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Widget.h"
#include "res/GameRes.h"
#include "res/config/GameStatus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace table {

namespace {
constexpr float VOICE_OFFSET = 25;
constexpr float VOICE_FONT_SIZE = 24;
const eng::Color4B VOICE_TEXT_COLOUR{5, 75, 30, 255};
constexpr int VOICE_ACTION_TAG = 1003;

// Puts the frame number in place of the first "%d": "wave%d.png" with 2 gives "wave2.png". A
// pattern without the mark comes back unchanged, so its frames would be the same picture.
std::string frameImage(const std::string& pattern, int n) {
    std::string image = pattern;
    if (const auto at = image.find("%d"); at != std::string::npos) {
        image.replace(at, 2, std::to_string(n));
    }
    return image;
}
} // namespace

UserStatusNode::UserStatusNode(std::shared_ptr<eng::Node> node) : node_(std::move(node)) {
    normalPanel_ = eng::ui::Widget::seekByName(node_, "normal_panel");
    clippingPanel_ = eng::ui::Widget::seekByName(node_, "clipping_panel");
    // A panel that is absent or is not a widget gives a null cast and is passed over.
    for (const auto& panel : {normalPanel_, clippingPanel_}) {
        if (const auto widget = std::dynamic_pointer_cast<eng::ui::Widget>(panel)) {
            widget->setTouchEnabled(false);
        }
    }
}

std::string UserStatusNode::imageOf(int s, bool direction) {
    const char* plain = nullptr;
    const char* second = nullptr;
    switch (s) {
    case GameUserStatus::STATUS_SHOWCARDS:
        plain = "userstatus_showcards1", second = "userstatus_showcards2";
        break;
    case GameUserStatus::STATUS_LOOK:
        plain = "userstatus_img5", second = "userstatus_img5_2";
        break;
    case GameUserStatus::STATUS_GIVEUP:
        plain = "userstatus_img4", second = "userstatus_img4_2";
        break;
    case GameUserStatus::STATUS_FOLLOW:
        plain = "userstatus_img3", second = "userstatus_img3_2";
        break;
    case GameUserStatus::STATUS_ADD:
        plain = "userstatus_img1", second = "userstatus_img1_2";
        break;
    case GameUserStatus::STATUS_ALLIN:
        plain = "userstatus_img2", second = "userstatus_img2_2";
        break;
    case GameUserStatus::STATUS_CALLTIME:
        plain = "userstatus_calltime_img1", second = "userstatus_calltime_img2";
        break;
    default:
        // The empty string tells update to keep the label it already shows.
        return {};
    }
    return GameRes::path(direction ? plain : second);
}

// The clipping panel is emptied on each call, even one that then returns without drawing anything.
// A nick update ends inside its own branch; any other type is treated as an action label.
void UserStatusNode::update(const Update& u) {
    if (clippingPanel_) {
        clippingPanel_->removeAllChildren();
    }
    const eng::Size size = node_->getContentSize();
    if (u.type == "nick") {
        isNick_ = true;
        if (lblNick) {
            lblNick->removeFromParent();
            lblNick.reset();
        }
        // An empty nick thus clears the old label and leaves none, while isNick_ is still true.
        if (u.nick.empty()) {
            return;
        }
        auto label = eng::Label::createWithSystemFont(u.nick, GameRes::path("font1"), NICK_FONT_SIZE);
        label->setTextColor(eng::Color4B::WHITE);
        const float width = label->getContentSize().width;
        if (width > NICK_WIDTH) {
            // Only the horizontal scale changes, so the letters keep their height: a nick 160 wide
            // is drawn at 100 / 160 = 0.625.
            label->setScaleX(NICK_WIDTH / width); // confined to one line of 100 points
        }
        const auto& panel = normalPanel_ ? normalPanel_ : node_;
        const eng::Size panelSize = panel->getContentSize();
        label->setPosition(0.5f * panelSize.width, 0.45f * panelSize.height);
        panel->addChild(label, LABEL_Z, NICK_TAG);
        lblNick = label;
        return;
    }
    const std::string image = u.status ? imageOf(*u.status, u.direction) : std::string();
    // This return covers both an absent status and a kind without pictures. The code below
    // dereferences u.status and relies on it.
    if (image.empty()) {
        return;
    }
    isNick_ = false;
    if (status) {
        status->removeFromParent();
    }
    auto label = eng::Sprite::create(image);
    label->setName(ACTION_TAG_NAME);
    // The anchor is the corner the picture grows from: bottom left makes it extend to the right of
    // the point, bottom right to the left.
    label->setAnchorPoint(u.direction ? eng::Vec2{0, 0} : eng::Vec2{1, 0});
    eng::Vec2 at;
    // The offsets depend on whose seat it is and on the kind. With a node 200 wide, the own seat
    // gets (85, 25) for shown cards, (40, -10) for call time and (50, -20) otherwise. Another seat
    // gets x 160 or 40 for shown cards, by direction, and (100, -30) otherwise.
    if (u.ismy) {
        if (*u.status == GameUserStatus::STATUS_SHOWCARDS) {
            at = {0.8f * size.width - 75, 25};
        } else if (*u.status == GameUserStatus::STATUS_CALLTIME) {
            at = {0.5f * size.width - 60, -10};
        } else {
            at = {0.5f * size.width - 50, -20};
        }
    } else if (*u.status == GameUserStatus::STATUS_SHOWCARDS) {
        at = {(u.direction ? 0.8f : 0.2f) * size.width, 0};
    } else {
        at = {0.5f * size.width, -30};
    }
    label->setPosition(at);
    node_->addChild(label, LABEL_Z, STATUS_TAG);
    status = label;
}

// Any other kind is ignored, and isNick_ keeps its value even when the label goes.
void UserStatusNode::removeStatus(const std::string& kind) {
    if (kind == "other" && status) {
        status->removeFromParent();
        status.reset();
    }
}

// Starts by removing the previous bubble and its timer, so a new clip replaces the old one and the
// two never overlap.
void UserStatusNode::addVoice(double duration, bool direction) {
    removeVoice();
    auto bg = eng::Sprite::create(GameRes::path("img_voice_bg"));
    const eng::Size bubbleSize = bg->getContentSize();
    auto bubble = eng::Node::create();
    bubble->setContentSize(bubbleSize);
    bubble->setAnchorPoint({0.5f, 0.5f});
    bg->setPosition(bubbleSize.width / 2, bubbleSize.height / 2);
    bubble->addChild(bg);
    const std::string pattern = GameRes::path("img_play_voice");
    auto wave = eng::Sprite::create(frameImage(pattern, 1));
    wave->setFlippedX(direction);
    // The wave and the seconds stand on opposite sides of the centre. In a bubble 120 wide,
    // direction true puts the wave at 85 and the text at 35; false swaps them.
    wave->setPosition(bubbleSize.width / 2 + (direction ? VOICE_OFFSET : -VOICE_OFFSET),
                      bubbleSize.height / 2);
    wave->runAction(eng::RepeatForever::create(eng::Animate::create(eng::Animation::create(
        {frameImage(pattern, 1), frameImage(pattern, 2), frameImage(pattern, 3)}, VOICE_FRAME_TIME))));
    bubble->addChild(wave);
    // A duration sent wrongly (beyond any clip) still gives a number of seconds, never a wrapped one.
    const int seconds = static_cast<int>(
        std::min(std::floor(std::max(0.0, duration)), static_cast<double>(std::numeric_limits<int>::max())));
    auto text =
        eng::Label::createWithTTF(std::to_string(seconds) + "\"", GameRes::path("font1"), VOICE_FONT_SIZE);
    text->setTextColor(VOICE_TEXT_COLOUR);
    text->setPosition(bubbleSize.width / 2 + (direction ? -VOICE_OFFSET : VOICE_OFFSET),
                      bubbleSize.height / 2);
    bubble->addChild(text);
    bubble->setPosition(0.5f * node_->getContentSize().width, -95);
    node_->addChild(bubble, LABEL_Z, VOICE_TAG);
    nodeVoice = bubble;
    // The timer holds the bubble weakly, so a bubble that is already gone is simply skipped. When
    // the timer fires, nodeVoice still points at the detached bubble, which is why voiceBubble
    // also checks for a parent.
    std::weak_ptr<eng::Node> weak = bubble;
    auto gone = eng::Sequence::create(eng::DelayTime::create(static_cast<float>(std::max(0.0, duration))),
                                      eng::CallFunc::create([weak] {
                                          if (const auto b = weak.lock()) {
                                              b->removeFromParent();
                                          }
                                      }));
    // The action runs on the wrapped node and not on the bubble, so removeVoice needs this tag to
    // find and stop it.
    gone->setTag(VOICE_ACTION_TAG);
    node_->runAction(gone);
}

void UserStatusNode::removeVoice() {
    // The bubble's own timer goes with it.
    node_->stopActionByTag(VOICE_ACTION_TAG);
    if (nodeVoice) {
        nodeVoice->removeFromParent();
        nodeVoice.reset();
    }
}

} // namespace table
