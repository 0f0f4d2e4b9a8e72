// One frame of the real table view offscreen at 750 x 1334 (nine seated players in the middle of a
// hand: the turn on the board, bets in front of the seats, two pots; bench/TableScene.h), next to its
// floor measured in the same run: one full-screen texture copy. Both wait for the GPU to finish.
// Prints the ratio frame / floor of the fastest of alternating batches of both at the end.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FastestAlternating.h"
#include "TableScene.h"

#include "engine/render/Renderer.h"
#include "engine/render/SdlDrawContext.h"
#include "engine/render/TextureCache.h"

using namespace eng;

namespace {

std::unique_ptr<Renderer> g_renderer;
std::shared_ptr<GameScene> g_table;
std::shared_ptr<Texture> g_fullScreen;

// Counts the nodes of a tree (for the bench's opening line).
int countNodes(const Node& node) {
    int n = 1;
    for (const auto& child : node.getChildren()) {
        n += countNodes(*child);
    }
    return n;
}

void floorFrame() {
    SDL_Renderer* r = g_renderer->sdlRenderer();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, g_renderer->context().upload(*g_fullScreen), nullptr, nullptr);
    g_renderer->finish();
}

void tableFrame() {
    g_renderer->drawFrame(*g_table);
    g_renderer->finish();
}

void BM_FloorFullScreenCopy(benchmark::State& state) {
    for (auto _ : state)
        floorFrame();
}
BENCHMARK(BM_FloorFullScreenCopy)->Unit(benchmark::kMillisecond);

void BM_TableFrame(benchmark::State& state) {
    for (auto _ : state)
        tableFrame();
}
BENCHMARK(BM_TableFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    tablebench::useResources();
    g_renderer = Renderer::create({750, 1334, true, false});
    if (!g_renderer || !tablebench::configure())
        return 1;
    const auto schema = tablebench::importSchema();
    if (!schema || !tablebench::applyEntry(*schema))
        return 1;
    tablebench::buildTable(g_table);
    // Let the delayed pieces of the entry (the information row) and the turn ring settle.
    for (int i = 0; i < 30; ++i)
        Director::getInstance()->tick(1.f / 30);
    std::printf("render_bench: the table view of 9 seats mid-hand, %d nodes\n", countNodes(*g_table));
    g_fullScreen = TextureCache::getInstance().addImage("game/bg/table_felt.png");
    tableFrame(); // labels rasterise and textures upload on the first frame
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const auto best = bench::fastestAlternating(20, 5, tableFrame, floorFrame);
    std::printf(
        "render_bench: renderer %s; table frame %.3f ms, floor (full-screen copy) %.3f ms, ratio %.1f\n",
        g_renderer->driverName().c_str(), best.work * 1e3, best.floor * 1e3, best.ratio());
    g_table.reset();
    g_fullScreen.reset();
    Director::getInstance()->reset();
    g_renderer.reset();
    benchmark::Shutdown();
    return 0;
}
