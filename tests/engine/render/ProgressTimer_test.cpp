// Radial progress: the visible sector at 0, 50 and 100 %, clockwise and reversed, as polygon and
// as drawn pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/ProgressTimer.h"
#include "engine/render/RenderTexture.h"

using namespace eng;

namespace {

std::shared_ptr<Texture> whiteSquare(int n) {
    std::vector<std::uint8_t> px(n * n * 4, 255);
    return Texture::createFromPixels(n, n, px.data());
}

float polygonArea(const std::vector<Vec2>& fan) {
    float a = 0;
    for (std::size_t k = 1; k + 1 < fan.size(); ++k) {
        Vec2 u = fan[k] - fan[0], v = fan[k + 1] - fan[0];
        a += std::fabs(u.x * v.y - u.y * v.x) / 2;
    }
    return a;
}

} // namespace

TEST(ProgressTimer, RadialSectorAtZeroHalfAndFull) {
    auto p = ProgressTimer::create(Sprite::createWithTexture(whiteSquare(40)));
    struct Case {
        float percent;
        bool reverse;
        float area;
        float meanX; // mean x of the polygon's outer points: which half is shown
    };
    const Case cases[] = {{0, false, 0, 0},       {50, false, 800, 40},  {50, true, 800, 0},
                          {100, false, 1600, -1}, {100, true, 1600, -1}, {25, false, 400, -1},
                          {-5, false, 0, 0},      {130, false, 1600, -1}};
    for (const Case& c : cases) {
        p->setReverseDirection(c.reverse);
        p->setPercentage(c.percent);
        auto fan = p->visiblePolygon();
        EXPECT_NEAR(polygonArea(fan), c.area, 0.5f) << c.percent << (c.reverse ? " reversed" : "");
        if (c.meanX >= 0 && c.area > 0) {
            float far = fan[2].x; // the first boundary point after twelve o'clock
            EXPECT_NEAR(far, c.meanX, 0.01f) << c.percent << (c.reverse ? " reversed" : "");
        }
    }
    p->setPercentage(130);
    EXPECT_FLOAT_EQ(p->getPercentage(), 100.f);
}

TEST(ProgressTimer, DrawsOnlyTheSector) {
    auto rt = RenderTexture::create(40, 40);
    ASSERT_NE(rt, nullptr);
    auto p = ProgressTimer::create(Sprite::createWithTexture(whiteSquare(40)));
    p->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    auto alphaAt = [&](int x, int y) { return rt->pixel(x, y) & 0xff; };
    // Clockwise half: the right half is lit, the left half empty.
    p->setPercentage(50);
    rt->render(*p);
    EXPECT_EQ(alphaAt(30, 20), 255u);
    EXPECT_EQ(alphaAt(10, 20), 0u);
    // Reversed half: the other way round.
    rt->clear(Color4B(0, 0, 0, 0));
    p->setReverseDirection(true);
    rt->render(*p);
    EXPECT_EQ(alphaAt(30, 20), 0u);
    EXPECT_EQ(alphaAt(10, 20), 255u);
    // 0 % draws nothing, 100 % everything.
    rt->clear(Color4B(0, 0, 0, 0));
    p->setPercentage(0);
    rt->render(*p);
    EXPECT_EQ(alphaAt(20, 30), 0u);
    p->setPercentage(100);
    rt->render(*p);
    for (auto [x, y] : {std::pair{3, 3}, {36, 3}, {3, 36}, {36, 36}})
        EXPECT_EQ(alphaAt(x, y), 255u) << x << "," << y;
}
