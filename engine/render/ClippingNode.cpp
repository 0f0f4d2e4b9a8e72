/*
 * Wraps the normal Node::visit in a clip rectangle that is pushed on the draw context before it
 * and popped after it.
 */
#include "engine/render/ClippingNode.h"

#include "engine/render/DrawContext.h"

namespace eng {

std::shared_ptr<ClippingNode> ClippingNode::create() {
    return std::make_shared<ClippingNode>();
}

std::shared_ptr<ClippingNode> ClippingNode::create(const Rect& region) {
    auto n = create();
    n->setClippingRegion(region);
    return n;
}

Rect ClippingNode::getClippingRegion() const {
    if (region_)
        return *region_;
    return Rect(Vec2::ZERO, getContentSize());
}

void ClippingNode::visit(DrawContext& ctx, const AffineTransform& parentWorld,
                         const Color4B& parentDisplayed) {
    if (!isVisible())
        return;
    if (!enabled_) {
        Node::visit(ctx, parentWorld, parentDisplayed);
        return;
    }
    // Node::visit takes the parent's transform, but the clip is in this node's own space, so the
    // node's world transform is worked out here as well.
    AffineTransform world = getNodeToParentTransform().concat(parentWorld);
    ctx.pushClip(world.apply(getClippingRegion()));
    Node::visit(ctx, parentWorld, parentDisplayed);
    ctx.popClip();
}

} // namespace eng
