// The iOS variant over the fake host: each operation as (operation, arguments) -> the recorded call
// (class, method, record, named callbacks), the host's records read as records, what a call that
// cannot be made gives, and the notice guards.
#include "platform/ios/IosPlatform.h"

#include "cache/Cache.h"
#include "engine/core/Director.h"
#include "framework/Ko.h"
#include "native/bridge/FakeHost.h"
#include "native/konative/KoNative.h"
#include "platform/PlatformLoader.h"
#include "res/config/GameGlobals.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* OXA = "TexasAPI";
constexpr const char* NATIVE = "IOSNative";
using nlohmann::json;

// Gives each test a new platform over a new fake host. The bridge, the cache, the globals and the
// Director are shared by the whole process, so SetUp and TearDown put them in order around each
// test.
class IosPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        ko::load();
        // Written after ko::load(), so these are the values that stand. This key is the first part
        // of the text whose md5 the login record test expects as its sign.
        G().UNITY_PAY_SECRET = "unit-test-signing-key-0123456789";
        G().GAME_LANG = "en";
        G().SHOCK_SETTING = true;
        host = std::make_shared<native::FakeHost>();
        native::StaticBridge::install(host);
        Cache::instance().reset();
        platform = std::make_unique<IosPlatform>();
        // The callback holds the fixture's address and counts into its member. TearDown destroys
        // the platform while the fixture still exists, so the pointer stays valid for as long as
        // the platform can use it.
        platform->setLoginTryReset([this] { ++loginTryResets; });
    }
    void TearDown() override {
        // The platform goes first, while its host is still installed; only then is the bridge
        // emptied.
        platform.reset();
        native::StaticBridge::install(nullptr);
        Cache::instance().reset();
        eng::Director::getInstance()->reset();
    }
    // Scripts a plain reply with no later callbacks, which is the empty third field. A null result
    // with ok true still counts as a call that was made. Tests that need callbacks or a failed
    // call pass the whole reply to host->answer themselves.
    void answer(const char* cls, const char* method, json result, bool ok = true) {
        host->answer(cls, method, {ok, std::move(result), {}});
    }

    std::shared_ptr<native::FakeHost> host;
    std::unique_ptr<IosPlatform> platform;
    int loginTryResets = 0;
};

// Stands for a callback field in an expected record. The argument is ignored, so every cb(0) is
// the same {"callback": null}, which is also what the comparison loop puts in place of the real
// callbacks.
json cb(int) {
    return {{"callback", nullptr}};
}

} // namespace

// Runs one table of calls through the same steps: script a reply, forget older calls, make the
// call, compare what the host recorded. Some rows show arguments that are not passed on:
// playVibrate(500) and notifyOxaSuccess(nullptr) both expect an empty record.
TEST_F(IosPlatformTest, EachOperationSendsOneRecordToItsClassAndMethod) {
    const struct {
        const char* cls;
        const char* method;
        json record; // callbacks: the field names only
        std::function<void(IosPlatform&)> call;
    } rows[] = {
        {OXA,
         "updateOxaHostAndPort",
         {{"addressList", R"([{"ip":"b","port":2},{"ip":"a","port":1}])"}},
         [](IosPlatform& p) {
             // The address in use moves to the front: a:1 and b:2 with "b", 2 as the current one
             // gives b, then a. The list travels as JSON text in one field, not as an array.
             p.updateOxaHostAndPort({{"a", 1}, {"b", 2}}, "b", 2);
         }},
        {OXA, "set_method", {{"method", 2}}, [](IosPlatform& p) { p.setOxaMethod(2); }},
        {OXA, "notify_success", json::object(), [](IosPlatform& p) { p.notifyOxaSuccess(nullptr); }},
        {OXA,
         "notify_loginserver",
         {{"ip", "h"}},
         [](IosPlatform& p) {
             p.notifyOxaLoginServer({{"ip", "h"}});
         }},
        {OXA,
         "inviteOxaFriend",
         {{"data", "o1"}},
         [](IosPlatform& p) {
             p.inviteOxaFriend({{"data", "o1"}});
         }},
        {OXA,
         "addOxaFriend",
         {{"openid", "o9"}, {"message", "hi"}, {"cb", cb(0)}},
         [](IosPlatform& p) { p.addOxaFriend("o9", "hi", {}); }},
        {OXA,
         "shareOxa",
         {{"filepath", "/s.jpg"}, {"type", 1}},
         [](IosPlatform& p) { p.shareOxa("/s.jpg", 1); }},
        {OXA, "produceQRCode", {{"url", "123456"}}, [](IosPlatform& p) { p.produceQRCode("123456"); }},
        {OXA,
         "startRecordVoice",
         {{"filePath", "/v"}, {"duration", 60}, {"cb", cb(0)}},
         [](IosPlatform& p) { p.startRecordVoice("/v", 60, {}); }},
        {OXA, "cancelRecordVoice", json::object(), [](IosPlatform& p) { p.cancelRecordVoice(); }},
        {OXA,
         "convertAmrToWav",
         {{"amrFilePath", "/a.amr"}, {"wavFilePath", "/a.wav"}},
         [](IosPlatform& p) { p.convertAmrToWav("/a.amr", "/a.wav"); }},
        {OXA, "getAuthorityNotify", json::object(), [](IosPlatform& p) { p.toAuthorityLayer(); }},
        {OXA, "setHeaderStatus", {{"switch", 0}}, [](IosPlatform& p) { p.setHeaderStatus(0); }},
        {OXA,
         "simpleAudioEngineEnd",
         {{"cb", cb(0)}, {"cb1", cb(0)}},
         [](IosPlatform& p) { p.simpleAudioEngineEnd({}, {}); }},
        {OXA, "getOxaIsAccountChange", json::object(), [](IosPlatform& p) { p.getOxaIsAccountChange(); }},
        {NATIVE, "playVibrate", json::object(), [](IosPlatform& p) { p.playVibrate(500); }},
        {NATIVE,
         "uploadError",
         {{"content", "boom"}, {"debug", "1"}},
         [](IosPlatform& p) {
             p.uploadError({{"content", "boom"}, {"debug", "1"}});
         }},
        {NATIVE,
         "uploadFile",
         {{"ext", "amr"}, {"url", "http://h/upload/chat_voice"}, {"cb", cb(0)}},
         [](IosPlatform& p) {
             // The caller gives cb as the plain number 0, yet the expected record has a callback
             // there, so the value must be turned into one on the way to the host. A 0 passed
             // through unchanged would fail the comparison, because the loop below only rewrites
             // objects that have a "callback" key.
             p.uploadFile({{"ext", "amr"}, {"url", "http://h/upload/chat_voice"}, {"cb", 0}});
         }},
        {NATIVE, "sendUinToBugly", {{"uin", "10001"}}, [](IosPlatform& p) { p.sendUinToBugly("10001"); }},
        {NATIVE, "removeWebView", json::object(), [](IosPlatform& p) { p.removeWebView(); }},
        {NATIVE, "showWebView", {{"url", "http://h/p"}}, [](IosPlatform& p) { p.showWebView("http://h/p"); }},
        {NATIVE,
         "sendMail",
         {{"to", "a@b"}},
         [](IosPlatform& p) {
             p.sendMail({{"to", "a@b"}});
         }},
        {NATIVE,
         "listenKeyboardShow",
         {{"x_rate", 0.5}, {"show_cb", cb(0)}, {"delete_cb", cb(0)}},
         [](IosPlatform& p) { p.listenKeyboardShow({}, {}, 0.5); }},
        {NATIVE,
         "listenKeyboardHide",
         {{"hide_cb", cb(0)}},
         [](IosPlatform& p) { p.listenKeyboardHide({}); }},
        {NATIVE, "openKeyboard", {{"close", 0}}, [](IosPlatform& p) { p.openKeyboard(); }},
        {NATIVE, "closeKeyboard", {{"close", 1}}, [](IosPlatform& p) { p.closeKeyboard(); }},
        {NATIVE, "getIosVersion", {{"cb", cb(0)}}, [](IosPlatform& p) { p.getIosVersion({}); }},
        {NATIVE, "takePhoto", json::object(), [](IosPlatform& p) { p.takePhoto(); }},
        {NATIVE, "finishVoiceRecognition", json::object(),
         [](IosPlatform& p) { p.finishVoiceRecognition(); }},
        {NATIVE,
         "startVoiceRecognition",
         {{"cb", cb(0)}},
         [](IosPlatform& p) { p.startVoiceRecognition({}); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.method);
        answer(row.cls, row.method, nullptr);
        // The host keeps its calls from row to row. Without this the count would grow and
        // calls()[0] would still be the first row's call.
        host->clearCalls();
        row.call(*platform);
        // Stops the test here if nothing was recorded, since the next line reads the first
        // element.
        ASSERT_EQ(host->calls().size(), 1u);
        const auto& call = host->calls()[0];
        EXPECT_EQ(call.className, row.cls);
        EXPECT_EQ(call.method, row.method);
        EXPECT_FALSE(call.android);
        // A copy, because the loop overwrites fields. Its value is a reference into got: for
        // listenKeyboardShow, show_cb and delete_cb become {"callback": null} while x_rate stays
        // 0.5, so names and plain values are compared but callback contents are not.
        json got = call.args;
        for (auto& [field, value] : got.items()) {
            if (value.is_object() && value.contains("callback")) {
                value = cb(0); // a callback travels as a named field
            }
        }
        EXPECT_EQ(got, row.record);
    }
    // The operations iOS does not have, or that do nothing there, ask nothing.
    host->clearCalls();
    EXPECT_FALSE(platform->isDebugEnv());
    platform->exitGame();
    platform->updateGame("http://h/app");
    platform->restartGame();
    platform->showExitDialog();
    EXPECT_EQ(platform->getNetworkType(), 0);
    EXPECT_EQ(platform->getMusicSet(), 0);
    platform->print_log("x");
    // With both paths the table above expects a host call; with the first one missing the answer
    // is false and the host is not asked.
    EXPECT_FALSE(platform->convertAmrToWav(std::nullopt, "/a.wav"));
    EXPECT_TRUE(host->calls().empty());
}

TEST_F(IosPlatformTest, HostRecordsAndCallsThatCannotBeMade) {
    // No host class: no login record, the phone's fallbacks, the callbacks' failure answers.
    EXPECT_FALSE(platform->getOxaRegInfo()) << "the call could not be made";
    EXPECT_EQ(platform->getBatteryLevel(), 0);
    EXPECT_EQ(platform->getBaseVersion(), "");
    // The fixture sets GAME_LANG to "en", so "cn" shows that this fallback is not read from the
    // globals.
    EXPECT_EQ(platform->getLang(), "cn");
    EXPECT_FALSE(platform->judgeInBack());
    json stopped;
    // The host's clock is not advanced before the check, so the failure answer has to arrive
    // before stopRecordVoice returns. The same holds for requestOxaReObtainIP below, which gets a
    // bare -1 instead of a record.
    platform->stopRecordVoice([&](const json& r) { stopped = r; });
    EXPECT_EQ(stopped, json({{"error", -1}}));
    int ret = 0;
    platform->requestOxaReObtainIP([&](int r) { ret = r; });
    EXPECT_EQ(ret, -1);

    // Records come back as records.
    answer(NATIVE, "getRegInfo", json{{"nick", "phone"}, {"version", 7}});
    answer(OXA, "get_openid", "1234");
    answer(OXA, "get_access_token", "tok");
    // The login record is put together from three scripted replies: getRegInfo, get_openid and
    // get_access_token. The platform adds os, channel and sign to it, and the number 7 given as
    // version comes out as the text "7".
    const auto record = platform->getOxaRegInfo();
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)["os"], "ios");
    EXPECT_EQ((*record)["channel"], IosPlatform::DEFAULT_CHANNEL);
    EXPECT_EQ((*record)["version"], "7");
    // The signed text is key, open id and token in this order, joined by "|":
    // unit-test-signing-key-0123456789|1234|tok. Another order or separator gives a different md5.
    EXPECT_EQ((*record)["sign"], native::KoNative::md5("unit-test-signing-key-0123456789|1234|tok"));
    answer(OXA, "getOxaCreateArgs", json{{"room_id", 10008}, {"room_name", "a%20b"}});
    EXPECT_EQ(platform->getOxaCreateArgs(), json({{"room_id", 10008}, {"room_name", "a%20b"}}))
        << "as the host gives it";
    answer(OXA, "getOxaCreateArgs", json{{"room_id", 1}});
    EXPECT_FALSE(platform->getOxaCreateArgs().contains("room_name")) << "an absent room name stays absent";
    // This reply is JSON text rather than an array, and the platform has to parse it into an
    // address list.
    answer(OXA, "get_host", R"([{"ip":"10.0.0.1","port":22031}])");
    ASSERT_EQ(platform->getOxaHost().size(), 1u);
    answer(NATIVE, "getBaseVersion", json{{"version", "2.3.4"}});
    EXPECT_EQ(platform->getBaseVersion(), "2.3.4");
    answer(OXA, "getOxaIsAccountChange", 1);
    EXPECT_TRUE(platform->getOxaIsAccountChange());

    // The host calls back with numbers and records.
    host->answer(OXA, "addOxaFriend", {true, nullptr, {{0, "cb", 1, 0}}});
    json friendAnswer;
    platform->addOxaFriend("o9", "hi", [&](const json& r) { friendAnswer = r; });
    // The scripted callback runs when the host is updated, not during addOxaFriend, so
    // friendAnswer is still null before this line. The bare 1 from the host reaches the caller
    // wrapped as {"ret": 1}, whereas getIosVersion below passes its 9 on as a number.
    host->update(0.1f);
    EXPECT_EQ(friendAnswer, json({{"ret", 1}}));
    host->answer(NATIVE, "getIosVersion", {true, nullptr, {{0, "cb", 9, 0}}});
    int version = 0;
    platform->getIosVersion([&](int v) { version = v; });
    host->update(0.1f);
    EXPECT_EQ(version, 9);
}

TEST_F(IosPlatformTest, SpeechRecognitionReportsComeThroughOneCallbackAsLongAsTheHostKeepsIt) {
    using Report = std::tuple<int, int, std::string>;
    std::vector<Report> got;
    // Builds one scripted report: its argument, the time at which it is due, and true as the last
    // field so that the callback survives for the next report.
    const auto keep = [](json argument, float at) {
        return native::FakeHost::Later{0, "cb", argument, at, true};
    };
    // Five reports go in and four come out. Arrays are read as status, error code and text; [5,
    // 1200] has no text and gives an empty one. The object {"status": 3} is not an array and is
    // skipped without ending the reports after it.
    host->answer(NATIVE, "startVoiceRecognition",
                 {true,
                  1,
                  {keep(json::array({0, 0, ""}), 0.1f), keep(json::array({2, 0, "hel"}), 0.2f),
                   keep(json{{"status", 3}}, 0.3f), keep(json::array({3, 0, "hello"}), 0.4f),
                   keep(json::array({5, 1200}), 0.5f)}});
    EXPECT_EQ(platform->startVoiceRecognition([&](int status, int errcode, const std::string& text) {
        got.emplace_back(status, errcode, text);
    }),
              1);
    // One step of 1 passes all five due times, 0.1 to 0.5, so the order of the results also shows
    // that they are delivered by time within a single update.
    host->update(1);
    EXPECT_EQ(got, (std::vector<Report>{{0, 0, ""}, {2, 0, "hel"}, {3, 0, "hello"}, {5, 1200, ""}}))
        << "each report in order; one of another shape dropped";

    host->answer(NATIVE, "startVoiceRecognition", {false, nullptr, {}});
    EXPECT_EQ(platform->startVoiceRecognition({}), 0) << "a call that cannot be made starts nothing";
}

TEST_F(IosPlatformTest, FailureNoticeIsTheRecordWithItsTypeSentOnceASecondLater) {
    answer(OXA, "notify_error", nullptr);
    platform->notifyOxaError(std::nullopt);
    // The missing notice before this one is refused and does not block it. The try count is reset
    // at once, while the notice itself waits for the Director's clock. It is passed in with type 5
    // and reaches the host with type 2.
    platform->notifyOxaError(json{{"type", 5}});
    EXPECT_EQ(loginTryResets, 1) << "only the accepted notice resets the try count";
    // 0.99 stops just short of the one second delay and the next 0.02 brings the total to 1.01, so
    // the two ticks fix the delay from both sides.
    eng::Director::getInstance()->tick(0.99f);
    EXPECT_TRUE(host->callsOf("notify_error").empty());
    eng::Director::getInstance()->tick(0.02f);
    const auto sent = host->callsOf("notify_error");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].args, json({{"type", 2}}));
}

TEST(PlatformLoader, EachDevicePlatformHasItsVariant) {
    for (const char* name : {"android", "ios", "windows"}) {
        const auto platform = PlatformLoader::make(name);
        ASSERT_TRUE(platform) << name;
        EXPECT_EQ(platform->name(), name);
    }
    // An unknown name gives an empty pointer rather than some default variant, so a caller has to
    // check the result.
    EXPECT_FALSE(PlatformLoader::make("mac"));
}
