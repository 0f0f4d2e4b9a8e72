// LayerColor: a node that fills its content rectangle with its colour and opacity (a backdrop, a
// dimming layer). Frame-loop thread only.
#pragma once

#include <memory>

#include "engine/core/Node.h"

namespace eng {

class LayerColor : public Node {
public:
    static constexpr const char* TAG = "LayerColor";
    static std::shared_ptr<LayerColor> create(const Color4B& color, float width, float height);
    void draw(DrawContext& ctx, const AffineTransform& world, const Color4B& displayed) override;
};

} // namespace eng
