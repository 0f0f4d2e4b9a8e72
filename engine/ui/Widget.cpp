/*
 * Gives a Node touch handling, press states, a size mode and cloning, which the controls build on.
 * A touch comes from the dispatcher through the listener's handlers to onTouchBegan(), which
 * decides whether to claim it; later events update the highlight, pass up through parent widgets
 * and reach the widget's own callback. Look changes end in updatePressState() and size changes in
 * setContentSizeFromRenderer(), both of which call hooks that subclasses override. Renderers are
 * kept in a list of their own, apart from the child nodes.
 */
#include "engine/ui/Widget.h"

#include "engine/core/Director.h"
#include "engine/core/touch/EventListenerTouchOneByOne.h"
#include "engine/ui/UiLog.h"

namespace eng::ui {

std::shared_ptr<Widget> Widget::create() {
    return std::make_shared<Widget>();
}

Widget::Widget() {
    // Fading or tinting a panel fades or tints what is on it (popups pop in from opacity 0).
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Widget::~Widget() {
    // A widget that never registered a listener can be destroyed without going through the
    // Director.
    if (listener_ && listener_->isRegistered())
        Director::getInstance()->getTouchDispatcher().removeListener(listener_);
}

void Widget::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    if (on)
        ensureListener();
    // Turning touch off leaves the listener registered but disabled, so turning it on again just
    // flips the switch.
    if (listener_)
        listener_->setEnabled(on);
}

void Widget::setSwallowTouches(bool on) {
    swallow_ = on;
    if (listener_)
        listener_->setSwallowTouches(on);
}

void Widget::ensureListener() {
    // A widget not yet owned by a shared_ptr registers when it enters the scene.
    if (weak_from_this().expired())
        return;
    if (!listener_) {
        listener_ = EventListenerTouchOneByOne::create();
        // Carries over settings made before the listener existed, such as those from a subclass
        // constructor.
        listener_->setSwallowTouches(swallow_);
        listener_->setEnabled(touchEnabled_);
        // Each handler holds the widget while it runs: a handler may remove or destroy it.
        std::weak_ptr<Widget> weak = std::static_pointer_cast<Widget>(shared_from_this());
        // Capturing a shared_ptr instead would form a cycle, widget to listener to handler and
        // back, and the widget would never be freed.
        listener_->onTouchBegan = [weak](const Touch& t) {
            auto keep = weak.lock();
            return keep && keep->onTouchBegan(t);
        };
        listener_->onTouchMoved = [weak](const Touch& t) {
            if (auto keep = weak.lock())
                keep->onTouchMoved(t);
        };
        listener_->onTouchEnded = [weak](const Touch& t) {
            if (auto keep = weak.lock())
                keep->onTouchEnded(t);
        };
        listener_->onTouchCancelled = [weak](const Touch& t) {
            if (auto keep = weak.lock())
                keep->onTouchCancelled(t);
        };
    }
    // Tested apart from creation, so a listener the dispatcher has dropped is added again with its
    // handlers intact.
    if (!listener_->isRegistered())
        Director::getInstance()->getTouchDispatcher().addListener(listener_, shared_from_this());
}

void Widget::onEnter() {
    Node::onEnter();
    // Director::reset drops every listener; a widget entering again takes touches again.
    if (touchEnabled_)
        ensureListener();
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    Vec2 p = convertToNodeSpace(worldPoint);
    const Size& s = getContentSize();
    // The point is already in the widget's own space, where the widget spans (0, 0) to its size.
    return Rect(0.f, 0.f, s.width, s.height).containsPoint(p);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    // Plain nodes are passed over but the climb goes on to the root, so one clipping ancestor that
    // misses the point is enough to refuse it.
    for (Node* n = getParent(); n; n = n->getParent()) {
        auto* w = dynamic_cast<Widget*>(n);
        if (w && w->isClippingEnabled() && !w->hitTest(worldPoint))
            return false;
    }
    return true;
}

bool Widget::isAncestorsEnabled() const {
    for (Node* n = getParent(); n; n = n->getParent()) {
        auto* w = dynamic_cast<Widget*>(n);
        if (w && !w->isEnabled())
            return false;
    }
    return true;
}

std::shared_ptr<Widget> Widget::getWidgetParent() const {
    Node* p = getParent();
    // Looks at the direct parent only. A plain node in between gives null, which also stops touch
    // events from travelling further up.
    auto* w = dynamic_cast<Widget*>(p);
    if (!w)
        return nullptr;
    return std::static_pointer_cast<Widget>(w->shared_from_this());
}

bool Widget::onTouchBegan(const Touch& touch) {
    // Cleared first, so a refused touch leaves the widget unclaimed.
    claimed_ = false;
    if (!touchEnabled_ || !enabled_ || !isVisibleInTree() || !isAncestorsEnabled())
        return false;
    const Vec2& p = touch.getLocation();
    if (!hitTest(p) || !isClippingParentContainsPoint(p))
        return false;
    claimed_ = true;
    touchBeganPos_ = touchMovePos_ = touchEndPos_ = p;
    // Set before any callback runs, so callbacks see the pressed state.
    setHighlighted(true);
    if (propagate_)
        propagateTouchEvent(TouchEventType::BEGAN, touch);
    dispatchTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(const Touch& touch) {
    touchMovePos_ = touch.getLocation();
    // Sliding off the widget clears the highlight and sliding back restores it; onTouchEnded()
    // relies on the last value.
    setHighlighted(hitTest(touchMovePos_) && isClippingParentContainsPoint(touchMovePos_));
    auto keep = std::static_pointer_cast<Widget>(shared_from_this());
    if (propagate_)
        propagateTouchEvent(TouchEventType::MOVED, touch);
    dispatchTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(const Touch& touch) {
    touchEndPos_ = touch.getLocation();
    auto keep = std::static_pointer_cast<Widget>(shared_from_this());
    if (propagate_)
        propagateTouchEvent(TouchEventType::ENDED, touch);
    // Read after the parents have seen the event and before the highlight is cleared. A parent
    // that clears the highlight in interceptTouchEvent() thereby turns the release into CANCELED,
    // with no click.
    bool inside = highlighted_;
    setHighlighted(false);
    claimed_ = false;
    if (!inside) {
        dispatchTouchEvent(TouchEventType::CANCELED);
        return;
    }
    dispatchTouchEvent(TouchEventType::ENDED);
    // The flag is tested again because the ENDED callback may have turned touch off, in which case
    // the click is dropped.
    if (clickCallback_ && touchEnabled_) {
        auto fn = clickCallback_;
        fn(this);
    }
}

void Widget::onTouchCancelled(const Touch& touch) {
    auto keep = std::static_pointer_cast<Widget>(shared_from_this());
    setHighlighted(false);
    claimed_ = false;
    if (propagate_)
        propagateTouchEvent(TouchEventType::CANCELED, touch);
    dispatchTouchEvent(TouchEventType::CANCELED);
}

void Widget::dispatchTouchEvent(TouchEventType type) {
    if (!touchCallback_)
        return;
    // A copy: the callback may replace the listener or destroy the widget's other state.
    auto fn = touchCallback_;
    fn(this, type);
}

void Widget::propagateTouchEvent(TouchEventType type, const Touch& touch) {
    if (auto parent = getWidgetParent())
        parent->interceptTouchEvent(type, this, touch);
}

// The base version just hands the event upward with the original sender, so an overriding ancestor
// still learns which widget was touched.
void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) {
    if (auto parent = getWidgetParent())
        parent->interceptTouchEvent(type, sender, touch);
}

void Widget::setEnabled(bool on) {
    enabled_ = on;
    // Enabling also sets the look, while setBright() alone changes the look and leaves touches
    // accepted, as onTouchBegan() tests enabled_.
    setBright(on);
}

void Widget::setBright(bool on) {
    bright_ = on;
    updatePressState();
}

void Widget::setHighlighted(bool on) {
    // Moves call this repeatedly; without the early return each would run the press hook, which in
    // Slider loads the ball image again.
    if (highlighted_ == on)
        return;
    highlighted_ = on;
    updatePressState();
}

void Widget::updatePressState() {
    // The disabled look takes precedence over the highlight.
    if (!bright_)
        onPressStateChangedToDisabled();
    else if (highlighted_)
        onPressStateChangedToPressed();
    else
        onPressStateChangedToNormal();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    ignoreSize_ = ignore;
}

void Widget::setContentSize(const Size& size) {
    // A size set from outside ends the ignore mode, so later content changes no longer resize the
    // widget.
    ignoreSize_ = false;
    setContentSizeFromRenderer(size);
}

void Widget::setContentSizeFromRenderer(const Size& size) {
    // Qualified on purpose: the virtual setContentSize() would clear ignoreSize_ and call this
    // method again.
    Node::setContentSize(size);
    onSizeChanged();
}

void Widget::addRenderer(const std::shared_ptr<Node>& renderer) {
    if (renderer) {
        renderers_.push_back(renderer);
        Redraw::mark();
    }
}

void Widget::removeRenderer(const std::shared_ptr<Node>& renderer) {
    if (std::erase(renderers_, renderer) > 0)
        Redraw::mark();
}

void Widget::draw(DrawContext& ctx, const AffineTransform& world, const Color4B& displayed) {
    // Drawn in the order they were added, so later ones lie on top.
    for (const auto& r : renderers_)
        r->visit(ctx, world, displayed);
}

namespace {
template <class Pred> std::shared_ptr<Widget> seek(const std::shared_ptr<Node>& node, const Pred& match) {
    if (!node)
        return nullptr;
    // Depth first with the node before its children: the root itself can match, and the first hit
    // wins among duplicates. Nodes that are not widgets cannot match but are still searched below.
    if (auto w = std::dynamic_pointer_cast<Widget>(node); w && match(*w))
        return w;
    for (const auto& child : node->getChildren())
        if (auto found = seek(child, match))
            return found;
    return nullptr;
}
} // namespace

std::shared_ptr<Widget> Widget::seekByName(const std::shared_ptr<Node>& root, const std::string& name,
                                           bool logMissing) {
    auto found = seek(root, [&](const Widget& w) { return w.getName() == name; });
    if (!found && logMissing)
        uiLog(TAG, "no widget named '" + name + "' under '" +
                       (root ? root->getName() : std::string("(null)")) + "'");
    return found;
}

std::shared_ptr<Widget> Widget::seekByTag(const std::shared_ptr<Node>& root, int tag, bool logMissing) {
    auto found = seek(root, [&](const Widget& w) { return w.getTag() == tag; });
    if (!found && logMissing)
        uiLog(TAG, "no widget with tag " + std::to_string(tag) + " under '" +
                       (root ? root->getName() : std::string("(null)")) + "'");
    return found;
}

std::shared_ptr<Widget> Widget::clone() const {
    // The virtual call creates the right subclass; its properties are then filled in before the
    // children are cloned recursively.
    auto w = createCloneInstance();
    w->copyProperties(*this);
    w->copyClonedWidgetChildren(*this);
    return w;
}

std::shared_ptr<Widget> Widget::createCloneInstance() const {
    return Widget::create();
}

void Widget::copySpecialProperties(const Widget&) {}

void Widget::copyClonedWidgetChildren(const Widget& model) {
    for (const auto& child : model.getChildren())
        if (auto w = std::dynamic_pointer_cast<Widget>(child))
            addChild(w->clone(), w->getLocalZOrder());
}

void Widget::copyProperties(const Widget& model) {
    setName(model.getName());
    setTag(model.getTag());
    setUserData(model.getUserData());
    setAnchorPoint(model.getAnchorPoint());
    setPosition(model.getPosition());
    setScaleX(model.getScaleX());
    setScaleY(model.getScaleY());
    setRotation(model.getRotation());
    setRotation3DY(model.getRotation3DY());
    setVisible(model.isVisible());
    setLocalZOrder(model.getLocalZOrder());
    setCascadeOpacityEnabled(model.isCascadeOpacityEnabled());
    setCascadeColorEnabled(model.isCascadeColorEnabled());
    setOpacity(model.getOpacity());
    setColor(model.getColor());
    layoutParameter_ = model.layoutParameter_;
    propagate_ = model.propagate_;
    // The subclass first loads its images (which may size the widget), then the model's size wins.
    copySpecialProperties(model);
    // The mode is set before the size because onSizeChanged() reads it, and the size goes through
    // the call that leaves the mode alone.
    ignoreSize_ = model.ignoreSize_;
    setContentSizeFromRenderer(model.getContentSize());
    setSwallowTouches(model.swallow_);
    // The clone is already owned by a shared_ptr, so a touch-enabled model makes it register a
    // listener here, before it enters a scene.
    setTouchEnabled(model.touchEnabled_);
    enabled_ = model.enabled_;
    bright_ = model.bright_;
    // A clone starts unpressed even if its model is being held. The flags are assigned directly so
    // that the press hook runs once, with all of them in place.
    highlighted_ = false;
    updatePressState();
}

} // namespace eng::ui
