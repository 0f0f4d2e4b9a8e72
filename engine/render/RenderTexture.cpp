/*
 * Draws node trees into a surface in memory and hands the result out as pixels, a texture or an
 * image file. SDL's software renderer writes straight into that surface, while drawing passes
 * through a context that may still hold work. Every reader therefore flushes before it touches the
 * surface.
 */
#include "engine/render/RenderTexture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/render/RenderLog.h"
#include "engine/render/SdlDrawContext.h"

namespace eng {

namespace {
// Takes s by value to lower-case a copy, so ext must be given in lower case. The length test keeps
// the subtraction from wrapping on short paths.
bool endsWith(std::string s, const std::string& ext) {
    std::transform(s.begin(), s.end(), s.begin(), ::tolower);
    return s.size() >= ext.size() && s.compare(s.size() - ext.size(), ext.size(), ext) == 0;
}
} // namespace

bool saveSurfaceImage(SDL_Surface* surface, const std::string& path, int jpegQuality) {
    // Starts as a failure, so a flattening surface that cannot be made is reported like a failed
    // write.
    int rc = -1;
    if (endsWith(path, ".jpg") || endsWith(path, ".jpeg")) {
        // JPEG has no alpha: flatten onto black first so transparent parts do not turn to noise.
        SDL_Surface* rgb =
            SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 24, SDL_PIXELFORMAT_RGB24);
        if (rgb) {
            SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 0, 0, 0));
            // Blending weighs each pixel by its alpha over the black; a plain copy would keep the
            // full colour of transparent pixels.
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(surface, nullptr, rgb, nullptr);
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
            rc = IMG_SaveJPG(rgb, path.c_str(), std::clamp(jpegQuality, 1, 100));
            SDL_FreeSurface(rgb);
        }
    } else {
        rc = IMG_SavePNG(surface, path.c_str());
    }
    if (rc != 0)
        renderLog("RenderTexture", "cannot write " + path + ": " + SDL_GetError());
    return rc == 0;
}

RenderTexture::RenderTexture(int w, int h, SDL_Surface* s, SDL_Renderer* r)
    : w_(w), h_(h), surface_(s), renderer_(r), ctx_(std::make_unique<SdlDrawContext>(r, w, h, 1.f)) {}

RenderTexture::~RenderTexture() {
    // The context uses the renderer and the renderer draws into the surface, so they go in that
    // order.
    ctx_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

std::unique_ptr<RenderTexture> RenderTexture::create(int width, int height) {
    if (width <= 0 || height <= 0) {
        renderLog(TAG, "bad size " + std::to_string(width) + " x " + std::to_string(height));
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // A failed surface leaves the renderer null too, so one test covers both failures.
    SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
    if (!r) {
        renderLog(TAG, std::string("cannot make an off-screen target: ") + SDL_GetError());
        if (s)
            SDL_FreeSurface(s);
        return nullptr;
    }
    // The constructor is private, which rules out make_unique. From here the object owns both
    // handles.
    auto rt = std::unique_ptr<RenderTexture>(new RenderTexture(width, height, s, r));
    rt->clear(Color4B(0, 0, 0, 0));
    return rt;
}

void RenderTexture::clear(const Color4B& c) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
    flush();
}

// Nothing is cleared first, so successive calls draw over each other until clear is called.
void RenderTexture::render(Node& node) {
    node.visit(*ctx_, AffineTransform::IDENTITY, Color4B::WHITE);
    flush();
}

// The context must hand its work to the renderer before SDL can carry out its own queue.
void RenderTexture::flush() {
    ctx_->flush();
    SDL_RenderFlush(renderer_);
}

std::uint32_t RenderTexture::pixel(int x, int y) {
    flush();
    // Outside the picture the result is 0, the same as a fully transparent black pixel.
    if (x < 0 || y < 0 || x >= w_ || y >= h_)
        return 0;
    // Rows are pitch bytes apart, which may exceed w_ * 4. RGBA32 stores red, green, blue, alpha
    // in byte order on any machine, so opaque red reads as 0xFF0000FF.
    const auto* p = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

std::shared_ptr<Texture> RenderTexture::newTexture() {
    flush();
    // A separate surface, so later drawing here does not alter the texture's picture.
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
    auto t = Texture::adoptSurface(copy);
    if (t)
        t->setSource("render texture");
    return t;
}

bool RenderTexture::saveToFile(const std::string& path, int jpegQuality) {
    flush();
    return saveSurfaceImage(surface_, path, jpegQuality);
}

} // namespace eng
