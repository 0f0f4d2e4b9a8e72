/*
 * Runs the client's whole start-up in a temporary directory and checks what it leaves behind: the
 * load order, the scene, the timers, the error reports and which copy of a file wins. The
 * singletons keep their state for the life of the process, so the fixture resets them around its
 * tests. Files meant to act as an update are written before run(), because the tables and the
 * schema are read during that call. The tests on search order call the path functions of
 * TexasConfig directly and need no start-up.
 */
#include "TexasApi/TexasApi.h"
#include "TexasApi/TexasConfig.h"
#include "TexasApi/TexasGame.h"
#include "core/ET.h"
#include "core/LayerManager.h"
#include "engine/core/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "framework/Ko.h"
#include "modules/ModuleManager.h"
#include "modules/global/GlobalController.h"
#include "native/konative/KoNative.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"
#include "res/config/GameGlobals.h"
#include "update/UpdateLayer.h"
#include "update/UpdateManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// The directory name carries the process id, so test programs running at the same time do not
// share files. Tests within one program run one after another and reuse the name.
class EntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::getInstance()->reset();
        G().SCHEDULER_COLLECT.reset(); // each test stands for a new process
        dir = fs::temp_directory_path() / ("texas_entry_" + std::to_string(::getpid()));
        // Clears what a crashed run with the same process id may have left; removing a path that
        // does not exist is not an error.
        fs::remove_all(dir);
        fs::create_directories(dir);
        auto& files = eng::FileUtils::getInstance();
        // Both environment variables must be set before the program starts, since getenv returns
        // null for an unset one.
        files.setResourceRoots({std::getenv("TEXAS_SOURCE_DIR"), std::getenv("TEXAS_BUILD_DIR")});
        files.setWritablePath(dir.string());
        // Dropped after the writable path has changed, so that settings held for the previous test
        // are not carried into this one.
        eng::UserDefault::destroyInstance();
        native::KoNative::getInstance().setWritablePath(dir.string());
        // The update directory is only named here, not created: a test starts without an update
        // unless it writes one.
        native::KoNative::getInstance().setUpdatePath((dir / "update").string());
    }
    void TearDown() override {
        // The singletons let go of the scene and the settings before the directory they worked in
        // is deleted.
        eng::Director::getInstance()->reset();
        eng::UserDefault::destroyInstance();
        fs::remove_all(dir);
    }
    fs::path dir;
};
} // namespace

TEST_F(EntryTest, ModulesLoadInTheFixedOrderAndTheSceneIsBuilt) {
    ASSERT_TRUE(TexasApi::run());
    // Vectors compare element by element, so a missing, extra or swapped module fails the test.
    const std::vector<std::string> order = {"config",   "status", "framework", "ET",      "layers",  "common",
                                            "platform", "cache",  "net",       "modules", "GameRes", "music"};
    EXPECT_EQ(TexasConfig::get().loadOrder(), order);

    // The schema was copied into the writable directory and the text table of the language loaded.
    EXPECT_TRUE(fs::exists(dir / TexasConfig::SCHEMA_FILE));
    EXPECT_EQ(GameTxt::language(), "en");
    EXPECT_FALSE(G().HOST_NAME.empty());

    const auto scene = eng::Director::getInstance()->getRunningScene();
    // Stops the test on null, because the scene is dereferenced in the loop below.
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene, TexasGame::get().scene());
    const auto& layers = LayerManager::get();
    for (const auto& layer :
         {layers.PreloadLayer, layers.GameLayer, layers.EffectLayer, layers.DialogLayer, layers.Global}) {
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getParent(), scene.get());
    }
    // The registry's controllers exist, the overlay is shown, the loading screen covers everything.
    EXPECT_NE(ModuleManager::get().game, nullptr);
    EXPECT_NE(ModuleManager::get().dialog, nullptr);
    EXPECT_TRUE(ModuleManager::get().global->hasView());
    ASSERT_NE(UpdateManager::layer(), nullptr);
    EXPECT_EQ(UpdateManager::layer()->getLocalZOrder(), UpdateManager::ZORDER);
    EXPECT_EQ(G().GAME_HOT_UPDATE, true);
    // A listener for this event has to be in place by the time run() returns.
    EXPECT_TRUE(ko::event().hasEvent(ET::LOGIN_NET_GOTO_LOGIN));
}

TEST_F(EntryTest, SecondRunReplacesTheSceneAndKeepsOneCollector) {
    ASSERT_TRUE(TexasApi::run());
    const auto first = eng::Director::getInstance()->getRunningScene();
    EXPECT_TRUE(TexasApi::collectorRunning());
    // Taken after the first run as the baseline for the timer count at the end.
    const auto timers = eng::Director::getInstance()->getScheduler().size();
    // Set by hand between the two runs, to see whether loading the globals again wipes it.
    G().ALREADY_HOTUPADED = true;
    ASSERT_TRUE(TexasApi::run());
    EXPECT_NE(eng::Director::getInstance()->getRunningScene(), first);
    EXPECT_TRUE(TexasApi::collectorRunning());
    EXPECT_TRUE(G().ALREADY_HOTUPADED); // survives the reload of the globals
    // The bound leaves room for one timer more than the first run left: after 6 timers, 7 pass and
    // 8 fail.
    EXPECT_LE(eng::Director::getInstance()->getScheduler().size(), timers + 1);
    // Put back by hand: the fixture resets only SCHEDULER_COLLECT among the globals, so the flag
    // would leak into later tests.
    G().ALREADY_HOTUPADED = false;
}

TEST_F(EntryTest, TrapCatchesWhatEscapesAndReportsBeforeSignIn) {
    ASSERT_TRUE(TexasApi::run());
    // The exception must end inside guard, which turns it into false; a callable that returns
    // normally gives true.
    EXPECT_FALSE(TexasApi::guard([] { throw std::runtime_error("boom"); }));
    EXPECT_TRUE(TexasApi::guard([] {}));
    // Nobody has signed in at this point, so the uid is the text "0", and the line break in the
    // message must survive unchanged.
    const auto report = TexasGame::errorReport("boom\ntrace");
    EXPECT_EQ(report["uid"], "0");
    EXPECT_EQ(report["content"], "boom\ntrace");
    EXPECT_EQ(report["host"], "http://" + G().HOST_NAME + "/client/exc/record");
    EXPECT_EQ(report["version"], G().GAME_BASE_VERSION);
    EXPECT_TRUE(report["debug"] == "1" || report["debug"] == "0");
    EXPECT_NE(TexasApi::stackTrace().find("stack traceback:"), std::string::npos);
}

TEST_F(EntryTest, UpdatedTablesAndSchemaTakePrecedenceOverTheShippedOnes) {
    // An update mirrors the shipped tree under the update directory.
    const fs::path src = std::getenv("TEXAS_SOURCE_DIR");
    const fs::path res = dir / "update" / "res";
    fs::create_directories(res / "text");
    fs::create_directories(res / "tables");
    // Changes one key of the shipped table and keeps the rest, so the start-up still finds the
    // other entries it looks up.
    auto patched = [](const fs::path& from, const std::string& key, const std::string& value) {
        std::ifstream in(from);
        auto table = nlohmann::json::parse(in);
        table[key] = value;
        return table.dump();
    };
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // before run() reads it.
    std::ofstream(res / "text" / "en.json") << patched(src / "res/text/en.json", "string011", "K!");
    std::ofstream(res / "tables" / "GameRes.json")
        << patched(src / "res/tables/GameRes.json", "gameViewJson", "ui/patched.json");
    std::ifstream shippedSchema(src / "res" / TexasConfig::SCHEMA_FILE);
    std::stringstream schema;
    // A trailing comment makes the text differ from the shipped schema while it still imports.
    schema << shippedSchema.rdbuf() << "\n// patched\n";
    std::ofstream(res / TexasConfig::SCHEMA_FILE) << schema.str();

    ASSERT_TRUE(TexasApi::run());
    EXPECT_EQ(GameTxt::text("string011"), "K!");
    EXPECT_EQ(GameRes::path("gameViewJson"), "ui/patched.json");
    std::ifstream copied(dir / TexasConfig::SCHEMA_FILE);
    std::stringstream copy;
    copy << copied.rdbuf();
    // Compared inside EXPECT_TRUE so that a failure prints the short message instead of two whole
    // schemas.
    EXPECT_TRUE(copy.str() == schema.str()) << "the shipped schema was copied";
}

// An update that stops the start-up (here a schema that does not import) is taken away, and the client
// starts with the update it replaced, or with the shipped resources when there was none; an update
// that starts is kept and the one it replaced goes.
TEST_F(EntryTest, AStartUpThatFailsWithAnUpdateStartsWithThePreviousOneOrTheShippedFiles) {
    const fs::path src = std::getenv("TEXAS_SOURCE_DIR");
    const fs::path update = dir / "update";
    const fs::path previous = dir / "update.prev";
    // The value of string011 marks the tree: reading it back after a start tells which tree was
    // loaded.
    auto textTable = [&](const fs::path& root, const std::string& value) {
        std::ifstream in(src / "res/text/en.json");
        auto table = nlohmann::json::parse(in);
        table["string011"] = value;
        fs::create_directories(root / "res/text");
        std::ofstream(root / "res/text/en.json") << table.dump();
    };
    // The text breaks off inside a message that has no name, so the parser rejects it and the
    // start-up fails.
    auto badSchema = [&] {
        fs::create_directories(update / "res");
        std::ofstream(update / "res" / TexasConfig::SCHEMA_FILE) << "message {";
    };
    // A start without any update yields the shipped text to compare with later. The lambda returns
    // a value, so it can use EXPECT but not ASSERT.
    const std::string shipped = [&] {
        EXPECT_TRUE(TexasApi::run());
        return GameTxt::text("string011");
    }();

    textTable(previous, "previous");
    textTable(update, "broken");
    badSchema();
    // run() still reports success: the failed attempt and the start with the other tree both
    // happen within this one call.
    ASSERT_TRUE(TexasApi::run());
    EXPECT_EQ(GameTxt::text("string011"), "previous");
    EXPECT_TRUE(fs::exists(update / "res/text/en.json")) << "the previous update is the update again";
    // The broken schema is gone too, which shows that the directory was swapped as a whole and not
    // merged.
    EXPECT_FALSE(fs::exists(update / "res" / TexasConfig::SCHEMA_FILE));
    EXPECT_FALSE(fs::exists(previous));

    // This time there is no update.prev to go back to, so the shipped files are what remains.
    textTable(update, "broken");
    badSchema();
    ASSERT_TRUE(TexasApi::run());
    EXPECT_EQ(GameTxt::text("string011"), shipped);
    EXPECT_FALSE(fs::exists(update));

    // A switch cut off between its two renames left only the previous update: it is put back; and a
    // new update that starts no longer needs the one it replaced.
    textTable(previous, "previous");
    ASSERT_TRUE(TexasApi::run());
    EXPECT_EQ(GameTxt::text("string011"), "previous");
    // The update directory holds "previous" from the step above; its table is overwritten with
    // "newer", and update.prev is made again with "older".
    textTable(previous, "older");
    textTable(update, "newer");
    ASSERT_TRUE(TexasApi::run());
    EXPECT_EQ(GameTxt::text("string011"), "newer");
    EXPECT_FALSE(fs::exists(previous));
}

// The order a resource is actually found in: a file of one name in every place it may be, taken
// away place by place.
TEST_F(EntryTest, AResourceIsFoundInTheOrderOfTheResourcePathsThenTheRoots) {
    const fs::path root = dir / "root";
    const fs::path update = dir / "update";
    // Listed in the expected order of search. Each probe file contains its own directory, so the
    // text read back names the place that won.
    const std::vector<fs::path> places = {
        update / "res/en", root / "res/en",     root / "res", root / "assets/res/en",
        root / "res/cn",   root / "assets/res", update,       root};
    for (const auto& place : places) {
        fs::create_directories(place);
        std::ofstream(place / "probe.txt") << place.string();
    }
    auto& files = eng::FileUtils::getInstance();
    // Replaces the roots given in SetUp, so that no real resource directory takes part in the
    // search.
    files.setResourceRoots({root.string() + "/"});
    G().GAME_LANG = "en";
    TexasConfig::get().scriptSearchPath();
    TexasConfig::get().setResSearchPath();
    for (const auto& place : places) {
        // The first lookup finds update/res/en; once that file is removed, the next must find
        // root/res/en, and so on. An answer remembered by file name would point to a deleted file
        // and fail here.
        EXPECT_EQ(files.getStringFromFile("probe.txt"), place.string());
        fs::remove(place / "probe.txt");
    }
    EXPECT_FALSE(files.isFileExist("probe.txt"));
}

TEST(ResSearchPaths, UpdateFolderFirstAndChineseLast) {
    const auto paths = TexasConfig::resSearchPaths("/u", "en");
    // The update folder comes from the first argument: "/u" gives "/u/res/en/". The last two
    // entries have no closing slash, and the comparison is exact.
    const std::vector<std::string> expected = {"/u/res/en/",     "res/en/", "res/",
                                               "assets/res/en/", "res/cn",  "assets/res"};
    EXPECT_EQ(paths, expected);
}
