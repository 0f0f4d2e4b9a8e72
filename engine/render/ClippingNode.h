// ClippingNode: draws its children only inside a rectangle of its own space (by default its content
// rectangle). Clips nest: an inner clip never draws outside an outer one. The clip is taken as the
// axis-aligned box of the rectangle in world space, so a rotated clipping node clips to its box.
// Frame-loop thread only.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/Node.h"

namespace eng {

class ClippingNode : public Node {
public:
    static constexpr const char* TAG = "ClippingNode";
    static std::shared_ptr<ClippingNode> create();
    static std::shared_ptr<ClippingNode> create(const Rect& region);

    void setClippingRegion(const Rect& region) { changeDrawn(region_, std::optional<Rect>(region)); }
    // The clip in node space: the region when set, else the content rectangle.
    Rect getClippingRegion() const;
    void setClippingEnabled(bool on) { changeDrawn(enabled_, on); }
    bool isClippingEnabled() const { return enabled_; }

    void visit(DrawContext& ctx, const AffineTransform& parentWorld, const Color4B& parentDisplayed) override;

private:
    std::optional<Rect> region_;
    bool enabled_ = true;
};

} // namespace eng
