// RenderTexture: an off-screen RGBA picture that node trees are drawn into, with SDL's software
// renderer on its own surface, so it works with or without a window and for trees that are not in
// any scene (a layout kept alive off-scene). render(node) draws the node as a root: its own
// position, scale and anchor apply, 1 point = 1 pixel. saveToFile writes a JPEG (no alpha; ".png"
// writes a PNG). Owns its surface and renderer; frame-loop thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/render/Texture.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

class SdlDrawContext;

class RenderTexture {
public:
    static constexpr const char* TAG = "RenderTexture";
    // nullptr (logged) when the size is not positive or SDL cannot make the target.
    static std::unique_ptr<RenderTexture> create(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return w_; }
    int height() const { return h_; }
    void clear(const Color4B& color);
    void render(Node& node);
    // The pixel at (x, y) from the top-left, as 0xRRGGBBAA.
    std::uint32_t pixel(int x, int y);
    // A copy of the current picture as a texture (to show with a Sprite).
    std::shared_ptr<Texture> newTexture();
    // JPEG unless the path ends in ".png"; false (logged) when writing fails.
    bool saveToFile(const std::string& path, int jpegQuality = 90);

private:
    RenderTexture(int w, int h, SDL_Surface* s, SDL_Renderer* r);
    void flush();
    int w_, h_;
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::unique_ptr<SdlDrawContext> ctx_;
};

// Writes a surface as PNG or JPEG by the path's extension (".jpg"/".jpeg" JPEG, else PNG); the
// folder must exist. Shared by RenderTexture and the window renderer's screenshots.
bool saveSurfaceImage(SDL_Surface* surface, const std::string& path, int jpegQuality = 90);

} // namespace eng
