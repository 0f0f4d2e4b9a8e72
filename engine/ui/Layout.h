// Layout (the "Panel" of the layout files): a container widget with an optional background
// (a solid colour with its own opacity, and/or an image, plain or nine-slice, stretched to the
// size), optional clipping of its children to its rectangle, and a placement rule for its widget
// children: ABSOLUTE (positions as given), VERTICAL (stacked top to bottom) or HORIZONTAL (left to
// right), each child moved by the margins and gravity of its LayoutParameter. A linear layout is
// worked out before it is drawn after any change, or at once with forceDoLayout().
// Anchor starts at the bottom-left corner. Frame-loop thread only.
#pragma once

#include <memory>
#include <optional>

#include "engine/ui/ImageRenderer.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

enum class LayoutType { ABSOLUTE, VERTICAL, HORIZONTAL };

class Layout : public Widget {
public:
    static constexpr const char* TAG = "Layout";
    static std::shared_ptr<Layout> create();
    Layout();

    void setBackGroundColor(const Color3B& color);
    void clearBackGroundColor() { changeDrawn(bgColor_, std::optional<Color3B>()); }
    const std::optional<Color3B>& getBackGroundColor() const { return bgColor_; }
    void setBackGroundColorOpacity(std::uint8_t opacity) { changeDrawn(bgOpacity_, opacity); }
    std::uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }
    void setBackGroundImage(const std::string& image);
    const std::string& getBackGroundImage() const { return bgImage_->getImage(); }
    void setBackGroundImageScale9Enabled(bool on, const Rect& capInsets = Rect::ZERO);

    void setClippingEnabled(bool on) { changeDrawn(clipping_, on); }
    bool isClippingEnabled() const override { return clipping_; }

    void setLayoutType(LayoutType t);
    LayoutType getLayoutType() const { return layoutType_; }
    void requestDoLayout() { layoutDirty_ = true; }
    void forceDoLayout();

    using Node::addChild;
    void addChild(const std::shared_ptr<Node>& child, int localZOrder) override;
    void addChild(const std::shared_ptr<Node>& child, int localZOrder, int tag) override;
    void addChild(const std::shared_ptr<Node>& child, int localZOrder, const std::string& name) override;
    void removeChild(const std::shared_ptr<Node>& child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;

    void visit(DrawContext& ctx, const AffineTransform& parentWorld, const Color4B& parentDisplayed) override;
    void draw(DrawContext& ctx, const AffineTransform& world, const Color4B& displayed) override;
    std::string getDescription() const override { return "Layout"; }

protected:
    std::shared_ptr<Widget> createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;
    void onSizeChanged() override;
    // Places the children by the layout type; ListView overrides the container it lays out.
    virtual void doLayout();

private:
    std::optional<Color3B> bgColor_;
    std::uint8_t bgOpacity_ = 255;
    std::shared_ptr<ImageRenderer> bgImage_;
    bool clipping_ = false;
    LayoutType layoutType_ = LayoutType::ABSOLUTE;
    bool layoutDirty_ = true;
    // Children removed with removeFromParent bypass removeChild: a changed count also re-lays out.
    std::size_t laidOutCount_ = 0;
};

using Panel = Layout;

// Lays `items` out one after another inside a container of size `box` along `type`, using each
// item's margins and gravity (or `defaultGravity`) and `spacing` between neighbours: VERTICAL from
// the top, HORIZONTAL from the left. Shared by Layout and ListView.
void layoutLinear(const std::vector<std::shared_ptr<Widget>>& items, LayoutType type, const Size& box,
                  LinearGravity defaultGravity = LinearGravity::NONE, float spacing = 0.f);
// The length the items take along `type` (margins and spacing included).
float measureLinear(const std::vector<std::shared_ptr<Widget>>& items, LayoutType type, float spacing = 0.f);

} // namespace eng::ui
