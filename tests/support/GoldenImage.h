// GoldenImage: renders a node tree through the real backend with SDL's software renderer pinned and
// compares the picture with a checked-in golden PNG within a tolerance: a pixel differs when a
// colour channel is off by more than 40, and at most one pixel in 25,000 may differ (anti-aliasing
// may move a few). The picture of the run is kept in the build folder; TEXAS_UPDATE_GOLDEN=1 rewrites the
// golden picture instead (look at it before checking it in). Header-only; frame-loop thread only.
#pragma once

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace golden {

// An RGBA copy of a PNG; null when it cannot be read.
inline std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> load(const std::filesystem::path& file) {
    SDL_Surface* raw = IMG_Load(file.c_str());
    SDL_Surface* rgba = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (raw) {
        SDL_FreeSurface(raw);
    }
    return {rgba, SDL_FreeSurface};
}

// A colour channel off by more than this makes a pixel differ.
constexpr int kChannelSlack = 40;

// The pixels of two RGBA pictures of one size that differ.
inline long differingPixels(const SDL_Surface& a, const SDL_Surface& g) {
    long differing = 0;
    for (int y = 0; y < a.h; ++y) {
        for (int x = 0; x < a.w; ++x) {
            const auto* pa = static_cast<const std::uint8_t*>(a.pixels) + y * a.pitch + x * 4;
            const auto* pg = static_cast<const std::uint8_t*>(g.pixels) + y * g.pitch + x * 4;
            for (int c = 0; c < 3; ++c) {
                if (std::abs(pa[c] - pg[c]) > kChannelSlack) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return differing;
}

// How many pixels of a picture of `total` may differ: a few edges that anti-aliasing may move. The
// pinned software renderer draws the same scene to the same pixels, so the slack is small: one in 200
// let a label moved by 6 points, a button moved off the picture and a clock's changed minute pass.
inline long allowedDiffering(long total) {
    return total / 25000;
}

// Renders `root` at width x height pixels and compares it with `goldenRel` (relative to the source
// tree); `name` names the kept picture of the run.
inline void expectMatches(const std::shared_ptr<eng::Node>& root, const std::string& goldenRel,
                          const std::string& name, int width, int height) {
    eng::RendererOptions options;
    options.width = width;
    options.height = height;
    options.headless = true;
    options.software = true;
    auto renderer = eng::Renderer::create(options);
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->isSoftware());
    renderer->render(root);
    const std::filesystem::path actual =
        std::filesystem::path(std::getenv("TEXAS_BUILD_DIR")) / ("golden_" + name + "_actual.png");
    ASSERT_TRUE(renderer->saveScreenshot(actual.string()));
    const std::filesystem::path golden = std::filesystem::path(std::getenv("TEXAS_SOURCE_DIR")) / goldenRel;
    if (std::getenv("TEXAS_UPDATE_GOLDEN")) {
        std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
        GTEST_SKIP() << "golden picture rewritten: " << golden;
    }
    const auto a = load(actual);
    const auto g = load(golden);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(g, nullptr) << "no golden picture at " << golden;
    ASSERT_EQ(a->w, g->w);
    ASSERT_EQ(a->h, g->h);
    const long differing = differingPixels(*a, *g);
    const long total = static_cast<long>(a->w) * a->h;
    EXPECT_LE(differing, allowedDiffering(total)) << differing << " of " << total << " pixels differ from "
                                                  << golden << " (actual picture: " << actual << ")";
}

} // namespace golden
