// The demo table renders offscreen through the real backend with every node kind in it.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <string>

#include "engine/core/Director.h"
#include "engine/render/DemoScene.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlDrawContext.h"
#include "engine/render/TextureCache.h"

using namespace eng;

TEST(DemoScene, RendersOffscreenToAPngWithEveryImageFound) {
    auto scene = DemoScene::build();
    auto r = Renderer::create({750, 1334, true, std::getenv("DEMO_GL") == nullptr});
    ASSERT_NE(r, nullptr);
    r->render(scene);
    EXPECT_GT(r->context().drawCalls(), 40u);
    std::string out = std::string(std::getenv("TEXAS_BUILD_DIR")) + "/render_demo.png";
    ASSERT_TRUE(r->saveScreenshot(out));
    SDL_Surface* s = IMG_Load(out.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 750);
    EXPECT_EQ(s->h, 1334);
    SDL_FreeSurface(s);
    // Every image the demo names is generated art: none fell back to the placeholder.
    for (const char* name : {"game/bg/table_felt.png", "game/poker/poker_h01.png", "game/chip/chip_10.png",
                             "game/timer/res001.png", "game/font/win_font.png"})
        EXPECT_TRUE(TextureCache::getInstance().hasImage(name)) << name;
}
