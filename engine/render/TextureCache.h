// TextureCache: images by name, loaded once and shared. A name that cannot be found or read gives
// the placeholder texture (a magenta and black checker with a cross, so it shows on screen) and is
// logged once. Process-wide singleton, frame-loop thread only; removeAll() drops every entry (the
// textures live on while nodes hold them).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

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
