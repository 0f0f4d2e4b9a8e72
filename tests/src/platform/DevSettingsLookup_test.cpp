// The desktop stub's settings file: the shipped one is a resource, found through the search paths
// and resource roots from any working folder; a path set by hand is used as given.
#include "platform/windows/DevSettings.h"

#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {
class DevSettingsLookup : public ::testing::Test {
protected:
    void SetUp() override {
        auto& files = eng::FileUtils::getInstance();
        roots = files.getResourceRoots();
        searchPaths = files.getSearchPaths();
        base = fs::temp_directory_path() / ("texas_devsettings_" + std::to_string(::getpid()));
        fs::remove_all(base);
        fs::create_directories(base / "tree" / "res");
        fs::create_directories(base / "elsewhere");
        std::ofstream(base / "tree" / "res" / "dev-settings.json") << R"({"invite_code": "777777"})";
        cwd = fs::current_path();
        fs::current_path(base / "elsewhere");
    }
    void TearDown() override {
        fs::current_path(cwd);
        auto& files = eng::FileUtils::getInstance();
        files.setResourceRoots(roots);
        files.setSearchPaths(searchPaths);
        DevSettings::setSettingsPath("");
        fs::remove_all(base);
    }
    fs::path base, cwd;
    std::vector<std::string> roots, searchPaths;
};
} // namespace

TEST_F(DevSettingsLookup, DefaultFileIsFoundThroughTheResourceRootsAndAnExplicitPathIsTakenAsGiven) {
    auto& files = eng::FileUtils::getInstance();
    files.setSearchPaths({"/nonexistent/update", ""});
    files.setResourceRoots({(base / "missing").string(), (base / "tree").string()});
    DevSettings::setSettingsPath("");
    EXPECT_EQ(fs::path(DevSettings::settingsPath()), base / "tree" / "res" / "dev-settings.json");
    EXPECT_EQ(DevSettings::current().inviteCode, "777777");

    // A relative path given by hand is not looked up below the roots: here it names no file.
    DevSettings::setSettingsPath(DevSettings::kDefaultPath);
    EXPECT_EQ(DevSettings::settingsPath(), DevSettings::kDefaultPath);
    EXPECT_EQ(DevSettings::current().inviteCode, DevSettings::defaults().inviteCode);
    DevSettings::setSettingsPath((base / "tree" / "res" / "dev-settings.json").string());
    EXPECT_EQ(DevSettings::current().inviteCode, "777777");

    // No file anywhere: the defaults, and the name the lookup started from.
    files.setResourceRoots({(base / "missing").string()});
    DevSettings::setSettingsPath("");
    EXPECT_EQ(DevSettings::settingsPath(), DevSettings::kDefaultPath);
    EXPECT_EQ(DevSettings::current().inviteCode, DevSettings::defaults().inviteCode);
}
