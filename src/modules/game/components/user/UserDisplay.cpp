/*
 * Builds short-lived nodes and actions shown around a player's seat: chat expressions, speech
 * bubbles, score words and VIP effects. Most builders load what they need, attach a timed action
 * sequence that ends in self-removal, and hand the node back unattached, so the timing plays out
 * once the caller has added it to a scene. The VIP sit-down differs by adding its own nodes to the
 * seat, and the victory pop returns just an action. Expressions are chosen by the 1-based position
 * of a key in a caller's list. The one state kept between calls is the cached maximum line width,
 * which bubble sizing reads.
 */
#include "modules/game/components/user/UserDisplay.h"

#include "common/Util.h"
#include "engine/core/Actions.h"
#include "engine/render/Armature.h"
#include "engine/render/ArmatureDataManager.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "framework/Ko.h"
#include "modules/game/components/user/User.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace table {

namespace {
// `set` picks the sheet, armature file and armature name through GameTxt::item; `movement` is the
// index played inside that armature. Several rows share a set and differ by movement: expression 1
// is set 1 movement 1, while expression 3 is set 1 movement 2.
struct AnimationRow {
    int set;
    int movement;
};
// chat_Animation_Config: expressions 1 to 14.
constexpr std::array<AnimationRow, 14> chat_Animation_Config = {{{1, 1},
                                                                 {5, 0},
                                                                 {1, 2},
                                                                 {4, 0},
                                                                 {3, 2},
                                                                 {4, 4},
                                                                 {2, 0},
                                                                 {1, 0},
                                                                 {4, 1},
                                                                 {3, 3},
                                                                 {1, 4},
                                                                 {2, 4},
                                                                 {4, 3},
                                                                 {3, 5}}};
const eng::Color3B winWordColor{255, 202, 14};
constexpr float BUBBLE_RAISE = 82;
constexpr float BUBBLE_PADDING = 30;
constexpr float BUBBLE_MIN_TEXT = 80;
constexpr float RIGHT_GAP = 2;
constexpr float OWN_BAR_SHIFT = -40;
constexpr float TEXT_RAISE = 13;

// Grows and shrinks in steps of 0.5 s, then goes.
std::shared_ptr<eng::Action> pulse(float big, float small) {
    // Five steps make 2.5 s in all. The last one ends on `big`, so the node disappears at its
    // larger size.
    return eng::Sequence::create(eng::ScaleTo::create(0.5f, big), eng::ScaleTo::create(0.5f, small),
                                 eng::ScaleTo::create(0.5f, big), eng::ScaleTo::create(0.5f, small),
                                 eng::ScaleTo::create(0.5f, big), eng::RemoveSelf::create());
}

// Returns a 1-based position so that 0 can mean "not in the list". With duplicate keys the first
// one counts.
std::size_t positionIn(const std::string& key, const std::vector<std::string>& keys) {
    const auto it = std::find(keys.begin(), keys.end(), key);
    return it == keys.end() ? 0 : static_cast<std::size_t>(it - keys.begin()) + 1;
}

// Calls back with the node it runs on.
class CallWithTarget : public eng::ActionInstant {
public:
    using Fn = std::function<void(const std::shared_ptr<eng::Node>&)>;
    explicit CallWithTarget(Fn fn) : fn_(std::move(fn)) {}
    // The copy carries the same callback but no target; a target is set when an action starts
    // running on a node.
    std::shared_ptr<eng::Action> clone() const override { return std::make_shared<CallWithTarget>(fn_); }
    void update(float) override {
        if (fn_ && getTarget()) {
            // The callback is copied to a local first, so it stays alive for the whole call even
            // if it removes the node and thereby destroys this action. The shared_from_this
            // argument keeps the node alive likewise, which requires the node to be owned by a
            // shared_ptr.
            auto fn = fn_;
            fn(getTarget()->shared_from_this());
        }
    }

private:
    Fn fn_;
};
} // namespace

UserDisplay& UserDisplay::get() {
    static UserDisplay instance;
    return instance;
}

float UserDisplay::lineMaxWidth() {
    // Zero or less means "not measured yet". The label is built once and later calls reuse the
    // stored width.
    if (line_max_width <= 0) {
        std::string ten;
        for (int i = 0; i < 10; ++i) {
            ten += "喔";
        }
        line_max_width =
            eng::Label::createWithTTF(ten, GameRes::path("font1"), fontSize)->getContentSize().width;
    }
    return line_max_width;
}

std::shared_ptr<eng::Node> UserDisplay::getNobleFaceNode(const std::string& content,
                                                         const std::vector<std::string>& keys) {
    const std::size_t i = positionIn(content, keys);
    if (i == 0) {
        return nullptr;
    }
    // Positions 1 to 14 play an armature and higher ones fall through to a still picture. The
    // limit has to match the table's row count, because `i - 1` indexes it unchecked.
    if (i <= CHAT_ANIMATIONS) {
        const AnimationRow row = chat_Animation_Config[i - 1];
        eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(
            GameTxt::item("string_chat_action_plist", row.set));
        eng::ArmatureDataManager::getInstance().addArmatureFileInfo(
            GameTxt::item("string_chat_action_json", row.set));
        const std::string name = GameTxt::item("string_chat_action_name", row.set);
        // A key that is in the list can still give null here, so callers have to test the result
        // in every case.
        if (name.empty() || !eng::ArmatureDataManager::getInstance().hasArmature(name)) {
            logw("no chat animation \"" + name + "\" for expression " + std::to_string(i), TAG);
            return nullptr;
        }
        auto armature = eng::Armature::create(name);
        // The second argument makes the movement loop, which is why the handler below waits for
        // LOOP_COMPLETE and not COMPLETE.
        armature->getAnimation().playWithIndex(row.movement, 1);
        // The armature's own animation stores the handler, so a strong capture would form a cycle
        // and the armature would never be freed.
        std::weak_ptr<eng::Armature> weak = armature;
        armature->getAnimation().setMovementEventCallFunc([weak](eng::Armature*, eng::MovementEventType type,
                                                                 const std::string&) {
            const auto a = weak.lock();
            // The movement goes on looping during the 0.5 s shrink, so another loop end may arrive
            // meanwhile; the running-action count stops a second shrink from starting. Any other
            // action running on the armature at a loop end also puts the exit off to a later loop.
            if (!a || type != eng::MovementEventType::LOOP_COMPLETE || a->getNumberOfRunningActions() > 0) {
                return;
            }
            a->runAction(eng::Sequence::create(eng::ScaleTo::create(0.5f, 0), eng::RemoveSelf::create()));
        });
        return armature;
    }
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(GameRes::path("game_new_chat_plist"));
    // Position 15 shows emoji_15.png; the number is the list position itself, not counted afresh
    // after the armatures. The sheet must be loaded before the frame is looked up by name.
    auto face = eng::Sprite::createWithSpriteFrameName("emoji_" + std::to_string(i) + ".png");
    face->runAction(pulse(1.7f, 1.2f));
    return face;
}

UserDisplay::Direction UserDisplay::getDirectionByIndex(int seatPoint, int seatTotal) const {
    // Seat point 1 is settled before the table size is looked at, so it is at the bottom left for
    // every seat total.
    if (seatPoint == 1) {
        return DIRECTION_LEFT_BOTTOM;
    }
    // Just three of the enum's directions are produced. Points a table size doesn't list, and seat
    // totals other than 2, 6 and 9, fall back to DIRECTION_LEFT_BOTTOM; with 6 seats, point 5 does
    // so.
    switch (seatTotal) {
    case 2:
        return seatPoint == 9 ? DIRECTION_RIGHT : DIRECTION_LEFT_BOTTOM;
    case 6:
        if (seatPoint == 2 || seatPoint == 3) {
            return DIRECTION_LEFT;
        }
        return seatPoint >= 7 && seatPoint <= 9 ? DIRECTION_RIGHT : DIRECTION_LEFT_BOTTOM;
    // The split doesn't follow numeric order here: point 6 is on the left and point 5 on the
    // right.
    case 9:
        if (seatPoint == 2 || seatPoint == 3 || seatPoint == 4 || seatPoint == 6) {
            return DIRECTION_LEFT;
        }
        return seatPoint == 5 || (seatPoint >= 7 && seatPoint <= 9) ? DIRECTION_RIGHT : DIRECTION_LEFT_BOTTOM;
    default:
        return DIRECTION_LEFT_BOTTOM;
    }
}

UserDisplay::ChatNode UserDisplay::getChatNode(const std::string& text, const eng::Size& seatSize,
                                               const eng::Vec2& seatCentre, int seatPoint, int seatTotal,
                                               bool actionBarOpen) {
    const std::string font = GameRes::path("font1");
    // This is the text's width with no limit applied; it decides the bar shift, the bubble kind
    // and the bubble's size.
    float w = eng::Label::createWithTTF(text, font, fontSize)->getContentSize().width;
    const float maxWidth = lineMaxWidth();
    auto holder = eng::LayerColor::create(eng::Color4B(0, 0, 0, 0), 0, 0);
    // Cascading lets the fade run on the holder reach the children inside it.
    holder->setCascadeOpacityEnabled(true);
    const Direction side = getDirectionByIndex(seatPoint, seatTotal);
    const bool right = side == DIRECTION_RIGHT;
    // The offset is measured from the seat's lower left corner. At this point x is the bubble's
    // outer edge: the seat's left edge, or 2 points past its right edge. It becomes the bubble's
    // centre once the bubble's width is known.
    eng::Vec2 offset = right ? eng::Vec2{seatSize.width + RIGHT_GAP, seatSize.height / 2 + BUBBLE_RAISE}
                             : eng::Vec2{0, seatSize.height / 2 + BUBBLE_RAISE};
    // The test covers every seat that resolves to DIRECTION_LEFT_BOTTOM, including the fallback
    // cases, and starts 40 points short of the widest line.
    if (side == DIRECTION_LEFT_BOTTOM && w >= maxWidth - 40 && actionBarOpen) {
        offset.x = OWN_BAR_SHIFT;
    }
    w = std::min(w, maxWidth);
    std::shared_ptr<eng::Node> bubble;
    bool centred = false;
    // Short text gets a fixed picture that isn't resized. The width is raised to 80 for the layout
    // call, and `centred` turns that call's last argument off.
    if (w < BUBBLE_MIN_TEXT) {
        w = BUBBLE_MIN_TEXT;
        centred = true;
        bubble = eng::Sprite::create(GameRes::path(right ? "game_chat2_big" : "game_chat1_big"));
    } else {
        // The rect marks the part of the picture that stretches. It starts at 60 in one picture
        // and 20 in the other, so a rect can't be shared between the two.
        auto slices =
            eng::Scale9Sprite::create(GameRes::path(right ? "game_chat2" : "game_chat1"),
                                      right ? eng::Rect(20, 30, 195, 40) : eng::Rect(60, 30, 195, 40));
        // Only the width grows. Text 150 wide gives a bubble 180 wide at the picture's own height.
        slices->setPreferredSize({w + BUBBLE_PADDING, slices->getOriginalSize().height});
        bubble = slices;
    }
    const eng::Size bubbleSize = bubble->getContentSize();
    // Moves x from the outer edge to the centre. For a right-hand seat 100 wide and a bubble 180
    // wide, 102 - 90 = 12, so the bubble's right edge stays at 102 and it extends leftwards.
    offset.x += right ? -bubbleSize.width / 2 : bubbleSize.width / 2;
    bubble->setAnchorPoint({0.5f, 0.5f});
    // Turns the corner-based offset into the coordinates of `seatCentre`. The half heights cancel,
    // leaving the bubble's centre 82 points above the seat's centre.
    bubble->setPosition(offset.x + seatCentre.x - seatSize.width / 2,
                        offset.y + seatCentre.y - seatSize.height / 2);
    // Bubble and holder are separate nodes, so the holder is given the bubble's size and lower
    // left corner to cover the same area. Both must be added to the same parent for them to line
    // up.
    holder->setContentSize(bubbleSize);
    holder->setPosition(bubble->getPositionX() - bubbleSize.width / 2,
                        bubble->getPositionY() - bubbleSize.height / 2);
    const auto layout = Util::getChatLayoutEx(holder, text, fontSize, TEXT_RAISE, w, !centred);
    // Reading time grows with the line count: three lines stay for 3.5 s.
    const float stay = static_cast<float>(layout.lines) + 0.5f;
    // The fade takes 1 s and the growth 0.5 s, so the spawn lasts 1 s and a three-line bubble is
    // removed after 4.5 s.
    bubble->runAction(
        eng::Sequence::create(eng::DelayTime::create(stay),
                              eng::Spawn::create(eng::FadeOut::create(1), eng::ScaleTo::create(0.5f, 1.1f)),
                              eng::RemoveSelf::create()));
    // Uses the same delay and fade as the bubble so that the text and its background leave
    // together. Change both sequences alike.
    holder->runAction(
        eng::Sequence::create(eng::DelayTime::create(stay),
                              eng::Spawn::create(eng::FadeOut::create(1), eng::ScaleTo::create(0.5f, 1.04f)),
                              eng::RemoveSelf::create()));
    return {bubble, holder};
}

void UserDisplay::getJiFenAction(const std::shared_ptr<eng::Node>& node, float offsetY) {
    if (!node) {
        return;
    }
    node->setScale(0);
    node->setOpacity(50);
    // Two tracks run side by side. Opacity reaches full at 1.6 s; the other track pops in, moves,
    // pauses, and starts fading out at 2.2 s, so the two fades don't overlap. Removal comes at 3.2
    // s.
    node->runAction(eng::Spawn::create(
        eng::Sequence::create(eng::DelayTime::create(0.4f), eng::FadeTo::create(1.2f, 255)),
        eng::Sequence::create(eng::EaseSineOut::create(eng::ScaleTo::create(0.3f, 1)),
                              eng::EaseSineInOut::create(eng::MoveBy::create(1.5f, {0, offsetY})),
                              eng::DelayTime::create(0.4f),
                              eng::Spawn::create(eng::ScaleTo::create(1, 1.1f), eng::FadeOut::create(1)),
                              eng::RemoveSelf::create())));
}

double UserDisplay::getWinWordAction(const eng::Vec2& by, const std::shared_ptr<eng::Label>& label) {
    if (label) {
        label->setAnchorPoint({0.5f, 0});
        // Hidden until Show runs, so the label isn't seen waiting at its start position for 0.8 s.
        label->setVisible(false);
        label->runAction(eng::Sequence::create(eng::DelayTime::create(0.8f), eng::Show::create(),
                                               eng::MoveBy::create(0.5f, by), eng::DelayTime::create(1.5f),
                                               eng::RemoveSelf::create()));
    }
    // The time at which the label finishes moving (0.8 + 0.5), not when it is removed, which is at
    // 2.8 s. The same value is returned for a null label.
    return 1.3;
}

std::shared_ptr<eng::Node> UserDisplay::getVIPStandUpAnimation() {
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(GameRes::path("vip_sitdown_plist"));
    eng::ArmatureDataManager::getInstance().addArmatureFileInfo(GameRes::path("vip_ani_standup_json"));
    auto armature = eng::Armature::create("exit_animation");
    // Plays movement 0 without looping, so COMPLETE arrives at its end and triggers the removal
    // below.
    armature->getAnimation().playWithIndex(0, 0);
    // Weak for the same reason as in getNobleFaceNode: the armature owns the handler.
    std::weak_ptr<eng::Armature> weak = armature;
    armature->getAnimation().setMovementEventCallFunc(
        [weak](eng::Armature*, eng::MovementEventType type, const std::string&) {
            if (const auto a = weak.lock(); a && type == eng::MovementEventType::COMPLETE) {
                a->runAction(eng::RemoveSelf::create());
            }
        });
    return armature;
}

void UserDisplay::getVipSitdownAnimation(const std::shared_ptr<User>& seat, std::function<void()> cb) {
    const auto head = seat ? seat->_headImg : nullptr;
    // With no portrait to fly in, the callback runs at once, so a caller waiting on it still
    // continues. Otherwise it runs when the frame lands.
    if (!head || !head->getTexture() || head->getTexture()->isPlaceholder()) {
        if (cb) {
            cb();
        }
        return;
    }
    const auto& parent = seat->getSeatNode();
    // The width as drawn, scale included; the flying frame is sized to end at exactly this width.
    // The real head is hidden while the copy stands in for it.
    const float headWidth = head->getContentSize().width * head->getScaleX();
    head->setVisible(false);
    auto frame = eng::Sprite::create(GameRes::path("vip_player_animation_head_bg"));
    auto portraitCopy = eng::Sprite::createWithTexture(head->getTexture());
    const eng::Size frameSize = frame->getContentSize();
    portraitCopy->setPosition(frameSize.width / 2, frameSize.height / 2);
    if (portraitCopy->getContentSize().width > 0) {
        // Fits the portrait to 90% of the frame's width: a frame of 200 and a portrait of 100 give
        // a scale of 1.8. The test avoids dividing by a zero width.
        portraitCopy->setScale(frameSize.width * 0.9f / portraitCopy->getContentSize().width);
    }
    // The negative order draws the portrait behind the frame's own picture.
    frame->addChild(portraitCopy, -1);
    // A head drawn 90 wide and a frame of 180 give 0.5, so the frame starts at 0.85 and shrinks to
    // 0.5 as it drops 180 points onto the head.
    const float frameScale = frameSize.width > 0 ? headWidth / frameSize.width : 1;
    frame->setScale(1.7f * frameScale);
    frame->setPosition(head->getPositionX(), head->getPositionY() + 180);
    parent->addChild(frame, User::FLY_Z);
    auto flash = eng::Sprite::create(GameRes::path("vip_ani_sitdown_bg"));
    flash->setPosition(seat->getContentSize().width / 2, seat->getContentSize().height / 2);
    flash->setScale(0.7f);
    flash->setOpacity(0);
    // One order below the frame, so the flash shows behind it; the sparkle goes one above.
    parent->addChild(flash, User::FLY_Z - 1);
    flash->runAction(eng::Spawn::create(eng::FadeIn::create(0.16f), eng::ScaleTo::create(0.16f, 1)));
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(GameRes::path("vip_sitdown_plist"));
    std::vector<std::string> frames;
    for (int f = 1; f <= 5; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "sitdown_%02d.png", f);
        frames.push_back(name);
    }
    // Starts without a picture and gets its frames from the animation run later in the sequence.
    // Five frames of 0.05 s fill the 0.25 s left before the clean-up.
    auto sparkle = eng::Sprite::create();
    sparkle->setPosition(flash->getPosition());
    parent->addChild(sparkle, User::FLY_Z + 1);
    // The callbacks live inside an action on the frame, so they hold weak pointers: a strong one
    // to the frame would be a cycle, and any of these nodes may be gone by the time a callback
    // runs.
    std::weak_ptr<eng::Sprite> weakHead = head, weakFlash = flash, weakSparkle = sparkle;
    std::weak_ptr<eng::Sprite> weakFrame = frame;
    // The frame's sequence drives everything: landing and `cb` at 0.16 s, sparkle at 0.34 s,
    // clean-up at 0.59 s. The head is made visible again in that last step, so the sequence has to
    // run to its end.
    frame->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveTo::create(0.16f, head->getPosition()),
                           eng::ScaleTo::create(0.16f, frameScale)),
        eng::CallFunc::create([cb] {
            if (cb) {
                cb();
            }
        }),
        eng::DelayTime::create(0.18f), eng::CallFunc::create([weakSparkle, frames] {
            if (const auto s = weakSparkle.lock()) {
                s->runAction(eng::Animate::create(eng::Animation::create(frames, 0.05f)));
            }
        }),
        eng::DelayTime::create(0.25f), eng::CallFunc::create([weakHead, weakFlash, weakSparkle, weakFrame] {
            for (const auto& gone : {weakFlash.lock(), weakSparkle.lock(), weakFrame.lock()}) {
                if (gone) {
                    gone->removeFromParent();
                }
            }
            if (const auto h = weakHead.lock()) {
                h->setVisible(true);
            }
        })));
}

std::shared_ptr<eng::Node> UserDisplay::getFaceNode(const std::string& key,
                                                    const std::vector<std::string>& keys,
                                                    const std::string& sheet, const std::string&,
                                                    const std::string& framePrefix) {
    const std::size_t i = positionIn(key, keys);
    if (i == 0) {
        return nullptr;
    }
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
    // Builds the frame name from the prefix and the 1-based position: the third key gives the
    // prefix followed by "3.png". `sheet` must hold that frame.
    auto face = eng::Sprite::createWithSpriteFrameName(framePrefix + std::to_string(i) + ".png");
    face->runAction(pulse(2, 1.2f));
    return face;
}

std::shared_ptr<eng::Node> UserDisplay::getJackPotWordAction(const std::string& wordImage, int64_t amount,
                                                             float size, const eng::Vec2& offset) {
    auto node = eng::Node::create();
    node->setCascadeOpacityEnabled(true);
    // Each glyph cell is 43 by 63, and cells follow character codes from '.', so '.' takes the
    // first cell and '0' the third. A minus sign comes before '.' and has no cell, so `amount`
    // should not be negative.
    auto amountLabel = eng::Label::createWithCharMap(GameRes::path("game_win_font"), 43, 63, '.');
    amountLabel->setString("." + std::to_string(amount));
    amountLabel->setColor(winWordColor);
    if (size > 0) {
        // `size` is the wanted digit height: 31.5 gives a scale of 0.5. Zero or less keeps the
        // natural size.
        amountLabel->setScale(size / 63);
    }
    amountLabel->setAnchorPoint({0.5f, 0});
    node->addChild(amountLabel);
    auto word = eng::Sprite::create(wordImage);
    word->setAnchorPoint({0.5f, 0});
    // Stands the word directly on top of the amount. It uses the scaled height, so it must come
    // after the scale is set.
    word->setPosition(0, amountLabel->getContentSize().height * amountLabel->getScaleY());
    node->addChild(word);
    // With cascading on, this hides both children until the callback restores full opacity at 0.8
    // s. Removal follows at 2.8 s.
    node->setOpacity(0);
    std::weak_ptr<eng::Node> weak = node;
    node->runAction(eng::Sequence::create(eng::DelayTime::create(0.8f), eng::CallFunc::create([weak] {
                                              if (const auto n = weak.lock()) {
                                                  n->setOpacity(255);
                                              }
                                          }),
                                          eng::MoveBy::create(0.5f, offset), eng::DelayTime::create(1.5f),
                                          eng::RemoveSelf::create()));
    return node;
}

std::shared_ptr<eng::Action>
UserDisplay::getVictoryPopAction(std::function<void(const std::shared_ptr<eng::Node>&)> cb) {
    // Appears, dips to 0.8 while fading out, and comes back, then holds for 0.4 s; the callback
    // fires at 1.6 s. The action leaves the node in place at full size, so removing it is up to
    // the callback or the caller.
    return eng::Sequence::create(
        eng::Spawn::create(eng::ScaleTo::create(0.4f, 1), eng::FadeIn::create(0.4f)),
        eng::Spawn::create(eng::ScaleTo::create(0.4f, 0.8f), eng::FadeOut::create(0.4f)),
        eng::Spawn::create(eng::ScaleTo::create(0.4f, 1), eng::FadeIn::create(0.4f)),
        eng::DelayTime::create(0.4f), std::make_shared<CallWithTarget>(std::move(cb)));
}

} // namespace table
