// The Android variant over the fake host: the exact class, method, signature and arguments of each
// call, the host's answers decoded, and the two notice guards on the engine clock.
#include "platform/android/AndroidPlatform.h"
#include "platform/ios/IosPlatform.h"

#include "TexasApi/TexasConfig.h"
#include "cache/Cache.h"
#include "common/Util.h"
#include "engine/core/Director.h"
#include "framework/Ko.h"
#include "modules/game/oxacomponents/VoiceManager.h"
#include "native/bridge/FakeHost.h"
#include "native/konative/KoNative.h"
#include "res/config/GameGlobals.h"

#include <gtest/gtest.h>

namespace {

// JNI writes class names with slashes instead of dots. The tests compare these strings with what
// the host received, character for character.
constexpr const char* OXA = "com/korvel/texas/util/TexasAPI";
constexpr const char* UTIL = "com/korvel/texas/util/Util";

// Gives each test a new fake host, an emptied cache and a new platform. The bridge, the cache
// hooks, the stores and the engine clock are process-wide, so whatever SetUp installs there would
// otherwise carry over into the next test.
class AndroidPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        ko::load();
        // The login test computes its expected signature from this same text, so the two literals
        // have to change together.
        G().UNITY_PAY_SECRET = "unit-test-signing-key-0123456789";
        G().GAME_LANG = "en";
        host = std::make_shared<native::FakeHost>();
        native::StaticBridge::install(host);
        // A stand-in desk: this program only counts how often the bridge empties it.
        Cache::setDeskHooks({[] {
                                 // Only a non-null, suitably aligned address is needed here. The
                                 // shared_ptr is built with an empty owner, so it points at the
                                 // slot but never deletes it, and the emptying hook just counts
                                 // without touching the Desk.
                                 static std::max_align_t slot;
                                 return std::shared_ptr<Desk>(std::shared_ptr<void>(),
                                                              reinterpret_cast<Desk*>(&slot));
                             },
                             [this](Desk&) { ++deskEmptied; }});
        // Reset after the hooks are in place, so the cache starts the test empty and already using
        // them.
        Cache::instance().reset();
        Platform::setStores(TexasConfig::storeAccess());
        platform = std::make_unique<AndroidPlatform>();
        platform->setLoginTryReset([this] { ++loginTryResets; });
    }
    // The desk hook captures this fixture, so it has to be replaced before the fixture is
    // destroyed. Resetting the engine clock keeps a notice still waiting for its delay from
    // reaching the next test.
    void TearDown() override {
        platform.reset();
        native::StaticBridge::install(nullptr);
        Cache::setDeskHooks({});
        Cache::instance().reset();
        eng::Director::getInstance()->reset();
    }

    // Prepares the fake host's reply to one method. With ok false the call itself fails, which the
    // platform treats differently from a successful call returning null. The last, empty field
    // means that no callback follows.
    void answer(const char* cls, const char* method, nlohmann::json result, bool ok = true) {
        host->answer(cls, method, {ok, std::move(result), {}});
    }
    // Moves the engine clock, in seconds, which drives the notice delays and guards. The fake
    // host's delayed callbacks run on its own clock, moved by host->update().
    void tick(float dt) { eng::Director::getInstance()->tick(dt); }

    std::shared_ptr<native::FakeHost> host;
    std::unique_ptr<AndroidPlatform> platform;
    int deskEmptied = 0;
    int loginTryResets = 0;
};

} // namespace

TEST_F(AndroidPlatformTest, CallsTheHostWithTheExactClassMethodSignatureAndArguments) {
    for (const char* m :
         {"updateHostAndPort", "set_method", "notify_success", "notify_exit", "inviteOxaFriend", "shareOxa",
          "addOxaFriend", "startRecordVoice", "getAuthorityNotify", "goShop", "cancelRecordVoice",
          "convertAmrToWav", "playRecordVoice", "stopPlayingVoice"}) {
        answer(OXA, m, nullptr);
    }
    for (const char* m : {"playVibrate", "uploadError", "saveErrorToLocal", "uploadFile", "removeWebView"}) {
        answer(UTIL, m, nullptr);
    }
    // The working address b:2 comes first by rotation, so a, b, c is sent as b, c, a in one JSON
    // text.
    platform->updateOxaHostAndPort({{"a", 1}, {"b", 2}, {"c", 3}}, "b", 2);
    platform->setOxaMethod(1);
    platform->notifyOxaSuccess({{"deskid", 7}});
    platform->shareOxa("/tmp/card.jpg", 3);
    platform->addOxaFriend("o9", "hi", [](const nlohmann::json&) {});
    platform->startRecordVoice("/v/voice1", 60, [](const nlohmann::json&) {});
    // The method name on the host differs from the C++ one: this call arrives as
    // getAuthorityNotify.
    platform->toAuthorityLayer();
    platform->goShop();
    platform->cancelRecordVoice();
    platform->convertAmrToWav(std::string("/v/a.amr"), std::string("/v/a.amr"));
    platform->playRecordVoice("/v/a.wav");
    platform->stopPlayingVoice();
    // With no duration given, the host is asked for 150.
    platform->playVibrate(std::nullopt);
    // The cb entry is not passed on: the text the host receives holds only ext.
    platform->uploadFile({{"ext", "amr"}, {"cb", 1}});
    platform->removeWebView();

    // The rows stand in the order of the calls above, since they are compared by index. In args,
    // {1} builds the JSON array [1], an empty array means no arguments, and null means the list
    // contains a callback handle and is not compared as a whole.
    const struct {
        const char* cls;
        const char* method;
        const char* signature;
        nlohmann::json args;
    } expected[] = {
        {OXA,
         "updateHostAndPort",
         "(Ljava/lang/String;)V",
         {R"([{"ip":"b","port":2},{"ip":"c","port":3},{"ip":"a","port":1}])"}},
        {OXA, "set_method", "(I)V", {1}},
        {OXA, "notify_success", "(Ljava/lang/String;)V", {R"({"deskid":7})"}},
        {OXA, "shareOxa", "(Ljava/lang/String;I)V", {"/tmp/card.jpg", 3}},
        {OXA, "addOxaFriend", "(Ljava/lang/String;Ljava/lang/String;I)V", nullptr},
        {OXA, "startRecordVoice", "(Ljava/lang/String;II)V", nullptr},
        {OXA, "getAuthorityNotify", "()V", nlohmann::json::array()},
        {OXA, "goShop", "()V", nlohmann::json::array()},
        {OXA, "cancelRecordVoice", "()V", nlohmann::json::array()},
        {OXA, "convertAmrToWav", "(Ljava/lang/String;Ljava/lang/String;)I", {"/v/a.amr", "/v/a.amr"}},
        {OXA, "playRecordVoice", "(Ljava/lang/String;)V", {"/v/a.wav"}},
        {OXA, "stopPlayingVoice", "()V", nlohmann::json::array()},
        {UTIL, "playVibrate", "(I)V", {150}},
        {UTIL, "uploadFile", "(Ljava/lang/String;)V", {R"({"ext":"amr"})"}},
        {UTIL, "removeWebView", "()V", nlohmann::json::array()},
    };
    const auto& calls = host->calls();
    // Must be an ASSERT, because the loop uses one index for both lists and would run past the
    // shorter one.
    ASSERT_EQ(calls.size(), std::size(expected));
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(expected[i].method);
        EXPECT_TRUE(calls[i].android);
        EXPECT_EQ(calls[i].className, expected[i].cls);
        EXPECT_EQ(calls[i].method, expected[i].method);
        EXPECT_EQ(calls[i].signature, expected[i].signature);
        if (!expected[i].args.is_null()) {
            EXPECT_EQ(calls[i].args, expected[i].args);
        }
    }
    // Index 4 is the addOxaFriend call, the fifth made above. Adding or removing an earlier call
    // shifts it.
    EXPECT_EQ(calls[4].args[0], "o9");
    EXPECT_TRUE(calls[4].args[2].contains("callback")) << "a callback travels as a handle";
}

// The start-up's store access tells the bridge whether the voice player records: no phone vibrates
// then, nor with the stored switch off.
TEST_F(AndroidPlatformTest, VibrationWaitsForARecordingAndTheStoredSwitch) {
    // Both platforms go through the same installed bridge and stores, so one set of rows can check
    // the rule for each.
    IosPlatform ios;
    answer(UTIL, "playVibrate", nullptr);
    answer("IOSNative", "playVibrate", nullptr);
    const struct {
        bool recording;
        bool shock;
        bool vibrates;
    } rows[] = {{false, true, true}, {true, true, false}, {false, false, false}, {true, false, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "recording " << row.recording << ", switch " << row.shock);
        VoiceManager::reset();
        // Set after reset(), which would otherwise discard the flag.
        VoiceManager::get().isRecordingVoice = row.recording;
        G().SHOCK_SETTING = row.shock;
        // The count below covers the whole log, so calls from the previous row have to go first.
        host->clearCalls();
        platform->playVibrate(500);
        ios.playVibrate(500);
        // The lookup is by method name alone, so despite the variable's name it finds both
        // platforms' calls: the Android one at index 0 and the iOS one at index 1, in the order
        // they were made. A row that should vibrate therefore expects two.
        const auto android = host->callsOf("playVibrate");
        ASSERT_EQ(android.size(), row.vibrates ? 2u : 0u);
        if (row.vibrates) {
            EXPECT_EQ(android[0].args, nlohmann::json({500}));
            EXPECT_EQ(android[1].className, "IOSNative");
        }
    }
    // TearDown does not restore the switch or the voice manager, and a later test that expects a
    // vibration would fail with the switch left off.
    G().SHOCK_SETTING = true;
    VoiceManager::reset();
}

TEST_F(AndroidPlatformTest, GettersAndCallbackCallsUseTheHostSignatures) {
    // The JNI signature of a method that takes nothing and returns a String.
    constexpr const char* S = "()Ljava/lang/String;";
    // Each row pairs a C++ call with the host request it must produce. As above, null in args
    // marks a call whose only argument is a callback handle.
    const struct {
        const char* cls;
        const char* method;
        const char* signature;
        nlohmann::json args;
        std::function<void(AndroidPlatform&)> call;
    } cases[] = {
        {UTIL, "getRegInfo", S, nlohmann::json::array(), [](AndroidPlatform& p) { p.getOxaRegInfo(); }},
        {OXA, "get_openid", S, nlohmann::json::array(), [](AndroidPlatform& p) { p.getOxaOpenId(); }},
        {OXA, "get_access_token", S, nlohmann::json::array(),
         [](AndroidPlatform& p) { p.getOxaAccessToken(); }},
        {OXA, "get_host", S, nlohmann::json::array(), [](AndroidPlatform& p) { p.getOxaHost(); }},
        {OXA, "get_method", "()I", nlohmann::json::array(), [](AndroidPlatform& p) { p.getOxaMethod(); }},
        {OXA, "getOxaCreateArgs", S, nlohmann::json::array(),
         [](AndroidPlatform& p) { p.getOxaCreateArgs(); }},
        {OXA, "get_invite_code", S, nlohmann::json::array(),
         [](AndroidPlatform& p) { p.getOxaInviteCode(); }},
        {OXA, "get_enter_source", "()I", nlohmann::json::array(),
         [](AndroidPlatform& p) { p.getOxaEnterSource(); }},
        {OXA, "getRemarksName", S, nlohmann::json::array(), [](AndroidPlatform& p) { p.getRemarksName(); }},
        {OXA, "judgeInBack", "()I", nlohmann::json::array(), [](AndroidPlatform& p) { p.judgeInBack(); }},
        {OXA, "isOpenSound", "()I", nlohmann::json::array(), [](AndroidPlatform& p) { p.isOpenSound(); }},
        {OXA,
         "produceQRCode",
         "(Ljava/lang/String;)Ljava/lang/String;",
         {"123456"},
         [](AndroidPlatform& p) { p.produceQRCode("123456"); }},
        {OXA, "getVoiceCacheDirectory", S, nlohmann::json::array(),
         [](AndroidPlatform& p) { p.getVoiceCacheDirectory(); }},
        {OXA, "getImageCacheDirectory", S, nlohmann::json::array(),
         [](AndroidPlatform& p) { p.getImageCacheDirectory(); }},
        {OXA,
         "inviteOxaFriend",
         "(Ljava/lang/String;)V",
         {R"({"data":"o1,o2"})"},
         [](AndroidPlatform& p) {
             p.inviteOxaFriend({{"data", "o1,o2"}});
         }},
        {OXA,
         "notify_exit",
         "(Ljava/lang/String;)V",
         {R"({"poker_id":9,"reason":3})"},
         [](AndroidPlatform& p) {
             // The keys are given as reason, poker_id but arrive as poker_id, reason, because
             // nlohmann::json keeps object keys sorted. The expected text relies on that order.
             p.notifyOxaExit({{"reason", 3}, {"poker_id", 9}});
         }},
        {OXA, "requestOxaReObtainIP", "(I)V", nullptr,
         [](AndroidPlatform& p) { p.requestOxaReObtainIP({}); }},
        {OXA, "stopRecordVoice", "(I)V", nullptr, [](AndroidPlatform& p) { p.stopRecordVoice({}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        // A null result suffices, as only the request is checked; it also makes each getter cope
        // with an answer that has no value.
        answer(c.cls, c.method, nullptr);
        host->clearCalls();
        c.call(*platform);
        // The login record asks for the credentials after the registration info.
        ASSERT_FALSE(host->calls().empty());
        // Looks at the first call only, because getOxaRegInfo may make more than one. The log was
        // cleared just before, so the front belongs to this row.
        const auto& call = host->calls().front();
        EXPECT_EQ(call.className, c.cls);
        EXPECT_EQ(call.method, c.method);
        EXPECT_EQ(call.signature, c.signature);
        if (!c.args.is_null()) {
            EXPECT_EQ(call.args, c.args);
        } else {
            // The two rows that end here pass an empty callback, and a handle is sent all the
            // same, so the host sees the same argument count either way.
            ASSERT_EQ(call.args.size(), 1u);
            EXPECT_TRUE(call.args[0].contains("callback")) << "a callback travels as a handle";
        }
    }

    // Kept out of the table because this notice is not sent at once: it leaves only after the
    // engine clock has moved one second, hence the tick before the log is read.
    answer(OXA, "notify_error", nullptr);
    platform->notifyOxaError(nlohmann::json{{"type", 4}});
    tick(1.01f);
    const auto sent = host->callsOf("notify_error");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].className, OXA);
    EXPECT_EQ(sent[0].signature, "(I)V");
    EXPECT_EQ(sent[0].args, nlohmann::json({4}));
}

TEST_F(AndroidPlatformTest, LoginRecordCarriesTheHostCredentialsAndDefaults) {
    // The host supplies only the nickname here, so the other fields checked below have to be
    // filled in by the platform.
    answer(UTIL, "getRegInfo", R"({"nick":"一二三四五六七八九十一二三四"})");
    answer(OXA, "get_openid", "1234");
    answer(OXA, "get_access_token", "tok");
    const auto record = platform->getOxaRegInfo();
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)["os"], "android");
    EXPECT_EQ((*record)["channel"], "EN_NORMAL_001");
    EXPECT_EQ((*record)["version"], "1");
    EXPECT_EQ((*record)["pkg_name"], "com.korvel.texas");
    // Comes from GAME_LANG, which SetUp sets, not from the host.
    EXPECT_EQ((*record)["lang"], "en");
    // The signature is the MD5 of the signing key, the openid and the token, joined by vertical
    // bars in that order.
    EXPECT_EQ((*record)["sign"], native::KoNative::md5("unit-test-signing-key-0123456789|1234|tok"));
    // The expected value comes from the same utility, so this pins the limit of 12 and not how the
    // text is cut. The nickname has 14 characters and would show up if passed through whole.
    EXPECT_EQ((*record)["nick"], Util::subStringUTF8("一二三四五六七八九十一二三四", 12))
        << "shortened by the utilities";

    // A failed call differs from an empty answer: the result is an empty optional, so callers must
    // check it before reading fields.
    host->answer(UTIL, "getRegInfo", {false, nullptr, {}});
    EXPECT_FALSE(platform->getOxaRegInfo()) << "no record when the host cannot be asked";
}

TEST_F(AndroidPlatformTest, HostAnswersAreDecoded) {
    // The second entry has no ip and is dropped, and the unknown key x is ignored, so one address
    // remains.
    answer(OXA, "get_host", R"([{"ip":"10.0.0.1","port":22031,"x":1},{"port":1}])");
    EXPECT_EQ(platform->getOxaHost(), (AddressList{{"10.0.0.1", 22031}}));
    // The room name is URL-decoded, with %20 and the plus sign both turned into spaces: "a%20b+c"
    // becomes "a b c".
    answer(OXA, "getOxaCreateArgs", R"({"room_id":10008,"room_name":"a%20b+c"})");
    EXPECT_EQ(platform->getOxaCreateArgs()["room_name"], "a b c");
    answer(OXA, "getOxaCreateArgs", R"({"room_id":10008})");
    EXPECT_EQ(platform->getOxaCreateArgs()["room_name"], "") << "absent: the empty text";
    answer(OXA, "get_port", 22031);
    EXPECT_EQ(platform->getOxaPort(), 22031);
    EXPECT_EQ(host->calls().back().signature, "()I");
    // The host's number is inverted: 0 means true and 1 means false. A call that fails also counts
    // as false, so it cannot be mistaken for the 0 answer.
    answer(OXA, "judgeInBack", 0);
    EXPECT_TRUE(platform->judgeInBack());
    answer(OXA, "judgeInBack", 1);
    EXPECT_FALSE(platform->judgeInBack());
    host->answer(OXA, "judgeInBack", {false, nullptr, {}});
    EXPECT_FALSE(platform->judgeInBack());

    host->clearCalls();
    EXPECT_FALSE(platform->convertAmrToWav(std::string("/v/a.amr"), std::nullopt));
    EXPECT_TRUE(host->calls().empty()) << "a missing path asks nothing";

    // The account-change test against the credentials the last sign-in sent.
    answer(OXA, "get_openid", "1234");
    answer(OXA, "get_access_token", "tok");
    // The emptied cache holds no earlier credentials, and that counts as a change.
    EXPECT_TRUE(platform->getOxaIsAccountChange()) << "before any sign-in";
    // The comparison needs both stored values to match the host's current ones. 1234 with tok
    // matches, so nothing changed; once the host returns tok2, the token alone is enough to report
    // a change.
    Cache::instance().user->data["pre_openid"] = "1234";
    Cache::instance().user->data["pre_access_token"] = "tok";
    EXPECT_FALSE(platform->getOxaIsAccountChange());
    answer(OXA, "get_access_token", "tok2");
    EXPECT_TRUE(platform->getOxaIsAccountChange()) << "a new token for the same openid";
}

TEST_F(AndroidPlatformTest, CallbacksComeBackDecodedOrAtOnceWhenTheCallFails) {
    std::vector<int> rets;
    // The last field of the callback entry is its delay in seconds. The reply is due at 0.5, so
    // nothing is heard until update(0.6f) passes it, and then {"ret":0} arrives as the plain
    // number 0.
    host->answer(OXA, "requestOxaReObtainIP", {true, nullptr, {{0, "", R"({"ret":0})", 0.5f}}});
    platform->requestOxaReObtainIP([&](int ret) { rets.push_back(ret); });
    EXPECT_TRUE(rets.empty()) << "the host answers later";
    host->update(0.6f);
    EXPECT_EQ(rets, (std::vector<int>{0}));

    // When the call itself fails, the host will never call back, so the platform runs the callback
    // at once with -1. No update() is needed, and the caller is not left waiting.
    host->answer(OXA, "requestOxaReObtainIP", {false, nullptr, {}});
    platform->requestOxaReObtainIP([&](int ret) { rets.push_back(ret); });
    EXPECT_EQ(rets, (std::vector<int>{0, -1}));

    nlohmann::json stopped;
    // No answer was prepared for this method in this test, which acts as a failed call. This
    // callback takes an object, so the failure arrives as error -1 instead of a bare number.
    platform->stopRecordVoice([&](const nlohmann::json& r) { stopped = r; });
    EXPECT_EQ(stopped["error"], -1);
}

TEST_F(AndroidPlatformTest, FailureNoticesAreDebouncedAndSentOneSecondLate) {
    answer(OXA, "notify_error", nullptr);
    // Reads the host's log anew on each call and returns the types sent so far, in order.
    auto heard = [&] {
        std::vector<int> types;
        for (const auto& call : host->callsOf("notify_error")) {
            types.push_back(call.args[0].get<int>());
        }
        return types;
    };
    platform->notifyOxaError(nlohmann::json{{"type", 5}});
    tick(0.5f);
    // Arrives 0.5 s after the first notice and is dropped, not queued: type 2 never follows the 5
    // sent at 1.01 s.
    platform->notifyOxaError(nlohmann::json{{"type", 2}});
    // The count is already 1 although nothing has been sent yet, so the reset happens when a
    // notice is accepted, not when it goes out.
    EXPECT_EQ(loginTryResets, 1) << "a dropped notice does not reset the sign-in count";
    // The clock stands at 0.99 s here and at 1.01 s after the next tick, which brackets the
    // one-second delay from both sides.
    tick(0.49f);
    EXPECT_TRUE(heard().empty());
    tick(0.02f);
    EXPECT_EQ(heard(), (std::vector<int>{5}));
    tick(0.5f); // 1.51 s after the first
    platform->notifyOxaError(std::nullopt);
    tick(1.01f);
    EXPECT_EQ(heard(), (std::vector<int>{5, 2})) << "no notice counts as type 2";
    // Comes 1.01 s after the previous accepted notice and passes, so the guard is over by then. An
    // object without a type is treated like no notice at all and sent as 2.
    platform->notifyOxaError(nlohmann::json{{"other", 1}});
    tick(1.01f);
    EXPECT_EQ(heard(), (std::vector<int>{5, 2, 2}));
    // Four notices were given and one was dropped, which leaves three resets.
    EXPECT_EQ(loginTryResets, 3);
}

TEST_F(AndroidPlatformTest, ASecondExitNoticeWithinTheGuardIsDropped) {
    answer(OXA, "notify_exit", nullptr);
    platform->notifyOxaExit({{"reason", 0}});
    // The second notice comes at 0.1 s and is dropped, the third at 0.21 s and accepted, so the
    // guard ends between the two.
    tick(0.1f);
    platform->notifyOxaExit({{"reason", 3}});
    // Read without a further tick: unlike failure notices, an exit notice reaches the host at
    // once.
    EXPECT_EQ(host->callsOf("notify_exit").size(), 1u);
    // The desk is emptied only along with an accepted notice, so both counters move together.
    EXPECT_EQ(deskEmptied, 1);
    tick(0.11f);
    platform->notifyOxaExit({{"reason", 3}});
    EXPECT_EQ(host->callsOf("notify_exit").size(), 2u);
    EXPECT_EQ(deskEmptied, 2);
}

TEST(PlatformAddressList, WorkingAddressFirst) {
    const ServerAddress A{"a", 1}, B{"b", 2}, C{"c", 3}, D{"d", 4};
    // The list is rotated, not just given a new head: the addresses after b keep following it and
    // a goes to the end. Moving b alone would give b, a, c.
    EXPECT_EQ(Platform::reorderAddressList({A, B, C}, "b", 2), (AddressList{B, C, A}));
    EXPECT_EQ(Platform::reorderAddressList({A, B, C}, "a", 1), (AddressList{A, B, C}));
    // An address that is not in the list leaves it unchanged and is not added.
    EXPECT_EQ(Platform::reorderAddressList({A, B, C}, "d", 4), (AddressList{A, B, C}));
    // An empty list is the exception: it takes the given address, so there is still one to try.
    EXPECT_EQ(Platform::reorderAddressList({}, "d", 4), (AddressList{D}));
    EXPECT_EQ(Platform::reorderAddressList({A, B, C}, "b", 9), (AddressList{A, B, C}))
        << "ip and port both match";
}

// Each row must produce exactly one host call, so an extra request fails here too. Taking and
// selecting a photo share the host method uploadPhoto and differ only in the number passed.
TEST_F(AndroidPlatformTest, RestOfTheDeviceSetCallsItsNativeMethods) {
    const struct {
        const char* method;
        const char* signature;
        nlohmann::json args;
        std::function<void(AndroidPlatform&)> call;
    } cases[] = {
        {"getNetworkType", "()I", nlohmann::json::array(), [](AndroidPlatform& p) { p.getNetworkType(); }},
        {"getMusicSet", "()I", nlohmann::json::array(), [](AndroidPlatform& p) { p.getMusicSet(); }},
        {"updateGame",
         "(Ljava/lang/String;)V",
         {"http://h/app.apk"},
         [](AndroidPlatform& p) { p.updateGame("http://h/app.apk"); }},
        {"exitGame", "()V", nlohmann::json::array(), [](AndroidPlatform& p) { p.exitGame(); }},
        {"restartGame", "()V", nlohmann::json::array(), [](AndroidPlatform& p) { p.restartGame(); }},
        {"uploadPhoto", "(I)V", {AndroidPlatform::PHOTO_CAMERA}, [](AndroidPlatform& p) { p.takePhoto(); }},
        {"uploadPhoto",
         "(I)V",
         {AndroidPlatform::PHOTO_GALLERY},
         [](AndroidPlatform& p) { p.selectPhoto(); }},
        {"requestApplyAuth", "()V", nlohmann::json::array(),
         [](AndroidPlatform& p) { p.requestApplyAuth(); }},
        {"showWebView",
         "(Ljava/lang/String;)V",
         {"http://h/page"},
         [](AndroidPlatform& p) { p.showWebView("http://h/page"); }},
        {"exitDialog", "()V", nlohmann::json::array(), [](AndroidPlatform& p) { p.showExitDialog(); }},
        {"umengFeedBack", "()V", nlohmann::json::array(), [](AndroidPlatform& p) { p.feedBack(); }},
        {"print_log", "(Ljava/lang/String;)V", {"line"}, [](AndroidPlatform& p) { p.print_log("line"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        answer(UTIL, c.method, nullptr);
        host->clearCalls();
        c.call(*platform);
        // An ASSERT because the lines below read element 0, which does not exist if nothing was
        // called.
        ASSERT_EQ(host->calls().size(), 1u);
        EXPECT_EQ(host->calls()[0].className, UTIL);
        EXPECT_EQ(host->calls()[0].method, c.method);
        EXPECT_EQ(host->calls()[0].signature, c.signature);
        EXPECT_EQ(host->calls()[0].args, c.args);
    }
    // The speech recognizer's operations call nothing on Android.
    host->clearCalls();
    platform->finishVoiceRecognition();
    platform->cancelVoiceRecognition();
    // Starting returns 0, and the callback fails the test if it is ever run, so a caller on
    // Android must not wait for a recognition result.
    EXPECT_EQ(platform->startVoiceRecognition([](int, int, const std::string&) { ADD_FAILURE(); }), 0);
    EXPECT_EQ(platform->getVoiceRecognitionVolume(), 0);
    EXPECT_TRUE(host->calls().empty());
}
