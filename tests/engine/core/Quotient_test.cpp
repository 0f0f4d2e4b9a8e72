#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/action/ActionPool.h"
#include "engine/core/math/Quotient.h"

using namespace eng;

namespace {

// The frame's quotients must be the very floats the division gives, so that chains land on the same
// values as before.
void expectSame(double x, double d) {
    const float want = static_cast<float>(x / d);
    const float got = quotientToFloat(x, d, 1.0 / d);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(want), std::bit_cast<std::uint32_t>(got)) << x << " / " << d;
}

TEST(Quotient, EqualsTheDivisionRoundedToFloat) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> durations(1e-3, 30.0);
    std::uniform_real_distribution<double> part(-0.1, 1.1);
    for (int i = 0; i < 200000; ++i) {
        const double d = durations(rng);
        expectSame(part(rng) * d, d);
    }
    // Frame times accumulated in float steps, as the actions do.
    for (double d : {0.25, 1.0 / 3.0, 0.7, 2.5, 1.0}) {
        double elapsed = 0.0;
        for (int i = 0; i < 2000; ++i) {
            elapsed += 1.f / 60.f;
            expectSame(std::fmod(elapsed, d), d);
        }
    }
}

TEST(Quotient, MidpointsAndEdgesGoTheExactWay) {
    // Dividends whose quotient lies on or beside the midpoint between two floats: there the plain
    // product by the reciprocal rounds the other way now and then.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> floats(0.f, 1.f);
    int productWouldDiffer = 0;
    for (double d : {3.0, 7.0, 0.1, 0.7, 1.0 / 3.0, 2.5}) {
        for (int i = 0; i < 20000; ++i) {
            const float f = floats(rng);
            const double mid = (static_cast<double>(f) + static_cast<double>(std::nextafter(f, 2.f))) / 2.0;
            for (int k = -2; k <= 2; ++k) {
                const double x = mid * d + k * std::ldexp(mid * d, -52);
                productWouldDiffer += static_cast<float>(x * (1.0 / d)) != static_cast<float>(x / d);
                expectSame(x, d);
            }
        }
        for (double x : {0.0, -0.0, d, -d * 1e-3, 1e-45 * d, 1e-300}) {
            expectSame(x, d);
        }
    }
    EXPECT_GT(productWouldDiffer, 0);
}

TEST(ActionPool, SlotsAreReusedAndLargeRequestsGoToTheHeap) {
    void* a = ActionPool::allocate(72, 8);
    ActionPool::deallocate(a, 72, 8);
    void* b = ActionPool::allocate(80, 8); // the same class of whole lines
    EXPECT_EQ(a, b);
    void* c = ActionPool::allocate(80, 8);
    EXPECT_NE(b, c);
    ActionPool::deallocate(b, 80, 8);
    ActionPool::deallocate(c, 80, 8);
    void* big = ActionPool::allocate(ActionPool::MAX_SLOT + 1, 8);
    void* aligned = ActionPool::allocate(64, 64);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % 64, 0u);
    ActionPool::deallocate(big, ActionPool::MAX_SLOT + 1, 8);
    ActionPool::deallocate(aligned, 64, 64);
}

TEST(ActionPool, EveryActionStartsACacheLine) {
    // Actions of several sizes (one line, two, three) made in turn, some inside others, and one made
    // again in a freed slot: each object, behind its shared count, starts a line.
    std::vector<std::shared_ptr<Action>> made;
    for (int i = 0; i < 12; ++i) {
        made.push_back(MoveBy::create(1.f, {1.f, 0.f}));
        made.push_back(EaseSineInOut::create(FadeOut::create(1.f)));
        made.push_back(Sequence::create(DelayTime::create(1.f), FadeIn::create(1.f)));
        made.push_back(RepeatForever::create(RotateBy::create(1.f, 90.f)));
    }
    made.erase(made.begin() + 5);
    made.push_back(ScaleTo::create(1.f, 2.f));
    for (const auto& a : made) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a.get()) % ActionPool::LINE, 0u);
    }
}

} // namespace
