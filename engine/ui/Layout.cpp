/*
 * Arranges child widgets in a column or row and draws an optional colour and image behind them.
 * Changes to the size, type or children just set layoutDirty_; the next visit of a visible layout
 * does the arranging, so several changes in one frame cost one pass. The arithmetic sits in the
 * free functions layoutLinear and measureLinear, which take plain lists of widgets and must agree
 * on margins, scale and spacing. Clipping, when on, encloses the whole visit, background included.
 */
#include "engine/ui/Layout.h"

#include <cmath>

#include "engine/render/DrawContext.h"

namespace eng::ui {

std::shared_ptr<Layout> Layout::create() {
    return std::make_shared<Layout>();
}

Layout::Layout() : bgImage_(ImageRenderer::create()) {
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    addRenderer(bgImage_);
}

void Layout::setBackGroundColor(const Color3B& color) {
    // The colour is optional, and an empty one means no fill; the wrapping gives both arguments
    // the same type.
    changeDrawn(bgColor_, std::optional<Color3B>(color));
}

void Layout::setBackGroundImage(const std::string& image) {
    bgImage_->load(image);
    onSizeChanged();
}

void Layout::setBackGroundImageScale9Enabled(bool on, const Rect& capInsets) {
    bgImage_->setScale9(on, capInsets);
    onSizeChanged();
}

void Layout::onSizeChanged() {
    const Size& s = getContentSize();
    bgImage_->fit(s, {s.width * 0.5f, s.height * 0.5f});
    // Items aligned to the top, right or centre depend on the box, so a new size needs a new pass.
    layoutDirty_ = true;
}

void Layout::setLayoutType(LayoutType t) {
    layoutType_ = t;
    layoutDirty_ = true;
}

void Layout::addChild(const std::shared_ptr<Node>& child, int localZOrder) {
    Widget::addChild(child, localZOrder);
    layoutDirty_ = true;
}

void Layout::addChild(const std::shared_ptr<Node>& child, int localZOrder, int tag) {
    Widget::addChild(child, localZOrder, tag);
    layoutDirty_ = true;
}

void Layout::addChild(const std::shared_ptr<Node>& child, int localZOrder, const std::string& name) {
    Widget::addChild(child, localZOrder, name);
    layoutDirty_ = true;
}

void Layout::removeChild(const std::shared_ptr<Node>& child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    layoutDirty_ = true;
}

void Layout::removeAllChildren(bool cleanup) {
    Widget::removeAllChildren(cleanup);
    layoutDirty_ = true;
}

void Layout::forceDoLayout() {
    doLayout();
    layoutDirty_ = false;
    // The count is remembered so that visit can notice children added or removed without the flag
    // being set.
    laidOutCount_ = getChildrenCount();
}

void Layout::doLayout() {
    // Children of an absolute layout stay where they were placed.
    if (layoutType_ == LayoutType::ABSOLUTE)
        return;
    std::vector<std::shared_ptr<Widget>> items;
    // Nodes that are not widgets keep their positions and take up no room in the line.
    for (const auto& c : getChildren())
        if (auto w = std::dynamic_pointer_cast<Widget>(c))
            items.push_back(w);
    layoutLinear(items, layoutType_, getContentSize());
}

void Layout::visit(DrawContext& ctx, const AffineTransform& parentWorld, const Color4B& parentDisplayed) {
    if (!isVisible())
        return;
    // Arranging comes before any drawing, so children appear at their new places in this same
    // frame.
    if (layoutDirty_ || laidOutCount_ != getChildrenCount())
        forceDoLayout();
    if (!clipping_) {
        Widget::visit(ctx, parentWorld, parentDisplayed);
        return;
    }
    // This transform serves the clip alone; Widget::visit receives the parent's transform, since
    // passing world would apply this node's own transform twice.
    AffineTransform world = getNodeToParentTransform().concat(parentWorld);
    const Size& s = getContentSize();
    ctx.pushClip(world.apply(Rect(0.f, 0.f, s.width, s.height)));
    Widget::visit(ctx, parentWorld, parentDisplayed);
    ctx.popClip();
}

void Layout::draw(DrawContext& ctx, const AffineTransform& world, const Color4B& displayed) {
    if (bgColor_) {
        const Size& s = getContentSize();
        // Modulating by the displayed colour makes the fill fade and tint along with the widget.
        Color4B fill = Color4B(*bgColor_, bgOpacity_).modulate(displayed);
        ctx.fillRect(Rect(0.f, 0.f, s.width, s.height), world, fill);
    }
    // The base draws after the fill, which would otherwise cover what it draws.
    Widget::draw(ctx, world, displayed);
}

std::shared_ptr<Widget> Layout::createCloneInstance() const {
    return Layout::create();
}

void Layout::copySpecialProperties(const Widget& model) {
    const auto& m = static_cast<const Layout&>(model);
    bgColor_ = m.bgColor_;
    bgOpacity_ = m.bgOpacity_;
    // The mode is set before the image so that a fresh clone builds its background once.
    bgImage_->setScale9(m.bgImage_->isScale9(), m.bgImage_->getCapInsets());
    bgImage_->load(m.bgImage_->getImage());
    clipping_ = m.clipping_;
    layoutType_ = m.layoutType_;
    layoutDirty_ = true;
}

namespace {
// The room an item takes in its parent. The absolute value lets a mirrored item, with scale -1,
// still take its full width.
Size scaledSize(const Widget& w) {
    const Size& s = w.getContentSize();
    return {s.width * std::abs(w.getScaleX()), s.height * std::abs(w.getScaleY())};
}
} // namespace

// Gives the length the items need along the line, using the same margins and scaled sizes as
// layoutLinear. Three items 20 high with top margin 5 and spacing 10 need 2 * 10 + 3 * 25 = 95.
float measureLinear(const std::vector<std::shared_ptr<Widget>>& items, LayoutType type, float spacing) {
    // Spacing lies between items, so one item has none. The test also keeps the unsigned size() -
    // 1 from wrapping on an empty list.
    float used = items.size() > 1 ? spacing * static_cast<float>(items.size() - 1) : 0.f;
    for (const auto& w : items) {
        Margin m = w->getLayoutParameter() ? w->getLayoutParameter()->margin : Margin{};
        Size s = scaledSize(*w);
        used += type == LayoutType::VERTICAL ? m.top + s.height + m.bottom : m.left + s.width + m.right;
    }
    return used;
}

// Walks the items once, moving cursor past each along the line while gravity places it across the
// line. Items are neither shrunk nor wrapped, so a long list runs past the box.
void layoutLinear(const std::vector<std::shared_ptr<Widget>>& items, LayoutType type, const Size& box,
                  LinearGravity defaultGravity, float spacing) {
    // y grows upward, so a column starts at the top edge and counts down; a row starts at 0 and
    // counts up.
    float cursor = type == LayoutType::VERTICAL ? box.height : 0.f;
    for (const auto& w : items) {
        LayoutParameter p = w->getLayoutParameter().value_or(LayoutParameter{});
        // A gravity meant for the other direction matches no branch below and gets the default
        // edge: RIGHT in a row ends at the top.
        LinearGravity g = p.gravity == LinearGravity::NONE ? defaultGravity : p.gravity;
        const Margin& m = p.margin;
        Size s = scaledSize(*w);
        Vec2 ap = w->getAnchorPoint();
        Vec2 pos = w->getPosition();
        if (type == LayoutType::VERTICAL) {
            float top = cursor - m.top;
            // A position is that of the anchor point, hence the anchor's share of the size. With
            // box height 100, top margin 5, height 20 and anchor 0.5, top is 95 and y is 85.
            pos.y = top - (1.f - ap.y) * s.height;
            if (g == LinearGravity::RIGHT)
                pos.x = box.width - m.right - (1.f - ap.x) * s.width;
            else if (g == LinearGravity::CENTER_HORIZONTAL)
                pos.x = box.width * 0.5f + (ap.x - 0.5f) * s.width + m.left - m.right;
            else
                pos.x = m.left + ap.x * s.width;
            // Continuing that example with bottom margin 5 and spacing 10, the next item starts
            // from 95 - 20 - 5 - 10 = 60.
            cursor = top - s.height - m.bottom - spacing;
        } else {
            // For a row, left margin 5, width 40 and anchor 0.5 give x = 25; right margin 5 and
            // spacing 10 then move the cursor to 60.
            float left = cursor + m.left;
            pos.x = left + ap.x * s.width;
            if (g == LinearGravity::BOTTOM)
                pos.y = m.bottom + ap.y * s.height;
            else if (g == LinearGravity::CENTER_VERTICAL)
                pos.y = box.height * 0.5f + (ap.y - 0.5f) * s.height + m.bottom - m.top;
            else
                pos.y = box.height - m.top - (1.f - ap.y) * s.height;
            cursor = left + s.width + m.right + spacing;
        }
        w->setPosition(pos);
    }
}

} // namespace eng::ui
