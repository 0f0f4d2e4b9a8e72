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
        store.setStringForKey("error", std::string("line\0two", 8));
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

TEST(UserDefault, FlushedValueSurvivesTheProcessBeingKilled) {
    TempDir dir;
    std::string path = dir / "store.sqlite";
    {
        UserDefault store(path);
        store.setBoolForKey("is_guided", false);
        store.flush();
    }
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        UserDefault store(path);
        store.setBoolForKey("is_guided", true);
        store.flush();
        store.setIntegerForKey("unflushed", 7);
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    UserDefault store(path);
    EXPECT_TRUE(store.getBoolForKey("is_guided"));
    EXPECT_EQ(store.getIntegerForKey("unflushed", -1), -1);
    store.setIntegerForKey("after", 1); // the file is writable again: the killed writer's lock is gone
    EXPECT_TRUE(store.flush());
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
    UserDefault::destroyInstance();
    UserDefault::getInstance().setStringForKey("__uin", "1");
    EXPECT_EQ(UserDefault::getInstance().path(), dir / UserDefault::FILE_NAME);
    UserDefault::destroyInstance(); // flushes
    EXPECT_EQ(UserDefault(dir / UserDefault::FILE_NAME).getStringForKey("__uin"), "1");
    fu.setWritablePath("");
}

} // namespace
