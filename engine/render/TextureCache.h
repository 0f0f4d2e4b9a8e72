// TextureCache: images by name, loaded once and shared. A name that cannot be found or read gives
// the placeholder texture (a magenta and black checker with a cross, so it shows on screen) and is
// logged once. Process-wide singleton, frame-loop thread only; removeAll() drops every entry (the
// textures live on while nodes hold them). preload() decodes a batch of files on short-lived worker
// threads and returns once all are cached; the workers touch only their files and own surfaces.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

namespace eng {

class TextureCache {
public:
    static constexpr const char* TAG = "TextureCache";
    static TextureCache& getInstance();

    // The image of that name, or the placeholder; never null.
    std::shared_ptr<Texture> addImage(const std::string& name);
    // Registers a texture made in code under a name (later addImage calls get it).
    void addTexture(const std::string& name, std::shared_ptr<Texture> tex);
    // Loads the images of these names that are not cached yet, decoding the files in parallel (at
    // most `workers` threads), so that later addImage calls find them. A name that cannot be found
    // or read is left out, for addImage to report as usual. Returns how many were loaded.
    int preload(const std::vector<std::string>& names, int workers = 4);
    // True when the name gives a real image (loading it if needed).
    bool hasImage(const std::string& name);
    void removeTextureForKey(const std::string& name);
    void removeAll();
    std::shared_ptr<Texture> placeholder();

private:
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    std::shared_ptr<Texture> placeholder_;
};

} // namespace eng
