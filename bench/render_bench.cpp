// One frame of a table-like scene (250 sprites, 60 labels, 9 countdown rings) offscreen at
// 750 x 1334, next to its floor measured in the same run: one full-screen texture copy. Both wait
// for the GPU to finish. Prints the ratio frame / floor at the end.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/RenderPaths.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlDrawContext.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

using namespace eng;

namespace {

std::unique_ptr<Renderer> g_renderer;
std::shared_ptr<Scene> g_table;
std::shared_ptr<Texture> g_fullScreen;

std::shared_ptr<Scene> buildTable() {
    auto scene = Scene::create();
    int sprites = 0, labels = 0;
    auto sprite = [&](const std::string& image, float x, float y, float rot = 0, float scale = 1) {
        auto s = Sprite::create(image);
        s->setPosition(x, y);
        s->setRotation(rot);
        s->setScale(scale);
        s->setOpacity(rot != 0 ? 230 : 255);
        scene->addChild(s);
        ++sprites;
    };
    auto label = [&](const std::string& text, float x, float y, float size) {
        auto l = Label::createWithSystemFont(text, "WenQuanYi Micro Hei", size);
        l->setPosition(x, y);
        scene->addChild(l, 2);
        ++labels;
    };
    sprite("game/bg/table_felt.png", 375, 667);
    const char* board[5] = {"game/poker/poker_h01.png", "game/poker/poker_r13.png",
                            "game/poker/poker_f10.png", "game/poker/poker_m07.png",
                            "game/poker/poker_r05.png"};
    for (int i = 0; i < 5; ++i)
        sprite(board[i], 375 + (i - 2) * 112.f, 720, 0, 0.85f);
    const float seatX[9] = {375, 90, 90, 90, 250, 500, 660, 660, 660};
    const float seatY[9] = {230, 420, 700, 980, 1150, 1150, 980, 700, 420};
    for (int k = 0; k < 9; ++k) {
        float x = seatX[k], y = seatY[k];
        sprite("game/head/avatar_0" + std::to_string(k % 8 + 1) + ".png", x, y, 0, 0.7f);
        sprite("game/seat/head_frame.png", x, y);
        sprite("game/poker/poker_h1" + std::to_string(k % 3 + 1) + ".png", x - 20, y - 40, -8, 0.3f);
        sprite("game/poker/res002.png", x + 20, y - 40, 8, 0.3f);
        for (int c = 0; c < 20; ++c)
            sprite("game/chip/chip_" + std::to_string(c % 10 + 1) + ".png", x + (c / 5) * 30 - 45,
                   y + 90 + (c % 5) * 4);
        sprite("game/chip/gold_bg.png", x, y - 70);
        sprite("game/icon/allin.png", x, y + 60, 0, 0.6f);
        sprite("game/icon/double_small_poker.png", x + 50, y - 20);
        label("玩家" + std::to_string(k + 1) + " Player", x, y + 60, 20);
        label(std::to_string(12000 + k * 731), x, y - 70, 20);
        label("跟注 Call", x, y + 30, 18);
        label("+" + std::to_string(500 * k), x, y - 100, 22);
        label("同花 Flush", x, y - 120, 18);
        label(std::to_string(15 - k), x, y, 30);
        auto ring = ProgressTimer::create(Sprite::create("game/timer/res001.png"));
        ring->setReverseDirection(true);
        ring->setPercentage(10.f + k * 10);
        ring->setColor(Color3B(255, static_cast<std::uint8_t>(250 - k * 25), 0));
        ring->setPosition(x, y);
        scene->addChild(ring, 1);
    }
    sprite("game/icon/dealer.png", 200, 300);
    for (int i = 0; i < 6; ++i)
        label("底池 Pot: 12,500 · 盲注 50/100", 375, 860 - i * 30.f, 20);
    std::printf("render_bench: table scene of %d sprites, %d labels, 9 rings\n", sprites, labels);
    return scene;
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

double msPerFrame(void (*frame)(), int n) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i)
        frame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / n;
}

} // namespace

int main(int argc, char** argv) {
    // The generated art sits in <build>/res, beside the bench folder.
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (!ec)
        RenderPaths::addRoot((exe.parent_path().parent_path() / "res").string());
    g_renderer = Renderer::create({750, 1334, true, false});
    if (!g_renderer)
        return 1;
    g_table = buildTable();
    g_fullScreen = TextureCache::getInstance().addImage("game/bg/table_felt.png");
    tableFrame(); // labels rasterise and textures upload on the first frame
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    double floorMs = msPerFrame(floorFrame, 60), frameMs = msPerFrame(tableFrame, 60);
    std::printf(
        "render_bench: renderer %s; table frame %.3f ms, floor (full-screen copy) %.3f ms, ratio %.1f\n",
        g_renderer->driverName().c_str(), frameMs, floorMs, frameMs / floorMs);
    g_table.reset();
    g_fullScreen.reset();
    g_renderer.reset();
    benchmark::Shutdown();
    return 0;
}
