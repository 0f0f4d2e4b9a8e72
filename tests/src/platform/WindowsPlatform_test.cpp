// The desktop stub: its fixed answers, its settings file and its local error log.
#include "platform/windows/WindowsPlatform.h"

#include "platform/PlatformLoader.h"

#include "TexasApi/TexasConfig.h"
#include "cache/Cache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "framework/Ko.h"
#include "native/konative/KoNative.h"
#include "res/config/GameGlobals.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// The process id in the name keeps test processes that run at the same time apart. The stream is a
// temporary, closed at the end of its statement, so the text is written before the path is
// returned. The caller removes the file.
std::string writeFile(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_" + name);
    std::ofstream(path) << text;
    return path.string();
}

} // namespace

TEST(DevSettings, FileOverDefaults) {
    const DevSettings defaults = DevSettings::defaults();
    ASSERT_EQ(defaults.addresses.size(), 3u);
    EXPECT_EQ(defaults.addresses[0], (ServerAddress{"127.0.0.1", 22031}));
    for (const auto& a : defaults.addresses) {
        // rfind with position 0 can only match at the start, so a result of 0 means that the
        // address begins with "127.".
        EXPECT_EQ(a.ip.rfind("127.", 0), 0u) << "loopback only";
        EXPECT_EQ(a.port, 22031);
    }
    EXPECT_TRUE(defaults.signingKey.empty()) << "no secret in code";
    EXPECT_TRUE(defaults.accessToken.empty());

    // One file covers three cases: values that replace the defaults, a number where text is wanted
    // (7 becomes "7"), and an array where text is wanted, which leaves accountId at its default
    // without failing the load.
    const auto path = writeFile("net_settings_test.json", R"({"addresses":[{"ip":"127.0.0.1","port":4000}],
        "signing_key":"k","access_token":"t","invite_code":7,"account_id":["wrong kind"]})");
    const auto loaded = DevSettings::loadFile(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded);
    // The file's list replaces the three default addresses as a whole; it is not added to them.
    EXPECT_EQ(loaded->addresses, (AddressList{{"127.0.0.1", 4000}}));
    EXPECT_EQ(loaded->signingKey, "k");
    EXPECT_EQ(loaded->inviteCode, "7");
    EXPECT_EQ(loaded->accountId, defaults.accountId) << "a key of the wrong kind keeps its default";

    std::string error;
    // The array is never closed, so parsing fails: the result is empty and the reason is written
    // to error. That pointer is optional, as the other loadFile calls show.
    const auto bad = writeFile("net_settings_bad.json", "[1,2");
    EXPECT_FALSE(DevSettings::loadFile(bad, &error));
    std::filesystem::remove(bad);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(DevSettings::loadFile("/nonexistent/settings.json"));

    // The shipped development settings, found through the resource roots, are complete.
    const char* source = std::getenv("TEXAS_SOURCE_DIR");
    // The resource roots belong to a process-wide object, so they are saved here and put back at
    // the end of the test.
    const auto roots = eng::FileUtils::getInstance().getResourceRoots();
    eng::FileUtils::getInstance().setResourceRoots({source ? source : "."});
    DevSettings::setSettingsPath("");
    // A reference to the shared settings, not a copy, so the checks on it come before
    // DevSettings::reset().
    const DevSettings& shipped = DevSettings::current();
    EXPECT_FALSE(shipped.signingKey.empty());
    EXPECT_EQ(shipped.accessToken.size(), 32u);
    EXPECT_EQ(shipped.accountId.size(), 4u);
    EXPECT_EQ(shipped.inviteCode.size(), 6u);
    DevSettings::reset();
    eng::FileUtils::getInstance().setResourceRoots(roots);
}

TEST(WindowsPlatform, FixedAnswersAndALoginRecordLoggedWithoutSecrets) {
    ko::load();
    G().GAME_LANG = "en";
    std::vector<std::string> logged;
    // The sink writes into a local vector through a reference, so it has to be taken out again
    // before the test returns.
    ko::log().setSink([&](const std::string& record) { logged.push_back(record); });

    DevSettings settings = DevSettings::defaults();
    settings.signingKey = "dev-signing-key-of-32-characters";
    settings.accessToken = "0123456789abcdef0123456789abcdef";
    WindowsPlatform stub(settings);
    // Checked before any other method is called: building the stub is enough to hand its signing
    // key to KoNative.
    EXPECT_EQ(native::KoNative::getInstance().getKey(), settings.signingKey);

    const auto record = stub.getOxaRegInfo();
    ASSERT_TRUE(record);
    EXPECT_EQ(G().UNITY_PAY_SECRET, settings.signingKey);
    EXPECT_EQ((*record)["os"], "ios");
    // A number here, while the iOS variant turns its version into text. Code that reads the login
    // record meets both kinds.
    EXPECT_EQ((*record)["version"], 201);
    EXPECT_EQ((*record)["channel"], "CN_NORMAL");
    EXPECT_FALSE(record->contains("pkg_name"));
    EXPECT_EQ((*record)["sign"], native::KoNative::md5(settings.signingKey + "|" + settings.accountId + "|" +
                                                       settings.accessToken));
    // All log records are joined so that one search covers them. The account id must be found,
    // which proves that the login record was logged at all; without that, the three searches for
    // token, sign and key would also pass on an empty log.
    std::string all;
    for (const auto& line : logged) {
        all += line;
    }
    EXPECT_NE(all.find(settings.accountId), std::string::npos) << "the record is logged";
    EXPECT_EQ(all.find(settings.accessToken), std::string::npos);
    EXPECT_EQ(all.find((*record)["sign"].get<std::string>()), std::string::npos);
    EXPECT_EQ(all.find(settings.signingKey), std::string::npos);

    EXPECT_EQ(stub.getOxaHost(), settings.addresses);
    EXPECT_EQ(stub.getOxaPort(), 22031);
    EXPECT_EQ(stub.getOxaMethod(), 2);
    EXPECT_EQ(stub.getOxaCreateArgs()["room_id"], 10008);
    EXPECT_TRUE(stub.judgeInBack());
    EXPECT_FALSE(stub.getOxaIsAccountChange());
    EXPECT_EQ(stub.getBatteryLevel(), 50);
    // Both paths are given and the answer is still false, so the stub does not convert at all. The
    // iOS variant refuses only when it has no path to work with.
    EXPECT_FALSE(stub.convertAmrToWav(std::string("a"), std::string("b")));
    EXPECT_EQ(stub.produceQRCode("123456"), std::nullopt);

    int resets = 0;
    stub.setLoginTryReset([&] { ++resets; });
    // On iOS a notice of type 5 resets the try count. Type 1 is not used here because it ends the
    // game.
    stub.notifyOxaError(nlohmann::json{{"type", 5}});
    EXPECT_EQ(resets, 0) << "the stub sends no notice and resets nothing";
    ko::log().setSink(nullptr);
}

// Signed in elsewhere (type 1) ends the game, as a phone's host app closes it then; other notices
// do not, and without the executable's hook it is only logged.
TEST(WindowsPlatform, SignedInElsewhereEndsTheGame) {
    ko::load();
    WindowsPlatform stub(DevSettings::defaults());
    int ends = 0;
    // The hook is static, shared by all stubs, and refers to the local counter, so it must be
    // cleared before the test ends.
    WindowsPlatform::setGameEnd([&] { ++ends; });
    for (const auto& notice :
         {nlohmann::json{{"type", 5}}, nlohmann::json{{"type", "1"}}, nlohmann::json::array()}) {
        stub.notifyOxaError(notice);
    }
    stub.notifyOxaError(std::nullopt);
    EXPECT_EQ(ends, 0);
    stub.notifyOxaError(nlohmann::json{{"type", 1}});
    EXPECT_EQ(ends, 1);
    WindowsPlatform::setGameEnd(nullptr);
    stub.notifyOxaError(nlohmann::json{{"type", 1}});
    EXPECT_EQ(ends, 1);
}

TEST(WindowsPlatform, DebugErrorReportsAreKeptLocally) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("net_stub_writable_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    eng::FileUtils::getInstance().setWritablePath(dir.string() + "/");
    // Destroyed after the writable path is changed, so that the next getInstance() creates its
    // store with the new folder already set.
    eng::UserDefault::destroyInstance();
    Cache::instance().reset();
    Platform::setStores(TexasConfig::storeAccess());
    Cache::instance().user->data["uin"] = 42;
    G().GAME_CHANNEL_NAME = "HW_MAIN";
    G().GAME_VERSION_CODE = "1";

    WindowsPlatform stub(DevSettings::defaults());
    // Only debug "1" keeps a report. With "0" the stored text stays empty, so what is read after
    // the second call comes from that call alone.
    stub.uploadError({{"content", "boom"}, {"debug", "0"}});
    EXPECT_EQ(eng::UserDefault::getInstance().getStringForKey("error"), "");
    stub.uploadError({{"content", "boom"}, {"debug", "1"}});
    const std::string kept = eng::UserDefault::getInstance().getStringForKey("error");
    // The kept text starts with a line break, 44 equals signs and the header. uin comes from the
    // cache set above, and nick was never set, so nothing follows its colon. The time changes from
    // run to run, so the comparison stops at "TIME:".
    EXPECT_EQ(kept.rfind("\n" + std::string(44, '=') + "\nuin:42\nnick:\nCHANNEL:HW_MAIN VERSION:1 TIME:", 0),
              0u)
        << kept;
    EXPECT_EQ(kept.substr(kept.size() - 5), "\nboom");
    eng::UserDefault::destroyInstance();
    std::filesystem::remove_all(dir);
}

TEST(PlatformLoader, ChoosesTheVariantByTheDevicePlatform) {
    EXPECT_EQ(PlatformLoader::make("android")->name(), "android");
    EXPECT_EQ(PlatformLoader::make("windows")->name(), "windows");
    EXPECT_EQ(PlatformLoader::make("linux"), nullptr);
    ko::load();
    // Set after ko::load() and before PlatformLoader::load(), which takes no argument and picks
    // the variant from this field. It then stores the platform in ko::get() and leaves the base
    // version and channel in the globals.
    ko::get().device.platform = "windows";
    ASSERT_TRUE(PlatformLoader::load());
    EXPECT_EQ(ko::get().platform->name(), "windows");
    EXPECT_EQ(G().GAME_BASE_VERSION, "1.0.73");
    EXPECT_EQ(G().GAME_CHANNEL_NAME, "HW_MAIN");
}
