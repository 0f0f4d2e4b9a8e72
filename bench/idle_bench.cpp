// An entered nine-seat table between hands with nothing moving, run by the application's own frame
// loop in real time for 10 s, drawn offscreen at 750 x 1334 only when the picture changed (what the
// client does), against the same 10 s with a frame drawn every frame at 60 a second (what it did
// before the table learned to sleep). Prints the frames drawn, the loop's frames and the process's CPU
// seconds of each (user + system, every thread: the renderer's too), and their ratio.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include "TableScene.h"

#include "engine/core/FrameLoop.h"
#include "engine/render/Renderer.h"

using namespace eng;

namespace {

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

struct Run {
    unsigned long long drawn = 0;
    unsigned long long frames = 0;
    double cpu = 0;
};

Run runFor(Renderer& renderer, const std::shared_ptr<GameScene>& scene, double seconds, bool forced) {
    FrameLoop loop;
    loop.setWaiter([&renderer](double s) { renderer.waitForEvents(s); });
    if (forced) {
        // Always due: the loop never sleeps, as it ran before it could.
        loop.addWakeSource([] { return 0.0; });
    }
    loop.setFrameCallback([&](float) {
        renderer.pumpEvents();
        if (forced) {
            renderer.render(scene);
        } else {
            renderer.renderIfChanged(scene);
        }
    });
    const auto drawnBefore = renderer.framesDrawn();
    const double cpu0 = cpuSeconds();
    Run r;
    r.frames = loop.run(seconds);
    r.cpu = cpuSeconds() - cpu0;
    r.drawn = renderer.framesDrawn() - drawnBefore;
    return r;
}

} // namespace

int main(int argc, char** argv) {
    // The seconds of each run may be given; anything else (a benchmark library flag) keeps 10.
    const double given = argc > 1 ? std::atof(argv[1]) : 0.0;
    const double seconds = given > 0.0 ? given : 10.0;
    tablebench::useResources();
    auto renderer = Renderer::create({750, 1334, true, false});
    if (!renderer || !tablebench::configure()) {
        return 1;
    }
    const auto schema = tablebench::importSchema();
    if (!schema || !tablebench::applyEntry(*schema, tablebench::betweenHandsEntry())) {
        return 1;
    }
    std::shared_ptr<GameScene> scene;
    tablebench::buildTable(scene);
    // The entry's own animations (seats coming in, the information row) run out first.
    runFor(*renderer, scene, 3.0, false);
    const Run idle = runFor(*renderer, scene, seconds, false);
    const Run forced = runFor(*renderer, scene, seconds, true);
    std::printf("idle_bench: renderer %s; %.0f s of a nine-seat table between hands\n",
                renderer->driverName().c_str(), seconds);
    std::printf("idle_bench: drawn when changed: %llu frames drawn (%.2f a second) in %llu loop frames, "
                "%.3f CPU s (%.2f%% of a core)\n",
                idle.drawn, idle.drawn / seconds, idle.frames, idle.cpu, idle.cpu / seconds * 100);
    std::printf("idle_bench: drawn every frame: %llu frames drawn (%.2f a second), %.3f CPU s (%.2f%% of a "
                "core)\n",
                forced.drawn, forced.drawn / seconds, forced.cpu, forced.cpu / seconds * 100);
    std::printf("idle_bench: CPU ratio idle / forced %.3f (%.1f%%)\n",
                forced.cpu > 0 ? idle.cpu / forced.cpu : 0.0,
                forced.cpu > 0 ? idle.cpu / forced.cpu * 100 : 0.0);
    scene.reset();
    Director::getInstance()->reset();
    renderer.reset();
    return 0;
}
