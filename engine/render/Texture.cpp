/*
 * Wraps SDL surfaces as textures that own their pixels. The factories end in adoptSurface, which
 * brings the surface to RGBA32 before the constructor sees it, so the other methods can count on
 * four bytes per pixel. Construction and destruction keep a process-wide set of live textures, and
 * destruction also tells the registered listeners which id is gone.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "engine/render/RenderLog.h"

namespace eng {

namespace {
// Ids count up and are not reused, so a copy kept under an old id cannot be taken for a newer
// texture's.
std::atomic<std::uint64_t> g_nextId{1};
// Never destroyed: textures held by other process-wide caches may go away after it at exit.
std::vector<std::pair<void*, Texture::ReleaseListener>>& listeners() {
    static auto* l = new std::vector<std::pair<void*, Texture::ReleaseListener>>();
    return *l;
}
// Never destroyed, for the same reason.
std::unordered_set<const Texture*>& live() {
    static auto* l = new std::unordered_set<const Texture*>();
    return *l;
}
} // namespace

Texture::Texture(SDL_Surface* s) : surface_(s), w_(s->w), h_(s->h), id_(g_nextId++) {
    live().insert(this);
}

Texture::~Texture() {
    live().erase(this);
    // Listeners get only the id. They must not add or remove listeners from here, since that would
    // change the vector being walked.
    for (auto& [owner, fn] : listeners())
        fn(owner, id_);
    SDL_FreeSurface(surface_);
}

std::size_t Texture::bytes() const {
    // Uses the pitch, so any padding at the row ends is counted.
    return static_cast<std::size_t>(surface_->pitch) * static_cast<std::size_t>(h_);
}

void Texture::forEachLive(const std::function<void(const Texture&)>& fn) {
    // fn must not create or destroy a texture: that would change the set during the loop.
    for (const Texture* t : live())
        fn(*t);
}

void Texture::addReleaseListener(void* owner, ReleaseListener fn) {
    listeners().push_back({owner, fn});
}

void Texture::removeReleaseListener(void* owner) {
    // Drops every entry of this owner. An owner must do this before it dies, or later releases
    // would call back with a dangling pointer.
    std::erase_if(listeners(), [owner](const auto& l) { return l.first == owner; });
}

std::shared_ptr<Texture> Texture::adoptSurface(SDL_Surface* surface) {
    if (!surface)
        return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        // The original is freed whether or not the conversion worked, so the caller must not use
        // it after this call.
        SDL_FreeSurface(surface);
        if (!converted)
            return nullptr;
        surface = converted;
    }
    // Blits from this surface then copy alpha as it is instead of blending.
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    return std::shared_ptr<Texture>(new Texture(surface));
}

void Texture::initDecoders() {
    static const bool once = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)once;
}

SDL_Surface* Texture::decodeFile(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32)
        return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return converted;
}

std::shared_ptr<Texture> Texture::createFromFile(const std::string& path) {
    SDL_Surface* s = decodeFile(path);
    if (!s) {
        renderLog(TAG, "cannot read image " + path + ": " + IMG_GetError());
        return nullptr;
    }
    auto t = adoptSurface(s);
    if (t)
        t->setSource(path);
    return t;
}

std::shared_ptr<Texture> Texture::createFromPixels(int w, int h, const std::uint8_t* rgba) {
    if (w <= 0 || h <= 0)
        return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s)
        return nullptr;
    // Copied row by row because the surface's pitch may exceed w * 4.
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, rgba + y * w * 4, w * 4);
    return adoptSurface(s);
}

std::uint32_t Texture::pixel(int x, int y) const {
    // Outside the image the answer is 0, the same as a fully transparent black pixel.
    if (x < 0 || y < 0 || x >= w_ || y >= h_)
        return 0;
    const std::uint8_t* p = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    // Bytes 255, 0, 128, 255 give 0xFF0080FF.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

} // namespace eng
