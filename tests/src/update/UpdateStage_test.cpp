// The staging directory of a patch and the switch into the update root, on a temporary folder: what
// an interrupted attempt left is kept only when the manifest vouches for it, the switch gives the
// installed files plus the staged ones, and a staged file that no longer passes its MD5 leaves the
// update root exactly as it was.
#include "update/UpdateStage.h"

#include "native/konative/KoNative.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Every file below `dir` by its relative path, with its bytes.
std::map<std::string, std::string> tree(const fs::path& dir) {
    std::map<std::string, std::string> out;
    if (!fs::is_directory(dir)) {
        return out;
    }
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (e.is_regular_file()) {
            out[e.path().lexically_relative(dir).generic_string()] = readAll(e.path());
        }
    }
    return out;
}

std::string line(const std::string& path, const std::string& bytes) {
    return native::KoNative::md5(bytes) + "|" + path + "|" + std::to_string(bytes.size()) + "\n";
}

class UpdateStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = fs::path(testing::TempDir()) / ("texas_stage_" + std::to_string(::getpid()));
        fs::remove_all(base);
        root = base / "update";
        staging = base / "download" / std::string(32, 'a');
        write(root / "a.txt", "installed a");
        write(root / "b.txt", "installed b");
        write(root / "md5.txt", line("a.txt", "installed a") + line("b.txt", "installed b"));
        manifestText = line("a.txt", "installed a") + line("b.txt", "new b") + line("c/d.txt", "new d");
        manifest = *UpdateManifest::parse(manifestText);
        installed = *UpdateManifest::parse(line("a.txt", "installed a") + line("b.txt", "installed b"));
    }
    void TearDown() override { fs::remove_all(base); }
    UpdateStage stage() const { return UpdateStage(root.string() + "/", staging.string() + "/"); }

    fs::path base, root, staging;
    std::string manifestText;
    UpdateManifest manifest;
    UpdateManifest installed;
};

} // namespace

TEST_F(UpdateStageTest, LeftoversAreKeptOnlyWhenTheManifestVouchesForThem) {
    ASSERT_TRUE(stage().prepare());
    write(staging / "b.txt", "new b");            // a file of this patch, whole
    write(staging / "c/d.txt", "new d, but cut"); // cut off by an interrupted attempt
    write(staging / "e.txt", "not in the patch");
    ASSERT_TRUE(stage().stageManifest(manifestText));
    std::vector<std::string> kept = stage().keepVerified(manifest);
    EXPECT_EQ(kept, std::vector<std::string>{"b.txt"});
    EXPECT_EQ(tree(staging),
              (std::map<std::string, std::string>{{"b.txt", "new b"}, {"md5.txt", manifestText}}));
}

TEST_F(UpdateStageTest, SwitchGivesTheInstalledFilesWithTheStagedOnesAndTheNewManifest) {
    ASSERT_TRUE(stage().prepare());
    ASSERT_TRUE(stage().stageFile("b.txt", "new b"));
    ASSERT_TRUE(stage().stageFile("c/d.txt", "new d"));
    ASSERT_TRUE(stage().stageManifest(manifestText));
    const auto before = tree(root);
    ASSERT_TRUE(stage().switchIn(manifest, installed));
    EXPECT_EQ(
        tree(root),
        (std::map<std::string, std::string>{
            {"a.txt", "installed a"}, {"b.txt", "new b"}, {"c/d.txt", "new d"}, {"md5.txt", manifestText}}));
    EXPECT_FALSE(fs::exists(staging)) << "the staging folder goes";
    EXPECT_FALSE(fs::exists(base / "update.next"));
    EXPECT_EQ(tree(base / "update.prev"), before) << "kept until the new update has started once";

    // The first update of an installation has no update root yet.
    fs::remove_all(root);
    ASSERT_TRUE(stage().prepare());
    ASSERT_TRUE(stage().stageFile("a.txt", "installed a"));
    ASSERT_TRUE(stage().stageFile("b.txt", "new b"));
    ASSERT_TRUE(stage().stageFile("c/d.txt", "new d"));
    ASSERT_TRUE(stage().stageManifest(manifestText));
    ASSERT_TRUE(stage().switchIn(manifest, UpdateManifest{}));
    EXPECT_EQ(
        tree(root),
        (std::map<std::string, std::string>{
            {"a.txt", "installed a"}, {"b.txt", "new b"}, {"c/d.txt", "new d"}, {"md5.txt", manifestText}}));
    EXPECT_FALSE(fs::exists(base / "update.prev"));
}

// A staged file changed after it was checked (a damaged disk, another writer): nothing of the patch
// goes in, the installed update stays whole, and a later switch starts clean.
TEST_F(UpdateStageTest, AStagedFileThatNoLongerMatchesLeavesTheRootAsItWas) {
    const auto before = tree(root);
    ASSERT_TRUE(stage().prepare());
    ASSERT_TRUE(stage().stageFile("b.txt", "new b"));
    ASSERT_TRUE(stage().stageFile("c/d.txt", "new d"));
    ASSERT_TRUE(stage().stageManifest(manifestText));
    write(staging / "c/d.txt", "changed");
    EXPECT_FALSE(stage().switchIn(manifest, installed));
    EXPECT_EQ(tree(root), before);
    EXPECT_FALSE(fs::exists(base / "update.next"));
    // What is left is checked again: the bad file goes, the good one stays for the next attempt.
    EXPECT_EQ(stage().keepVerified(manifest), std::vector<std::string>{"b.txt"});
    // The manifest never goes in without the file it lists: the new "md5.txt" would say c/d.txt is
    // installed, and no later patch would fetch it again.
    EXPECT_FALSE(stage().switchIn(manifest, installed));
    EXPECT_EQ(tree(root), before);
}
