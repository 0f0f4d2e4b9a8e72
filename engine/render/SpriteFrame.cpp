/*
 * Builds a frame that covers a whole texture, named as the caller asks, or null when there is no
 * texture.
 */
#include "engine/render/SpriteFrame.h"

namespace eng {

std::shared_ptr<SpriteFrame> SpriteFrame::wholeTexture(std::shared_ptr<Texture> tex, std::string name) {
    if (!tex)
        return nullptr;
    auto f = std::make_shared<SpriteFrame>();
    // The size is read here, before tex is moved from below.
    f->rect = Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height()));
    f->texture = std::move(tex);
    f->name = std::move(name);
    return f;
}

} // namespace eng
