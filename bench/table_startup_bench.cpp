// Start-up to the first table frame, without a network: the schema imported, the configuration
// (resource and text tables, stores, the desk's room), the own entry's answer applied to the desk
// model, the table view built for it and drawn once, offscreen at 750 x 1334. Its floor, measured in
// the same run: the schema import plus the table layout's load alone. Images are read from disk again
// in every round of both (the texture cache is emptied), as at a real start. Prints the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

#include "TableScene.h"

#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

using namespace eng;

namespace {

std::unique_ptr<Renderer> g_renderer;

void fresh() {
    Director::getInstance()->reset();
    TextureCache::getInstance().removeAll();
}

bool startToFirstFrame() {
    fresh();
    const auto schema = tablebench::importSchema();
    if (!schema || !tablebench::configure() || !tablebench::applyEntry(*schema)) {
        return false;
    }
    std::shared_ptr<GameScene> scene;
    tablebench::buildTable(scene);
    g_renderer->drawFrame(*scene);
    g_renderer->finish();
    return true;
}

bool schemaAndLayout() {
    fresh();
    const auto schema = tablebench::importSchema();
    const auto layout = ui::LayoutLoader::load(GameRes::path("gameViewJson"));
    return schema && layout;
}

void BM_SchemaAndLayout(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(schemaAndLayout());
}
BENCHMARK(BM_SchemaAndLayout)->Unit(benchmark::kMillisecond);

void BM_StartToFirstTableFrame(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(startToFirstFrame());
}
BENCHMARK(BM_StartToFirstTableFrame)->Unit(benchmark::kMillisecond);

// The fastest of alternating rounds of both, so that other work on a shared machine weighs on both
// alike.
std::pair<double, double> fastestAlternating(int rounds) {
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    double start = 1e300, floor = 1e300;
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = Clock::now();
        startToFirstFrame();
        const auto t1 = Clock::now();
        schemaAndLayout();
        const auto t2 = Clock::now();
        start = std::min(start, ms(t0, t1));
        floor = std::min(floor, ms(t1, t2));
    }
    return {start, floor};
}

} // namespace

int main(int argc, char** argv) {
    tablebench::useResources();
    g_renderer = Renderer::create({750, 1334, true, false});
    // The layout's key comes from the resource table; the first rounds warm the font cache.
    if (!g_renderer || !tablebench::configure() || !startToFirstFrame() || !schemaAndLayout()) {
        std::fprintf(stderr, "table_startup_bench: the table could not be built\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const auto [startMs, floorMs] = fastestAlternating(30);
    std::printf("table_startup_bench: renderer %s; start-up to the first table frame %.3f ms, floor (schema "
                "import + table layout load) %.3f ms, ratio %.1f\n",
                g_renderer->driverName().c_str(), startMs, floorMs, startMs / floorMs);
    Director::getInstance()->reset();
    g_renderer.reset();
    benchmark::Shutdown();
    return 0;
}
