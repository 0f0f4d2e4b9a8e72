// Window events that stand for the application going to and coming back from the background; a
// click on another window (focus lost) is not one.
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
