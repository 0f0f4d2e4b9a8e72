// GoldenPicture: renders a scene with SDL's software renderer at half the design size and compares
// the frame with a checked-in picture under the source tree. A pixel differs when a channel is off by
// more than 40 (anti-aliasing may move a few); at most 1 in 200 pixels may differ. With the
// environment variable TEXAS_UPDATE_GOLDEN set the picture is rewritten instead and the test skipped:
// look at the new picture before checking it in. The frame of each run is kept in the build folder.
// Header-only; frame-loop thread only.
#pragma once

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

// `golden` is relative to the source tree, `name` names the frame kept in the build folder.
inline void expectMatchesGolden(const std::shared_ptr<eng::Node>& scene, const std::string& golden,
                                const std::string& name) {
    namespace fs = std::filesystem;
    auto r = eng::Renderer::create({375, 667, true, true});
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->isSoftware());
    r->render(scene);
    const fs::path actual = fs::path(std::getenv("TEXAS_BUILD_DIR")) / ("golden_" + name + "_actual.png");
    ASSERT_TRUE(r->saveScreenshot(actual.string()));
    const fs::path expected = fs::path(std::getenv("TEXAS_SOURCE_DIR")) / golden;
    if (std::getenv("TEXAS_UPDATE_GOLDEN")) {
        fs::create_directories(expected.parent_path());
        fs::copy_file(actual, expected, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "golden picture rewritten: " << expected;
    }
    const auto load = [](const fs::path& p) {
        SDL_Surface* raw = IMG_Load(p.c_str());
        SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        SDL_FreeSurface(raw);
        return s;
    };
    SDL_Surface* a = load(actual);
    SDL_Surface* g = load(expected);
    const bool same = a && g && a->w == g->w && a->h == g->h;
    if (!same) {
        SDL_FreeSurface(a);
        SDL_FreeSurface(g);
        FAIL() << "no picture, or pictures of different sizes: " << actual << " against " << expected;
    }
    long differing = 0;
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            const auto* pa = static_cast<std::uint8_t*>(a->pixels) + y * a->pitch + x * 4;
            const auto* pg = static_cast<std::uint8_t*>(g->pixels) + y * g->pitch + x * 4;
            for (int c = 0; c < 3; ++c) {
                if (std::abs(pa[c] - pg[c]) > 40) {
                    ++differing;
                    break;
                }
            }
        }
    }
    const long total = static_cast<long>(a->w) * a->h;
    SDL_FreeSurface(a);
    SDL_FreeSurface(g);
    EXPECT_LE(differing, total / 200)
        << differing << " of " << total << " pixels differ (actual: " << actual << ")";
}
