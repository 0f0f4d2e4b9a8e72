// Texture: an immutable RGBA image in memory (SDL surface, byte order R G B A, straight alpha).
// It is the scene model's picture: nodes hold it by shared_ptr and draw it through a DrawContext;
// each backend uploads it on first use and forgets its copy once the texture is gone (weak cache
// keyed by id()). Made from a file, from pixels or from a surface; frame-loop thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

struct SDL_Surface;

namespace eng {

class Texture {
public:
    static constexpr const char* TAG = "Texture";

    // Loads a PNG/JPEG file; nullptr when it cannot be read.
    static std::shared_ptr<Texture> createFromFile(const std::string& path);
    // The decoding half of createFromFile: the file's pixels as an RGBA surface (the caller owns
    // it), or null. Touches nothing shared, so any thread may call it (after initDecoders()).
    static SDL_Surface* decodeFile(const std::string& path);
    // Readies the image decoders; once, on the frame-loop thread, before decodeFile runs elsewhere.
    static void initDecoders();
    // Copies w*h RGBA pixels, rows top to bottom.
    static std::shared_ptr<Texture> createFromPixels(int w, int h, const std::uint8_t* rgba);
    // Takes ownership of the surface (converted to RGBA when it is not already).
    static std::shared_ptr<Texture> adoptSurface(SDL_Surface* surface);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return w_; }
    int height() const { return h_; }
    std::uint64_t id() const { return id_; }
    SDL_Surface* surface() const { return surface_; }
    // The pixel at (x, y) from the top-left, as 0xRRGGBBAA.
    std::uint32_t pixel(int x, int y) const;
    // Where the picture came from (a file path, or a description such as "label").
    const std::string& source() const { return source_; }
    void setSource(std::string s) { source_ = std::move(s); }
    // The stand-in drawn for a missing image.
    bool isPlaceholder() const { return placeholder_; }
    void markPlaceholder() { placeholder_ = true; }

    // The bytes of its pixels in memory.
    std::size_t bytes() const;
    // Every texture alive now, in no particular order (memory accounting).
    static void forEachLive(const std::function<void(const Texture&)>& fn);

    // Backends that keep uploaded copies hear when a texture goes away (by id).
    using ReleaseListener = void (*)(void* owner, std::uint64_t id);
    static void addReleaseListener(void* owner, ReleaseListener fn);
    static void removeReleaseListener(void* owner);

private:
    explicit Texture(SDL_Surface* s);
    SDL_Surface* surface_;
    int w_, h_;
    std::uint64_t id_;
    std::string source_;
    bool placeholder_ = false;
};

} // namespace eng
