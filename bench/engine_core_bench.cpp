// One engine frame of 10,000 nodes, each running for ever a chain of a move, a fade out, a move back
// and a fade in, each eased in and out with a sine, against its floor: the same tweens (the same
// moves and fades with the same ease, started from the values at each step's start) over a flat
// array of plain records. Prints both per node and their ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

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

void BM_CoreTick(benchmark::State& state) {
    auto* dir = eng::Director::getInstance();
    dir->reset();
    auto scene = eng::Scene::create();
    dir->runWithScene(scene);
    for (int i = 0; i < kNodes; ++i) {
        auto n = eng::Node::create();
        n->setPosition(static_cast<float>(i % 750), static_cast<float>(i % 1334));
        scene->addChild(n);
        // Forever, so that every measured frame is a frame in the middle of the chain.
        n->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eased(eng::MoveBy::create(kStep, {10.f, 5.f})), eased(eng::FadeOut::create(kStep)),
            eased(eng::MoveBy::create(kStep, {-10.f, -5.f})), eased(eng::FadeIn::create(kStep)))));
    }
    for (auto _ : state) {
        dir->tick(kDt);
    }
    benchmark::DoNotOptimize(scene->getChildren().back()->getPositionX());
    state.counters["ns_per_node"] =
        benchmark::Counter(static_cast<double>(kNodes),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    dir->reset();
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

void BM_FloorFlatTweens(benchmark::State& state) {
    std::vector<Tween> tweens(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        tweens[i].x = static_cast<float>(i % 750);
        tweens[i].y = static_cast<float>(i % 1334);
        tweens[i].opacity = 255.f;
    }
    for (auto _ : state) {
        for (Tween& t : tweens) {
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
        benchmark::DoNotOptimize(tweens.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_node"] =
        benchmark::Counter(static_cast<double>(kNodes),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FloorFlatTweens)->Unit(benchmark::kMicrosecond);

// Remembers each benchmark's time per iteration so main can print the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
                nsPerIteration[r.benchmark_name()] =
                    r.real_accumulated_time * 1e9 / static_cast<double>(r.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nsPerIteration;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto tickIt = reporter.nsPerIteration.find("BM_CoreTick");
    auto floorIt = reporter.nsPerIteration.find("BM_FloorFlatTweens");
    if (tickIt != reporter.nsPerIteration.end() && floorIt != reporter.nsPerIteration.end()) {
        double tick = tickIt->second / kNodes, floor = floorIt->second / kNodes;
        std::printf("engine core tick: %.2f ns per node; floor (the same tweens over a flat array): %.2f ns "
                    "per node; "
                    "ratio %.1f\n",
                    tick, floor, floor > 0.0 ? tick / floor : 0.0);
    }
    benchmark::Shutdown();
    return 0;
}
