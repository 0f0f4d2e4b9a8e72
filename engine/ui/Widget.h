// Widget: the base of every UI widget. A Node that can take touches and report them as widget
// touch events (began, moved, ended, cancelled, with their points), with the enabled, bright and
// highlighted states that buttons and boxes draw.
//
// Touch: while touch is enabled the widget owns one one-by-one listener of the Director's
// TouchDispatcher, bound to itself (so priority is draw order: a button over its panel gets the
// touch first; with swallow on, which is the default, the panel then hears nothing). A touch is
// claimed when it begins inside the content rectangle, inside every clipping ancestor, and the
// widget and its ancestor widgets are visible and enabled. A move off the widget clears the
// highlight; the touch then ends as "cancelled" instead of "ended", so release and click callbacks
// fire only for a touch that ends inside. Every phase is also offered to the ancestor widgets
// (interceptTouchEvent) so that a scroll view can scroll under a pressed button.
//
// Drawing: a widget draws its own renderer nodes (images, labels made by the render component)
// under its children; they are kept outside the child list so that names, tags, clones and
// layouts see only real children.
//
// Clone: clone() copies the widget and its widget children, deep and independent of the source;
// callbacks are not copied and plain Node children (added by code) are not cloned.
// Frame-loop thread only; a callback may remove or destroy its own widget.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/LayoutParameter.h"

namespace eng {
class EventListenerTouchOneByOne;
struct Touch;
} // namespace eng

namespace eng::ui {

enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };

class Widget : public Node {
public:
    static constexpr const char* TAG = "Widget";
    using TouchCallback = std::function<void(Widget* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Widget* sender)>;

    static std::shared_ptr<Widget> create();
    Widget();
    ~Widget() override;

    // --- touch ---
    virtual void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool on);
    bool isSwallowTouches() const { return swallow_; }
    // Whether touch phases are offered to the ancestor widgets (on by default).
    void setPropagateTouchEvents(bool on) { propagate_ = on; }
    bool isPropagateTouchEvents() const { return propagate_; }
    void addTouchEventListener(TouchCallback fn) { touchCallback_ = std::move(fn); }
    // Runs after the ENDED event of a touch that ended inside.
    void addClickEventListener(ClickCallback fn) { clickCallback_ = std::move(fn); }
    const Vec2& getTouchBeganPosition() const { return touchBeganPos_; }
    const Vec2& getTouchMovePosition() const { return touchMovePos_; }
    const Vec2& getTouchEndPosition() const { return touchEndPos_; }
    // The world point lies in the content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // The world point lies inside every clipping ancestor.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    // A clipping widget (a Layout with clipping on, a scroll view) limits where its children hit.
    virtual bool isClippingEnabled() const { return false; }
    // Called on the ancestors of `sender` for every phase of its touch; the default passes it up.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch);

    // --- states ---
    virtual void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    void setBright(bool on);
    bool isBright() const { return bright_; }
    void setHighlighted(bool on);
    bool isHighlighted() const { return highlighted_; }
    // When on, the content size follows the widget's image or text; setContentSize turns it off.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    void setContentSize(const Size& size) override;

    // --- layout parameter (margins and gravity used by linear layouts and list views) ---
    void setLayoutParameter(const LayoutParameter& p) { layoutParameter_ = p; }
    void clearLayoutParameter() { layoutParameter_.reset(); }
    const std::optional<LayoutParameter>& getLayoutParameter() const { return layoutParameter_; }

    // --- lookup anywhere below a node (depth first, the node itself included) ---
    // A miss is logged unless `logMissing` is false; it never throws.
    static std::shared_ptr<Widget> seekByName(const std::shared_ptr<Node>& root, const std::string& name,
                                              bool logMissing = true);
    static std::shared_ptr<Widget> seekByTag(const std::shared_ptr<Node>& root, int tag,
                                             bool logMissing = true);
    template <class T>
    static std::shared_ptr<T> seekAs(const std::shared_ptr<Node>& root, const std::string& name,
                                     bool logMissing = true) {
        auto w = std::dynamic_pointer_cast<T>(seekByName(root, name, logMissing));
        return w;
    }
    std::shared_ptr<Widget> getWidgetParent() const;

    // --- clone ---
    std::shared_ptr<Widget> clone() const;
    // The layout type name ("Button", "ListView", ...).
    virtual std::string getDescription() const { return "Widget"; }

    void onEnter() override;
    void draw(DrawContext& ctx, const AffineTransform& world, const Color4B& displayed) override;

    // Direct touch entry points; the listener calls them, and tests of subclasses may too.
    virtual bool onTouchBegan(const Touch& touch);
    virtual void onTouchMoved(const Touch& touch);
    virtual void onTouchEnded(const Touch& touch);
    virtual void onTouchCancelled(const Touch& touch);

protected:
    virtual std::shared_ptr<Widget> createCloneInstance() const;
    // Copies what is particular to the subclass from `model` (a widget of the same class).
    virtual void copySpecialProperties(const Widget& model);
    virtual void copyClonedWidgetChildren(const Widget& model);
    void copyProperties(const Widget& model);

    // Look of the states; called on every change of bright or highlighted.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    // The content size changed (by code or by the widget's image).
    virtual void onSizeChanged() {}
    // Sets the size without leaving the size-follows-content mode (for images and texts).
    void setContentSizeFromRenderer(const Size& size);

    // Renderer nodes are drawn by draw() in the order added; they never join the child list.
    void addRenderer(const std::shared_ptr<Node>& renderer);
    void removeRenderer(const std::shared_ptr<Node>& renderer);

    void dispatchTouchEvent(TouchEventType type);
    void propagateTouchEvent(TouchEventType type, const Touch& touch);

private:
    void ensureListener();
    void updatePressState();
    bool isAncestorsEnabled() const;

    bool touchEnabled_ = false;
    bool swallow_ = true;
    bool propagate_ = true;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool ignoreSize_ = false;
    bool claimed_ = false;
    Vec2 touchBeganPos_, touchMovePos_, touchEndPos_;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    std::optional<LayoutParameter> layoutParameter_;
    std::shared_ptr<EventListenerTouchOneByOne> listener_;
    std::vector<std::shared_ptr<Node>> renderers_;
};

} // namespace eng::ui
