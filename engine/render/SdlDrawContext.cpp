/*
 * Turns draw calls into pixel-space records and replays them later in an order that needs fewer
 * texture changes. drawTriangles transforms the vertices into scratch_, lets asCopy reduce a
 * simple quad to a rectangle copy, and passes the record to hold, which links it into a group.
 * flush walks the groups through emit, then empties the records, groups and vertex lists together,
 * because they refer to each other by index. Draws still held when the context is destroyed are
 * dropped, so the owner has to flush first.
 */
#include "engine/render/SdlDrawContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/RenderLog.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {
// How many groups back a draw looks for one of its texture: enough for the seats of a table, and a
// bound on the cost of a frame of many small draws.
constexpr std::size_t kLookBack = 48;
} // namespace

SdlDrawContext::SdlDrawContext(SDL_Renderer* renderer, int pixelWidth, int pixelHeight, float scale)
    : renderer_(renderer), pixelW_(pixelWidth), pixelH_(pixelHeight), scale_(scale) {
    Texture::addReleaseListener(this, &SdlDrawContext::onTextureReleased);
}

// SDL destroys a renderer's textures along with it, so this context has to go before its renderer
// or these calls would free them twice.
SdlDrawContext::~SdlDrawContext() {
    Texture::removeReleaseListener(this);
    for (auto& [id, t] : uploaded_)
        SDL_DestroyTexture(t);
}

// Static, so the context arrives as the pointer given at registration. A texture that was never
// uploaded has no entry and causes no flush.
void SdlDrawContext::onTextureReleased(void* self, std::uint64_t id) {
    auto* ctx = static_cast<SdlDrawContext*>(self);
    auto it = ctx->uploaded_.find(id);
    if (it != ctx->uploaded_.end()) {
        // A held draw may still name the copy.
        ctx->flush();
        SDL_DestroyTexture(it->second);
        ctx->uploaded_.erase(it);
    }
}

SDL_Texture* SdlDrawContext::upload(const Texture& tex) {
    auto it = uploaded_.find(tex.id());
    if (it != uploaded_.end())
        return it->second;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, tex.surface());
    // A failure leaves no entry in uploaded_, so the next draw of this texture tries the upload
    // again.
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
    // Positions become final pixels here, so the world transform need not be kept. With a height
    // of 1334 and a scale of 1, a y of 100 becomes 1234.
    for (std::size_t i = 0; i < nv; ++i) {
        Vec2 p = world.apply(v[i].pos);
        scratch_[i].position = {p.x * scale_, pixelH_ - p.y * scale_};
        scratch_[i].color = {v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a};
        scratch_[i].tex_coord = {v[i].uv.x, v[i].uv.y};
    }
    // Zeroed because hold copies the clip array into a new group even when the draw is not
    // clipped.
    Held h{};
    h.texture = t;
    h.blend = blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    h.next = -1;
    count(ni);
    bool visible = true;
    // An accepted quad with nothing to see is dropped here rather than tried again as triangles.
    if (t && asCopy(*tex, v, nv, idx, ni, h, visible)) {
        if (visible)
            hold(h);
        return;
    }
    h.copy = false;
    // Offsets rather than pointers, since later draws may make the vectors reallocate. The indices
    // stay relative to the draw's own first vertex, because emit passes SDL a pointer to that
    // vertex.
    h.firstVertex = heldVertices_.size();
    h.vertexCount = nv;
    h.firstIndex = heldIndices_.size();
    h.indexCount = ni;
    heldVertices_.insert(heldVertices_.end(), scratch_.begin(), scratch_.begin() + static_cast<long>(nv));
    heldIndices_.insert(heldIndices_.end(), idx, idx + ni);
    h.x0 = h.x1 = scratch_[0].position.x;
    h.y0 = h.y1 = scratch_[0].position.y;
    for (std::size_t i = 1; i < nv; ++i) {
        h.x0 = std::min(h.x0, scratch_[i].position.x);
        h.x1 = std::max(h.x1, scratch_[i].position.x);
        h.y0 = std::min(h.y0, scratch_[i].position.y);
        h.y1 = std::max(h.y1, scratch_[i].position.y);
    }
    hold(h);
}

bool SdlDrawContext::asCopy(const Texture& tex, const DrawVertex* v, std::size_t nv, const int* idx,
                            std::size_t ni, Held& h, bool& visible) const {
    // An upright quad of one colour (most sprites, labels and glyphs) is a plain copy: exact in
    // every renderer and faster than triangles.
    static const int quad[6] = {0, 1, 2, 0, 2, 3};
    if (nv != 4 || ni != 6 || !std::equal(idx, idx + 6, quad))
        return false;
    const SDL_Vertex* q = scratch_.data();
    auto same = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    // Edge 0-1 must be horizontal and edge 1-2 vertical. Mirroring or a half turn keeps this true,
    // while a quarter turn of a visible quad fails and is drawn as triangles.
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
    // Comparing coordinates by screen side covers mirrored nodes and swapped texture coordinates
    // alike. If corner 0 is at x 100 with u 0 and corner 1 at x 50 with u 1, the left side has the
    // larger u and the copy is flipped; doing both mirrorings cancels out.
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
    h.copy = true;
    // Rounding undoes the float error of dividing by the texture size: u from 0.25 to 0.5 on a
    // width of 256 gives a start of 64 and a width of 64.
    h.src[0] = static_cast<int>(std::lround(u0 * tw));
    h.src[1] = static_cast<int>(std::lround(w0 * th));
    h.src[2] = static_cast<int>(std::lround((u1 - u0) * tw));
    h.src[3] = static_cast<int>(std::lround((w1 - w0) * th));
    // A source strip that rounds to zero pixels counts as invisible, even when its target area is
    // not empty.
    visible = h.src[2] > 0 && h.src[3] > 0 && x1 - x0 > 0 && y1 - y0 > 0;
    h.dst[0] = x0;
    h.dst[1] = y0;
    h.dst[2] = x1 - x0;
    h.dst[3] = y1 - y0;
    h.flip = flip;
    h.color = v[0].color;
    h.x0 = x0;
    h.y0 = y0;
    h.x1 = x1;
    h.y1 = y1;
    return true;
}

// Follows the group's chain of indices until -1. The comparisons are strict, so boxes that only
// share an edge do not overlap: draws at 10 to 20 and 22 to 30 widen to 9 to 21 and 21 to 31, and
// stay independent.
bool SdlDrawContext::overlapsGroup(const Held& h, const Group& g) const {
    for (int i = g.first; i >= 0; i = held_[static_cast<std::size_t>(i)].next) {
        const Held& o = held_[static_cast<std::size_t>(i)];
        if (h.x0 < o.x1 && o.x0 < h.x1 && h.y0 < o.y1 && o.y0 < h.y1)
            return true;
    }
    return false;
}

void SdlDrawContext::hold(Held h) {
    // Widened so that no pixel a rasteriser may touch at the edges is left out of the overlap test.
    h.x0 = std::floor(h.x0) - 1.f;
    h.y0 = std::floor(h.y0) - 1.f;
    h.x1 = std::ceil(h.x1) + 1.f;
    h.y1 = std::ceil(h.y1) + 1.f;
    h.clipped = false;
    if (clipped_) {
        const float cx0 = static_cast<float>(clip_[0]), cy0 = static_cast<float>(clip_[1]);
        const float cx1 = cx0 + static_cast<float>(clip_[2]), cy1 = cy0 + static_cast<float>(clip_[3]);
        // The widened box is tested, so a draw close to the clip's edge counts as cut. With a clip
        // from 0 to 100, a draw from 0 to 50 is clipped, but one from 10 to 50 is not.
        if (h.x0 < cx0 || h.y0 < cy0 || h.x1 > cx1 || h.y1 > cy1) {
            h.clipped = true;
            std::copy(clip_, clip_ + 4, h.clip);
            h.x0 = std::max(h.x0, cx0);
            h.y0 = std::max(h.y0, cy0);
            h.x1 = std::min(h.x1, cx1);
            h.y1 = std::min(h.y1, cy1);
        }
    }
    const int index = static_cast<int>(held_.size());
    held_.push_back(h);
    // The last group of the same texture and blending that no later group's pixels stand between.
    const std::size_t stop = groups_.size() > kLookBack ? groups_.size() - kLookBack : 0;
    // Runs from the newest group backwards; with 60 groups it looks at 59 down to 12. The key is
    // compared before the overlap, because joining a group appends at its end and so keeps the
    // order among its own draws. Passing an overlapping group of another key would put this draw
    // beneath pixels it should cover.
    for (std::size_t g = groups_.size(); g-- > stop;) {
        Group& group = groups_[g];
        if (group.texture == h.texture && group.blend == h.blend && group.clipped == h.clipped &&
            (!h.clipped || std::equal(h.clip, h.clip + 4, group.clip))) {
            held_[static_cast<std::size_t>(group.last)].next = index;
            group.last = index;
            return;
        }
        if (overlapsGroup(held_.back(), group))
            break;
    }
    Group group{h.texture, h.blend, h.clipped, {}, index, index};
    std::copy(h.clip, h.clip + 4, group.clip);
    groups_.push_back(group);
}

// The texture is shared by later draws, so its colour, alpha and blend mode are put back after
// use.
void SdlDrawContext::emit(const Held& h) {
    const auto mode = static_cast<SDL_BlendMode>(h.blend);
    SDL_Texture* t = h.texture;
    if (h.copy) {
        const SDL_Rect src{h.src[0], h.src[1], h.src[2], h.src[3]};
        const SDL_FRect dst{h.dst[0], h.dst[1], h.dst[2], h.dst[3]};
        SDL_SetTextureBlendMode(t, mode);
        SDL_SetTextureColorMod(t, h.color.r, h.color.g, h.color.b);
        SDL_SetTextureAlphaMod(t, h.color.a);
        SDL_RenderCopyExF(renderer_, t, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(h.flip));
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return;
    }
    // SDL takes the blend mode of textured geometry from the texture, and that of plain geometry
    // from the renderer.
    if (t)
        SDL_SetTextureBlendMode(t, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_RenderGeometry(renderer_, t, heldVertices_.data() + h.firstVertex, static_cast<int>(h.vertexCount),
                       heldIndices_.data() + h.firstIndex, static_cast<int>(h.indexCount));
    if (t && mode != SDL_BLENDMODE_BLEND)
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
}

void SdlDrawContext::flush() {
    if (held_.empty())
        return;
    for (const Group& g : groups_) {
        setSdlClip(g.clipped, g.clip);
        for (int i = g.first; i >= 0; i = held_[static_cast<std::size_t>(i)].next)
            emit(held_[static_cast<std::size_t>(i)]);
    }
    groupsFlushed_ += groups_.size();
    // The loop leaves the last group's clip set in SDL, so the current one is put back; applyClip
    // updates SDL directly only while nothing is held.
    setSdlClip(clipped_, clip_);
    held_.clear();
    groups_.clear();
    heldVertices_.clear();
    heldIndices_.clear();
}

void SdlDrawContext::setSdlClip(bool clipped, const int* clip) {
    if (!clipped) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect r{clip[0], clip[1], clip[2], clip[3]};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlDrawContext::applyClip(const std::optional<Rect>& worldRect) {
    // Held draws keep the clip they were made under; SDL's follows when they are handed over.
    clippedAll_ = false;
    clipped_ = false;
    if (!worldRect) {
        if (held_.empty())
            setSdlClip(false, clip_);
        return;
    }
    // Rounded outwards so that partly covered pixels stay inside. The y axis turns over, so the
    // rectangle's upper edge gives the smaller pixel row: with a height of 1334 and a scale of 1,
    // y from 100.5 to 200.25 becomes rows 1133 to 1234.
    int x0 = static_cast<int>(std::floor(worldRect->getMinX() * scale_));
    int x1 = static_cast<int>(std::ceil(worldRect->getMaxX() * scale_));
    int y0 = static_cast<int>(std::floor(pixelH_ - worldRect->getMaxY() * scale_));
    int y1 = static_cast<int>(std::ceil(pixelH_ - worldRect->getMinY() * scale_));
    // SDL reads an empty rectangle as "no clip", so an empty clip skips drawing instead.
    clippedAll_ = x1 - x0 <= 0 || y1 - y0 <= 0;
    if (clippedAll_)
        return;
    clipped_ = true;
    clip_[0] = x0;
    clip_[1] = y0;
    clip_[2] = x1 - x0;
    clip_[3] = y1 - y0;
    if (held_.empty())
        setSdlClip(true, clip_);
}

} // namespace eng
