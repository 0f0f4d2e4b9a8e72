// SpriteFrame: a rectangle of a texture (pixels, origin top-left) that a sprite can show. Frames
// come from sprite sheets (SpriteFrameCache) or cover a whole image. A plain shared value.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math/Rect.h"
#include "engine/render/Texture.h"

namespace eng {

struct SpriteFrame {
    std::shared_ptr<Texture> texture;
    Rect rect;
    std::string name;

    static std::shared_ptr<SpriteFrame> wholeTexture(std::shared_ptr<Texture> tex, std::string name = {});
    Size size() const { return rect.size; }
    // Both show the same pixels (the same frame, or the same rectangle of the same texture).
    static bool samePicture(const std::shared_ptr<SpriteFrame>& a, const std::shared_ptr<SpriteFrame>& b) {
        return a == b || (a && b && a->texture == b->texture && a->rect == b->rect);
    }
};

} // namespace eng
