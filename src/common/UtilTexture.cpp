// Util: texture loading.
#include "common/Util.h"

#include "engine/render/TextureCache.h"

std::shared_ptr<eng::Texture> Util::loadTexture(const std::string& path) {
    auto& cache = eng::TextureCache::getInstance();
    // The cache hands out a placeholder for a missing image; callers here want to know.
    if (path.empty() || !cache.hasImage(path)) {
        return nullptr;
    }
    return cache.addImage(path);
}
