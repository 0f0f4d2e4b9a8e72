// Util: amount labels, chat labels and the idle animation.
#include "common/Util.h"

#include "engine/core/Actions.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "framework/Ko.h"
#include "res/GameRes.h"

#include <cmath>

// Puts amounts and chat texts on labels and runs a figure's idle animation. The amount helpers
// take text and font size from the formatting functions and apply them to the label. A chat text
// longer than one line sits behind a clip one line high and is moved up by timers from delayRun.
// Those timers and the animation callbacks hold their nodes weakly, so none of them keeps a
// removed node alive.
std::optional<std::string> Util::getRightSizeByNumbers(const std::shared_ptr<eng::Label>& label, double n,
                                                       double width, int maxFontSize, bool textOnly) {
    if (!label) {
        return std::nullopt;
    }
    const RightSize r = rightSizeByNumbers(n, width, maxFontSize);
    // Without a size, as for 0 or amounts from 100,000 on, the label keeps its font size. The size
    // is applied even when only the text is asked for.
    if (r.fontSize) {
        label->setFontSize(static_cast<float>(*r.fontSize));
    }
    if (textOnly) {
        return r.text;
    }
    label->setString(r.text);
    return std::nullopt;
}

void Util::getDotNumber(const std::shared_ptr<eng::Label>& label, double n) {
    if (label) {
        label->setString(dotNumber(n));
    }
}

Util::ChatLayout Util::getChatLayoutEx(const std::shared_ptr<eng::Node>& parent, const std::string& text,
                                       float fontSize, float offsetY, float width, bool leftAligned) {
    ChatLayout out;
    if (!parent) {
        return out;
    }
    const std::string font = GameRes::path("font1");
    // Measured on a throwaway label without a wrap width, which gives the height of one line.
    const float lineHeight = eng::Label::createWithTTF(text, font, fontSize)->getContentSize().height;
    const auto psize = parent->getContentSize();
    // The window is one line high, so wrapped lines below the first stay hidden until they are
    // moved up.
    auto clip = eng::ClippingNode::create(eng::Rect(0, 0, psize.width, lineHeight));
    clip->setContentSize({psize.width, lineHeight});
    clip->setAnchorPoint({0.5f, 0.5f});
    clip->setPosition(psize.width / 2, psize.height / 2 + offsetY / 2);
    parent->addChild(clip);

    auto label = eng::Label::createWithTTF(
        text, font, fontSize, eng::Size(width, 0),
        leftAligned ? eng::TextHAlignment::LEFT : eng::TextHAlignment::CENTER, eng::TextVAlignment::TOP);
    label->setTextColor(eng::Color4B::WHITE);
    // Anchored at its top edge and set to the top of the clip, the label starts with its first
    // line in view.
    label->setAnchorPoint({0.5f, 1.f});
    label->setPosition(psize.width / 2, lineHeight);
    clip->addChild(label);

    out.layout = clip;
    // A label 60 high with lines of 20 has 3 lines. The test for zero height avoids a division by
    // zero.
    out.lines = lineHeight > 0 ? static_cast<int>(std::ceil(label->getContentSize().height / lineHeight)) : 1;
    std::weak_ptr<eng::Label> weak = label;
    // The timers all start now with growing delays: 3 lines move up after 1 and after 2 seconds.
    // Each move takes 0.2 seconds and is over before the next one begins.
    for (int i = 1; i < out.lines; ++i) {
        delayRun(static_cast<float>(i), [weak, lineHeight] {
            // The timer runs on the Global layer and can outlive the label, or find it alive but
            // already cleaned up.
            if (const auto l = weak.lock(); l && !l->isCleanedUp()) {
                l->stopAllActions();
                l->runAction(eng::MoveBy::create(0.2f, {0.f, lineHeight}));
            }
        });
    }
    return out;
}

std::shared_ptr<eng::Label> Util::getMyChatLbl(const std::string& text, float fontSize, float width) {
    return eng::Label::createWithTTF(text, GameRes::path("font1"), fontSize, eng::Size(width, 0),
                                     eng::TextHAlignment::LEFT, eng::TextVAlignment::TOP);
}

void Util::showBeautyAction(const std::shared_ptr<eng::Node>& node, float eyePause) {
    if (!node) {
        return;
    }
    const auto ripple = node->getChildByName("mouse_animation");
    // Captures by reference, which holds only because blink is called before this function
    // returns. The callbacks stored in actions capture by value.
    auto blink = [&](const char* name, float pause, float showTime, bool eye) {
        const auto child = node->getChildByName(name);
        if (!child) {
            return;
        }
        child->setVisible(false);
        // The child owns the action that holds these callbacks; a shared pointer here would keep
        // the child alive through itself.
        std::weak_ptr<eng::Node> weakChild = child;
        std::weak_ptr<eng::Node> weakRipple = ripple;
        auto again = eng::CallFunc::create([weakChild, pause, eye] {
            // The drawn number only decides the eye's second blink.
            const int r = static_cast<int>(pause) + static_cast<int>(ko::random()() % 3) + 1;
            if (const auto c = weakChild.lock(); c && eye && r % 2 == 0) {
                c->setVisible(true);
            }
        });
        auto shown = eng::CallFunc::create([weakRipple, eye] {
            const auto r = weakRipple.lock();
            if (eye || !r) {
                return;
            }
            const auto at = r->getPosition();
            r->stopAllActions();
            // The previous ripple ended enlarged, transparent and hidden, so scale, opacity and
            // visibility are all set back before it plays again.
            r->setScale(0.f);
            r->setOpacity(255);
            r->setVisible(true);
            r->runAction(eng::Sequence::create(
                eng::Spawn::create(eng::ScaleTo::create(2.f, 1.5f), eng::FadeOut::create(2.f)),
                eng::Hide::create(), eng::CallFunc::create([weakRipple, at] {
                    if (const auto n = weakRipple.lock()) {
                        n->setPosition(at);
                    }
                })));
        });
        // One round for the mouse lasts 60 + 0.4 + 0.4 + 0.2 = 61 seconds, longer than the
        // 2-second ripple it sets off. The last Hide ends the eye's optional second blink.
        child->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::DelayTime::create(pause), eng::Show::create(), shown, eng::DelayTime::create(showTime),
            eng::Hide::create(), eng::DelayTime::create(showTime), again,
            eng::DelayTime::create(showTime / 2), eng::Hide::create())));
    };
    blink("mouse", 60.f, 0.4f, false);
    blink("eye", eyePause, 0.1f, true);
}
