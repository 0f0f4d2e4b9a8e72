// One engine frame of 10,000 nodes, each running for ever a chain of a move, a fade out, a move back
// and a fade in, each eased in and out with a sine, against its floor: the same tweens (the same
// moves and fades with the same ease, started from the values at each step's start) over a flat
// array of plain records. Prints both per node and their ratio, from the fastest of alternating
// batches of both.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "FastestAlternating.h"

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace {

constexpr int kNodes = 10000;
constexpr float kDt = 1.f / 60.f;
constexpr float kStep = 0.25f; // each of the four tweens
constexpr float kPi = 3.14159265358979323846f;

std::shared_ptr<eng::ActionInterval> eased(std::shared_ptr<eng::ActionInterval> a) {
    return eng::EaseSineInOut::create(std::move(a));
}

// The engine's scene of kNodes animated nodes, made once.
std::shared_ptr<eng::Scene> g_scene;

void buildScene() {
    auto* dir = eng::Director::getInstance();
    dir->reset();
    g_scene = eng::Scene::create();
    dir->runWithScene(g_scene);
    for (int i = 0; i < kNodes; ++i) {
        auto n = eng::Node::create();
        n->setPosition(static_cast<float>(i % 750), static_cast<float>(i % 1334));
        g_scene->addChild(n);
        // Forever, so that every measured frame is a frame in the middle of the chain.
        n->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eased(eng::MoveBy::create(kStep, {10.f, 5.f})), eased(eng::FadeOut::create(kStep)),
            eased(eng::MoveBy::create(kStep, {-10.f, -5.f})), eased(eng::FadeIn::create(kStep)))));
    }
}

void tickFrame() {
    eng::Director::getInstance()->tick(kDt);
}

void BM_CoreTick(benchmark::State& state) {
    for (auto _ : state) {
        tickFrame();
    }
    benchmark::DoNotOptimize(g_scene->getChildren().back()->getPositionX());
    state.counters["ns_per_node"] =
        benchmark::Counter(static_cast<double>(kNodes),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CoreTick)->Unit(benchmark::kMicrosecond);

// The floor: the same four eased tweens per node, over plain records in one array.
struct Tween {
    float x, y;         // position
    float opacity;      // 0 to 255
    float fromX, fromY; // the values at the running step's start
    float fromOpacity;
    double elapsed = 0; // within the one-second cycle
    int step = -1;      // the running tween, 0 to 3
};

std::vector<Tween> g_tweens;

void buildTweens() {
    g_tweens.assign(kNodes, Tween{});
    for (int i = 0; i < kNodes; ++i) {
        g_tweens[i].x = static_cast<float>(i % 750);
        g_tweens[i].y = static_cast<float>(i % 1334);
        g_tweens[i].opacity = 255.f;
    }
}

void floorFrame() {
    for (Tween& t : g_tweens) {
        t.elapsed += kDt;
        if (t.elapsed >= 4 * kStep) {
            t.elapsed -= 4 * kStep;
        }
        const int step = std::min(3, static_cast<int>(t.elapsed / kStep));
        if (step != t.step) {
            t.step = step;
            t.fromX = t.x;
            t.fromY = t.y;
            t.fromOpacity = t.opacity;
        }
        const float local = static_cast<float>((t.elapsed - step * kStep) / kStep);
        const float e = -0.5f * (std::cos(kPi * local) - 1.f);
        switch (step) {
        case 0:
            t.x = t.fromX + 10.f * e;
            t.y = t.fromY + 5.f * e;
            break;
        case 1:
            t.opacity = t.fromOpacity * (1.f - e);
            break;
        case 2:
            t.x = t.fromX - 10.f * e;
            t.y = t.fromY - 5.f * e;
            break;
        default:
            t.opacity = t.fromOpacity + (255.f - t.fromOpacity) * e;
            break;
        }
    }
    benchmark::DoNotOptimize(g_tweens.data());
    benchmark::ClobberMemory();
}

void BM_FloorFlatTweens(benchmark::State& state) {
    for (auto _ : state) {
        floorFrame();
    }
    state.counters["ns_per_node"] =
        benchmark::Counter(static_cast<double>(kNodes),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FloorFlatTweens)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    buildScene();
    buildTweens();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const auto best = bench::fastestAlternating(40, 10, tickFrame, floorFrame);
    std::printf("engine core tick: %.2f ns per node; floor (the same tweens over a flat array): %.2f ns per "
                "node; ratio %.1f\n",
                best.work * 1e9 / kNodes, best.floor * 1e9 / kNodes, best.ratio());
    g_scene.reset();
    eng::Director::getInstance()->reset();
    benchmark::Shutdown();
    return 0;
}
