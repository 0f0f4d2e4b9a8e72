// The desktop executable `texas`: the client on the desktop stub of the platform bridge.
//   texas [--settings FILE] [--headless] [--run-seconds S] [--screenshot-dir DIR]
//         [--play-hands N [--play-seed S] [--visit LIST] [--scenario FILE]] [--fixed-step DT]
//         [--check-options] [--check-window]
//   --settings FILE       the development settings (server addresses, test account, signing key);
//                         default res/dev-settings.json
//   --headless            no window: frames are drawn offscreen
//   --run-seconds S       run the frame loop in real time for S seconds, then exit 0 (default: until
//                         the window closes)
//   --screenshot-dir DIR  save loading_screen.png (saved again with the progress bar half-way when a
//                         hot update runs) and, a second after the desk is entered, desk_entered.png
//                         (the table with the seated players) there
//   --play-hands N        take a seat and play N hands through the table's own buttons (PlayHands:
//                         injected touches on the sit-down button, the buy-in popup's OK and the own
//                         action bar), saving handNN_<street>.png at each street and settlement into
//                         the screenshot folder; exits once N hands are settled (0) or when the road is
//                         blocked (1). --run-seconds is then an upper limit (default 90 s a hand + 60 s)
//   --play-seed S         the seed of the seat and action choices (default 1)
//   --visit LIST          from the first own result on, take these visits of the table in order (comma
//                         separated, or "all": every known visit that needs no scenario), each
//                         writing its named screenshots (app/driver/visits/VisitTable); needs
//                         --play-hands
//   --scenario FILE       the scenario the server plays (its JSON file): its "play" block goes to
//                         the visits
//   --check-options       check the options (visits, scenario file), then exit 0 without starting
//   --check-window        exit 0 when a window can be opened on the display, else 1 with a line
//                         saying why
//   --fixed-step DT       each frame moves the engine clock (and the client's wall clock) on by DT
//                         seconds at once, waiting for nothing but the socket's next delivery (at most
//                         5 ms a frame) and, while a request sent less than 3 s of real time ago
//                         waits for its answer, for that answer with the clock standing still (a busy
//                         server is not timed out by a clock running ahead of it); frames are drawn
//                         only for screenshots, by the software renderer, without a window. For
//                         tests: no real time is waited for, and --run-seconds counts engine seconds
// The log goes to stdout; the lines starting "texas:" say what the client reached. An error in a
// frame-loop callback is reported and the run goes on; the exit code is non-zero when start-up failed
// or any error was reported; 2 for bad options (an unknown visit, --visit without --play-hands, a
// scenario file that cannot be read), with the list of known visits.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TexasApi/TexasApi.h"
#include "app/driver/PlayHands.h"
#include "app/driver/visits/AllInVisit.h"
#include "app/driver/visits/VisitTable.h"
#include "cache/Cache.h"
#include "cache/Desk.h"
#include "engine/core/Director.h"
#include "engine/core/ErrorTrap.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "framework/Ko.h"
#include "modules/ModuleManager.h"
#include "modules/game/GameController.h"
#include "modules/game/GameView.h"
#include "modules/game/components/user/User.h"
#include "native/ferry/ScriptFerry.h"
#include "native/konative/KoNative.h"
#include "platform/windows/DevSettings.h"
#include "platform/windows/WindowsPlatform.h"
#include "update/UpdateManager.h"

namespace {

struct Options {
    double runSeconds = 0; // 0: until the window closes
    bool headless = false;
    std::string screenshotDir;
    std::string settings;
    int playHands = 0;
    uint32_t playSeed = 1;
    float fixedStep = 0;
    std::string visitList;
    std::vector<std::string> visits;
    std::string scenario;
    // The scenario's "play" block; null without a scenario.
    nlohmann::json play;
    bool checkOnly = false;
    bool checkWindow = false;
};

bool positive(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == '\0' && out > 0;
}

// A bad visit or scenario: says why, then which visits there are.
bool badDriverOption(const std::string& why) {
    std::fprintf(stderr, "texas: %s\n%s", why.c_str(), VisitTable::known().c_str());
    return false;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--run-seconds" && hasValue) {
            o.runSeconds = std::atof(argv[++i]);
        } else if (a == "--screenshot-dir" && hasValue) {
            o.screenshotDir = argv[++i];
        } else if (a == "--settings" && hasValue) {
            o.settings = argv[++i];
        } else if (a == "--visit" && hasValue) {
            o.visitList = argv[++i];
        } else if (a == "--scenario" && hasValue) {
            o.scenario = argv[++i];
        } else if (a == "--check-options") {
            o.checkOnly = true;
        } else if (a == "--check-window") {
            o.checkWindow = true;
        } else if ((a == "--play-hands" || a == "--play-seed" || a == "--fixed-step") && hasValue) {
            double v = 0;
            if (!positive(argv[++i], v) || (a != "--fixed-step" && v != static_cast<uint32_t>(v))) {
                std::fprintf(stderr, "texas: %s takes a number above 0%s\n", a.c_str(),
                             a == "--fixed-step" ? "" : " (whole)");
                return false;
            }
            if (a == "--play-hands") {
                o.playHands = static_cast<int>(v);
            } else if (a == "--play-seed") {
                o.playSeed = static_cast<uint32_t>(v);
            } else {
                o.fixedStep = static_cast<float>(v);
            }
        } else {
            std::fprintf(stderr, "usage: texas [--settings FILE] [--headless] [--run-seconds S] "
                                 "[--screenshot-dir DIR] [--play-hands N [--play-seed S] [--visit LIST] "
                                 "[--scenario FILE]] [--fixed-step DT] [--check-options] [--check-window]\n");
            return false;
        }
    }
    if (!o.visitList.empty() && o.playHands <= 0) {
        return badDriverOption("--visit needs --play-hands");
    }
    if (!o.scenario.empty()) {
        std::ifstream in(o.scenario, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
        if (!in || !root.is_object()) {
            return badDriverOption("the scenario " + o.scenario + " cannot be read as a JSON object");
        }
        o.play = root.value("play", nlohmann::json());
    }
    if (!o.visitList.empty()) {
        std::string error;
        const auto visits = VisitTable::select(o.visitList, !o.scenario.empty(), &error);
        if (!visits) {
            return badDriverOption(error);
        }
        o.visits = *visits;
    }
    // Playing hands ends by itself, within a limit.
    if (o.playHands > 0 && !(o.runSeconds > 0)) {
        o.runSeconds = 90.0 * o.playHands + 60;
    }
    // A headless run without a length would never end.
    if ((o.headless || o.fixedStep > 0) && !(o.runSeconds > 0)) {
        o.runSeconds = 10;
    }
    return true;
}

// Says once each what the client reached: signed in, configuration stored, desk entered.
class Progress {
public:
    // True the frame the desk is entered.
    bool update() {
        const auto& cache = Cache::instance();
        if (!signedIn_ && cache.user && cache.user->uin() && cache.Config &&
            !cache.Config->_roomList.empty()) {
            signedIn_ = true;
            std::printf("texas: signed in as uin %lld, configuration stored (%zu rooms)\n",
                        static_cast<long long>(*cache.user->uin()), cache.Config->_roomList.size());
        }
        const auto& game = ModuleManager::get().game;
        if (!entered_ && game && game->desk_init_success && cache.desk && cache.desk->deskid) {
            entered_ = true;
            const Desk& desk = *cache.desk;
            std::printf(
                "texas: desk entered: desk %lld, room %lld, invite code %s, %d of %lld seats taken, %s\n",
                static_cast<long long>(*desk.deskid), static_cast<long long>(desk.roomid.value_or(0)),
                desk.invite_code.value_or("").c_str(), desk.getUserNumber(),
                static_cast<long long>(desk.seat_limit.value_or(0)),
                desk.status.value_or(0) == 1 ? "a hand is running" : "between hands");
            return true;
        }
        return false;
    }
    bool entered() const { return entered_; }

private:
    bool signedIn_ = false;
    bool entered_ = false;
};

// Says how many seated players the table draws on their seats (the seat widget showing that player).
void reportSeats() {
    const auto& game = ModuleManager::get().game;
    const auto view = game ? game->gameView() : nullptr;
    const auto& desk = Cache::instance().desk;
    if (!view || !desk) {
        return;
    }
    int shown = 0;
    for (const DeskUser* rec : desk->getUserList()) {
        const auto seat = view->getUser(rec->seatid);
        shown += seat && seat->isVisible() && rec->uin && seat->uin == *rec->uin ? 1 : 0;
    }
    std::printf("texas: table drawn: %d of %d seated players on their seats\n", shown, desk->getUserNumber());
}

// Draws the scene as it is now and saves it.
void save(eng::Renderer* renderer, const Options& opt, const std::string& name) {
    if (renderer && !opt.screenshotDir.empty()) {
        const std::string path = opt.screenshotDir + "/" + name;
        renderer->render(eng::Director::getInstance()->getRunningScene());
        renderer->saveScreenshot(path);
        std::printf("texas: screenshot %s\n", path.c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!parse(argc, argv, opt)) {
        return 2;
    }
    if (opt.checkOnly) {
        return 0;
    }
    if (opt.checkWindow) {
        const auto window = eng::Renderer::create({750, 1334, false, false});
        if (!window || window->mode() != eng::Renderer::Mode::WINDOW) {
            std::printf("texas: no window can be opened on this display%s\n",
                        window ? " (frames could only be drawn offscreen)" : "");
            return 1;
        }
        return 0;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!opt.settings.empty()) {
        DevSettings::setSettingsPath(opt.settings);
    }
    auto* director = eng::Director::getInstance();
    eng::FrameLoop loop;
    // A stepped run draws only its screenshots, with the software renderer: no video device is needed.
    auto renderer = eng::Renderer::create({750, 1334, opt.headless || opt.fixedStep > 0, opt.fixedStep > 0});
    if (!renderer) {
        std::printf("texas: no renderer; running without drawing\n");
    } else {
        // A minimised window is the desktop's "app went to the background"; focus loss alone is not.
        renderer->setActiveCallback(
            [](bool active) { native::KoNative::getInstance().setApplicationActive(active); });
    }
    eng::FileUtils::getInstance().setResourceRoots({TEXAS_SOURCE_ROOT, TEXAS_BUILD_ROOT});
    // The desktop's native side keeps the hot update under the writable directory.
    native::KoNative::getInstance().setWritablePath(eng::FileUtils::getInstance().getWritablePath());
    std::printf("texas: starting the client with the settings in %s\n", DevSettings::settingsPath().c_str());
    if (!TexasApi::run()) {
        std::fprintf(stderr, "texas: start-up failed\n");
        director->reset();
        return 1;
    }
    if (opt.fixedStep > 0) {
        // The client's wall clock follows the engine clock, so that its time-outs count the same time.
        const double start = ko::getTime();
        ko::setClock([start, director] { return start + director->getTotalTime(); });
    }
    Progress progress;
    double sinceEntered = -1; // frame time since the desk was entered; -1 before
    bool loadingSaved = false;
    bool progressSaved = false;
    double shown = 0;
    std::unique_ptr<PlayHands> player;
    if (opt.playHands > 0) {
        player = std::make_unique<PlayHands>(PlayHands::Options{
            opt.playHands, opt.playSeed, [&](const std::string& name) { save(renderer.get(), opt, name); },
            opt.visits, opt.play, AllInVisit::dealDirectly});
    }
    bool stop = false;
    // The host ends the game when the account signed in elsewhere.
    WindowsPlatform::setGameEnd([&] {
        std::printf("texas: the account signed in elsewhere; the game ends\n");
        stop = true;
        loop.stop();
    });
    loop.setFrameCallback([&](float dt) {
        // Socket events and finished downloads wait for the frame loop: hand them over once per frame.
        ferry::ScriptFerry::getInstance().update(dt);
        eng::HttpClient::getInstance().poll();
        const bool justEntered = progress.update();
        if (player) {
            player->update(dt);
            if (player->done() || player->failed()) {
                stop = true;
                loop.stop();
            }
        }
        if (!renderer) {
            return;
        }
        if (!renderer->pumpEvents()) {
            stop = true;
            loop.stop();
        }
        if (opt.fixedStep <= 0) {
            // Only a changed picture is drawn: an idle table costs no frame.
            renderer->renderIfChanged(director->getRunningScene());
        }
        shown += dt;
        if (!loadingSaved && shown > 0.3) {
            loadingSaved = true;
            save(renderer.get(), opt, "loading_screen.png");
        }
        // A hot update under way: the loading screen again, with its progress bar half-way or more.
        if (const auto percent = UpdateManager::progressPercent();
            !progressSaved && percent && *percent >= 50 && *percent < 100) {
            progressSaved = true;
            save(renderer.get(), opt, "loading_screen.png");
        }
        if (justEntered) {
            sinceEntered = 0;
        } else if (sinceEntered >= 0) {
            // A second after the entry the table is drawn and its delayed pieces are in place.
            sinceEntered += dt;
            if (sinceEntered >= 1.0) {
                sinceEntered = -1;
                reportSeats();
                save(renderer.get(), opt, "desk_entered.png");
            }
        }
    });
    // Every timer, action, handler and delivery is trapped on its own, and so is the frame callback:
    // an error is reported and the frame goes on.
    if (opt.fixedStep > 0) {
        auto& ferry = ferry::ScriptFerry::getInstance();
        auto& http = eng::HttpClient::getInstance();
        while (!stop && director->getTotalTime() < opt.runSeconds) {
            // Nothing but the next delivery is waited for, and that only briefly.
            if (ferry.answerAwaited(std::chrono::seconds(3))) {
                ferry.waitForIo(std::chrono::milliseconds(10));
                ferry.update(0.f);
                continue;
            }
            ferry.waitForIo(std::chrono::milliseconds(5));
            if (http.pendingCount() > 0) {
                http.waitForAnswer(std::chrono::milliseconds(5));
            }
            loop.runFrame(opt.fixedStep);
        }
    } else {
        // With nothing to draw and nothing due the loop sleeps: until window input or a worker's
        // report (eng::Wake), the next timer, or the socket's next request time-out.
        if (renderer) {
            loop.setWaiter([&renderer](double seconds) { renderer->waitForEvents(seconds); });
        }
        loop.addWakeSource([] { return ferry::ScriptFerry::getInstance().secondsUntilDue(); });
        // The moments of this file's own screenshots; playing hands polls the table every frame.
        loop.addWakeSource([&] {
            double due = std::numeric_limits<double>::infinity();
            if (!loadingSaved) {
                due = std::min(due, 0.3 - shown);
            }
            if (sinceEntered >= 0) {
                due = std::min(due, 1.0 - sinceEntered);
            }
            return player ? 0.0 : due;
        });
        const unsigned long long frames = loop.run(opt.runSeconds);
        std::printf("texas: %llu frames run, %llu drawn\n", frames,
                    renderer ? renderer->framesDrawn() : 0ull);
    }
    const std::size_t errors = eng::ErrorTrap::count();
    std::printf("texas: finished after %.1f s with %zu errors reported; %s\n", director->getTotalTime(),
                errors, progress.entered() ? "the desk was entered" : "no desk was entered");
    bool played = true;
    if (player) {
        played = player->done();
        if (!played) {
            std::printf("texas: %d of %d hands played before the end; %s\n", player->handsPlayed(),
                        opt.playHands, player->summary().c_str());
        }
    }
    // What the table controller followed: hands, fingerprint checks and mismatches.
    if (const auto& game = ModuleManager::get().game) {
        const auto& s = game->stats();
        std::printf("texas: hands %d, fingerprint checks %d, mismatches %d\n", s.hands, s.checks,
                    s.mismatches);
    }
    WindowsPlatform::setGameEnd(nullptr);
    ferry::ScriptFerry::getInstance().disconnect();
    director->reset();
    // The sounds loaded during the run go with the client.
    eng::AudioEngine::end();
    return errors || !played ? 1 : 0;
}
