/*
 * Fills a node's content rectangle with one flat colour, which create() stores as node colour and
 * opacity.
 */
#include "engine/render/LayerColor.h"

#include "engine/render/DrawContext.h"

namespace eng {

std::shared_ptr<LayerColor> LayerColor::create(const Color4B& color, float width, float height) {
    auto l = std::make_shared<LayerColor>();
    l->setColor(color.rgb());
    l->setOpacity(color.a);
    l->setContentSize(Size(width, height));
    return l;
}

void LayerColor::draw(DrawContext& ctx, const AffineTransform& world, const Color4B& displayed) {
    // A fully transparent layer adds no draw call.
    if (displayed.a == 0)
        return;
    const Size& s = getContentSize();
    ctx.fillRect(Rect(0, 0, s.width, s.height), world, displayed);
}

} // namespace eng
