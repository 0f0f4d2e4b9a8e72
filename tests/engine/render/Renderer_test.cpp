// Window events that stand for the application going to and coming back from the background; a
// click on another window (focus lost) is not one. The window's size on a screen too small for it.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/Renderer.h"

using namespace eng;

TEST(Renderer, MinimiseAndRestoreGiveTheActiveStateButFocusDoesNot) {
    const struct {
        uint8_t event;
        std::optional<bool> active;
    } cases[] = {
        {SDL_WINDOWEVENT_MINIMIZED, false},         {SDL_WINDOWEVENT_RESTORED, true},
        {SDL_WINDOWEVENT_FOCUS_LOST, std::nullopt}, {SDL_WINDOWEVENT_FOCUS_GAINED, std::nullopt},
        {SDL_WINDOWEVENT_MOVED, std::nullopt},      {SDL_WINDOWEVENT_EXPOSED, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Renderer::activeStateFor(c.event), c.active) << int(c.event);
    }
}

// The 750 x 1334 frame keeps its shape in a usable area too small for it, and its size where it fits.
TEST(Renderer, AWindowTooTallForTheScreenIsScaledToFit) {
    const struct {
        int maxW, maxH;
        std::pair<int, int> size;
    } cases[] = {
        {1920, 1400, {750, 1334}}, // fits
        {1920, 1080, {607, 1080}}, // a 1080-line screen
        {1920, 1032, {580, 1032}}, // less a panel of 48 lines
        {500, 2000, {500, 889}},   // too narrow
        {0, 0, {1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Renderer::fitSize(750, 1334, c.maxW, c.maxH), c.size) << c.maxW << " x " << c.maxH;
    }
}
