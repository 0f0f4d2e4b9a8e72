// Start-up to the first table frame, without a network: the schema imported, the configuration
// (resource and text tables, stores, the desk's room), the own entry's answer applied to the desk
// model, the table view built for it and drawn once, offscreen at 750 x 1334. Its floor, measured in
// the same run: the schema import plus the table layout's load alone. Images are read from disk again
// in every round of both (the texture cache is emptied), as at a real start. Prints the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "FastestAlternating.h"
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
    const auto best = bench::fastestAlternating(30, 1, startToFirstFrame, schemaAndLayout);
    std::printf("table_startup_bench: renderer %s; start-up to the first table frame %.3f ms, floor (schema "
                "import + table layout load) %.3f ms, ratio %.1f\n",
                g_renderer->driverName().c_str(), best.work * 1e3, best.floor * 1e3, best.ratio());
    Director::getInstance()->reset();
    g_renderer.reset();
    benchmark::Shutdown();
    return 0;
}
