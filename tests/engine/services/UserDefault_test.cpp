/*
 * Checks the key-value store on real files in a temporary directory. Values are written by kind,
 * then read back through the same object, through a second object on the same path, or after the
 * writing process was killed, which shows what has reached the disk. The last test goes through
 * the shared instance, whose file lies in the writable path held by FileUtils, so it has to drop
 * the old instance before it uses a new path.
 */
#include "engine/services/UserDefault.h"

#include "engine/services/FileUtils.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using eng::UserDefault;
using testing_support::TempDir;

namespace {

TEST(UserDefault, ValuesByKindWithDefaultsSurviveReopening) {
    TempDir dir;
    std::string path = dir / "store.sqlite";
    {
        UserDefault store(path);
        EXPECT_TRUE(store.getBoolForKey("is_chat_pop_effects_enabled", true));
        EXPECT_EQ(store.getIntegerForKey("__uin", -1), -1);
        EXPECT_EQ(store.getStringForKey("error", "none"), "none");

        store.setBoolForKey("is_effects_enabled", true);
        store.setIntegerForKey("__uin", 5000000000LL); // a user id beyond 32 bits
        store.setDoubleForKey("volume", 0.25);
        // The length is passed because the text holds a zero byte: 4 + 1 + 3 = 8. Built from the
        // literal alone, the string would end after "line".
        store.setStringForKey("error", std::string("line\0two", 8));
        // Stored as text and read further down as an integer, which must give 12.
        store.setStringForKey("n", "12");
        EXPECT_TRUE(store.getBoolForKey("is_effects_enabled")); // visible before the flush
        ASSERT_TRUE(store.flush());
    }
    UserDefault store(path);
    EXPECT_TRUE(store.getBoolForKey("is_effects_enabled"));
    EXPECT_EQ(store.getIntegerForKey("__uin"), 5000000000LL);
    EXPECT_DOUBLE_EQ(store.getDoubleForKey("volume"), 0.25);
    EXPECT_EQ(store.getStringForKey("error"), std::string("line\0two", 8));
    EXPECT_EQ(store.getIntegerForKey("n"), 12);

    store.setBoolForKey("is_effects_enabled", false);
    store.deleteValueForKey("volume");
    EXPECT_FALSE(store.getBoolForKey("is_effects_enabled", true));
    EXPECT_DOUBLE_EQ(store.getDoubleForKey("volume", 1.0), 1.0);
}

// Every write is committed when it returns: a client killed right after a write keeps it, and a
// second client on the same file reads and writes while the first one is open.
TEST(UserDefault, WritesSurviveAKillAndAreSharedWithASecondClient) {
    TempDir dir;
    std::string path = dir / "store.sqlite";
    // The writes happen in a child process so that SIGKILL can end it with no destructor and no
    // flush; the parent then opens the same file.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        UserDefault store(path);
        store.setBoolForKey("is_guided", true);
        store.setIntegerForKey("__uin", 7);
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Proves that the signal ended the child; had it reached _exit, it would count as a normal
    // exit.
    ASSERT_TRUE(WIFSIGNALED(status));

    UserDefault first(path);
    EXPECT_TRUE(first.getBoolForKey("is_guided"));
    EXPECT_EQ(first.getIntegerForKey("__uin", -1), 7);
    first.setStringForKey("SHOCK", "1");
    UserDefault second(path);
    EXPECT_EQ(second.getStringForKey("SHOCK"), "1") << "the first client's write is on disk";
    second.setIntegerForKey("__uin", 8);
    EXPECT_EQ(second.getIntegerForKey("__uin"), 8) << "the second client may write";
    // The first client already read 7 for this key, so a value it remembered would fail here.
    EXPECT_EQ(first.getIntegerForKey("__uin"), 8);
}

TEST(UserDefault, UnopenableFileKeepsValuesForTheRun) {
    TempDir dir;
    UserDefault store(dir / "no/such/dir/store.sqlite");
    store.setStringForKey("k", "v");
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.getStringForKey("k"), "v");
}

TEST(UserDefault, SharedStoreLivesInTheWritableDirectory) {
    TempDir dir;
    auto& fu = eng::FileUtils::getInstance();
    fu.setWritablePath(dir.str());
    // Drops an instance that an earlier test may have opened elsewhere, so that the next
    // getInstance() starts with the new path.
    UserDefault::destroyInstance();
    UserDefault::getInstance().setStringForKey("__uin", "1");
    EXPECT_EQ(UserDefault::getInstance().path(), dir / UserDefault::FILE_NAME);
    UserDefault::destroyInstance(); // flushes
    EXPECT_EQ(UserDefault(dir / UserDefault::FILE_NAME).getStringForKey("__uin"), "1");
    fu.setWritablePath("");
}

} // namespace
