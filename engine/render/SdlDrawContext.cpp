#include "engine/render/SdlDrawContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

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
        renderLogOnce("upload:" + tex.source(), TAG,
                      "cannot upload texture " + tex.source() + ": " + SDL_GetError());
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
    if (t && copyQuad(*tex, t, v, nv, idx, ni, mode)) {
        count(ni);
        return;
    }
    if (t)
        SDL_SetTextureBlendMode(t, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_RenderGeometry(renderer_, t, scratch_.data(), static_cast<int>(nv), idx, static_cast<int>(ni));
    if (t && blend != BlendMode::Normal)
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    count(ni);
}

bool SdlDrawContext::copyQuad(const Texture& tex, SDL_Texture* t, const DrawVertex* v, std::size_t nv,
                              const int* idx, std::size_t ni, int blendMode) {
    // An upright quad of one colour (most sprites, labels and glyphs) is a plain copy: exact in
    // every renderer and faster than triangles.
    static const int quad[6] = {0, 1, 2, 0, 2, 3};
    if (nv != 4 || ni != 6 || !std::equal(idx, idx + 6, quad))
        return false;
    const SDL_Vertex* q = scratch_.data();
    auto same = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    if (!same(q[0].position.y, q[1].position.y) || !same(q[1].position.x, q[2].position.x) ||
        !same(q[2].position.y, q[3].position.y) || !same(q[3].position.x, q[0].position.x))
        return false;
    for (int k = 1; k < 4; ++k)
        if (std::memcmp(&v[k].color, &v[0].color, sizeof v[0].color) != 0)
            return false;
    if (!same(q[0].tex_coord.y, q[1].tex_coord.y) || !same(q[1].tex_coord.x, q[2].tex_coord.x) ||
        !same(q[2].tex_coord.y, q[3].tex_coord.y) || !same(q[3].tex_coord.x, q[0].tex_coord.x))
        return false;
    float x0 = std::min(q[0].position.x, q[2].position.x), x1 = std::max(q[0].position.x, q[2].position.x);
    float y0 = std::min(q[0].position.y, q[2].position.y), y1 = std::max(q[0].position.y, q[2].position.y);
    // Which corner's texture coordinates sit at the left and at the top decides the flips.
    const SDL_Vertex& left = q[0].position.x <= q[1].position.x ? q[0] : q[1];
    const SDL_Vertex& right = q[0].position.x <= q[1].position.x ? q[1] : q[0];
    const SDL_Vertex& top = q[1].position.y <= q[2].position.y ? q[1] : q[2];
    const SDL_Vertex& bottom = q[1].position.y <= q[2].position.y ? q[2] : q[1];
    int flip = SDL_FLIP_NONE;
    if (left.tex_coord.x > right.tex_coord.x)
        flip |= SDL_FLIP_HORIZONTAL;
    if (top.tex_coord.y > bottom.tex_coord.y)
        flip |= SDL_FLIP_VERTICAL;
    float tw = static_cast<float>(tex.width()), th = static_cast<float>(tex.height());
    float u0 = std::min(left.tex_coord.x, right.tex_coord.x),
          u1 = std::max(left.tex_coord.x, right.tex_coord.x);
    float w0 = std::min(top.tex_coord.y, bottom.tex_coord.y),
          w1 = std::max(top.tex_coord.y, bottom.tex_coord.y);
    SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(w0 * th)),
                 static_cast<int>(std::lround((u1 - u0) * tw)),
                 static_cast<int>(std::lround((w1 - w0) * th))};
    if (src.w <= 0 || src.h <= 0 || x1 - x0 <= 0 || y1 - y0 <= 0)
        return true; // nothing to see
    SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    SDL_SetTextureBlendMode(t, static_cast<SDL_BlendMode>(blendMode));
    SDL_SetTextureColorMod(t, v[0].color.r, v[0].color.g, v[0].color.b);
    SDL_SetTextureAlphaMod(t, v[0].color.a);
    SDL_RenderCopyExF(renderer_, t, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return true;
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
