// A small fixture scene through the real backend with SDL's software renderer pinned, compared with
// the checked-in picture golden/fixture_scene.png within a tolerance. TEXAS_UPDATE_GOLDEN=1
// rewrites the picture (look at it before checking it in).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "support/GoldenImage.h"

using namespace eng;

namespace {

// Pictures made in code so the fixture depends on no generated art.
std::shared_ptr<Texture> pattern(int w, int h, auto fn) {
    // Four bytes per pixel in red, green, blue, alpha order, starting as zeros. fn gets a pointer
    // to one pixel's four bytes and must write no further; for the 120 x 80 gradient, pixel (1, 2)
    // starts at byte (2 * 120 + 1) * 4 = 964.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            fn(x, y, &px[(y * w + x) * 4]);
    return Texture::createFromPixels(w, h, px.data());
}

// Lays the nodes out in 750 x 1334 units, each kind in its own area, so a difference in the
// picture points to the node kind that caused it. Moving or restyling anything here changes the
// expected picture.
std::shared_ptr<Scene> fixtureScene() {
    auto scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(20, 70, 45, 255), 750, 1334), -1);

    auto gradient = pattern(120, 80, [](int x, int y, std::uint8_t* p) {
        // The factors keep the ramps inside a byte: x reaches 119 * 2 = 238 and y reaches 79 * 3 =
        // 237, so neither wraps around to dark.
        p[0] = static_cast<std::uint8_t>(x * 2);
        p[1] = static_cast<std::uint8_t>(y * 3);
        p[2] = 200;
        p[3] = (x < 12) ? 255 : 230; // an asymmetric edge shows mirroring
    });
    auto rotated = Sprite::createWithTexture(gradient);
    rotated->setPosition(200, 1150);
    rotated->setRotation(30);
    rotated->setScale(1.5f);
    rotated->setOpacity(180);
    scene->addChild(rotated);
    auto flipped = Sprite::createWithTexture(gradient);
    flipped->setFlippedX(true);
    flipped->setColor(Color3B(255, 160, 160));
    flipped->setPosition(560, 1150);
    scene->addChild(flipped);
    auto turning = Sprite::createWithTexture(gradient);
    turning->setRotation3DY(60); // the 3D flip squash: half width
    turning->setPosition(560, 980);
    scene->addChild(turning);

    auto framed = pattern(30, 30, [](int x, int y, std::uint8_t* p) {
        // The border is 6 pixels wide on all four sides of the 30 x 30 picture: columns 0 to 5 and
        // 24 to 29, and the same for rows.
        bool edge = x < 6 || y < 6 || x >= 24 || y >= 24;
        p[0] = edge ? 250 : 60;
        p[1] = edge ? 210 : 60;
        p[2] = edge ? 80 : 90;
        p[3] = 255;
    });
    auto panel = std::make_shared<Scale9Sprite>();
    panel->setSpriteFrame(SpriteFrame::wholeTexture(framed));
    // The caps are 8 pixels on each side (8 + 14 + 8 = 30), wider than the 6 pixel border, so the
    // border's corners lie wholly in the unstretched parts. At 360 x 140 the middle stretches from
    // 14 x 14 to 344 x 124.
    panel->setCapInsets(Rect(8, 8, 14, 14));
    panel->setPreferredSize(Size(360, 140));
    panel->setPosition(230, 950);
    scene->addChild(panel);

    auto checker = pattern(64, 64, [](int x, int y, std::uint8_t* p) {
        // Squares of 8 pixels: (8, 0) gives 1 + 0, odd and dark, while (8, 8) gives 1 + 1, even
        // and light.
        bool on = ((x / 8) + (y / 8)) % 2 == 0;
        p[0] = on ? 240 : 30;
        p[1] = on ? 240 : 30;
        p[2] = on ? 240 : 30;
        p[3] = 255;
    });
    auto clip = ClippingNode::create(Rect(0, 0, 200, 120));
    clip->setPosition(60, 640);
    auto big = Sprite::createWithTexture(checker);
    // 64 * 5 = 320 units a side, larger than the 200 x 120 region, so the picture shows whether
    // the clip really cuts its turned child.
    big->setScale(5);
    big->setRotation(15);
    big->setPosition(100, 60);
    clip->addChild(big);
    scene->addChild(clip);

    auto disc = pattern(100, 100, [](int x, int y, std::uint8_t* p) {
        // 49.5 is the middle of the indexes 0 to 99, which keeps the ring symmetric. Pixel (49, 7)
        // lies about 42.5 from it, between 36 and 48, and is opaque; the centre and the corners
        // stay transparent.
        float d = std::hypot(x - 49.5f, y - 49.5f);
        p[0] = p[1] = p[2] = 255;
        p[3] = (d < 48 && d > 36) ? 255 : 0;
    });
    auto ring = ProgressTimer::create(Sprite::createWithTexture(disc));
    ring->setReverseDirection(true);
    ring->setPercentage(62);
    ring->setColor(Color3B(255, 190, 0));
    ring->setScale(1.6f);
    ring->setPosition(540, 700);
    scene->addChild(ring);

    auto title = Label::createWithSystemFont("牌桌 Table 123", "WenQuanYi Micro Hei", 44);
    title->setTextColor(Color4B(255, 236, 170, 255));
    title->setPosition(375, 480);
    scene->addChild(title);
    auto wrapped =
        Label::createWithSystemFont("好牌！Nice hand, 下一把再战 see you next round", "Arial", 30,
                                    Size(420, 200), TextHAlignment::CENTER, TextVAlignment::CENTER);
    wrapped->setPosition(375, 300);
    scene->addChild(wrapped);

    // Thirteen cells of 20 pixels, where cell n holds a bar n pixels wide, so a wrong glyph shows
    // as a wrong width. Counting from '.', '0' is cell 2 and '9' is cell 11; '.' itself is cell 0
    // and stays blank.
    TextureCache::getInstance().addTexture(
        "golden_digits", pattern(13 * 20, 30, [](int x, int y, std::uint8_t* p) {
            int glyph = x / 20;
            bool bar = (x % 20) >= 4 && (x % 20) < 4 + glyph && y > 3 && y < 27;
            p[0] = 255;
            p[1] = 255;
            p[2] = 255;
            p[3] = bar ? 255 : 0;
        }));
    auto digits = Label::createWithCharMap("golden_digits", 20, 30, '.');
    digits->setString(".0123456789");
    digits->setColor(Color3B(255, 202, 14));
    digits->setScale(2);
    digits->setPosition(375, 120);
    scene->addChild(digits);
    return scene;
}

} // namespace

// 375 x 667 is half the fixture's layout size in both directions.
TEST(Golden, FixtureSceneMatchesTheCheckedInPicture) {
    golden::expectMatches(fixtureScene(), "tests/engine/render/golden/fixture_scene.png", "fixture", 375,
                          667);
}

// The comparison's slack lets through no change a person would see: the minute of a table clock at its
// size, drawn at half scale as the table's pictures are, differs in more pixels than it allows.
TEST(Golden, AClocksChangedMinuteIsADifference) {
    // Draws one clock text with a fresh renderer and reads the picture back from its PNG, so the
    // two clocks share no renderer and are compared as saved files.
    const auto drawn = [](const std::string& clock) {
        auto scene = Scene::create();
        auto label = Label::createWithSystemFont(clock, "", 20);
        label->setPosition(650, 1300);
        scene->addChild(label);
        RendererOptions options;
        options.width = 375;
        options.height = 667;
        options.headless = true;
        options.software = true;
        auto renderer = Renderer::create(options);
        EXPECT_NE(renderer, nullptr);
        renderer->render(scene);
        // substr(3) leaves the minutes, "00" or "01", which gives the two pictures separate files
        // and keeps the colon out of the name.
        const std::string path =
            std::string(std::getenv("TEXAS_BUILD_DIR")) + "/golden_clock_" + clock.substr(3) + ".png";
        EXPECT_TRUE(renderer->saveScreenshot(path));
        return golden::load(path);
    };
    const auto noon = drawn("12:00");
    const auto later = drawn("12:01");
    ASSERT_TRUE(noon && later);
    // A picture compared with itself must give zero; otherwise the count in the next check could
    // come from the comparison and not from the changed digit.
    EXPECT_EQ(golden::differingPixels(*noon, *noon), 0);
    EXPECT_GT(golden::differingPixels(*noon, *later), golden::allowedDiffering(375L * 667));
}
