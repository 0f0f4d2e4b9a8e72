// SdlDrawContext: a DrawContext over one SDL renderer (a window's, an offscreen one, or a software
// renderer on a surface). It maps design points to pixels (x * scale, pixelHeight - y * scale),
// uploads each Texture on first use and frees the copy when the Texture is destroyed. It does not
// own the renderer. Frame-loop thread only.
// Draws are held until flush() (called by the owner once the tree is visited, and here before an
// uploaded texture is freed) and then handed to SDL grouped by texture: a draw moves back to the last
// earlier draw of its texture, blending and clip when no draw in between touches its pixels, so the
// picture is the one of drawing in order, and SDL sends each group to the GPU as one call (a texture
// change costs a driver far more than the triangles of a sprite). A clip that cuts nothing of a draw
// is left out of its group's key.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawContext.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace eng {

class SdlDrawContext : public DrawContext {
public:
    static constexpr const char* TAG = "SdlDrawContext";
    SdlDrawContext(SDL_Renderer* renderer, int pixelWidth, int pixelHeight, float scale);
    ~SdlDrawContext() override;
    SdlDrawContext(const SdlDrawContext&) = delete;
    SdlDrawContext& operator=(const SdlDrawContext&) = delete;

    void drawTriangles(const Texture* tex, const DrawVertex* v, std::size_t nv, const int* idx,
                       std::size_t ni, const AffineTransform& world, BlendMode blend) override;
    // Hands the held draws to the SDL renderer (grouped as above); the SDL renderer's own queue is
    // the caller's to flush or present.
    void flush();
    // The uploaded copy of a texture (made on first use); nullptr when upload fails.
    SDL_Texture* upload(const Texture& tex);
    float scale() const { return scale_; }
    std::size_t uploadedCount() const { return uploaded_.size(); }
    // Groups handed to SDL so far (a group is one texture and blending: the GPU gets at most one call
    // for each).
    std::size_t groupsFlushed() const { return groupsFlushed_; }

protected:
    void applyClip(const std::optional<Rect>& worldRect) override;

private:
    // One held draw: a plain copy of a sub-rectangle, or triangles in the held vertex and index lists.
    struct Held {
        SDL_Texture* texture;
        int blend; // SDL_BlendMode
        bool copy;
        int src[4];   // x, y, w, h in the texture's pixels
        float dst[4]; // x, y, w, h in the frame's pixels
        int flip;     // SDL_RendererFlip
        Color4B color;
        std::size_t firstVertex, vertexCount, firstIndex, indexCount;
        bool clipped;
        int clip[4]; // x, y, w, h in the frame's pixels
        // The pixels it may touch (widened by one on each side, within the clip).
        float x0, y0, x1, y1;
        int next; // the next draw of its group, or -1
    };
    struct Group {
        SDL_Texture* texture;
        int blend;
        bool clipped;
        int clip[4];
        int first, last;
    };

    static void onTextureReleased(void* self, std::uint64_t id);
    // Fills the copy fields of `h` when the triangles are an upright quad of one colour; false when
    // they are not. `visible` is false for a quad with nothing to see.
    bool asCopy(const Texture& tex, const DrawVertex* v, std::size_t nv, const int* idx, std::size_t ni,
                Held& h, bool& visible) const;
    void hold(Held h);
    bool overlapsGroup(const Held& h, const Group& g) const;
    void emit(const Held& h);
    void setSdlClip(bool clipped, const int* clip);

    SDL_Renderer* renderer_;
    int pixelW_, pixelH_;
    float scale_;
    bool clippedAll_ = false;
    // The clip in pixels that new draws are under.
    bool clipped_ = false;
    int clip_[4] = {0, 0, 0, 0};
    std::unordered_map<std::uint64_t, SDL_Texture*> uploaded_;
    std::vector<SDL_Vertex> scratch_;
    std::vector<Held> held_;
    std::vector<Group> groups_;
    std::vector<SDL_Vertex> heldVertices_;
    std::vector<int> heldIndices_;
    std::size_t groupsFlushed_ = 0;
};

} // namespace eng
