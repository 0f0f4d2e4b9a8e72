/*
 * Builds small pieces that screens share: waiting labels with a looping picture, timers, countdown
 * rings, touch blockers, scale effects and centred layouts. Both waiting animations go through
 * waitingNode and differ only in their frames and frame time. A local timer is an action that adds
 * up its own time in step. A ring gets its state from addCountDown, which schedules onFrame on the
 * ring node; onFrame redraws the children by tag, then calls back. Timer and ring callbacks may
 * remove the node they run on, so it is held during the call.
 */
#include "common/Display.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "common/Util.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/touch/EventListenerTouchOneByOne.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/LayoutLoader.h"
#include "framework/log/Log.h"
#include "native/konative/KoNative.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"
#include "res/config/GameStatus.h"

#include <cmath>
#include <vector>

namespace {

constexpr float kLabelSize = 25;
constexpr float kLabelAboveRow = 28;    // the waiting label over 0.58 of the height
constexpr float kPictureOverLabel = 64; // the shuffle picture over the waiting label
constexpr float kRingTextSize = 30;
// Summed frame times can fall a hair short of a limit; this tolerance, in seconds, lets the event
// fire on that frame instead of the next.
constexpr double kSlack = 1e-6;

// The owner's pause wins over any settlement. An empty settleStatus equals neither constant and
// falls through to the last text.
std::string waitingText(std::optional<int> settleStatus) {
    const auto& desk = Cache::instance().desk;
    if (desk && desk->_customize_info.is_paused.value_or(0) == 1) {
        return GameTxt::text("householder_pausegame");
    }
    if (settleStatus == SETTLE_STATUS::SETTLE_PROTOCOL_POOL) {
        return GameTxt::text("protocol_pool_settling");
    }
    if (settleStatus == SETTLE_STATUS::SETTLE_MULTI_CARD) {
        return GameTxt::text("multi_card_settling");
    }
    return GameTxt::text("login008");
}

// The children are placed in window coordinates, so the returned node has to stay at the window's
// origin for them to land right. At a height of 720 the label sits at 417.6 + 28 = 445.6 and the
// picture at 509.6.
std::shared_ptr<eng::Node> waitingNode(std::optional<int> settleStatus, bool noSprite,
                                       const std::vector<std::string>& frames, float perFrame) {
    const auto win = eng::Director::getInstance()->getWinSize();
    auto node = eng::Node::create();
    auto label = eng::Label::createWithTTF(waitingText(settleStatus), GameRes::path("font1"), kLabelSize);
    // Where the pot label stands (the pot panel is hidden while the waiting label shows), above the
    // toasts' band between the pot and the community cards: at 0.58 of the height less 70 the label
    // lay in that band, over the top of our board cards. The picture stays 64 over the label.
    const float labelY = win.height * 0.58f + kLabelAboveRow;
    label->setPosition(win.width / 2, labelY);
    node->addChild(label);
    if (!noSprite && !frames.empty()) {
        auto sprite = eng::Sprite::create(frames.front());
        sprite->setPosition(win.width / 2, labelY + kPictureOverLabel);
        sprite->runAction(
            eng::RepeatForever::create(eng::Animate::create(eng::Animation::create(frames, perFrame))));
        node->addChild(sprite);
    }
    return node;
}

// The local timer as one action: the wait, on start, the ticks and the last interval before on done,
// all on the exact time the action has been stepped.
class LocalTimerAction : public eng::Action {
public:
    // A delay below one second is dropped: 0.9 becomes 0, while 1.5 stays 1.5. count_ is the
    // number handed to on tick and ticksLeft_ decides when the ticks run out; endless_ overrides
    // ticksLeft_.
    LocalTimerAction(int count, float interval, float delay, Display::NodeTick tick, Display::NodeEvent done,
                     Display::NodeEvent start)
        : count_(count), ticksLeft_(count), endless_(count <= 0), interval_(interval),
          delay_(static_cast<int>(delay) > 0 ? delay : 0.f), tick_(std::move(tick)), done_(std::move(done)),
          start_(std::move(start)) {}

    std::shared_ptr<eng::Action> clone() const override {
        return std::make_shared<LocalTimerAction>(count_, interval_, delay_, tick_, done_, start_);
    }
    bool isDone() const override { return finished_; }

    // With count 2, interval 1 and no delay, on tick gets 1 at 1 s and 0 at 2 s, and on done runs
    // at 3 s. A long frame catches up: a first dt of 2.5 gives both ticks at once and keeps 0.5
    // toward on done.
    void step(float dt) override {
        elapsed_ += dt;
        if (!started_) {
            if (elapsed_ + kSlack < delay_) {
                return;
            }
            // Time beyond the delay is kept and counts toward the first interval.
            elapsed_ -= delay_;
            started_ = true;
            if (start_ && !call(start_)) {
                return;
            }
        }
        // A zero interval ticks once a frame.
        const bool perFrame = interval_ <= 0.f;
        while (!finished_ && (perFrame || elapsed_ + kSlack >= interval_)) {
            // The slack can let a tick through slightly early, so the remainder is held at 0 or
            // above.
            elapsed_ = perFrame ? 0.0 : std::max(0.0, elapsed_ - interval_);
            if (endless_ || ticksLeft_ > 0) {
                --ticksLeft_;
                --count_;
                // Once the callback has cancelled the action, the loop must stop even if elapsed_
                // still covers further intervals.
                if (tick_ && !callTick()) {
                    return;
                }
            } else {
                // Set before on done, so the timer already counts as finished while the callback
                // runs.
                finished_ = true;
                if (done_) {
                    call(done_);
                }
                return;
            }
            // With a zero interval the loop condition ignores elapsed_; without this return a
            // counted timer would spend all its ticks in one frame and an endless one would never
            // leave the loop.
            if (perFrame) {
                return;
            }
        }
    }

private:
    // False when the callback stopped this action or took its node away.
    bool call(const Display::NodeEvent& fn) {
        // This pointer keeps the node alive through the callback, even when the callback takes it
        // off its parent.
        const auto node = target_ ? target_->shared_from_this() : nullptr;
        if (!node) {
            return false;
        }
        fn(node);
        return !isCancelled();
    }
    bool callTick() {
        const auto node = target_ ? target_->shared_from_this() : nullptr;
        if (!node) {
            return false;
        }
        tick_(node, count_);
        return !isCancelled();
    }

    int count_;
    int ticksLeft_;
    bool endless_;
    float interval_;
    float delay_;
    Display::NodeTick tick_;
    Display::NodeEvent done_;
    Display::NodeEvent start_;
    double elapsed_ = 0;
    bool started_ = false;
    bool finished_ = false;
};

std::shared_ptr<eng::ProgressTimer> ring(const std::string& imageKey, double percent) {
    auto timer = eng::ProgressTimer::create(eng::Sprite::create(GameRes::path(imageKey)));
    timer->setType(eng::ProgressTimer::Type::RADIAL);
    timer->setReverseDirection(true);
    timer->setPercentage(static_cast<float>(percent));
    return timer;
}

// Rings are found by NODE_NAME, so a ring has to keep that name. Only its update is dropped; the
// ring stays on screen with its last fill.
void stopRingUpdates(const std::shared_ptr<eng::Node>& parent) {
    for (const auto& child : parent->getChildren()) {
        if (child->getName() == CountDown::NODE_NAME) {
            child->unschedule(CountDown::UPDATE_KEY);
        }
    }
}

} // namespace

// --- CountDown ---

void CountDown::resetRemainTime(double seconds) {
    // 12.7 gives 12 of 12, a full ring. A time of 0 takes a total of 1 because onFrame divides by
    // total_. Nothing is scheduled here, so a ring whose update was stopped stays still.
    remaining_ = std::trunc(seconds);
    total_ = remaining_ != 0 ? remaining_ : 1;
}

void CountDown::onFrame(float dt) {
    remaining_ -= dt;
    const auto fill = [this](double t) { return std::max(t, 0.0) * 100 / total_; };
    // The colour follows the share of time gone, the fill the share left: with 5 of 20 seconds
    // left the colour is taken at 0.75 and the fill is 25.
    const eng::Color3B colour = Util::getGradualValue((total_ - remaining_) / total_);
    // Below 0 the children keep what they last showed, but the callback part further down still
    // runs.
    if (remaining_ >= 0) {
        if (auto label = std::dynamic_pointer_cast<eng::Label>(getChildByTag(TAG_TEXT))) {
            // Rounded down, so the label reads 0 through the last second while on tick is still
            // being called.
            label->setString(std::to_string(static_cast<long long>(std::floor(remaining_))) +
                             options_.timeUnit);
            if (!options_.notTextColor) {
                label->setColor(colour);
            }
        }
        if (auto out = std::dynamic_pointer_cast<eng::ProgressTimer>(getChildByTag(TAG_OUT))) {
            out->setColor(colour);
            out->setPercentage(static_cast<float>(fill(remaining_)));
        }
        if (options_.bolInnerEx) {
            if (auto inner = std::dynamic_pointer_cast<eng::ProgressTimer>(getChildByTag(TAG_INNER))) {
                inner->setPercentage(static_cast<float>(fill(remaining_)));
            }
        }
    }
    // ceil gives 1 for 0.2 and 0 for 0, so on done waits until the time is fully used up. It comes
    // last because it may remove the ring.
    if (std::ceil(remaining_) <= 0) {
        if (onDone_) {
            onDone_();
        }
    } else if (onTick_) {
        onTick_(remaining_);
    }
}

// --- Display ---

std::shared_ptr<eng::Node> Display::shuffleAni(std::optional<int> settleStatus, bool noSprite) {
    std::vector<std::string> frames;
    // The resource keys are numbered without a leading zero. Twelve images at 0.1 s make a loop of
    // 1.2 s.
    for (int i = 1; i <= 12; ++i) {
        frames.push_back(GameRes::path("progress_item_" + std::to_string(i)));
    }
    return waitingNode(settleStatus, noSprite, frames, 0.1f);
}

std::vector<std::string> Display::loadingFrames() {
    // The pattern comes from the resource table, which an update may replace: it is data, never a
    // format string; only its "%02d" takes the frame's number.
    const std::string pattern = GameRes::path("loadingPng");
    std::vector<std::string> frames;
    for (int i = 1; i <= LOADING_FRAMES; ++i) {
        std::string name = pattern;
        // Frame 7 becomes "07" and frame 11 "11"; the 4 is the length of "%02d". A pattern without
        // that mark gives the same name eleven times, so the picture stands still.
        if (const size_t at = name.find("%02d"); at != std::string::npos) {
            name.replace(at, 4, (i < 10 ? "0" : "") + std::to_string(i));
        }
        frames.push_back(std::move(name));
    }
    return frames;
}

std::shared_ptr<eng::Node> Display::loadingAni(std::optional<int> settleStatus, bool noSprite) {
    return waitingNode(settleStatus, noSprite, loadingFrames(), LOADING_FRAME_TIME);
}

std::string Display::circleImage(const std::string& file) {
    if (file.empty()) {
        return {};
    }
    const auto& files = eng::FileUtils::getInstance();
    return native::KoNative::getInstance().getCirleImg(files.fullPathForFilename(GameRes::path("mask_png")),
                                                       files.fullPathForFilename(file));
}

std::shared_ptr<eng::Sprite> Display::getCircleHead(const std::optional<std::string>& file) {
    // An absent file, an empty path and a failed cut all end as an empty string, so one test
    // covers them.
    const std::string cut = file ? circleImage(*file) : std::string();
    if (cut.empty()) {
        return nullptr;
    }
    return eng::Sprite::create(cut);
}

void Display::closeTouch(const std::shared_ptr<eng::Node>& node) {
    if (!node) {
        return;
    }
    auto listener = eng::EventListenerTouchOneByOne::create();
    // Both settings are needed: returning true claims the touch, and swallowing keeps a claimed
    // touch from the listeners behind this one.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](const eng::Touch&) { return true; };
    eng::Director::getInstance()->getTouchDispatcher().addListener(listener, node);
}

std::shared_ptr<eng::Action> Display::addLocalTimer(const std::shared_ptr<eng::Node>& node, int count,
                                                    float interval, float delay, NodeTick onTick,
                                                    NodeEvent onDone, NodeEvent onStart) {
    if (!node || node->isCleanedUp()) {
        return nullptr;
    }
    // All of the timer's state lives in the action, so one node can carry several timers; keep the
    // returned action to stop a particular one through removeLocalTimer.
    return node->runAction(std::make_shared<LocalTimerAction>(count, interval, delay, std::move(onTick),
                                                              std::move(onDone), std::move(onStart)));
}

void Display::removeLocalTimer(const std::shared_ptr<eng::Node>& node,
                               const std::shared_ptr<eng::Action>& action) {
    if (node && action) {
        node->stopAction(action);
    }
}

std::shared_ptr<CountDown> Display::addCountDown(const std::shared_ptr<eng::Node>& parent, double remaining,
                                                 CountDown::Tick onTick, CountDown::Done onDone,
                                                 const CountDown::Options& options) {
    if (!parent || parent->isCleanedUp()) {
        return nullptr;
    }
    auto node = std::make_shared<CountDown>();
    node->setName(CountDown::NODE_NAME);
    node->options_ = options;
    // Unlike resetRemainTime, this keeps the fraction of the time left. The full time comes from
    // defaultTime, which has to be above 0 because the fill is a share of it.
    node->remaining_ = remaining;
    node->total_ = options.defaultTime;
    node->onTick_ = std::move(onTick);
    node->onDone_ = std::move(onDone);
    const double fill = std::max(remaining, 0.0) * 100 / node->total_;
    const bool mine = options.isMy.value_or(false);
    if (options.bolBg) {
        auto bg = eng::Sprite::create(GameRes::path("res001_1"));
        bg->setOpacity(120);
        bg->setScale(1.1f);
        node->addChild(bg, 0, CountDown::TAG_BG);
    }
    if (options.bolInner || options.bolInnerEx) {
        auto inner = ring(mine ? "res001_3" : "res001_1", fill);
        // Clamped before the cast, since 300 would otherwise wrap to 44.
        inner->setOpacity(static_cast<std::uint8_t>(std::clamp(options.opacity, 0, 255)));
        node->addChild(inner, 1, CountDown::TAG_INNER);
    }
    if (options.bolOut) {
        node->addChild(ring(mine ? "res001_2" : "res001", fill), 1, CountDown::TAG_OUT);
    }
    // This first text carries no timeUnit; onFrame replaces it with whole seconds and the unit.
    if (options.bolText) {
        node->addChild(
            eng::Label::createWithTTF(Util::numberText(remaining), GameRes::path("font1"), kRingTextSize), 1,
            CountDown::TAG_TEXT);
    }
    node->setPosition(options.posx, options.posy);
    // Has to come before the new ring is added and scheduled: it bears the same name and would be
    // stopped with the older ones.
    stopRingUpdates(parent);
    parent->addChild(node, options.zorder);
    // The ring's own schedule holds this callback, so a strong pointer inside it would form a
    // cycle and keep the ring alive.
    std::weak_ptr<CountDown> weak = node;
    node->scheduleUpdate(
        [weak](float dt) {
            // Held for the call: on done usually removes the ring.
            if (const auto self = weak.lock()) {
                self->onFrame(dt);
            }
        },
        CountDown::UPDATE_KEY);
    return node;
}

void Display::removeCountDown(const std::shared_ptr<eng::Node>& parent,
                              const std::shared_ptr<eng::Node>& countDown) {
    if (countDown) {
        countDown->unschedule(CountDown::UPDATE_KEY);
        countDown->removeFromParent(true);
    }
    // Works without a ring too: a caller that no longer has the pointer can still halt the
    // countdown, though the ring then stays visible.
    if (parent) {
        stopRingUpdates(parent);
    }
}

std::shared_ptr<eng::Action> Display::popIn(const std::shared_ptr<eng::Node>& node) {
    if (!node) {
        return nullptr;
    }
    // Set before the action runs, so the node does not show at full size first. An earlier scale
    // of the node is lost, since the action ends at 1.
    node->setScale(0.5f);
    return node->runAction(eng::EaseBackOut::create(eng::ScaleTo::create(0.2f, 1.f)));
}

std::shared_ptr<eng::Action> Display::bounceIn(const std::shared_ptr<eng::Node>& node) {
    if (!node) {
        return nullptr;
    }
    node->setScale(0.f);
    // The elastic ease swings around full size before it settles at 1.
    return node->runAction(eng::EaseElasticOut::create(eng::ScaleTo::create(0.5f, 1.f)));
}

std::shared_ptr<eng::Action> Display::shrinkOut(const std::shared_ptr<eng::Node>& node,
                                                std::function<void()> done) {
    if (!node) {
        return nullptr;
    }
    // The back ease swells the node a little before it shrinks. The node stays on its parent at
    // scale 0 unless done removes it.
    auto shrink = eng::EaseBackIn::create(eng::ScaleTo::create(0.2f, 0.f));
    if (!done) {
        return node->runAction(shrink);
    }
    return node->runAction(eng::Sequence::create(shrink, eng::CallFunc::create(std::move(done))));
}

std::shared_ptr<eng::ui::Widget> Display::addCentredLayout(eng::Node& node, const std::string& resKey,
                                                           const std::string& owner) {
    const std::string file = GameRes::path(resKey);
    auto root = file.empty() ? nullptr : eng::ui::LayoutLoader::load(file);
    if (!root) {
        loge(owner + ": no layout for " + resKey, TAG);
        return nullptr;
    }
    // The node needs its size before this call. A 1280 by 720 layout in a 1280 by 800 node goes to
    // (0, 40); a layout larger than the node gets a negative offset and overhangs equally on both
    // sides.
    const eng::Size win = node.getContentSize();
    const eng::Size own = root->getContentSize();
    root->setPosition((win.width - own.width) / 2, (win.height - own.height) / 2);
    node.addChild(root);
    return root;
}
