// The hot update end to end against texas-server's web host on 127.0.0.1 (--update DIR): the
// manifest, the staged and checked files, the switch into the update root, the in-process restart
// on the open socket and the new text table in use; then updates that must not be applied (a file
// that fails its MD5, a path with "..", an absolute path, transfers cut half-way), each leaving the
// previous update in use; and the network rule over the Android bridge.
#include "ClientRun.h"
#include "support/ServerProcess.h"

#include "TexasApi/TexasApi.h"
#include "TexasApi/TexasGame.h"
#include "cache/Cache.h"
#include "cache/Desk.h"
#include "engine/core/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "engine/services/WallClock.h"
#include "modules/ModuleManager.h"
#include "modules/game/GameController.h"
#include "native/konative/KoNative.h"
#include "res/GameTxt.h"
#include "res/config/GameGlobals.h"
#include "update/UpdateLayer.h"
#include "update/UpdateManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

std::string sourceRoot() {
    const char* root = std::getenv("TEXAS_SOURCE_DIR");
    return root ? root : TEXAS_SOURCE_ROOT;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The shipped English text table with another loading text.
std::string textTable(const std::string& loading) {
    auto table = nlohmann::json::parse(readAll(sourceRoot() + "/res/text/en.json"));
    table["login007"] = loading;
    return table.dump(1);
}

struct File {
    std::string path;
    std::string bytes;
};

std::string manifestOf(const std::vector<File>& files) {
    std::string text;
    for (const File& f : files) {
        text += native::KoNative::md5(f.bytes) + "|" + f.path + "|" + std::to_string(f.bytes.size()) + "\n";
    }
    return text;
}

// An update folder for texas-server: the files, and a manifest (theirs unless given).
class UpdateFolder {
public:
    explicit UpdateFolder(const std::vector<File>& files, std::optional<std::string> manifest = {}) {
        static int n = 0;
        dir = fs::temp_directory_path() /
              ("texas_update_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
        fs::remove_all(dir);
        for (const File& f : files) {
            fs::create_directories((dir / f.path).parent_path());
            std::ofstream(dir / f.path, std::ios::binary) << f.bytes;
        }
        text = manifest.value_or(manifestOf(files));
        std::ofstream(dir / "md5.txt", std::ios::binary) << text;
    }
    ~UpdateFolder() { fs::remove_all(dir); }
    fs::path dir;
    std::string text;
};

std::vector<std::string> server(const UpdateFolder& update, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--bots",       "1",  "--think",  "5",
                                     "--hand-pause", "30", "--update", update.dir.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

bool deskEntered() {
    const auto& game = ModuleManager::get().game;
    return game && game->desk_init_success && Cache::instance().desk && Cache::instance().desk->deskid;
}

fs::path updateRoot() {
    return native::KoNative::getInstance().getUpdatePath();
}

const std::string kPortrait = "res/en/game/head/avatar_01.png";

// A previous update installed in the update root: its text table with another loading text.
File installPrevious() {
    const File previous{"res/text/en.json", textTable("Preparing the previous game")};
    fs::create_directories(updateRoot() / "res/text");
    std::ofstream(updateRoot() / previous.path, std::ios::binary) << previous.bytes;
    std::ofstream(updateRoot() / "md5.txt", std::ios::binary) << manifestOf({previous});
    return previous;
}

} // namespace

TEST(HotUpdate, ManifestFilesSwitchRestartAndTheNewTextTable) {
    const std::string portrait = readAll(sourceRoot() + "/res/tables/GameRes.json"); // any bytes will do
    UpdateFolder update(
        {{"res/text/en.json", textTable("Preparing the updated game")}, {kPortrait, portrait}});
    ServerProcess srv(server(update));
    ASSERT_TRUE(srv.ok());
    ClientRun run({srv.port()});
    ASSERT_TRUE(run.start());
    EXPECT_EQ(GameTxt::text("login007"), "The game is preparing");
    const uint64_t firstRun = TexasGame::get().runId();
    std::set<int> percents;
    ASSERT_TRUE(run.pumpUntil(
        [&] {
            if (const auto p = UpdateManager::progressPercent()) {
                percents.insert(*p);
            }
            return TexasGame::get().runId() != firstRun && deskEntered();
        },
        60))
        << "updated, restarted and entered";

    EXPECT_EQ(percents, (std::set<int>{0, 50})) << "100% only once every file is in place";
    EXPECT_EQ(GameTxt::text("login007"), "Preparing the updated game")
        << "the restarted run reads the update";
    EXPECT_EQ(readAll(updateRoot() / "md5.txt"), update.text);
    EXPECT_EQ(readAll(updateRoot() / kPortrait), portrait);
    EXPECT_EQ(eng::FileUtils::getInstance().fullPathForFilename("game/head/avatar_01.png"),
              (updateRoot() / kPortrait).string())
        << "the updated image comes before the shipped one";
    const std::string patch = native::KoNative::md5(update.text);
    EXPECT_FALSE(fs::exists(eng::FileUtils::getInstance().getWritablePath() + "download/" + patch))
        << "the staging folder is gone";
    EXPECT_FALSE(fs::exists(updateRoot().string() + ".next"));
    EXPECT_EQ(G().STRING_UPDATE_FILE_MD5, patch);
    EXPECT_FALSE(G().ALREADY_HOTUPADED) << "the restarted sign-in took its decision";
    EXPECT_FALSE(UpdateManager::gaveUp());
    EXPECT_EQ(UpdateManager::layer(), nullptr) << "the loading screen is gone";
}

// The app was killed after every file of the patch had arrived in the staging folder: the next
// attempt at the same patch fetches nothing (the server cuts every file here), puts the staged files
// in place and restarts once.
TEST(HotUpdate, AnInterruptedUpdateGoesOnWithWhatItStaged) {
    const std::vector<File> files = {{"res/text/en.json", textTable("Preparing the resumed game")},
                                     {kPortrait, readAll(sourceRoot() + "/res/tables/GameRes.json")}};
    UpdateFolder update(files);
    ServerProcess srv(server(update, {"--cut-update"}));
    ASSERT_TRUE(srv.ok());
    ClientRun run({srv.port()});
    const std::string patch = native::KoNative::md5(update.text);
    const fs::path staging = fs::path(eng::FileUtils::getInstance().getWritablePath()) / "download" / patch;
    for (const File& f : files) {
        fs::create_directories((staging / f.path).parent_path());
        std::ofstream(staging / f.path, std::ios::binary) << f.bytes;
    }
    ASSERT_TRUE(run.start());
    const uint64_t firstRun = TexasGame::get().runId();
    ASSERT_TRUE(run.pumpUntil([&] { return TexasGame::get().runId() != firstRun && deskEntered(); }, 60))
        << "switched in, restarted and entered";
    const uint64_t restarted = TexasGame::get().runId();
    run.pump(3);
    EXPECT_EQ(TexasGame::get().runId(), restarted) << "one restart";
    EXPECT_FALSE(UpdateManager::gaveUp());
    EXPECT_EQ(GameTxt::text("login007"), "Preparing the resumed game");
    EXPECT_EQ(readAll(updateRoot() / "md5.txt"), update.text);
    EXPECT_FALSE(fs::exists(staging));
}

// Each of these updates is given up: the previous update stays in use and the desk is entered.
TEST(HotUpdate, RefusedUpdatesLeaveThePreviousFilesInUse) {
    const File good{"res/text/en.json", textTable("Preparing the new game")};
    const std::string goodLine = manifestOf({good});
    const std::string md5 = goodLine.substr(0, 32);
    const std::string size = std::to_string(good.bytes.size());
    struct Row {
        const char* name;
        std::string manifest;
        std::vector<std::string> flags;
        std::vector<File> files;
    };
    const File badTable{"res/text/en.json", "{\"login007\": "};
    const File badSchema{"res/texas_net.proto", "message {"};
    const std::vector<Row> rows = {
        {"a file that fails its MD5", std::string(32, '0') + "|res/text/en.json|" + size + "\n", {}, {}},
        {"a path with ..", goodLine + md5 + "|res/../../escape.txt|" + size + "\n", {}, {}},
        {"an absolute path", md5 + "|/tmp/texas_escape.txt|" + size + "\n" + goodLine, {}, {}},
        {"transfers cut half-way", goodLine, {"--cut-update"}, {}},
        {"a text table that does not parse", manifestOf({badTable}), {}, {badTable}},
        {"a schema that does not import", manifestOf({good, badSchema}), {}, {good, badSchema}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UpdateFolder update(row.files.empty() ? std::vector<File>{good} : row.files, row.manifest);
        ServerProcess srv(server(update, row.flags));
        ASSERT_TRUE(srv.ok());
        ClientRun run({srv.port()});
        const File previous = installPrevious();
        ASSERT_TRUE(run.start());
        const uint64_t firstRun = TexasGame::get().runId();
        std::set<int> percents;
        ASSERT_TRUE(run.pumpUntil(
            [&] {
                if (const auto p = UpdateManager::progressPercent()) {
                    percents.insert(*p);
                }
                return deskEntered();
            },
            60))
            << "the desk is entered without the update";
        if (row.files.empty()) {
            EXPECT_TRUE(percents.empty() || percents == std::set<int>{0})
                << "a file that is not in place never counts: " << testing::PrintToString(percents);
        }
        EXPECT_TRUE(UpdateManager::gaveUp());
        EXPECT_EQ(TexasGame::get().runId(), firstRun) << "no restart";
        EXPECT_EQ(GameTxt::text("login007"), "Preparing the previous game");
        EXPECT_EQ(readAll(updateRoot() / "md5.txt"), manifestOf({previous}));
        EXPECT_EQ(readAll(updateRoot() / previous.path), previous.bytes);
        EXPECT_FALSE(fs::exists(updateRoot().parent_path() / "escape.txt"));
        EXPECT_FALSE(fs::exists("/tmp/texas_escape.txt"));
        EXPECT_FALSE(fs::exists(updateRoot() / badSchema.path));
        // A new sign-in of the run (as after a reconnect) does not fetch the given-up patch again.
        TexasGame::get().login();
        run.pump(2);
        EXPECT_EQ(UpdateManager::layer(), nullptr);
        EXPECT_EQ(UpdateManager::step(), UpdateManager::STEP_NONE);
    }
}

// An update that passes its check and is switched in, but whose restart fails (its schema imports a
// file that lies beside it in the update, not where the start-up imports from), is taken away: the
// previous files start, and the patch is given up, so that no later sign-in fetches it again.
TEST(HotUpdate, AnUpdateThatStopsTheRestartIsGivenUp) {
    const std::string shipped = readAll(sourceRoot() + "/res/texas_net.proto");
    const File extra{"res/texas_extra.proto",
                     "syntax = \"proto2\";\nmessage TexasExtra { optional int32 a = 1; }\n"};
    const std::size_t package = shipped.find("\npackage ");
    const File schema{"res/texas_net.proto", shipped.substr(0, package) + "\nimport \"texas_extra.proto\";" +
                                                 shipped.substr(package)};
    const File table{"res/text/en.json", textTable("Preparing the broken game")};
    UpdateFolder update({table, schema, extra});
    ServerProcess srv(server(update));
    ASSERT_TRUE(srv.ok());
    ClientRun run({srv.port()});
    const File previous = installPrevious();
    ASSERT_TRUE(run.start());
    const uint64_t firstRun = TexasGame::get().runId();
    ASSERT_TRUE(run.pumpUntil([&] { return TexasGame::get().runId() != firstRun && deskEntered(); }, 60))
        << "switched in, restarted with the previous files and entered";
    EXPECT_TRUE(TexasApi::fellBack());
    EXPECT_EQ(GameTxt::text("login007"), "Preparing the previous game");
    EXPECT_EQ(readAll(updateRoot() / "md5.txt"), manifestOf({previous}));
    EXPECT_FALSE(fs::exists(updateRoot() / schema.path));

    const nlohmann::json patch = {{"patch_status", 2}, {"patch_md5sum", native::KoNative::md5(update.text)}};
    EXPECT_FALSE(UpdateManager::isUpdateDue(patch, false, false)) << "the next start does not offer it";
    TexasGame::get().login();
    run.pump(2);
    EXPECT_EQ(UpdateManager::layer(), nullptr) << "a new sign-in of the run does not fetch it";
    EXPECT_EQ(UpdateManager::step(), UpdateManager::STEP_NONE);
}

// A given-up patch is offered again when its name changes or a day has passed.
TEST(HotUpdate, AGivenUpPatchWaitsADayOrANewName) {
    ClientRun run({1});
    const std::string name(32, 'e');
    const nlohmann::json patch = {{"patch_status", 2}, {"patch_md5sum", name}};
    EXPECT_TRUE(UpdateManager::isUpdateDue(patch, false, false));
    const double now = 1.8e9;
    eng::WallClock::setSource([&] { return now; });
    eng::UserDefault::getInstance().setStringForKey(UpdateManager::GIVEN_UP_KEY,
                                                    nlohmann::json{{"patch", name}, {"at", now - 60}}.dump());
    EXPECT_FALSE(UpdateManager::isUpdateDue(patch, false, false));
    EXPECT_TRUE(UpdateManager::isUpdateDue({{"patch_status", 2}, {"patch_md5sum", std::string(32, 'f')}},
                                           false, false));
    eng::UserDefault::getInstance().setStringForKey(
        UpdateManager::GIVEN_UP_KEY,
        nlohmann::json{{"patch", name}, {"at", now - UpdateManager::GIVEN_UP_SECONDS}}.dump());
    EXPECT_TRUE(UpdateManager::isUpdateDue(patch, false, false));
    eng::WallClock::resetSource();
}

// Over the Android bridge: Wi-Fi, mobile data below and at 2048 KB, a mandatory patch, no network.
TEST(HotUpdate, NetworkRuleAsksBeforeALargeDownloadOverMobileData) {
    const File a{"res/text/en.json", textTable("Preparing the big game")};
    // Declared sizes: the prompt reads the manifest's sizes, the bodies are small.
    auto manifest = [&](std::uint64_t bytes) {
        return native::KoNative::md5(a.bytes) + "|" + a.path + "|" + std::to_string(bytes) + "\n";
    };
    struct Row {
        const char* name;
        int status;
        int wifi;
        int gprs;
        std::uint64_t bytes;
        bool prompt;
        bool toast;
    };
    const std::vector<Row> rows = {
        {"mobile data, 2047 KB", 1, 0, 1, 2097151, false, false},
        {"mobile data, 2048 KB", 1, 0, 1, 2097152, true, false},
        {"mandatory over mobile data", 2, 0, 1, 50u << 20, false, false},
        {"wifi", 1, 1, 0, 50u << 20, false, false},
        {"no network", 1, 0, 0, 100, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UpdateFolder update({a}, manifest(row.bytes));
        ServerProcess srv(server(update, {"--update-status", std::to_string(row.status)}));
        ASSERT_TRUE(srv.ok());
        ClientRun run({srv.port()}, true);
        ASSERT_TRUE(run.start());
        run.host->answer(ClientRun::UTIL, "isEnabledWifi", {true, row.wifi, {}});
        run.host->answer(ClientRun::UTIL, "isEnabledGPRS", {true, row.gprs, {}});
        const uint64_t firstRun = TexasGame::get().runId();
        const bool downloads = !row.prompt && !row.toast;
        auto decided = [&] {
            const auto layer = UpdateManager::layer();
            return TexasGame::get().runId() != firstRun ||
                   (layer && (layer->isPromptShown() || !layer->toastQueue().empty()));
        };
        ASSERT_TRUE(run.pumpUntil(decided, 30));
        EXPECT_EQ(TexasGame::get().runId() != firstRun, downloads) << "downloaded and restarted";
        if (row.prompt) {
            EXPECT_EQ(UpdateManager::pendingKB(), 2048u);
            EXPECT_FALSE(UpdateManager::progressPercent().has_value()) << "the bar waits for the answer";
        }
        if (row.toast) {
            EXPECT_EQ(UpdateManager::layer()->toastQueue().front(), GameTxt::text("login005"));
            run.pump(5);
            EXPECT_EQ(UpdateManager::step(), UpdateManager::STEP_MANIFEST) << "the update waits";
            EXPECT_FALSE(deskEntered());
        }
    }
}

// Skipping an optional patch goes on to the desk, and no later sign-in of the run offers it again.
TEST(HotUpdate, SkippedOptionalPatchIsNotOfferedAgainInTheRun) {
    const File a{"res/text/en.json", textTable("Preparing the skipped game")};
    UpdateFolder update({a}, native::KoNative::md5(a.bytes) + "|" + a.path + "|" + std::to_string(3u << 20) +
                                 "\n");
    ServerProcess srv(server(update));
    ASSERT_TRUE(srv.ok());
    ClientRun run({srv.port()}, true);
    ASSERT_TRUE(run.start());
    run.host->answer(ClientRun::UTIL, "isEnabledWifi", {true, 0, {}});
    run.host->answer(ClientRun::UTIL, "isEnabledGPRS", {true, 1, {}});
    ASSERT_TRUE(
        run.pumpUntil([] { return UpdateManager::layer() && UpdateManager::layer()->isPromptShown(); }, 30));
    // Tap "skip" (a quarter of the width, 280 below the centre).
    const auto win = eng::Director::getInstance()->getWinSize();
    auto& touch = eng::Director::getInstance()->getTouchDispatcher();
    const eng::Vec2 skip(win.width / 4, win.height / 2 - 280);
    touch.touchBegan(1, skip);
    touch.touchEnded(1, skip);
    EXPECT_TRUE(G().ADVICE_HOTUPADED_SKIP);
    ASSERT_TRUE(run.pumpUntil(deskEntered, 30));
    EXPECT_EQ(GameTxt::text("login007"), "The game is preparing");
    // A new sign-in in the same run (as after a reconnect): straight to the profile and the desk.
    TexasGame::get().login();
    run.pump(3);
    EXPECT_EQ(UpdateManager::layer(), nullptr);
    EXPECT_EQ(UpdateManager::step(), UpdateManager::STEP_NONE);
}
