// Node: one element of the scene graph.
//
// Ownership: a parent owns its children (std::shared_ptr); everything else (actions, timers, touch
// listeners, callbacks) refers to a node weakly, so a callback never runs on a destroyed node.
// Nodes are made with `create()` and live on the frame-loop thread only.
//
// Life cycle: a node added under the running scene gets onEnter (then onEnterTransitionDidFinish);
// removed, it gets onExitTransitionDidStart and onExit, and cleanup() when removed with clean-up.
// Subscribers of addNodeEventListener hear "enter", "exit", "enterTransitionFinish",
// "exitTransitionStart" and "cleanup": a node hears the first four after its children did, and
// "cleanup" before them. Adding a node under a running parent enters it at once, so subscribe
// before adding to hear its "enter". A node that is not running, or is paused, has its actions and
// timers held; clean-up stops the actions and timers of the node and all its descendants.
//
// Geometry: points, y up. The node-to-parent transform is translate(position) * rotate(rotation,
// clockwise degrees) * scale(scaleX * cos(rotation3DY), scaleY) * translate(-anchor in points).
// Drawing lives in the render component: visit() walks the tree in draw order and calls draw().
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Redraw.h"
#include "engine/core/math/AffineTransform.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Size.h"
#include "engine/core/math/Vec2.h"

namespace eng {

class Action;
class DrawContext;

class alignas(64) Node : public std::enable_shared_from_this<Node> {
public:
    static constexpr int INVALID_TAG = -1;
    using NodeEventListener = std::function<void(const std::string& event)>;
    using TimerCallback = std::function<void(float dt)>;

    static std::shared_ptr<Node> create();
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- tree ---
    virtual void addChild(const std::shared_ptr<Node>& child);
    virtual void addChild(const std::shared_ptr<Node>& child, int localZOrder);
    virtual void addChild(const std::shared_ptr<Node>& child, int localZOrder, int tag);
    virtual void addChild(const std::shared_ptr<Node>& child, int localZOrder, const std::string& name);
    virtual void removeChild(const std::shared_ptr<Node>& child, bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void reorderChild(const std::shared_ptr<Node>& child, int localZOrder);
    // Children in draw order: z ascending, ties in order of arrival (sorted on demand).
    const std::vector<std::shared_ptr<Node>>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    std::shared_ptr<Node> getChildByTag(int tag) const;
    std::shared_ptr<Node> getChildByName(const std::string& name) const;
    Node* getParent() const { return parent_; }
    // True when `ancestor` is this node or one of its parents.
    bool isDescendantOf(const Node* ancestor) const;
    void sortAllChildren() const;

    // --- identity ---
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setUserData(std::any data) { userData_ = std::move(data); }
    const std::any& getUserData() const { return userData_; }
    std::any& getUserData() { return userData_; }

    // --- geometry ---
    // Not virtual, like setOpacity: the tweens of every frame set them, inlined.
    void setPosition(const Vec2& p) {
        if (!(position_ == p)) {
            position_ = p;
            markTransformDirty();
        }
    }
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return size_; }
    virtual void setScale(float s);
    void setScale(float sx, float sy);
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    // The x scale; meaningful when both scales are equal.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    // Turn about the vertical axis, in degrees: drawn as a horizontal squash by cos(angle).
    virtual void setRotation3DY(float degrees);
    float getRotation3DY() const { return rotation3DY_; }
    virtual void setVisible(bool visible) { changeDrawn(visible_, visible); }
    bool isVisible() const { return visible_; }
    // Visible itself and every ancestor visible.
    bool isVisibleInTree() const;

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, with points measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- colour and opacity ---
    void setOpacity(std::uint8_t opacity) { changeDrawn(opacity_, opacity); }
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color) { changeDrawn(color_, color); }
    const Color3B& getColor() const { return color_; }
    // When enabled, this node's displayed opacity (colour) multiplies into its children's.
    void setCascadeOpacityEnabled(bool on) { changeDrawn(cascadeOpacity_, on); }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) { changeDrawn(cascadeColor_, on); }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    std::uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;
    // What this node passes down to its children given what it received.
    Color4B displayedForChildren(const Color4B& displayed) const;

    // --- z order ---
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }

    // --- drawing hooks (implemented by the render component) ---
    // Skips invisible nodes; computes the world transform and the displayed colour; visits
    // children with z < 0, draws itself, then the rest.
    virtual void visit(DrawContext& ctx, const AffineTransform& parentWorld, const Color4B& parentDisplayed);
    virtual void draw(DrawContext& ctx, const AffineTransform& world, const Color4B& displayed);
    // Frame animation hook: show the frame with this name (a sprite overrides it).
    virtual void setDisplayFrameByName(const std::string& frameName);
    virtual std::string getDisplayFrameName() const { return {}; }

    // --- actions ---
    // Returns the action that runs: `action` itself, or a clone when `action` is still running.
    std::shared_ptr<Action> runAction(const std::shared_ptr<Action>& action);
    void stopAllActions();
    void stopAction(const std::shared_ptr<Action>& action);
    void stopActionByTag(int tag);
    std::shared_ptr<Action> getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- timers (keyed by this node and `key`; a key already scheduled is replaced) ---
    void schedule(TimerCallback fn, float interval, const std::string& key);
    void schedule(TimerCallback fn, float interval, unsigned repeat, float delay, const std::string& key);
    void scheduleOnce(TimerCallback fn, float delay, const std::string& key);
    // Every frame (with the frame's dt).
    void scheduleUpdate(TimerCallback fn, const std::string& key = "update");
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // --- life cycle ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers of this node and its descendants.
    virtual void cleanup();
    // Holds (resumes) this node's actions and timers.
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return paused_; }
    bool isRunning() const { return running_; }
    bool isCleanedUp() const { return cleanedUp_; }
    // Returns an id for removeNodeEventListener.
    int addNodeEventListener(NodeEventListener fn);
    void removeNodeEventListener(int id);
    std::size_t getNodeEventListenerCount() const { return nodeListeners_.size(); }

    template <class T> std::shared_ptr<T> sharedAs() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

protected:
    void notifyNodeEvent(const std::string& event);
    void markTransformDirty() {
        transformDirty_ = true;
        Redraw::mark();
    }
    // Sets a drawn property and marks the frame out of date when the value changes.
    template <class T, class V> static void changeDrawn(T& field, const V& value) {
        if (!(field == value)) {
            field = value;
            Redraw::mark();
        }
    }

private:
    void insertChild(const std::shared_ptr<Node>& child, int localZOrder);
    void detachChild(std::size_t index, bool cleanup);
    std::size_t indexOfChild(const Node* child) const;

    // What a frame's actions read and write comes first, beside the vtable pointer; a node starts a
    // cache line (the class's alignment), so that stepping a node's actions touches one line of it.
    Vec2 position_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    float rotation3DY_ = 0.f;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    bool visible_ = true;
    mutable bool transformDirty_ = true;
    bool running_ = false;
    bool paused_ = true;
    Vec2 anchor_;
    Size size_;

    Node* parent_ = nullptr;
    mutable std::vector<std::shared_ptr<Node>> children_;
    mutable bool reorderDirty_ = false;
    std::uint64_t orderOfArrival_ = 0;

    int tag_ = INVALID_TAG;
    std::string name_;
    std::any userData_;

    mutable AffineTransform transform_;

    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    int localZOrder_ = 0;

    bool transitionFinished_ = false;
    bool cleanedUp_ = false;
    int nextListenerId_ = 1;
    std::vector<std::pair<int, NodeEventListener>> nodeListeners_;
};

} // namespace eng
