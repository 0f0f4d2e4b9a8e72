// ScrollView: a clipped window onto an inner container that the finger drags (vertically,
// horizontally or both). Children added to the view go into the inner container, which is at
// least as large as the view. Inner position y = view height - inner height shows the top, y = 0
// the bottom; x = 0 shows the left edge.
//
// Motion is stepped by the engine clock (a per-frame timer while the view is in the running
// scene): after a release the container glides on with the finger's speed (inertia) and slows
// down; with bounce on it may be dragged or glide past an edge (at half speed) and springs back;
// with bounce off it stops at the edges. jumpTo* moves at once, scrollTo* over a time (eased when
// attenuated). A touch on a child widget also drags the view (the child's touch is then cancelled
// once the finger has moved more than CHILD_FOCUS_CANCEL_OFFSET points).
// Events: SCROLLING and CONTAINER_MOVED on every move; SCROLL_TO_TOP/BOTTOM/LEFT/RIGHT when an edge
// is reached; BOUNCE_* when a spring back from that edge starts; SCROLLING_BEGAN/ENDED around a
// drag; AUTOSCROLL_ENDED when a glide, spring or scrollTo ends. Frame-loop thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/Layout.h"

namespace eng::ui {

class ScrollView : public Layout {
public:
    static constexpr const char* TAG = "ScrollView";
    static constexpr float CHILD_FOCUS_CANCEL_OFFSET = 10.f;
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
        BOUNCE_TOP,
        BOUNCE_BOTTOM,
        BOUNCE_LEFT,
        BOUNCE_RIGHT,
        CONTAINER_MOVED,
        SCROLLING_BEGAN,
        SCROLLING_ENDED,
        AUTOSCROLL_ENDED
    };
    using EventCallback = std::function<void(ScrollView* sender, EventType type)>;

    static std::shared_ptr<ScrollView> create();
    ScrollView();

    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }
    bool isInertiaScrollEnabled() const { return inertia_; }
    void addEventListener(EventCallback fn) { eventCallback_ = std::move(fn); }

    const std::shared_ptr<Layout>& getInnerContainer() const { return inner_; }
    // Never smaller than the view; the top edge keeps its place on the screen.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const { return inner_->getContentSize(); }
    void setInnerContainerPosition(const Vec2& p);
    const Vec2& getInnerContainerPosition() const { return inner_->getPosition(); }

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // 0 is the top (left), 100 the bottom (right).
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void scrollToTop(float time, bool attenuated);
    void scrollToBottom(float time, bool attenuated);
    void scrollToLeft(float time, bool attenuated);
    void scrollToRight(float time, bool attenuated);
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    // A glide, spring or scrollTo is under way.
    bool isAutoScrolling() const { return motion_ != Motion::NONE; }
    void stopAutoScroll();

    using Layout::addChild;
    void addChild(const std::shared_ptr<Node>& child, int localZOrder) override;
    void addChild(const std::shared_ptr<Node>& child, int localZOrder, int tag) override;
    void addChild(const std::shared_ptr<Node>& child, int localZOrder, const std::string& name) override;
    void removeChild(const std::shared_ptr<Node>& child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;

    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) override;
    void onEnter() override;
    std::string getDescription() const override { return "ScrollView"; }

    // One step of the glide or spring; the per-frame timer calls it, tests may too.
    void update(float dt);

protected:
    std::shared_ptr<Widget> createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;
    void copyClonedWidgetChildren(const Widget& model) override;
    void onSizeChanged() override;
    // Work that must precede a jump or scroll (a list view lays out its items).
    virtual void prepareForScroll() {}

private:
    enum class Motion { NONE, INERTIA, TO_TARGET };
    bool vertical() const { return direction_ == Direction::VERTICAL || direction_ == Direction::BOTH; }
    bool horizontal() const { return direction_ == Direction::HORIZONTAL || direction_ == Direction::BOTH; }
    Vec2 minPosition() const;
    Vec2 clampToBounds(const Vec2& p) const;
    // How far p lies outside the bounds (zero inside).
    Vec2 outOfBounds(const Vec2& p) const;
    void moveInner(const Vec2& delta, bool byFinger);
    void setInnerPositionNotifying(const Vec2& p);
    void startScrollTo(const Vec2& target, float time, bool attenuated);
    bool startBounceBackIfNeeded();
    void handlePress(const Vec2& p);
    void handleMove(const Touch& touch);
    void handleRelease();
    void notify(EventType t);

    std::shared_ptr<Layout> inner_;
    Direction direction_ = Direction::VERTICAL;
    bool bounce_ = false;
    bool inertia_ = true;
    EventCallback eventCallback_;

    bool dragging_ = false;
    bool scrolledByFinger_ = false;
    bool childFocusCancelled_ = false;
    // The current touch came through a child widget.
    bool childTouch_ = false;
    // Recent finger movements and the engine times at which they came, for the release speed.
    std::vector<std::pair<Vec2, double>> recentMoves_;
    double lastMoveTime_ = 0.0;

    Motion motion_ = Motion::NONE;
    Vec2 velocity_;
    Vec2 from_, to_;
    float duration_ = 0.f, elapsed_ = 0.f;
    bool attenuated_ = false;
};

} // namespace eng::ui
