// SdlDrawContext: a DrawContext over one SDL renderer (a window's, an offscreen one, or a software
// renderer on a surface). It maps design points to pixels (x * scale, pixelHeight - y * scale),
// uploads each Texture on first use and frees the copy when the Texture is destroyed. It does not
// own the renderer. Frame-loop thread only.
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
    // The uploaded copy of a texture (made on first use); nullptr when upload fails.
    SDL_Texture* upload(const Texture& tex);
    float scale() const { return scale_; }
    std::size_t uploadedCount() const { return uploaded_.size(); }

protected:
    void applyClip(const std::optional<Rect>& worldRect) override;

private:
    static void onTextureReleased(void* self, std::uint64_t id);
    bool copyQuad(const Texture& tex, SDL_Texture* t, const DrawVertex* v, std::size_t nv, const int* idx,
                  std::size_t ni, int blendMode);

    SDL_Renderer* renderer_;
    int pixelW_, pixelH_;
    float scale_;
    bool clippedAll_ = false;
    std::unordered_map<std::uint64_t, SDL_Texture*> uploaded_;
    std::vector<SDL_Vertex> scratch_;
};

} // namespace eng
