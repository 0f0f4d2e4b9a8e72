/*
 * Draws one playing card, either with its own sprite texture or through a child image view, and
 * handles its flips, tints and touches. A value is first turned into an image path, with the back
 * used where there is no face, and showPath puts that path on whichever of the two draws the card.
 * Flips use the same lookup and schedule an application "show" event when it yields no face.
 * Touches go through a single listener that reads the callbacks at the moment of the touch, so
 * they can be exchanged without registering again.
 */
#include "modules/game/components/Card.h"

#include "common/Util.h"
#include "core/ET.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/touch/EventListenerTouchOneByOne.h"
#include "engine/ui/ImageView.h"
#include "framework/Ko.h"
#include "res/GameRes.h"

#include <nlohmann/json.hpp>

#include <string>

namespace table {

namespace {
constexpr float RESYNC_DELAY = 0.03f;
// The back turns for one REVERSE_TIME and the front for the next, so the flip is over at 0.3 s and
// the callback follows 0.2 s later.
constexpr float SHARE_CALLBACK_DELAY = 2 * Card::REVERSE_TIME + 0.2f; // 0.5 s
constexpr float NORMAL_DELAY = 1.1f;
} // namespace

std::shared_ptr<Card> Card::create() {
    return create(Options{});
}

std::shared_ptr<Card> Card::create(const Options& options) {
    auto card = std::make_shared<Card>();
    card->setName(TAG);
    card->value = options.value.value_or(CardValue::kFaceDown);
    card->method_ = options.method;
    if (options.method == Method::ImageView) {
        // The widget draws the card; the card passes its tint and opacity down to it.
        card->imageView_ = eng::ui::ImageView::create();
        card->imageView_->setAnchorPoint({0, 0});
        card->setCascadeColorEnabled(true);
        card->setCascadeOpacityEnabled(true);
        card->addChild(card->imageView_);
    }
    // Must come after the image view is set up, because showPath chooses its target by imageView_.
    // A missing option leaves value at kFaceDown and draws the back.
    card->showImage(options.value);
    return card;
}

// No value and kFaceDown give nothing quietly, as the back is expected there; a value without an
// image gives nothing too, but is logged.
std::optional<std::string> Card::faceImage(std::optional<int> v) {
    if (!v || *v == CardValue::kFaceDown) {
        return std::nullopt;
    }
    const std::string key = CardValue::imageKey(*v);
    if (key.empty() || !GameRes::has(key)) {
        logw(*v == CardValue::kNoCard
                 ? std::string("card value beyond the int range drawn as the back")
                 : "card value " + std::to_string(*v) + " names no card, drawn as the back",
             TAG);
        return std::nullopt;
    }
    return GameRes::path(key);
}

std::string Card::backImage() {
    return GameRes::path("res002");
}

bool Card::showImage(std::optional<int> shown) {
    const auto face = faceImage(shown);
    showPath(face.value_or(backImage()));
    return face.has_value();
}

void Card::showPath(const std::string& image) {
    if (imageView_) {
        imageView_->loadTexture(image);
        // The card takes over the widget's size, since the touch test and the share flip measure
        // the card itself.
        setContentSize(imageView_->getContentSize());
    } else {
        setTexture(image);
    }
}

// Changes only the picture; value stays as it was, so a later reverseSelfNoAction without a target
// draws the stored value again.
void Card::refreshCardValue(std::optional<int> shown) {
    showImage(shown);
}

void Card::runExtra(const std::shared_ptr<eng::Action>& extra) {
    if (extra) {
        runAction(extra);
    }
}

// Plays six turning frames, numbered 2 to 7, then the face of `to`, or the back when `to` is
// absent or has no image. An absent `to` keeps value but does not show it. With the prefix "res00"
// the first frame is res002, the back's own picture, so the turn starts from the back.
void Card::frameFlip(const char* framePrefix, std::function<void()> cb, std::optional<int> to,
                     std::shared_ptr<eng::Action> extra) {
    if (to) {
        value = *to;
    }
    std::vector<std::string> frames;
    for (int k = 2; k <= 7; ++k) {
        frames.push_back(GameRes::path(std::string(framePrefix) + std::to_string(k)));
    }
    const auto face = faceImage(to);
    frames.push_back(face.value_or(backImage()));
    if (!face) {
        refreshConnect();
    }
    // The callback sits behind the animation in the sequence and so waits for the last frame,
    // while `extra` is started separately and plays alongside the flip.
    auto animate = eng::Animate::create(eng::Animation::create(std::move(frames), FRAME_TIME));
    runAction(eng::Sequence::create(animate, eng::CallFunc::create([cb = std::move(cb)] {
                                        if (cb) {
                                            cb();
                                        }
                                    })));
    runExtra(extra);
}

void Card::reverseSelf(std::function<void()> cb, std::optional<int> to, std::shared_ptr<eng::Action> extra) {
    frameFlip("res00", std::move(cb), to, std::move(extra));
}

void Card::reverseSelfForShowCard(std::function<void()> cb, std::optional<int> to,
                                  std::shared_ptr<eng::Action> extra) {
    frameFlip("showcard_res00", std::move(cb), to, std::move(extra));
}

void Card::reverseSelfNoAction(std::optional<int> to) {
    if (to) {
        value = *to;
    }
    if (!showImage(value)) {
        refreshConnect();
    }
}

void Card::removeFlipChildren() {
    for (auto* child : {&m_pCardFront, &m_pCardBack}) {
        if (*child) {
            (*child)->removeFromParent();
            child->reset();
        }
    }
}

// Flips with two temporary sprites while the card's own picture is hidden by zero opacity: the
// back turns away to -90 degrees, then the front turns in from 90. Without `to` the stored value
// is shown, yet the "show" event is still scheduled.
void Card::reverseSelfShare(std::function<void()> cb, std::optional<int> to,
                            std::shared_ptr<eng::Action> extra, bool grey) {
    reverse_time = REVERSE_TIME;
    if (to) {
        value = *to;
    }
    // Looked up once, so that a value without an image logs one line.
    const std::string face = faceImage(value).value_or(backImage());
    if (!to || face == backImage()) {
        refreshConnect();
    }
    const eng::Size size = getContentSize();
    setOpacity(0);
    // If an earlier flip is still running, its sprites must go before the pointers are
    // overwritten, or they would stay on the card.
    removeFlipChildren();
    m_pCardFront = eng::Sprite::create(face);
    m_pCardFront->setAnchorPoint({1.f / 3, 0.5f});
    m_pCardFront->setPosition(size.width / 3, size.height / 2);
    m_pCardFront->setVisible(false);
    m_pCardBack = eng::Sprite::create(backImage());
    m_pCardBack->setAnchorPoint({2.f / 3, 0.5f});
    m_pCardBack->setPosition(size.width * 2 / 3, size.height / 2);
    if (grey) {
        m_pCardFront->setColor(GREY_COLOR);
        m_pCardBack->setColor(GREY_COLOR);
    }
    addChild(m_pCardFront, FLIP_CHILD_Z);
    addChild(m_pCardBack, FLIP_CHILD_Z);

    // The back's pivot slides onto the front's during the turn: at width 90 it goes from x = 60 to
    // x = 30, where the front is waiting.
    m_pCardBack->runAction(eng::Sequence::create(
        eng::Show::create(),
        eng::Spawn::create(eng::FlipY3D::create(reverse_time, 0, -90),
                           eng::MoveTo::create(reverse_time, {size.width / 3, size.height / 2})),
        eng::Hide::create()));
    // The card owns the sprite that runs this action; a strong pointer in the closure would close
    // an ownership ring.
    std::weak_ptr<Card> weak = sharedAs<Card>();
    m_pCardFront->runAction(eng::Sequence::create(eng::DelayTime::create(reverse_time), eng::Show::create(),
                                                  eng::FlipY3D::create(reverse_time, 90, 0),
                                                  eng::CallFunc::create([weak, grey, face] {
                                                      const auto self = weak.lock();
                                                      if (!self) {
                                                          return;
                                                      }
                                                      self->showPath(face);
                                                      self->setOpacity(255);
                                                      if (grey) {
                                                          self->setColor(GREY_COLOR);
                                                      }
                                                      self->removeFlipChildren();
                                                  })));
    // Timed on the card, because the front sprite is removed at about 0.3 s, before this delay
    // ends.
    runAction(eng::Sequence::create(eng::DelayTime::create(SHARE_CALLBACK_DELAY),
                                    eng::CallFunc::create([cb = std::move(cb)] {
                                        if (cb) {
                                            cb();
                                        }
                                    })));
    runExtra(extra);
}

void Card::setNormal(float scale, std::optional<int> to) {
    runAction(
        eng::Sequence::create(eng::DelayTime::create(NORMAL_DELAY), eng::CallFunc::create([this, scale, to] {
                                  setScale(scale);
                                  setRotation(0);
                                  if (to) {
                                      reverseSelfNoAction(to);
                                  }
                              })));
}

void Card::dark() {
    // Once light has set isLighted, dark leaves the colour alone for as long as the flag stays
    // set.
    if (!isLighted) {
        setColor(DARK_COLOR);
    }
}

void Card::light() {
    setColor(eng::Color3B::WHITE);
    isLighted = true;
}

void Card::ensureListener() {
    // A second listener would report each touch twice; the existing one already reads the current
    // callbacks.
    if (listener) {
        return;
    }
    listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    std::weak_ptr<Card> weak = sharedAs<Card>();
    // The point in the card's parent space, where its bounding box lies.
    auto local = [weak](const eng::Touch& touch) {
        const auto self = weak.lock();
        const eng::Node* parent = self ? self->getParent() : nullptr;
        return parent ? parent->convertToNodeSpace(touch.getLocation()) : touch.getLocation();
    };
    listener->onTouchBegan = [weak, local](const eng::Touch& touch) {
        const auto self = weak.lock();
        if (!self) {
            return false;
        }
        const eng::Vec2 p = local(touch);
        if (!self->getBoundingBox().containsPoint(p)) {
            return false;
        }
        return self->beganCall ? self->beganCall(*self, p) : true;
    };
    listener->onTouchMoved = [weak, local](const eng::Touch& touch) {
        if (const auto self = weak.lock(); self && self->movedCall) {
            self->movedCall(*self, local(touch));
        }
    };
    listener->onTouchEnded = [weak, local](const eng::Touch& touch) {
        if (const auto self = weak.lock(); self && self->clickedCall) {
            self->clickedCall(*self, local(touch));
        }
    };
    listener->onTouchCancelled = [weak](const eng::Touch&) {
        if (const auto self = weak.lock(); self && self->cancelledCall) {
            self->cancelledCall(*self);
        }
    };
    eng::Director::getInstance()->getTouchDispatcher().addListener(listener, shared_from_this());
}

// Replaces all four callbacks, so an empty argument clears the old one, whereas setListener keeps
// it.
void Card::addTouchListener(Ended ended, Began began, Moved moved, Cancelled cancelled, int tag) {
    clickedCall = std::move(ended);
    beganCall = std::move(began);
    movedCall = std::move(moved);
    cancelledCall = std::move(cancelled);
    tag_ = tag;
    ensureListener();
}

void Card::setListener(Ended ended, Began began, Moved moved, Cancelled cancelled) {
    if (ended) {
        clickedCall = std::move(ended);
    }
    if (began) {
        beganCall = std::move(began);
    }
    if (moved) {
        movedCall = std::move(moved);
    }
    if (cancelled) {
        cancelledCall = std::move(cancelled);
    }
}

// The listener stays registered: even with all four callbacks cleared, a touch inside the card is
// still accepted, because a missing beganCall counts as yes.
void Card::removeListener(bool ended, bool began, bool moved, bool cancelled) {
    if (ended) {
        clickedCall = nullptr;
    }
    if (began) {
        beganCall = nullptr;
    }
    if (moved) {
        movedCall = nullptr;
    }
    if (cancelled) {
        cancelledCall = nullptr;
    }
}

// Has no effect until addTouchListener has made the listener; setListener does not make one.
void Card::setListenerEnabled(bool on) {
    if (listener) {
        listener->setEnabled(on);
    }
}

void Card::setListenerSwallowEnabled(bool on) {
    if (listener) {
        listener->setSwallowTouches(on);
    }
}

// The closure holds nothing of the card, so the delayed event does not depend on the card still
// existing.
void Card::refreshConnect() {
    Util::delayRun(RESYNC_DELAY, [] {
        ko::event().dispatchEvent(ET::APPLICATION_ACTIONS_EVENT, nlohmann::json{{"type", "show"}});
    });
}

} // namespace table
