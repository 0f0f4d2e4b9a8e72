// Util: the stored client id and host account, the remark rule, file copies, the cached-head path.
#include "cache/Cache.h"
#include "common/Downloader.h"
#include "common/Util.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "framework/Ko.h"
#include "native/konative/KoNative.h"
#include "res/config/GameGlobals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {
// Gives every test an empty store of its own. The directory name carries the process id, so test
// processes running side by side don't share files. The fixture sets up process-wide singletons
// (file utils, user defaults, signing key), so whatever a test changes in them lasts until
// TearDown or the next SetUp.
class UtilStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("texas_util_store_" + std::to_string(::getpid()));
        // A run that ended early may have left a directory under the same process id; old records
        // there would spoil the "nothing stored yet" checks.
        fs::remove_all(dir);
        fs::create_directories(dir);
        eng::FileUtils::getInstance().setWritablePath(dir.string());
        // Dropped after the writable path is set, so the next getInstance builds the store anew
        // instead of keeping values from an earlier test.
        eng::UserDefault::destroyInstance();
        native::KoNative::getInstance().setKey("test-signing-key");
    }
    void TearDown() override {
        native::KoNative::getInstance().setKey("");
        eng::UserDefault::destroyInstance();
        fs::remove_all(dir);
    }
    // The store as the next run finds it.
    static eng::UserDefault& reopened() {
        // Dropping the instance forces the values to come from the file, not from memory. A
        // reference taken before this call must not be used after it.
        eng::UserDefault::destroyInstance();
        return eng::UserDefault::getInstance();
    }
    fs::path dir;
};
} // namespace

TEST_F(UtilStoreTest, ClientIdIsMadeOnceAndKept) {
    const std::string id = Util::getClientId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(reopened().getStringForKey(Util::CLIENT_ID_KEY), id);
    EXPECT_EQ(Util::getClientId(), id);
    // With the stored value gone a different id is made, so the id is not a fixed property of the
    // machine and lasts only as long as its record.
    eng::UserDefault::getInstance().deleteValueForKey(Util::CLIENT_ID_KEY);
    EXPECT_NE(Util::getClientId(), id);
}

TEST_F(UtilStoreTest, HostAccountIsReadBackButItsTokenIsNeverStoredInTheClear) {
    EXPECT_FALSE(Util::readOxaAccount()) << "nothing stored yet";
    const std::string token = "a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d6";
    ASSERT_TRUE(Util::saveOxaAccount({"openid-42", token}));

    auto& store = reopened();
    EXPECT_EQ(store.getStringForKey(Util::OXA_OPENID_KEY), "openid-42");
    const std::string sealed = store.getStringForKey(Util::OXA_TOKEN_KEY);
    EXPECT_EQ(sealed.find(token), std::string::npos);
    // Searching the raw bytes also catches a token written under some other key, which reading one
    // key back would miss.
    std::ifstream file(store.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find(token), std::string::npos) << "the token is not in the store file";

    const auto back = Util::readOxaAccount();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->openid, "openid-42");
    EXPECT_EQ(back->accessToken, token);

    // Another key or an altered record opens nothing.
    native::KoNative::getInstance().setKey("another-key");
    EXPECT_FALSE(Util::readOxaAccount());
    native::KoNative::getInstance().setKey("test-signing-key");
    std::string altered = sealed;
    // Whatever stands at index 30 is replaced by a different hex digit, so the record is altered
    // for certain while its length stays the same. The record must be longer than 30 characters
    // for this.
    altered[30] = altered[30] == '0' ? '1' : '0';
    store.setStringForKey(Util::OXA_TOKEN_KEY, altered);
    EXPECT_FALSE(Util::readOxaAccount());
    store.setStringForKey(Util::OXA_TOKEN_KEY, "zz");
    EXPECT_FALSE(Util::readOxaAccount());

    // Without a signing key nothing is stored.
    native::KoNative::getInstance().setKey("");
    EXPECT_FALSE(Util::saveOxaAccount({"openid-43", token}));
    // The openid of the first save is still there, so a refused save must not have written half of
    // the new account.
    EXPECT_EQ(store.getStringForKey(Util::OXA_OPENID_KEY), "openid-42");
}

TEST_F(UtilStoreTest, RemarksAreForVipsOnly) {
    Cache::instance().reset();
    // The answer follows vip_days at the time of each call, so it turns back to false once the
    // days run out.
    EXPECT_FALSE(Util::canSetRemark());
    Cache::instance().user->data["vip_days"] = 3;
    EXPECT_TRUE(Util::canSetRemark());
    Cache::instance().user->data["vip_days"] = 0;
    EXPECT_FALSE(Util::canSetRemark());
}

TEST_F(UtilStoreTest, CopyIsWholeAndReportsFailures) {
    // The explicit length of 14 keeps the embedded zero byte; without it the string would end
    // after "bytes".
    const std::string data("bytes\0with\xffnul", 14);
    const auto from = dir / "from.bin";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the copy reads it.
    std::ofstream(from, std::ios::binary) << data;
    const auto to = dir / "to.bin";
    ASSERT_TRUE(Util::copyFile(from.string(), to.string()));
    std::ifstream in(to, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), data);
    EXPECT_FALSE(Util::copyFile((dir / "missing").string(), to.string()));
    // The target's parent directories are not created by the copy; their absence is a failure.
    EXPECT_FALSE(Util::copyFile(from.string(), (dir / "no" / "such" / "dir" / "x").string()));
}

TEST_F(UtilStoreTest, HeadCachePathIsTheDownloadersNameForTheAddress) {
    ko::load();
    EXPECT_EQ(Util::getHeadCachePath(std::string("42")), "") << "no downloader";
    ko::get().downloader = std::make_shared<Downloader>(dir.string() + "/image/", 500, 10);
    // A bare id is turned into a portrait address on this host, and the file name is the md5 of
    // that whole address. The host must therefore be set before the path is asked for.
    G().HOST_NAME = "127.0.0.1:22032";
    const std::string url = "http://127.0.0.1:22032/cdn/portrait/42";
    EXPECT_EQ(Util::getHeadCachePath(std::string("42")),
              dir.string() + "/image/" + native::KoNative::md5(url));
    // With true the argument is taken as a finished address, so it leads to the same file as the
    // bare id.
    EXPECT_EQ(Util::getHeadCachePath(url, true), Util::getHeadCachePath(std::string("42")));
    EXPECT_EQ(Util::getHeadCachePath(std::nullopt), "");
}
