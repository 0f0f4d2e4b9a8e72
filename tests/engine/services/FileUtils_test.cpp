/*
 * Checks FileUtils on real files: lookup through resource roots and search paths, reads, writes
 * that replace a file by renaming, directory operations, the writable directory and the check of
 * relative paths. FileUtils is one instance for the whole process, so the fixture clears roots,
 * search paths and the commit hook after each of its tests. Files are laid out with the fixture's
 * TempDir, and the results are read back through FileUtils.
 */
#include "engine/services/FileUtils.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

using eng::FileUtils;
using testing_support::TempDir;

namespace {

// gtest builds a new fixture object for each test, so dir belongs to one test while fu refers to
// the shared instance.
class FileUtilsTest : public ::testing::Test {
protected:
    void TearDown() override {
        fu.setResourceRoots({});
        fu.setSearchPaths({});
        fu.setBeforeCommitHook(nullptr);
    }
    FileUtils& fu = FileUtils::getInstance();
    TempDir dir;
};

TEST_F(FileUtilsTest, EarlierSearchPathWinsAndSearchPathOrderBeatsRootOrder) {
    // Two resource roots (build and source tree) and an absolute update directory, in the order
    // the client uses: update language folder, language folder, res/, then the fallback res/cn.
    std::string build = dir / "build", source = dir / "source", update = dir / "update";
    // The same names are put in several places, so the text read back tells which copy won.
    dir.put("update/res/en/a.txt", "update");
    dir.put("source/res/a.txt", "shipped");
    dir.put("source/res/en/b.txt", "english");
    dir.put("build/res/b.txt", "generic");
    dir.put("build/res/cn/c.txt", "chinese");
    fu.setResourceRoots({build, source});
    fu.setSearchPaths({update + "/res/en", "res/en/", "res/", "res/cn"});

    EXPECT_EQ(fu.getStringFromFile("a.txt"), "update");
    // The copy in source/res/en wins over build/res although build is the first root: a search
    // path is tried in all roots before the next path is.
    EXPECT_EQ(fu.getStringFromFile("b.txt"), "english");
    // Only the last search path has this file; it was given without a closing slash, which is
    // added.
    EXPECT_EQ(fu.fullPathForFilename("c.txt"), build + "/res/cn/c.txt");
    EXPECT_EQ(fu.fullPathForFilename("none.txt"), "");
    EXPECT_FALSE(fu.getStringFromFile("none.txt").has_value());
    EXPECT_FALSE(fu.isFileExist("res"));

    // With true the path goes to the front, ahead of the update directory.
    fu.addSearchPath("res/cn", true);
    EXPECT_EQ(fu.getSearchPaths().front(), "res/cn/");
    dir.put("build/res/cn/a.txt", "front");
    // a.txt was already looked up above, so an answer remembered from then would fail here.
    EXPECT_EQ(fu.getStringFromFile("a.txt"), "front");

    // An absolute name bypasses the search paths.
    EXPECT_EQ(fu.getStringFromFile(source + "/res/a.txt"), "shipped");
}

TEST_F(FileUtilsTest, WholeFileAndLineReads) {
    // The length keeps the zero byte; without it the string would end after "a".
    std::string bytes("a\0b\xff\n", 5);
    std::string path = dir / "bin.dat";
    ASSERT_TRUE(fu.writeStringToFile(bytes, path));
    EXPECT_EQ(fu.getStringFromFile(path), bytes);

    ASSERT_TRUE(fu.writeStringToFile("x|y|1\r\n\nlast", path));
    // CR LF and LF both end a line, the empty line in the middle counts, and the last line needs
    // no line break.
    EXPECT_EQ(fu.getLines(path), (std::vector<std::string>{"x|y|1", "", "last"}));
    ASSERT_TRUE(fu.writeStringToFile("one\n", path));
    EXPECT_EQ(fu.getLines(path), (std::vector<std::string>{"one"}));
    ASSERT_TRUE(fu.writeStringToFile("", path));
    // An empty file gives an empty list, while a missing one gives no value.
    EXPECT_EQ(fu.getLines(path), std::vector<std::string>{});
    EXPECT_FALSE(fu.getLines(dir / "missing").has_value());

    // No parent directory: the write fails and leaves nothing behind.
    EXPECT_FALSE(fu.writeStringToFile("x", dir / "no/such/file"));
    // The missing parents were not created on the way either.
    EXPECT_FALSE(fu.isDirectoryExist(dir / "no"));
}

TEST_F(FileUtilsTest, ProcessKilledBeforeTheRenameLeavesTheOldFileWhole) {
    std::string path = dir / "md5.txt";
    // Old and new text differ in letter and length, so a cut or mixed file would show.
    std::string old(100000, 'o');
    ASSERT_TRUE(fu.writeStringToFile(old, path));

    // The hook is set in the child only, so the kill leaves the test process and its FileUtils
    // alone.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        fu.setBeforeCommitHook([](const std::string&, const std::string&) { ::kill(::getpid(), SIGKILL); });
        fu.writeStringToFile(std::string(200000, 'n'), path);
        ::_exit(0); // not reached: the hook kills the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Proves that the hook ran: a child that got past the write would have exited normally with 0.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(fu.getStringFromFile(path), old);

    // The next write goes through as usual.
    ASSERT_TRUE(fu.writeStringToFile("new", path));
    // Whatever the killed write left behind does not get in the way of this one.
    EXPECT_EQ(fu.getStringFromFile(path), "new");
}

TEST_F(FileUtilsTest, DirectoryOperations) {
    std::string root = dir / "download/abc";
    ASSERT_TRUE(fu.createDirectory(root + "/res/en"));
    EXPECT_TRUE(fu.createDirectory(root)); // already there
    dir.put("download/abc/md5.txt", "m");
    dir.put("download/abc/res/en/a.png", "a");

    // Lists one level only, here in name order: a.png further down is not among the two entries.
    auto entries = fu.listDirectory(root);
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0].name, "md5.txt");
    EXPECT_FALSE((*entries)[0].isDirectory);
    EXPECT_EQ((*entries)[1].name, "res");
    EXPECT_TRUE((*entries)[1].isDirectory);
    // A plain file gives no value, just like a path that does not exist.
    EXPECT_FALSE(fu.listDirectory(root + "/md5.txt").has_value());
    EXPECT_FALSE(fu.listDirectory(root + "/none").has_value());

    // Rename replaces an existing target.
    dir.put("target.png", "old");
    EXPECT_TRUE(fu.renameFile(root + "/res/en/a.png", dir / "target.png"));
    EXPECT_EQ(fu.getStringFromFile(dir / "target.png"), "a");
    EXPECT_FALSE(fu.renameFile(dir / "none", dir / "other"));

    EXPECT_FALSE(fu.removeFile(root + "/res")); // a directory is not a file
    EXPECT_TRUE(fu.isDirectoryExist(root + "/res"));
    EXPECT_TRUE(fu.removeFile(root + "/md5.txt"));
    EXPECT_FALSE(fu.removeFile(root + "/md5.txt"));

    // Removes the whole tree, which still holds abc/res/en; a second call returns false, whereas
    // creating an existing directory returns true.
    EXPECT_TRUE(fu.removeDirectory(dir / "download"));
    EXPECT_FALSE(fu.isDirectoryExist(dir / "download"));
    EXPECT_FALSE(fu.removeDirectory(dir / "download"));
}

TEST_F(FileUtilsTest, WritableDirectoryIsASettingWithADefaultUnderTheDataDirectory) {
    fu.setWritablePath(dir / "w");
    // The path comes back with a closing slash, and setting it creates the directory.
    EXPECT_EQ(fu.getWritablePath(), dir / "w/");
    EXPECT_TRUE(fu.isDirectoryExist(dir / "w"));

    // Copied before unsetenv, which may invalidate the pointer.
    std::string saved = std::getenv("TEXAS_WRITABLE_DIR") ? std::getenv("TEXAS_WRITABLE_DIR") : "";
    ::unsetenv("TEXAS_WRITABLE_DIR");
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    // An empty path asks for the default, here texas/ under XDG_DATA_HOME; neither level existed
    // before.
    fu.setWritablePath("");
    EXPECT_EQ(fu.getWritablePath(), dir / "data/texas/");
    EXPECT_TRUE(fu.isDirectoryExist(dir / "data/texas"));
    ::unsetenv("XDG_DATA_HOME");
    if (!saved.empty()) {
        ::setenv("TEXAS_WRITABLE_DIR", saved.c_str(), 1);
    }
    // Works out the default again, so the shared instance stops pointing into this test's
    // directory.
    fu.setWritablePath("");
}

TEST(SafeRelativePath, AcceptsOnlyPlainRelativePaths) {
    struct Case {
        const char* path;
        bool safe;
    };
    // Dots matter only as a whole component: "a..b/c" passes, but "a/.." is refused even though it
    // does not climb above the start. Empty components and backslashes are refused too.
    const Case cases[] = {
        {"md5.txt", true},
        {"res/en/ui/a.json", true},
        {"src/modules/x.lua", true},
        {"a..b/c", true},
        {".hidden/file", true},
        {"", false},
        {"/etc/passwd", false},
        {"../x", false},
        {"a/../../x", false},
        {"a/..", false},
        {"..", false},
        {"a//b", false},
        {"a/", false},
        {"a\\b", false},
        {"..\\x", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileUtils::isSafeRelativePath(c.path), c.safe) << '"' << c.path << '"';
    }
    // Kept out of the table because a const char* would end at the zero byte and be read as "a";
    // the length of 4 passes all the bytes.
    EXPECT_FALSE(FileUtils::isSafeRelativePath(std::string_view("a\0/b", 4)));
}

} // namespace
