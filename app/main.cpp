// The desktop executable `texas`. For now it runs the engine's frame loop in real time on a small
// scene for a short while and says what the build can do so far.
//   --headless            no window (the default until the renderer is hooked in)
//   --run-seconds S       how long to run the frame loop (default 1)
//   --screenshot-dir DIR  accepted; screenshots come with the renderer
//   --hands N             accepted; hands come with the table
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/render/DemoScene.h"
#include "engine/render/Renderer.h"
#include "engine/services/FileUtils.h"
#include "TexasApi/TexasApi.h"

namespace {

struct Options {
    double runSeconds = 1.0;
    bool headless = false;
    std::string screenshotDir;
    int hands = 0;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--run-seconds") {
            o.runSeconds = std::atof(value().c_str());
        } else if (a == "--screenshot-dir") {
            o.screenshotDir = value();
        } else if (a == "--hands") {
            o.hands = std::atoi(value().c_str());
        } else {
            std::fprintf(stderr, "texas: ignoring option %s\n", a.c_str());
        }
    }
    if (!(o.runSeconds > 0.0)) {
        o.runSeconds = 1.0;
    }
    return o;
}

bool runClient(const Options& opt, eng::FrameLoop& loop, eng::Renderer* renderer);

} // namespace

int main(int argc, char** argv) {
    Options opt = parse(argc, argv);
    auto* dir = eng::Director::getInstance();
    auto scene = eng::Scene::create();
    dir->runWithScene(scene);

    auto card = eng::Node::create();
    card->setContentSize({120.f, 168.f});
    card->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
    card->setPosition(375.f, 667.f);
    scene->addChild(card);
    int flips = 0;
    card->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::FlipY3D::create(0.15f, 0.f, 90.f), eng::FlipY3D::create(0.15f, -90.f, 0.f),
        eng::EaseBackOut::create(eng::MoveBy::create(0.2f, {0.f, 40.f})), eng::FadeTo::create(0.1f, 128),
        eng::FadeIn::create(0.1f), eng::CallFunc::create([&flips] { ++flips; }))));

    eng::FrameLoop loop;
    unsigned long long frames = loop.run(opt.runSeconds);
    std::printf("texas: engine core frame loop ran %llu frames in %.2f s of engine time (%s)\n", frames,
                dir->getTotalTime(), opt.headless ? "headless" : "no renderer yet");
    std::printf(
        "texas: a card node flipped about its vertical axis %d times; card at (%.0f, %.0f), opacity %d\n",
        flips, card->getPositionX(), card->getPositionY(), card->getOpacity());
    std::printf(
        "texas: so far: scene graph, timed and eased actions, scheduler, touch and back-key dispatch; "
        "no table, renderer or server yet\n");
    auto renderer = eng::Renderer::create({750, 1334, opt.headless, false});
    // The demo table until the client draws its own: shown in a window, or drawn offscreen and saved.
    if (renderer) {
        auto demo = eng::DemoScene::build();
        dir->runWithScene(demo);
        loop.setFrameCallback([&](float) {
            if (!renderer->pumpEvents())
                loop.stop();
            renderer->render(demo);
        });
        loop.run(opt.headless ? 0.2 : opt.runSeconds);
        if (!opt.screenshotDir.empty())
            renderer->saveScreenshot(opt.screenshotDir + "/demo_table.png");
    }
    const bool started = runClient(opt, loop, renderer.get());
    dir->reset();
    return started ? 0 : 1;
}

namespace {

// The client's entry: every module in the fixed order, the scene with its root layers and the module
// registry, and the loading screen; the frame loop then runs under the entry's error trap.
bool runClient(const Options& opt, eng::FrameLoop& loop, eng::Renderer* renderer) {
    eng::FileUtils::getInstance().setResourceRoots({TEXAS_SOURCE_ROOT, TEXAS_BUILD_ROOT});
    if (!TexasApi::run()) {
        std::fprintf(stderr, "texas: start-up failed\n");
        return false;
    }
    loop.setFrameCallback([&](float) {
        if (renderer) {
            if (!renderer->pumpEvents())
                loop.stop();
            renderer->render(eng::Director::getInstance()->getRunningScene());
        }
    });
    double left = opt.runSeconds;
    // Each escaped error is reported and the loop goes on; a loop that fails every frame gives up.
    for (int errors = 0; left > 0 && errors < 100; ++errors) {
        const double before = eng::Director::getInstance()->getTotalTime();
        if (TexasApi::guard([&] { loop.run(left); })) {
            break;
        }
        left -= eng::Director::getInstance()->getTotalTime() - before;
    }
    if (renderer && !opt.screenshotDir.empty())
        renderer->saveScreenshot(opt.screenshotDir + "/loading_screen.png");
    std::printf("texas: client entry ran; loading screen %s\n",
                opt.screenshotDir.empty() ? "shown" : (opt.screenshotDir + "/loading_screen.png").c_str());
    return true;
}

} // namespace
