// One engine frame of 10,000 nodes, each running a chain of moves and fades, against the floor of
// a plain loop that updates the same number of float pairs. Prints both per node and their ratio.
#include <benchmark/benchmark.h>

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
        n->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::MoveBy::create(0.25f, {10.f, 5.f}), eng::FadeOut::create(0.25f),
                                  eng::MoveBy::create(0.25f, {-10.f, -5.f}), eng::FadeIn::create(0.25f))));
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

void BM_FloorFloatPairs(benchmark::State& state) {
    std::vector<float> xy(2 * kNodes), dxy(2 * kNodes);
    for (int i = 0; i < 2 * kNodes; ++i) {
        xy[i] = static_cast<float>(i);
        dxy[i] = static_cast<float>(i % 7) - 3.f;
    }
    for (auto _ : state) {
        for (int i = 0; i < 2 * kNodes; i += 2) {
            xy[i] += dxy[i] * kDt;
            xy[i + 1] += dxy[i + 1] * kDt;
        }
        benchmark::DoNotOptimize(xy.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_node"] =
        benchmark::Counter(static_cast<double>(kNodes),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FloorFloatPairs)->Unit(benchmark::kMicrosecond);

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
    auto floorIt = reporter.nsPerIteration.find("BM_FloorFloatPairs");
    if (tickIt != reporter.nsPerIteration.end() && floorIt != reporter.nsPerIteration.end()) {
        double tick = tickIt->second / kNodes, floor = floorIt->second / kNodes;
        std::printf("engine core tick: %.2f ns per node; floor (float pairs): %.3f ns per node; ratio %.1f\n",
                    tick, floor, floor > 0.0 ? tick / floor : 0.0);
    }
    benchmark::Shutdown();
    return 0;
}
