#include "engine/render/TextureCache.h"

#include <vector>

#include "engine/render/RenderLog.h"
#include "engine/render/RenderPaths.h"

namespace eng {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

std::shared_ptr<Texture> TextureCache::placeholder() {
    if (!placeholder_) {
        const int n = 32;
        std::vector<std::uint8_t> px(n * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                bool cross = x == y || x == n - 1 - y || x == 0 || y == 0 || x == n - 1 || y == n - 1;
                bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
                std::uint8_t* p = &px[(y * n + x) * 4];
                p[0] = cross ? 255 : magenta ? 255 : 0;
                p[1] = cross ? 255 : 0;
                p[2] = cross ? 255 : magenta ? 255 : 0;
                p[3] = 255;
            }
        placeholder_ = Texture::createFromPixels(n, n, px.data());
        placeholder_->setSource("placeholder");
        placeholder_->markPlaceholder();
    }
    return placeholder_;
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end())
        return it->second;
    std::string path = RenderPaths::resolve(name);
    std::shared_ptr<Texture> tex = path.empty() ? nullptr : Texture::createFromFile(path);
    if (!tex) {
        renderLogOnce("missing-image:" + name, TAG, "missing image \"" + name + "\": drawing a placeholder");
        return placeholder();
    }
    textures_[name] = tex;
    return tex;
}

void TextureCache::addTexture(const std::string& name, std::shared_ptr<Texture> tex) {
    if (tex)
        textures_[name] = std::move(tex);
}

bool TextureCache::hasImage(const std::string& name) {
    if (textures_.count(name))
        return true;
    std::string path = RenderPaths::resolve(name);
    std::shared_ptr<Texture> tex = path.empty() ? nullptr : Texture::createFromFile(path);
    if (tex)
        textures_[name] = tex;
    return tex != nullptr;
}

void TextureCache::removeTextureForKey(const std::string& name) {
    textures_.erase(name);
}

void TextureCache::removeAll() {
    textures_.clear();
}

} // namespace eng
