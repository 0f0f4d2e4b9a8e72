/*
 * Keeps the tree of nodes, their cached matrices and their life cycle, and hands actions and
 * timers to the Director's managers with the node as target or owner. Children come in through
 * insertChild and leave through detachChild, which send the enter and exit calls when the tree is
 * running. Sorting and local matrices are lazy: a change sets a dirty flag, and the next
 * getChildren or getNodeToParentTransform does the work. Life-cycle walks go over a copy of the
 * child list and check each child's parent again before calling it.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/core/Director.h"
#include "engine/core/action/Action.h"

namespace eng {

namespace {
// One counter for all nodes: a later arrival has the larger number, which breaks ties between
// children of equal z.
std::uint64_t g_arrivalCounter = 0;

// Children in a stable snapshot: life-cycle handlers may add or remove children while we walk.
std::vector<std::shared_ptr<Node>> snapshot(const std::vector<std::shared_ptr<Node>>& v) {
    // The copied shared pointers also keep each child alive until the walk ends, even if a handler
    // removes it.
    return v;
}
} // namespace

std::shared_ptr<Node> Node::create() {
    return std::make_shared<Node>();
}

Node::Node() = default;

Node::~Node() {
    // A child held by someone else outlives this node, and its bare parent pointer would dangle.
    for (auto& c : children_) {
        c->parent_ = nullptr;
    }
    auto* dir = Director::getInstance();
    dir->getActionManager().removeAllActionsFromTarget(this);
    dir->getScheduler().unscheduleAllForOwner(this);
}

// --- tree ---

void Node::addChild(const std::shared_ptr<Node>& child) {
    // Keeps the z order the child already has. A null child gets 0 here and is refused in
    // insertChild.
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(const std::shared_ptr<Node>& child, int localZOrder) {
    insertChild(child, localZOrder);
}

void Node::addChild(const std::shared_ptr<Node>& child, int localZOrder, int tag) {
    if (child) {
        // Set before the insertion, because a running parent enters the child at once and its
        // handlers may already look it up by tag.
        child->tag_ = tag;
    }
    insertChild(child, localZOrder);
}

void Node::addChild(const std::shared_ptr<Node>& child, int localZOrder, const std::string& name) {
    if (child) {
        child->name_ = name;
    }
    insertChild(child, localZOrder);
}

void Node::insertChild(const std::shared_ptr<Node>& child, int localZOrder) {
    // The last test walks up from this node and stops a cycle: adding a root under its own
    // grandchild would make the nodes own each other and never be freed.
    if (!child || child.get() == this || child->parent_ != nullptr || isDescendantOf(child.get())) {
        std::fprintf(stderr, "[Node] addChild refused: null, self, an ancestor, or already has a parent\n");
        return;
    }
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = ++g_arrivalCounter;
    child->transformDirty_ = true;
    children_.push_back(child);
    reorderDirty_ = true;
    Redraw::mark();
    if (running_) {
        child->onEnter();
        // While the parent is still entering, this is false; the child then gets the call from the
        // parent's own onEnterTransitionDidFinish walk, so it is not sent twice.
        if (transitionFinished_) {
            child->onEnterTransitionDidFinish();
        }
    }
}

std::size_t Node::indexOfChild(const Node* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            return i;
        }
    }
    // The size means not found; callers compare against it before using the index.
    return children_.size();
}

void Node::detachChild(std::size_t index, bool cleanup) {
    // This share keeps the child alive once the erase below drops the parent's. The parent link
    // and the list entry stay until the exit and clean-up handlers have run, so they still see the
    // child in its place.
    std::shared_ptr<Node> child = children_[index];
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // A handler above may have detached it already.
    std::size_t now = indexOfChild(child.get());
    // The fresh position is used instead of index, since a handler may have added, removed or
    // sorted siblings and shifted the child.
    if (now < children_.size()) {
        child->parent_ = nullptr;
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(now));
        Redraw::mark();
    }
    // Removed by one of the actions running now: alive until their frame ends.
    Director::getInstance()->getActionManager().keepAlive(std::move(child));
}

void Node::removeChild(const std::shared_ptr<Node>& child, bool cleanup) {
    removeChild(child.get(), cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr || child->parent_ != this) {
        return;
    }
    std::size_t i = indexOfChild(child);
    if (i < children_.size()) {
        detachChild(i, cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (auto c = getChildByTag(tag)) {
        removeChild(c.get(), cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (auto c = getChildByName(name)) {
        removeChild(c.get(), cleanup);
    }
}

void Node::removeAllChildren(bool cleanup) {
    for (auto& c : snapshot(children_)) {
        // A handler run for an earlier child may have detached this one or moved it to another
        // parent. Children added during the walk are not in the copy and stay.
        if (c->parent_ == this) {
            removeChild(c.get(), cleanup);
        }
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_ != nullptr) {
        parent_->removeChild(this, cleanup);
    }
}

void Node::reorderChild(const std::shared_ptr<Node>& child, int localZOrder) {
    if (child && child->parent_ == this) {
        child->setLocalZOrder(localZOrder);
    }
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) {
        return;
    }
    localZOrder_ = z;
    Redraw::mark();
    if (parent_ != nullptr) {
        // A new number puts the node last among its equals: with A and B both at z 0, moving A to
        // 1 and back to 0 leaves A drawn after B.
        orderOfArrival_ = ++g_arrivalCounter;
        parent_->reorderDirty_ = true;
    }
}

void Node::sortAllChildren() const {
    if (!reorderDirty_) {
        return;
    }
    // std::sort is not stable, but arrival numbers are unique, so equal z values still come out in
    // one fixed order.
    std::sort(children_.begin(), children_.end(), [](const auto& l, const auto& r) {
        return l->localZOrder_ != r->localZOrder_ ? l->localZOrder_ < r->localZOrder_
                                                  : l->orderOfArrival_ < r->orderOfArrival_;
    });
    reorderDirty_ = false;
}

// The reference is to the live list: adding, removing or reordering children while iterating over
// it can invalidate the iteration. Take a copy when calling code that may do so.
const std::vector<std::shared_ptr<Node>>& Node::getChildren() const {
    sortAllChildren();
    return children_;
}

std::shared_ptr<Node> Node::getChildByTag(int tag) const {
    // The search follows draw order, so among children with the same tag the one drawn first is
    // found.
    for (const auto& c : getChildren()) {
        if (c->tag_ == tag) {
            return c;
        }
    }
    return nullptr;
}

std::shared_ptr<Node> Node::getChildByName(const std::string& name) const {
    for (const auto& c : getChildren()) {
        if (c->name_ == name) {
            return c;
        }
    }
    return nullptr;
}

bool Node::isDescendantOf(const Node* ancestor) const {
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        if (n == ancestor) {
            return true;
        }
    }
    return false;
}

// --- geometry ---

void Node::setAnchorPoint(const Vec2& anchor) {
    if (!(anchor_ == anchor)) {
        anchor_ = anchor;
        markTransformDirty();
    }
}

void Node::setContentSize(const Size& size) {
    if (!(size_ == size)) {
        size_ = size;
        // The size enters the matrix through the anchor, which is a fraction of it, so a resize
        // moves the content's origin even though position and scale stay the same.
        markTransformDirty();
    }
}

void Node::setScale(float s) {
    setScale(s, s);
}

void Node::setScale(float sx, float sy) {
    // Goes through the virtual single-axis setters, so a subclass that overrides them sees a
    // change of both scales too.
    setScaleX(sx);
    setScaleY(sy);
}

void Node::setScaleX(float s) {
    if (!(scaleX_ == s)) {
        scaleX_ = s;
        markTransformDirty();
    }
}

void Node::setScaleY(float s) {
    if (!(scaleY_ == s)) {
        scaleY_ = s;
        markTransformDirty();
    }
}

void Node::setRotation(float degrees) {
    if (!(rotation_ == degrees)) {
        rotation_ = degrees;
        markTransformDirty();
    }
}

void Node::setRotation3DY(float degrees) {
    if (!(rotation3DY_ == degrees)) {
        rotation3DY_ = degrees;
        markTransformDirty();
    }
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        if (!n->visible_) {
            return false;
        }
    }
    return true;
}

AffineTransform Node::getNodeToParentTransform() const {
    if (transformDirty_) {
        constexpr float kRad = std::numbers::pi_v<float> / 180.f;
        // The turn about the vertical axis becomes part of the x scale: 60 degrees halves the
        // width, 90 reduces it to about nothing, 180 mirrors the node.
        float sx = scaleX_ * std::cos(rotation3DY_ * kRad);
        float cr = std::cos(rotation_ * kRad), sr = std::sin(rotation_ * kRad);
        // Clockwise rotation in a y-up space.
        AffineTransform t{sx * cr, -sx * sr, scaleY_ * sr, scaleY_ * cr, 0.f, 0.f};
        Vec2 ap = getAnchorPointInPoints();
        // The translation is chosen so that the anchor lands on the position. For a 100 x 40 node,
        // anchor (0.5, 0.5), scale 2, no rotation, position (200, 100): the anchor is (50, 20) in
        // points, so tx = 200 - 100 = 100 and ty = 100 - 40 = 60.
        t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
        t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
        transform_ = t;
        transformDirty_ = false;
    }
    return transform_;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().invert();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Only local matrices are cached, so moving a node need not invalidate its descendants; the
    // price is this climb to the root on each call. The order matters: the node's own matrix
    // applies first, then each parent's outwards.
    for (const Node* p = parent_; p != nullptr; p = p->parent_) {
        t = t.concat(p->getNodeToParentTransform());
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().invert();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Plain node space starts at the content's lower left corner. For a 100 x 40 node anchored at
    // its centre, the node point (50, 20) becomes (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    // Covers this node's own content size only; children that reach outside it do not widen the
    // box.
    return getNodeToParentTransform().apply(Rect{0.f, 0.f, size_.width, size_.height});
}

// --- colour ---

std::uint8_t Node::getDisplayedOpacity() const {
    std::uint8_t inherited = 255;
    // The recursion climbs only as long as each parent cascades. The first one that does not ends
    // it, and 255 then leaves the opacity as it is.
    if (parent_ != nullptr && parent_->cascadeOpacity_) {
        inherited = parent_->getDisplayedOpacity();
    }
    return Color4B(color_, opacity_).modulate(Color4B(255, 255, 255, inherited)).a;
}

Color3B Node::getDisplayedColor() const {
    Color3B inherited = Color3B::WHITE;
    if (parent_ != nullptr && parent_->cascadeColor_) {
        inherited = parent_->getDisplayedColor();
    }
    return Color4B(color_, 255).modulate(Color4B(inherited, 255)).rgb();
}

Color4B Node::displayedForChildren(const Color4B& displayed) const {
    // White and 255 are the neutral factors, so a node that does not cascade also shields its
    // children from what its own ancestors passed down.
    return Color4B(cascadeColor_ ? displayed.rgb() : Color3B::WHITE, cascadeOpacity_ ? displayed.a : 255);
}

// --- drawing ---

void Node::visit(DrawContext& ctx, const AffineTransform& parentWorld, const Color4B& parentDisplayed) {
    // Returning here leaves out the whole subtree, whatever the children's own flags say.
    if (!visible_) {
        return;
    }
    // The parent's world matrix comes in as an argument, so one concat per node is enough, without
    // the climb of getNodeToWorldTransform.
    AffineTransform world = getNodeToParentTransform().concat(parentWorld);
    Color4B displayed = Color4B(color_, opacity_).modulate(parentDisplayed);
    Color4B down = displayedForChildren(displayed);
    const auto& kids = getChildren();
    std::size_t i = 0;
    // The list is sorted by z, so the negative ones come first and i stops at the first that is
    // not. With z of -1, 0 and 2, the child at -1 is visited, then this node draws, then 0 and 2
    // follow. The list is the live one, so visit and draw must not change this node's children.
    for (; i < kids.size() && kids[i]->localZOrder_ < 0; ++i) {
        kids[i]->visit(ctx, world, down);
    }
    draw(ctx, world, displayed);
    for (; i < kids.size(); ++i) {
        kids[i]->visit(ctx, world, down);
    }
}

// A plain node draws nothing itself and serves to group, move and tint its children.
void Node::draw(DrawContext&, const AffineTransform&, const Color4B&) {}

// Ignored by a plain node, so a frame animation run on one changes nothing on screen.
void Node::setDisplayFrameByName(const std::string&) {}

// --- actions ---

std::shared_ptr<Action> Node::runAction(const std::shared_ptr<Action>& action) {
    return Director::getInstance()->getActionManager().addAction(action, this);
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(const std::shared_ptr<Action>& action) {
    // An action that belongs to another node is left running.
    if (action && action->getTarget() == this) {
        Director::getInstance()->getActionManager().removeAction(action.get());
    }
}

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager().removeActionByTag(tag, this);
}

std::shared_ptr<Action> Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager().getNumberOfRunningActionsInTarget(this);
}

// --- timers ---

void Node::schedule(TimerCallback fn, float interval, const std::string& key) {
    schedule(std::move(fn), interval, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(TimerCallback fn, float interval, unsigned repeat, float delay, const std::string& key) {
    Director::getInstance()->getScheduler().schedule(TimerOwner(this), key, std::move(fn), interval, repeat,
                                                     delay);
}

void Node::scheduleOnce(TimerCallback fn, float delay, const std::string& key) {
    Director::getInstance()->getScheduler().scheduleOnce(TimerOwner(this), key, std::move(fn), delay);
}

void Node::scheduleUpdate(TimerCallback fn, const std::string& key) {
    Director::getInstance()->getScheduler().schedulePerFrame(TimerOwner(this), key, std::move(fn));
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler().unschedule(this, key);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler().unscheduleAllForOwner(this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler().isScheduled(this, key);
}

// --- life cycle ---
// The notification of enter, exit and the transitions goes out after the children had theirs;
// clean-up notifies the node before its children.

void Node::onEnter() {
    // Set before the walk, so that a child added by a handler is entered by insertChild at once.
    running_ = true;
    transitionFinished_ = false;
    cleanedUp_ = false;
    for (auto& c : snapshot(children_)) {
        // A child already running was entered by insertChild when a handler took it out and added
        // it again; entering it twice would repeat its set-up.
        if (c->parent_ == this && !c->running_) {
            c->onEnter();
        }
    }
    // Lifts the hold before the listeners are told, so they find the node running and not paused.
    resume();
    notifyNodeEvent("enter");
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    for (auto& c : snapshot(children_)) {
        if (c->parent_ == this && c->running_) {
            c->onEnterTransitionDidFinish();
        }
    }
    notifyNodeEvent("enterTransitionFinish");
}

void Node::onExitTransitionDidStart() {
    for (auto& c : snapshot(children_)) {
        if (c->parent_ == this && c->running_) {
            c->onExitTransitionDidStart();
        }
    }
    notifyNodeEvent("exitTransitionStart");
}

void Node::onExit() {
    // Cleared first, so a child added by an exit handler is not entered under a node that is
    // leaving. transitionFinished_ keeps its value until the next onEnter, which does no harm
    // because insertChild tests running_ before it.
    running_ = false;
    pause();
    for (auto& c : snapshot(children_)) {
        if (c->parent_ == this && c->running_) {
            c->onExit();
        }
    }
    notifyNodeEvent("exit");
}

void Node::cleanup() {
    // Clean-up neither detaches children nor ends the node's use: it can be added again, and
    // onEnter then clears cleanedUp_. Actions and timers stopped here do not come back by
    // themselves.
    stopAllActions();
    unscheduleAllCallbacks();
    cleanedUp_ = true;
    notifyNodeEvent("cleanup");
    for (auto& c : snapshot(children_)) {
        if (c->parent_ == this) {
            c->cleanup();
        }
    }
}

void Node::pause() {
    // Holds this node alone; each child has its own flag.
    paused_ = true;
}

void Node::resume() {
    paused_ = false;
}

int Node::addNodeEventListener(NodeEventListener fn) {
    // Ids count up and are not handed out again, so removing with an old id cannot hit a newer
    // listener.
    int id = nextListenerId_++;
    nodeListeners_.emplace_back(id, std::move(fn));
    return id;
}

void Node::removeNodeEventListener(int id) {
    std::erase_if(nodeListeners_, [id](const auto& p) { return p.first == id; });
}

void Node::notifyNodeEvent(const std::string& event) {
    if (nodeListeners_.empty()) {
        return;
    }
    // Listeners may unsubscribe (or the node may lose its last owner) while we call them.
    auto keepAlive = weak_from_this().lock();
    // The loop runs over a copy, so a listener added during the event first hears the next one.
    auto listeners = nodeListeners_;
    for (auto& [id, fn] : listeners) {
        // A listener that an earlier one has just removed is still in the copy; this check keeps
        // it from being called.
        bool still = std::any_of(nodeListeners_.begin(), nodeListeners_.end(),
                                 [lid = id](const auto& p) { return p.first == lid; });
        if (still && fn) {
            fn(event);
        }
    }
}

} // namespace eng
