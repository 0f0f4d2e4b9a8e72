/*
 * Keeps the guide's images as children tagged with their step number, so stepping means hiding the
 * child under the current tag and showing the one under the next. Touch ends drive `next`, and
 * whoever creates the guide calls `start`, since every image is hidden until then.
 */
#include "modules/global/GuideView.h"

#include "engine/core/Director.h"
#include "engine/core/touch/EventListenerTouchOneByOne.h"
#include "engine/render/Sprite.h"
#include "res/GameRes.h"

namespace {
constexpr const char* kImages[GuideView::TOTAL_STEP] = {"img_guide_right", "img_guide_left", "img_guide_top"};
}

std::shared_ptr<GuideView> GuideView::create() {
    auto guide = std::make_shared<GuideView>();
    guide->setName(TAG);
    guide->setContentSize(eng::Director::getInstance()->getWinSize());
    for (int i = 0; i < TOTAL_STEP; ++i) {
        // Tags run from 1 to 3, so step 0, before `start`, matches no image.
        auto image = eng::Sprite::create(GameRes::path(kImages[i]));
        image->setVisible(false);
        guide->addChild(image, 0, i + 1);
    }
    auto listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](const eng::Touch&) { return true; };
    // A strong pointer in the callback would let the listener keep its own guide alive.
    std::weak_ptr<GuideView> weak = guide;
    listener->onTouchEnded = [weak](const eng::Touch&) {
        if (const auto self = weak.lock()) {
            self->next();
        }
    };
    eng::Director::getInstance()->getTouchDispatcher().addListener(listener, guide);
    return guide;
}

void GuideView::start() {
    step_ = 1;
    if (const auto image = getChildByTag(step_)) {
        image->setVisible(true);
    }
}

void GuideView::next() {
    if (const auto image = getChildByTag(step_)) {
        image->setVisible(false);
    }
    // The last image is already hidden here.
    if (step_ >= TOTAL_STEP) {
        removeFromParent(true);
        return;
    }
    ++step_;
    if (const auto image = getChildByTag(step_)) {
        image->setVisible(true);
    }
}
