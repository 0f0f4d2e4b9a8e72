/*
 * Builds the emoji panel from its layout, fills a sheet with numbered sprites and turns a tap on
 * one into a chat request. Pull steps reach it through the event bus: each moves the sprites from
 * where they stand, and a long enough one unlocks taps for the touch listener. A tap then runs
 * from screen point to sheet point to emoji number to name. The listeners hold the panel weakly,
 * so they need it to be owned by a shared_ptr before they are set up.
 */
#include "modules/game/oxacomponents/FaceInDesk.h"

#include "common/Util.h"
#include "core/ET.h"
#include "engine/core/Actions.h"
#include "engine/core/touch/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "modules/game/oxacomponents/FaceSteps.h"
#include "music/MusicPlayer.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"
#include "res/config/ChatContent.h"

namespace {
// Both rows' homes, y 170 and 50, lie inside this height; the sheet clips, so an emoji that sinks
// below its bottom edge is cut off.
constexpr float kSheetY = 60;
constexpr float kSheetHeight = 240;
} // namespace

void FaceInDesk::install() {
    InDeskPanel::setFactory(InDeskPanelName::face, [] { return create(); });
}

// Building is a second step because build calls shared_from_this, which works only once a
// shared_ptr owns the object; in the constructor it would throw.
std::shared_ptr<FaceInDesk> FaceInDesk::create() {
    auto panel = std::make_shared<FaceInDesk>();
    panel->setName(TAG);
    panel->build();
    return panel;
}

void FaceInDesk::build() {
    names_ = GameTxt::list("string633");
    layout_ = eng::ui::LayoutLoader::load(GameRes::path("jsonFaceInDesk"));
    if (!layout_) {
        loge("the emoji panel's layout did not load", TAG);
        // The caller still gets a panel, but an empty one: no sprites, no touch listeners and no
        // pull listener.
        return;
    }
    addChild(layout_);
    panel_ = eng::ui::Widget::seekByName(layout_, "panel");
    for (const char* dot : {"cbox_1", "cbox_2"}) {
        if (const auto w = eng::ui::Widget::seekByName(layout_, dot)) {
            w->setVisible(false);
        }
    }
    buildSheet();
    layout_->setOpacity(0);
    layout_->runAction(eng::FadeIn::create(FADE_IN));

    if (const auto root = eng::ui::Widget::seekByName(layout_, "root")) {
        root->addTouchEventListener([](eng::ui::Widget*, eng::ui::TouchEventType type) {
            if (type == eng::ui::TouchEventType::ENDED) {
                ko::event().dispatchEvent(ET::REMOVE_VIEW_FACE_IN_DESK);
                MusicPlayer::get().playMyEffect("BTN");
            }
        });
    }
    if (panel_) {
        // Weak, because panel_ belongs to this object and would hold the listener: a strong
        // capture would be a cycle that keeps both alive.
        const std::weak_ptr<FaceInDesk> weak = std::static_pointer_cast<FaceInDesk>(shared_from_this());
        Util::addTouchListener(
            panel_, {[weak](const eng::Touch& touch) {
                         const auto self = weak.lock();
                         if (!self || !self->isClickEnabled) {
                             return false;
                         }
                         self->touchBegan_ = touch.getLocation();
                         return true;
                     },
                     {},
                     [weak](const eng::Touch& touch) {
                         const auto self = weak.lock();
                         // Both points come from getLocation, so they compare directly: from (100,
                         // 100), an end at (104, 100) is a tap and one at (105, 100) is not.
                         if (!self || !FaceSteps::isTap(self->touchBegan_, touch.getLocation())) {
                             return;
                         }
                         // The sprites are children of the inner container and their bounding
                         // boxes are in its space, so the point is converted to that space first.
                         // sheet_ is set here, since buildSheet makes it whenever panel_ exists.
                         const auto inner = self->sheet_->getInnerContainer();
                         if (const int n = self->emojiAt(inner->convertToNodeSpace(touch.getLocation()))) {
                             self->send(n);
                         }
                     },
                     {}});
    }
    const std::weak_ptr<FaceInDesk> weak = std::static_pointer_cast<FaceInDesk>(shared_from_this());
    // The bus can hold this callback longer than the panel lives; the weak pointer then makes it
    // do nothing.
    ko::event().addEvent(ET::FACE_APPEAR_ANIMATION, [weak](const std::any& payload) -> std::any {
        if (const auto self = weak.lock()) {
            // The pointer form of any_cast gives null for another payload type instead of
            // throwing; the null json put in its place is rejected by appearAnimation.
            const auto* table = std::any_cast<nlohmann::json>(&payload);
            self->appearAnimation(table ? *table : nlohmann::json());
        }
        return {};
    });
}

void FaceInDesk::buildSheet() {
    if (!panel_) {
        return;
    }
    // The frames must be in the cache before the loop below makes sprites by frame name.
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(GameRes::path("game_new_chat_plist"));
    sheet_ = eng::ui::ScrollView::create();
    sheet_->setDirection(eng::ui::ScrollView::Direction::HORIZONTAL);
    sheet_->setContentSize({ITEM_WIDTH, kSheetHeight});
    sheet_->setInnerContainerSize({ITEM_WIDTH, kSheetHeight});
    sheet_->setBounceEnabled(true);
    sheet_->setClippingEnabled(true);
    // The strip's own listener takes the taps; the one page never scrolls.
    sheet_->setTouchEnabled(false);
    sheet_->setPosition(0, kSheetY);
    panel_->addChild(sheet_);
    for (int n = 1; n <= FaceSteps::kCount; ++n) {
        auto sprite = eng::Sprite::createWithSpriteFrameName(ChatEmoji::name(n) + ".png");
        sprite->setName(ChatEmoji::name(n));
        sprite->setScale(FaceSteps::kScale);
        sprite->setPosition(FaceSteps::home(n));
        sheet_->getInnerContainer()->addChild(sprite);
        emoji_[static_cast<size_t>(n)] = sprite;
    }
}

// Steps build on each other, since each starts from the sprite's current height. At distance 100,
// k is 6: emoji 8 drops from 50 to 30 while emoji 1 stays capped at 170. At 150, k is 11: emoji 8
// would reach 60 and stops at its home, 50.
void FaceInDesk::appearAnimation(const nlohmann::json& payload) {
    if (!payload.is_object() || !payload.contains("distance") || !payload["distance"].is_number()) {
        return;
    }
    const auto distance = payload["distance"].get<float>();
    for (int n = 1; n <= FaceSteps::kCount; ++n) {
        if (const auto& sprite = emoji_[static_cast<size_t>(n)]) {
            sprite->setPositionY(FaceSteps::stepY(n, sprite->getPositionY(), distance));
        }
    }
    // Only ever switched on here: a later, shorter step leaves taps enabled.
    if (FaceSteps::enablesTaps(distance)) {
        isClickEnabled = true;
    }
}

// Where boxes overlap, the lowest number wins.
int FaceInDesk::emojiAt(eng::Vec2 sheetPoint) const {
    for (int n = 1; n <= FaceSteps::kCount; ++n) {
        const auto& sprite = emoji_[static_cast<size_t>(n)];
        if (sprite && sprite->getBoundingBox().containsPoint(sheetPoint)) {
            return n;
        }
    }
    return 0;
}

void FaceInDesk::send(int n) {
    const auto index = static_cast<size_t>(n - 1);
    // Names count from 0 and emoji from 1, so emoji 1 reads names_[0]. A list that is too short
    // falls back to the emoji's own name instead of reading past the end.
    const std::string name = index < names_.size() ? names_[index] : ChatEmoji::name(n);
    ko::event().dispatchEvent(
        ET::NET_CHAT_REQ,
        nlohmann::json{{"content_type", static_cast<int>(ChatContentType::Emoji)}, {"content", name}});
    // Handling this may drop the host's hold on the panel; the shared pointer locked by the touch
    // listener keeps the object alive until send returns.
    ko::event().dispatchEvent(ET::REMOVE_VIEW_FACE_IN_DESK);
}

void FaceInDesk::remove() {
    ko::event().removeEvent(ET::FACE_APPEAR_ANIMATION);
    InDeskPanel::remove();
}
