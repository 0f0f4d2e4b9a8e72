// The update manager's start on the hand-stepped clock: the patch's name becomes a folder of the
// writable directory only when it is an MD5 (32 hex digits); any other name gives the update up
// before anything is made or fetched, and the start-up goes on to the desk.
#include "update/UpdateManager.h"

#include "cache/Cache.h"
#include "core/ET.h"
#include "engine/core/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "framework/Ko.h"
#include "native/konative/KoNative.h"
#include "src/update/HttpPeers.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(UpdateManager, ThePatchNameMustBeAnMd5BeforeItNamesTheStagingFolder) {
    const fs::path base = fs::path(testing::TempDir()) / ("texas_upd_" + std::to_string(::getpid()));
    const fs::path writable = base / "w" / "x";
    auto& files = eng::FileUtils::getInstance();
    const std::string keptWritable = files.getWritablePath();
    const std::string keptUpdate = native::KoNative::getInstance().getUpdatePath();
    SilentPeer peer; // the manifest's fetch of an accepted name waits there
    const std::string md5(32, 'c');
    const struct {
        std::string name;
        bool accepted;
    } rows[] = {
        {"../../../escape", false}, // download/../../../escape is the test folder itself
        {"", false},
        {md5.substr(1), false},
        {md5.substr(1) + "/", false},
        {std::string(32, 'g'), false},
        {std::string(32, 'C'), true}, // taken in lower case
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("\"" + row.name + "\"");
        fs::remove_all(base);
        fs::create_directories(writable);
        files.setWritablePath(writable.string());
        native::KoNative::getInstance().setUpdatePath((base / "update").string());
        eng::Director::getInstance()->reset();
        ko::load();
        ET::build();
        Cache::instance().reset();
        Cache::instance().user->data["patch_update"] = {{"patch_status", 2},
                                                        {"patch_md5sum", row.name},
                                                        {"patch_file_list", peer.url("/md5.txt")},
                                                        {"patch_url_prefix", peer.url("/")}};
        int wentOn = 0;
        ko::event().addEvent(ET::LOGIN_HOT_UPDATE_CACEL_ENTER_GAME, [&wentOn] { ++wentOn; });
        UpdateManager::load();
        UpdateManager::enterUIAfter();
        eng::Director::getInstance()->tick(0.6f);

        EXPECT_EQ(UpdateManager::gaveUp(), !row.accepted);
        EXPECT_EQ(wentOn, row.accepted ? 0 : 1) << "a refused patch goes on to the desk";
        EXPECT_EQ(fs::exists(base / "escape"), false);
        if (row.accepted) {
            EXPECT_EQ(UpdateManager::step(), UpdateManager::STEP_MANIFEST);
            EXPECT_TRUE(fs::is_directory(writable / "download" / md5));
        } else {
            EXPECT_EQ(UpdateManager::step(), UpdateManager::STEP_NONE);
            EXPECT_FALSE(fs::exists(writable / "download")) << "nothing is made";
        }
        UpdateManager::load(); // aborts the fetch
    }
    files.setWritablePath(keptWritable);
    native::KoNative::getInstance().setUpdatePath(keptUpdate);
    eng::Director::getInstance()->reset();
    fs::remove_all(base);
}
