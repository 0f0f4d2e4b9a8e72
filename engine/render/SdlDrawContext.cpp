#include "engine/render/SdlDrawContext.h"

#include <SDL.h>

#include <cmath>

#include "engine/render/RenderLog.h"
#include "engine/render/Texture.h"

namespace eng {

SdlDrawContext::SdlDrawContext(SDL_Renderer* renderer, int pixelWidth, int pixelHeight, float scale)
    : renderer_(renderer), pixelW_(pixelWidth), pixelH_(pixelHeight), scale_(scale) {
    Texture::addReleaseListener(this, &SdlDrawContext::onTextureReleased);
}

SdlDrawContext::~SdlDrawContext() {
    Texture::removeReleaseListener(this);
    for (auto& [id, t] : uploaded_)
        SDL_DestroyTexture(t);
}

void SdlDrawContext::onTextureReleased(void* self, std::uint64_t id) {
    auto* ctx = static_cast<SdlDrawContext*>(self);
    auto it = ctx->uploaded_.find(id);
    if (it != ctx->uploaded_.end()) {
        SDL_DestroyTexture(it->second);
        ctx->uploaded_.erase(it);
    }
}

SDL_Texture* SdlDrawContext::upload(const Texture& tex) {
    auto it = uploaded_.find(tex.id());
    if (it != uploaded_.end())
        return it->second;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, tex.surface());
    if (!t) {
        renderLogOnce("upload:" + tex.source(), TAG, "cannot upload texture " + tex.source() + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    uploaded_[tex.id()] = t;
    return t;
}

void SdlDrawContext::drawTriangles(const Texture* tex, const DrawVertex* v, std::size_t nv, const int* idx,
                                   std::size_t ni, const AffineTransform& world, BlendMode blend) {
    if (nv == 0 || ni == 0 || clippedAll_)
        return;
    SDL_Texture* t = tex ? upload(*tex) : nullptr;
    if (tex && !t)
        return;
    scratch_.resize(nv);
    for (std::size_t i = 0; i < nv; ++i) {
        Vec2 p = world.apply(v[i].pos);
        scratch_[i].position = {p.x * scale_, pixelH_ - p.y * scale_};
        scratch_[i].color = {v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a};
        scratch_[i].tex_coord = {v[i].uv.x, v[i].uv.y};
    }
    SDL_BlendMode mode = blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (t)
        SDL_SetTextureBlendMode(t, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_RenderGeometry(renderer_, t, scratch_.data(), static_cast<int>(nv), idx, static_cast<int>(ni));
    if (t && blend != BlendMode::Normal)
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    count(ni);
}

void SdlDrawContext::applyClip(const std::optional<Rect>& worldRect) {
    clippedAll_ = false;
    if (!worldRect) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    int x0 = static_cast<int>(std::floor(worldRect->getMinX() * scale_));
    int x1 = static_cast<int>(std::ceil(worldRect->getMaxX() * scale_));
    int y0 = static_cast<int>(std::floor(pixelH_ - worldRect->getMaxY() * scale_));
    int y1 = static_cast<int>(std::ceil(pixelH_ - worldRect->getMinY() * scale_));
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    // SDL reads an empty rectangle as "no clip", so an empty clip skips drawing instead.
    clippedAll_ = r.w == 0 || r.h == 0;
    if (!clippedAll_)
        SDL_RenderSetClipRect(renderer_, &r);
}

} // namespace eng
