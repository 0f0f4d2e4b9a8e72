#include "native/bridge/FakeHost.h"

#include <gtest/gtest.h>

using native::BridgeArg;
using native::BridgeCallback;
using native::FakeHost;
using nlohmann::json;

namespace {
const std::string kApi = "com/korvel/texas/util/TexasAPI";
}

TEST(FakeHost, RecordsCallsAndAnswersAsScripted) {
    FakeHost host;
    // An answer holds whether the call succeeds, the value it returns and the callbacks to run
    // afterwards.
    host.answer(kApi, "get_method", {true, 2, {}});
    auto r = host.callStaticMethod(kApi, "get_method", std::vector<BridgeArg>{}, "()I");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.value, 2);

    // Unscripted: the call cannot be made, but is recorded.
    auto none = host.callStaticMethod(kApi, "notify_exit", std::vector<BridgeArg>{std::string("{}")},
                                      "(Ljava/lang/String;)V");
    EXPECT_FALSE(none.ok);
    // A scripted refusal looks to the caller like an unscripted method: ok is false, and the call
    // is still recorded.
    host.answer(kApi, "notify_error", {false, {}, {}});
    EXPECT_FALSE(host.callStaticMethod(kApi, "notify_error", {BridgeArg(5)}, "(I)V").ok);

    ASSERT_EQ(host.calls().size(), 3u);
    EXPECT_EQ(host.calls()[1].args, json::array({"{}"}));
    EXPECT_EQ(host.calls()[1].signature, "(Ljava/lang/String;)V");
    EXPECT_EQ(host.callsOf("notify_error").at(0).args, json::array({5}));
}

TEST(FakeHost, AndroidArgumentsMustFitTheSignature) {
    FakeHost host;
    // The method is scripted to succeed, so a false below can only come from the signature.
    host.answer(kApi, "m", {true, nullptr, {}});
    struct Case {
        const char* signature;
        std::vector<BridgeArg> args;
        bool ok;
    };
    // A callback fits an I, because it crosses as its integer handle. A plain int does not fit J,
    // and a signature without parentheses is refused even with no arguments.
    const Case cases[] = {
        {"(Ljava/lang/String;IZF)V", {std::string("a"), 1, true, 0.5f}, true},
        {"(Ljava/lang/String;I)V", {std::string("a"), BridgeCallback([](const json&) {})}, true},
        {"()V", {}, true},
        {"(I)V", {std::string("a")}, false},
        {"(II)V", {1}, false},
        {"(Ljava/lang/String;)V", {std::string("a"), 1}, false},
        {"(J)V", {1}, false},
        {"I", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signature);
        EXPECT_EQ(host.callStaticMethod(kApi, "m", c.args, c.signature).ok, c.ok);
    }
    EXPECT_EQ(host.heldCallbacks(), 1u); // only the call that was made keeps its callback
}

TEST(FakeHost, CallbacksComeLaterFromUpdateOnce) {
    FakeHost host;
    std::vector<std::string> heard;
    // Android: the callback is the second callback argument; answered with JSON text after 1 s.
    host.answer(kApi, "addOxaFriend", {true, nullptr, {{1, "", "{\"ret\":1}", 1.0f}, {0, "", "first", 0}}});
    auto r = host.callStaticMethod(
        kApi, "addOxaFriend",
        {std::string("openid"),
         BridgeCallback([&](const json& a) { heard.push_back("a:" + a.get<std::string>()); }),
         BridgeCallback([&](const json& a) { heard.push_back("b:" + a.get<std::string>()); })},
        "(Ljava/lang/String;II)V");
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(heard.empty()); // never inside the call
    // The record shows the handle in place of the function; handles count from 1 here, so the
    // second callback is 2.
    EXPECT_EQ(host.calls()[0].args[1], json({{"callback", 1}}));
    host.update(0);
    EXPECT_EQ(heard, std::vector<std::string>{"a:first"});
    host.update(0.5f);
    EXPECT_EQ(heard.size(), 1u);
    // The two halves add up to the one second of delay.
    host.update(0.5f);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:first", "b:{\"ret\":1}"}));
    host.update(10);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_FALSE(host.invokeCallback(2, "again")); // once only

    // iOS: callbacks are named fields of the record; a test may play the host itself.
    host.answer("TexasAPI", "requestOxaReObtainIP", {true, nullptr, {{0, "cb", 0, 0}}});
    json got;
    ASSERT_TRUE(host.callStaticMethod("TexasAPI", "requestOxaReObtainIP", json::object(),
                                      {{"cb", [&](const json& a) { got = a; }}})
                    .ok);
    host.update(0);
    EXPECT_EQ(got, 0);
    // No callback is scripted here, so it stays held until the test invokes it by the handle read
    // from the record.
    host.answer("TexasAPI", "stopRecordVoice", {true, nullptr, {}});
    host.callStaticMethod("TexasAPI", "stopRecordVoice", json{{"x", 1}},
                          {{"cb", [&](const json& a) { got = a; }}});
    const int handle = host.calls().back().args["cb"]["callback"];
    EXPECT_EQ(host.calls().back().args["x"], 1);
    EXPECT_TRUE(host.invokeCallback(handle, {{"error", -1}}));
    EXPECT_EQ(got, json({{"error", -1}}));
}

TEST(StaticBridge, InstalledBridgeIsShared) {
    EXPECT_EQ(native::StaticBridge::installed(), nullptr);
    auto host = std::make_shared<FakeHost>();
    native::StaticBridge::install(host);
    EXPECT_EQ(native::StaticBridge::installed(), host);
    // Empties the shared slot again; the first check of this test relies on nothing being
    // installed.
    native::StaticBridge::install(nullptr);
}
