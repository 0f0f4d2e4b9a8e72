// The draw context hands draws to SDL grouped by texture: the picture is the one of drawing in order
// (a draw never passes one that touches its pixels), draws of a texture that nothing stands between
// go as one group, each under the clip it was made under, and a texture freed while its draw is held
// is drawn first.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/SdlDrawContext.h"
#include "engine/render/Texture.h"

using namespace eng;

namespace {

constexpr int kW = 100, kH = 20;

std::shared_ptr<Texture> plain(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < 20 * 20; ++i) {
        px.insert(px.end(), {r, g, b, 255});
    }
    return Texture::createFromPixels(20, 20, px.data());
}

// A software renderer on a kW x kH surface, cleared to transparent black.
struct Frame {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<SdlDrawContext> ctx = std::make_unique<SdlDrawContext>(renderer, kW, kH, 1.f);
    ~Frame() {
        ctx.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // Quads of 20 x 20 source pixels over [x0, x1) of the whole height.
    void quad(const Texture& tex, float x0, float x1) {
        ctx->drawQuad(tex, Rect(0, 0, 20, 20), Rect(x0, 0, x1 - x0, kH), AffineTransform::IDENTITY,
                      Color4B::WHITE);
    }
    // The pixel at x in the middle row, as 0xRRGGBB (after the held draws).
    std::uint32_t at(int x) {
        ctx->flush();
        SDL_RenderFlush(renderer);
        const auto* p = static_cast<const std::uint8_t*>(surface->pixels) + (kH / 2) * surface->pitch + x * 4;
        return (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    }
};

} // namespace

TEST(SdlDrawContext, DrawsGoByTextureWithoutChangingThePicture) {
    Frame f;
    ASSERT_NE(f.renderer, nullptr);
    const auto red = plain(255, 0, 0), blue = plain(0, 0, 255);
    f.quad(*red, 0, 20);   // 1
    f.quad(*blue, 10, 30); // 2 over 1
    f.quad(*red, 50, 70);  // 3 apart from 2: goes with 1
    f.quad(*blue, 60, 80); // 4 over 3: goes with 2, after 1 and 3
    f.quad(*red, 25, 35);  // 5 over 2: cannot pass it, a group of its own
    EXPECT_EQ(f.ctx->drawCalls(), 5u);
    const struct {
        int x;
        std::uint32_t rgb;
    } cases[] = {
        {5, 0xff0000},  {15, 0x0000ff}, {27, 0xff0000}, {32, 0xff0000}, {40, 0x000000},
        {55, 0xff0000}, {65, 0x0000ff}, {75, 0x0000ff}, {90, 0x000000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(f.at(c.x), c.rgb) << "x " << c.x;
    }
    EXPECT_EQ(f.ctx->groupsFlushed(), 3u);
}

TEST(SdlDrawContext, ATextureFreedWhileItsDrawIsHeldIsDrawnFirst) {
    Frame f;
    ASSERT_NE(f.renderer, nullptr);
    auto green = plain(0, 255, 0);
    f.quad(*green, 0, 20);
    green.reset();
    EXPECT_EQ(f.at(10), 0x00ff00u);
}

TEST(SdlDrawContext, ADrawKeepsTheClipItWasMadeUnder) {
    Frame f;
    ASSERT_NE(f.renderer, nullptr);
    const auto red = plain(255, 0, 0);
    f.quad(*red, 0, 20);
    f.ctx->pushClip(Rect(40, 0, 10, kH));
    f.quad(*red, 30, 60); // only [40, 50) shows
    f.quad(*red, 80, 90); // nothing shows: goes with the one before
    f.ctx->popClip();
    f.quad(*red, 60, 70); // no clip: goes with the first
    const struct {
        int x;
        std::uint32_t rgb;
    } cases[] = {{10, 0xff0000}, {35, 0x000000}, {45, 0xff0000},
                 {55, 0x000000}, {65, 0xff0000}, {85, 0x000000}};
    for (const auto& c : cases) {
        EXPECT_EQ(f.at(c.x), c.rgb) << "x " << c.x;
    }
    EXPECT_EQ(f.ctx->groupsFlushed(), 2u);
}
