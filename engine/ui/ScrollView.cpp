/*
 * Moves an inner container under a clipped view and reports the movement as events. Touches come
 * directly or through a child widget and meet in handlePress, handleMove and handleRelease; a
 * release may leave a spring or glide in motion_, which update then advances. Drags, glides, jumps
 * and timed scrolls all set the position through setInnerPositionNotifying, while a resize sets it
 * without events. A listener may let go of the view, so methods that go on working after an event
 * first hold a reference to it.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/touch/Touch.h"

namespace eng::ui {

namespace {
// Glide: the speed falls by e^-DECELERATION per second; below MIN_SPEED (points a second) it stops.
constexpr float DECELERATION = 3.f;
// Used while a glide is past an edge: after 0.1 s about 8 percent of the speed is left, against
// about 74 percent inside.
constexpr float OUTSIDE_DECELERATION = 25.f;
constexpr float MIN_SPEED = 30.f;
constexpr float BOUNCE_BACK_TIME = 0.3f;
// Only the finger's movement in the last moments before release gives the glide its speed.
constexpr double RELEASE_WINDOW = 0.15;
// The oldest kept move serves only as the start time, so at most four deltas count towards the
// speed.
constexpr std::size_t MOVES_KEPT = 5;
} // namespace

std::shared_ptr<ScrollView> ScrollView::create() {
    return std::make_shared<ScrollView>();
}

ScrollView::ScrollView() : inner_(Layout::create()) {
    inner_->setName("innerContainer");
    // Must be the base version: this class's own addChild would put the container into itself.
    Layout::addChild(inner_, 0);
    setClippingEnabled(true);
    setTouchEnabled(true);
}

void ScrollView::onEnter() {
    Layout::onEnter();
    scheduleUpdate([this](float dt) { update(dt); }, "ScrollView.update");
}

void ScrollView::addChild(const std::shared_ptr<Node>& child, int localZOrder) {
    inner_->addChild(child, localZOrder);
}

void ScrollView::addChild(const std::shared_ptr<Node>& child, int localZOrder, int tag) {
    inner_->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(const std::shared_ptr<Node>& child, int localZOrder, const std::string& name) {
    inner_->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(const std::shared_ptr<Node>& child, bool cleanup) {
    // The inner container cannot be taken out this way; the rest of the class relies on it.
    if (child && child != inner_)
        inner_->removeChild(child, cleanup);
}

void ScrollView::removeAllChildren(bool cleanup) {
    inner_->removeAllChildren(cleanup);
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // Applies the minimum size again: a container 250 high in a view that grew to 300 becomes 300,
    // a larger one keeps its size and is only clamped.
    setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    Size s{std::max(size.width, view.width), std::max(size.height, view.height)};
    // The top edge is what stays put. With a view of 100 and a container of 300 at y = -200, top
    // is 100; growing to 400 gives y = -300, which still shows the top.
    float top = inner_->getPositionY() + inner_->getContentSize().height;
    // A container without a size has no top edge to keep, so it starts at the view's.
    if (inner_->getContentSize() == Size::ZERO)
        top = view.height;
    inner_->setContentSize(s);
    inner_->setPosition(clampToBounds({inner_->getPositionX(), top - s.height}));
}

void ScrollView::setInnerContainerPosition(const Vec2& p) {
    setInnerPositionNotifying(p);
}

// The lowest allowed position; the highest is 0 on both axes. A view of 100 and a container of 300
// give -200. The min with 0 keeps the range valid for std::clamp.
Vec2 ScrollView::minPosition() const {
    const Size& view = getContentSize();
    const Size& in = inner_->getContentSize();
    return {std::min(0.f, view.width - in.width), std::min(0.f, view.height - in.height)};
}

Vec2 ScrollView::clampToBounds(const Vec2& p) const {
    Vec2 lo = minPosition();
    return {std::clamp(p.x, lo.x, 0.f), std::clamp(p.y, lo.y, 0.f)};
}

// The sign tells the edge: y is negative past the top and positive past the bottom, x positive
// past the left and negative past the right. In a range of -200 to 0, y = -230 gives -30.
Vec2 ScrollView::outOfBounds(const Vec2& p) const {
    return p - clampToBounds(p);
}

void ScrollView::setInnerPositionNotifying(const Vec2& p) {
    Vec2 old = inner_->getPosition();
    if (p == old)
        return;
    inner_->setPosition(p);
    Vec2 lo = minPosition();
    auto keep = shared_from_this();
    notify(EventType::CONTAINER_MOVED);
    if (vertical()) {
        // Comparing old and new sends the event on arrival only: with lo.y at -200, a move from
        // -190 to -205 sends it, a further one to -210 does not.
        if (p.y <= lo.y && old.y > lo.y)
            notify(EventType::SCROLL_TO_TOP);
        if (p.y >= 0.f && old.y < 0.f)
            notify(EventType::SCROLL_TO_BOTTOM);
    }
    if (horizontal()) {
        if (p.x >= 0.f && old.x < 0.f)
            notify(EventType::SCROLL_TO_LEFT);
        if (p.x <= lo.x && old.x > lo.x)
            notify(EventType::SCROLL_TO_RIGHT);
    }
}

void ScrollView::moveInner(const Vec2& delta, bool byFinger) {
    Vec2 d{horizontal() ? delta.x : 0.f, vertical() ? delta.y : 0.f};
    Vec2 target = inner_->getPosition() + d;
    if (!bounce_) {
        target = clampToBounds(target);
    } else if (byFinger) {
        // Past an edge the content follows the finger at half speed.
        Vec2 out = outOfBounds(target);
        // Each axis is halved by itself, and for the whole step: from y = -4 a drag of +10 would
        // reach 6, past the edge, so the content goes to 1.
        if (out.x != 0.f)
            target.x = inner_->getPositionX() + d.x * 0.5f;
        if (out.y != 0.f)
            target.y = inner_->getPositionY() + d.y * 0.5f;
    }
    setInnerPositionNotifying(target);
}

void ScrollView::notify(EventType t) {
    if (eventCallback_) {
        // Calls a copy, since the listener may replace itself with addEventListener while it runs.
        auto fn = eventCallback_;
        fn(this, t);
    }
}

void ScrollView::jumpToTop() {
    // Comes before minPosition is read, because laying out items can change the container's size
    // and with it the bounds.
    prepareForScroll();
    stopAutoScroll();
    setInnerPositionNotifying({inner_->getPositionX(), minPosition().y});
}

void ScrollView::jumpToBottom() {
    prepareForScroll();
    stopAutoScroll();
    setInnerPositionNotifying({inner_->getPositionX(), 0.f});
}

void ScrollView::jumpToLeft() {
    prepareForScroll();
    stopAutoScroll();
    setInnerPositionNotifying({0.f, inner_->getPositionY()});
}

void ScrollView::jumpToRight() {
    prepareForScroll();
    stopAutoScroll();
    setInnerPositionNotifying({minPosition().x, inner_->getPositionY()});
}

void ScrollView::jumpToPercentVertical(float percent) {
    prepareForScroll();
    stopAutoScroll();
    float p = std::clamp(percent, 0.f, 100.f) / 100.f;
    // Percent counts from the top, where y is lowest: with a minimum of -200, 0 gives -200, 25
    // gives -150 and 100 gives 0.
    setInnerPositionNotifying({inner_->getPositionX(), minPosition().y * (1.f - p)});
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    prepareForScroll();
    stopAutoScroll();
    float p = std::clamp(percent, 0.f, 100.f) / 100.f;
    // Not inverted as the vertical one is, because the left edge is at x = 0: with a minimum of
    // -200, 25 percent gives -50.
    setInnerPositionNotifying({minPosition().x * p, inner_->getPositionY()});
}

void ScrollView::scrollToTop(float time, bool attenuated) {
    prepareForScroll();
    startScrollTo({inner_->getPositionX(), minPosition().y}, time, attenuated);
}

void ScrollView::scrollToBottom(float time, bool attenuated) {
    prepareForScroll();
    startScrollTo({inner_->getPositionX(), 0.f}, time, attenuated);
}

void ScrollView::scrollToLeft(float time, bool attenuated) {
    prepareForScroll();
    startScrollTo({0.f, inner_->getPositionY()}, time, attenuated);
}

void ScrollView::scrollToRight(float time, bool attenuated) {
    prepareForScroll();
    startScrollTo({minPosition().x, inner_->getPositionY()}, time, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    prepareForScroll();
    float p = std::clamp(percent, 0.f, 100.f) / 100.f;
    startScrollTo({inner_->getPositionX(), minPosition().y * (1.f - p)}, time, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    prepareForScroll();
    float p = std::clamp(percent, 0.f, 100.f) / 100.f;
    startScrollTo({minPosition().x * p, inner_->getPositionY()}, time, attenuated);
}

void ScrollView::startScrollTo(const Vec2& target, float time, bool attenuated) {
    // Moves at once, which also keeps a zero duration out of the division in update.
    if (time <= 0.f) {
        stopAutoScroll();
        setInnerPositionNotifying(target);
        return;
    }
    motion_ = Motion::TO_TARGET;
    // Start and target are fixed here; a container resized during the scroll does not shift them.
    from_ = inner_->getPosition();
    to_ = target;
    duration_ = time;
    elapsed_ = 0.f;
    attenuated_ = attenuated;
}

// Sends no AUTOSCROLL_ENDED; that event marks a motion that ran to its end in update.
void ScrollView::stopAutoScroll() {
    motion_ = Motion::NONE;
    velocity_ = Vec2::ZERO;
}

// Returns true when a spring was started. The callers depend on it: update then holds back
// AUTOSCROLL_ENDED, and handleRelease starts no glide.
bool ScrollView::startBounceBackIfNeeded() {
    if (!bounce_)
        return false;
    Vec2 pos = inner_->getPosition();
    Vec2 out = outOfBounds(pos);
    if (out == Vec2::ZERO)
        return false;
    auto keep = shared_from_this();
    if (out.y < 0.f)
        notify(EventType::BOUNCE_TOP);
    else if (out.y > 0.f)
        notify(EventType::BOUNCE_BOTTOM);
    if (out.x > 0.f)
        notify(EventType::BOUNCE_LEFT);
    else if (out.x < 0.f)
        notify(EventType::BOUNCE_RIGHT);
    // The spring is an ordinary timed scroll to the nearest position in bounds, so it finishes in
    // update like any other.
    startScrollTo(clampToBounds(pos), BOUNCE_BACK_TIME, true);
    return true;
}

void ScrollView::update(float dt) {
    if (motion_ == Motion::NONE || dragging_ || dt <= 0.f)
        return;
    auto keep = shared_from_this();
    if (motion_ == Motion::TO_TARGET) {
        elapsed_ += dt;
        // Capped at 1 so that a long last frame lands on the target and not beyond it.
        float t = std::min(1.f, elapsed_ / duration_);
        // Fast at first, then slowing: at half the time, 1 - 0.5^3 = 0.875 of the way is done.
        float e = attenuated_ ? 1.f - std::pow(1.f - t, 3.f) : t;
        setInnerPositionNotifying(from_ + (to_ - from_) * e);
        notify(EventType::SCROLLING);
        if (t >= 1.f) {
            // Cleared before the event, so a listener may start the next scroll from it.
            motion_ = Motion::NONE;
            notify(EventType::AUTOSCROLL_ENDED);
        }
        return;
    }
    // Inertia.
    Vec2 before = inner_->getPosition();
    // Not by finger, so the step is not halved past an edge; there only the stronger deceleration
    // slows it.
    moveInner(velocity_ * dt, false);
    notify(EventType::SCROLLING);
    bool outside = outOfBounds(inner_->getPosition()) != Vec2::ZERO;
    // With bounce off, the clamp holds the content at the edge; the glide then ends at once
    // instead of running until its speed has faded.
    bool blocked = inner_->getPosition() == before;
    // The exponential of dt makes the slowing independent of the frame rate. Inside the bounds a
    // glide at 600 points a second takes about one second to fall to MIN_SPEED.
    velocity_ *= std::exp(-(outside ? OUTSIDE_DECELERATION : DECELERATION) * dt);
    if (velocity_.length() >= MIN_SPEED && !blocked)
        return;
    // Must come before the bounce check, which may set a new motion.
    motion_ = Motion::NONE;
    if (!startBounceBackIfNeeded())
        notify(EventType::AUTOSCROLL_ENDED);
}

void ScrollView::handlePress(const Vec2&) {
    stopAutoScroll();
    dragging_ = true;
    scrolledByFinger_ = false;
    recentMoves_.clear();
}

void ScrollView::handleMove(const Touch& touch) {
    if (!dragging_ || direction_ == Direction::NONE)
        return;
    auto keep = shared_from_this();
    // The drag begins with the first move and not with the press, so a plain tap sends neither
    // SCROLLING_BEGAN nor SCROLLING_ENDED.
    if (!scrolledByFinger_) {
        scrolledByFinger_ = true;
        notify(EventType::SCROLLING_BEGAN);
    }
    Vec2 delta = touch.getDelta();
    moveInner(delta, true);
    notify(EventType::SCROLLING);
    double now = Director::getInstance()->getTotalTime();
    // Records the finger's own movement, even where the content moved less because of an edge.
    recentMoves_.emplace_back(delta, now);
    if (recentMoves_.size() > MOVES_KEPT)
        recentMoves_.erase(recentMoves_.begin());
}

void ScrollView::handleRelease() {
    if (!dragging_)
        return;
    // Lets update step the motion again and makes a repeated release do nothing.
    dragging_ = false;
    auto keep = shared_from_this();
    if (scrolledByFinger_)
        notify(EventType::SCROLLING_ENDED);
    // Content past an edge springs back, whatever speed the finger had.
    if (startBounceBackIfNeeded())
        return;
    if (!inertia_ || recentMoves_.size() < 2)
        return;
    double now = Director::getInstance()->getTotalTime();
    // A finger that rested before lifting leaves no glide.
    if (now - recentMoves_.back().second > RELEASE_WINDOW)
        return;
    // The first move's delta happened before its time stamp: speed = later deltas / elapsed time.
    double span = recentMoves_.back().second - recentMoves_.front().second;
    // Moves with equal time stamps give no usable speed and would divide by zero.
    if (span <= 0.0)
        return;
    Vec2 sum;
    // Deltas of 8, 10 and 12 at 1.00, 1.02 and 1.04 s give (10 + 12) / 0.04 = 550 points a second.
    for (std::size_t i = 1; i < recentMoves_.size(); ++i)
        sum += recentMoves_[i].first;
    Vec2 v = sum / static_cast<float>(span);
    v = {horizontal() ? v.x : 0.f, vertical() ? v.y : 0.f};
    if (v.length() < MIN_SPEED)
        return;
    velocity_ = v;
    motion_ = Motion::INERTIA;
}

bool ScrollView::onTouchBegan(const Touch& touch) {
    // A child that lets the touch through has already handed it over (interceptTouchEvent):
    // taking it here as well would move the content twice.
    if (childTouch_)
        return false;
    if (!Layout::onTouchBegan(touch))
        return false;
    handlePress(touch.getLocation());
    return true;
}

void ScrollView::onTouchMoved(const Touch& touch) {
    auto keep = shared_from_this();
    Layout::onTouchMoved(touch);
    handleMove(touch);
}

void ScrollView::onTouchEnded(const Touch& touch) {
    auto keep = shared_from_this();
    Layout::onTouchEnded(touch);
    handleRelease();
}

void ScrollView::onTouchCancelled(const Touch& touch) {
    auto keep = shared_from_this();
    Layout::onTouchCancelled(touch);
    // A cancelled touch ends the drag like a normal release, so a spring or glide may follow.
    handleRelease();
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) {
    // With touch disabled the view does not scroll and leaves the child's touch to the base class.
    if (!isTouchEnabled()) {
        Layout::interceptTouchEvent(type, sender, touch);
        return;
    }
    switch (type) {
    case TouchEventType::BEGAN:
        childTouch_ = true;
        childFocusCancelled_ = false;
        handlePress(touch.getLocation());
        break;
    case TouchEventType::MOVED:
        // Once the finger has travelled, the press on the child is over for this touch.
        if ((sender->getTouchBeganPosition() - touch.getLocation()).length() > CHILD_FOCUS_CANCEL_OFFSET)
            childFocusCancelled_ = true;
        // The flag stays set for the rest of the touch: after moving 12 points away, coming back
        // to 5 does not bring the highlight back.
        if (childFocusCancelled_)
            sender->setHighlighted(false);
        // The content follows from the first move, even before the child's press is cancelled.
        handleMove(touch);
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        childTouch_ = false;
        childFocusCancelled_ = false;
        handleRelease();
        break;
    }
}

std::shared_ptr<Widget> ScrollView::createCloneInstance() const {
    return ScrollView::create();
}

void ScrollView::copySpecialProperties(const Widget& model) {
    Layout::copySpecialProperties(model);
    const auto& m = static_cast<const ScrollView&>(model);
    direction_ = m.direction_;
    bounce_ = m.bounce_;
    inertia_ = m.inertia_;
    // Set directly, without clamping or events. The listener and any running motion are not copied
    // here.
    inner_->setContentSize(m.inner_->getContentSize());
    inner_->setPosition(m.inner_->getPosition());
}

void ScrollView::copyClonedWidgetChildren(const Widget& model) {
    const auto& m = static_cast<const ScrollView&>(model);
    // The constructor has already made the copy's container, so only its contents are cloned.
    // Children that are not widgets are left out.
    for (const auto& child : m.inner_->getChildren())
        if (auto w = std::dynamic_pointer_cast<Widget>(child))
            inner_->addChild(w->clone(), w->getLocalZOrder());
}

} // namespace eng::ui
