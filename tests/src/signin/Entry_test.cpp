// The start-up pieces around the sign-in without texas-server: the sign-in command per login type,
// the hot-update decision, which desk is entered and its entry body, and the table controller's
// enter request against a scripted server that keeps answering -1.
#include "support/Scene.h"
#include "support/ScriptedServer.h"
#include "support/SocketPump.h"
#include "support/TestPlatform.h"

#include "TexasApi/TexasGame.h"
#include "cache/Cache.h"
#include "core/ET.h"
#include "core/GameScene.h"
#include "core/LayerManager.h"
#include "engine/core/Director.h"
#include "framework/Ko.h"
#include "modules/ModuleManager.h"
#include "modules/game/GameController.h"
#include "native/ferry/ScriptFerry.h"
#include "native/konative/KoNative.h"
#include "net/Net.h"
#include "platform/windows/WindowsPlatform.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"
#include "res/config/GameGlobals.h"
#include "update/UpdateManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using nlohmann::json;

namespace {

// Fixture for tests that need the running framework. The client's state lives in process-wide
// singletons (the cache, ko, the script ferry, the director), so SetUp renews it and TearDown
// takes down the ferry, Net and the director, which keeps one test's leftovers out of the next.
// Tests set up user data and the stub host, call into TexasGame or dispatch an event, and let time
// pass only through tick().
class EntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::freshFramework();
        Cache::instance().reset();
        // The desktop stub answering a chosen entry method, with no create arguments.
        host = std::make_shared<TestPlatform>();
        // Method 2 makes enterDesk join by invite code, and 1 makes it create a desk; tests
        // overwrite this as they need. Empty create arguments leave the create form to its
        // defaults.
        host->method = 2;
        host->createArgs = nlohmann::json::object();
        // Installed before the scene, the modules and TexasGame are set up, so whatever they ask
        // of the platform while starting already reaches this stub.
        ko::get().platform = host;
        scene = support::runScene();
        ModuleManager::get().init();
        TexasGame::load();
        support::loadTexts();
    }
    void TearDown() override {
        // The ferry is a singleton that outlives the test, while callbacks may refer to the test's
        // locals. The connection is closed first, then the callbacks and any events still queued
        // are dropped.
        auto& ferry = ferry::ScriptFerry::getInstance();
        ferry.disconnect();
        ferry.delAllRspCallbacks();
        ferry.delAllEventCallbacks();
        ferry.clearEvents();
        // Runs after every test of the fixture, including those that never called Net::load.
        Net::unload();
        eng::Director::getInstance()->reset();
    }
    // Steps the clocks by hand. The scripted server answers each request at once, so before each step
    // the answers of the requests in flight are waited for (bounded): none is left to a later frame
    // by a slow machine.
    void tick(double seconds) {
        auto& ferry = ferry::ScriptFerry::getInstance();
        for (double t = 0; t < seconds; t += 0.05) {
            // The result is not checked: if an answer stays out past the real-time bound, the step
            // is taken anyway and the test's own expectations decide.
            pumpIo([&] { return ferry.pendingRequests() == 0; });
            ferry.update(0.05f);
            eng::Director::getInstance()->tick(0.05f);
        }
    }
    // Hands socket events over (no time passes) until `done`, within a few seconds of real time.
    template <class Pred> static bool pumpIo(Pred done) {
        return support::pumpIo(ferry::ScriptFerry::getInstance(), done);
    }
    // The entry body that enterDesk hands to the table module, if any.
    std::optional<json> enteredBody() {
        // Stays empty when enterDesk dispatches no request, which is how a test sees that nothing
        // was entered.
        std::optional<json> body;
        ko::event().addEvent(ET::NET_INPUT_REQ,
                             [&body](const std::any& p) { body = *std::any_cast<json>(&p); });
        TexasGame::get().enterDesk();
        // Two steps of 0.05 s, so a request that is sent a frame later is seen as well.
        tick(0.1);
        return body;
    }

    // The same object that ko holds as its platform, so a change to host->method in the middle of
    // a test counts from the next call.
    std::shared_ptr<TestPlatform> host;
    std::shared_ptr<GameScene> scene;
};

} // namespace

TEST(SignInRules, CommandByLoginTypeAndUpdateDecision) {
    EXPECT_EQ(TexasGame::signInCommand(1), CMD::QQ_REG);
    EXPECT_EQ(TexasGame::signInCommand(2), CMD::WX_REG);
    EXPECT_EQ(TexasGame::signInCommand(3), CMD::FACEBOOK_REG);
    EXPECT_EQ(TexasGame::signInCommand(4), CMD::CMD_OXA_USER_REG);
    // Types without a command of their own, below or above the known ones, fall back to the plain
    // REG.
    EXPECT_EQ(TexasGame::signInCommand(0), CMD::REG);
    EXPECT_EQ(TexasGame::signInCommand(9), CMD::REG);

    // Status 0 or a missing status is never due. A skip holds back status 1 but not status 2,
    // while an update already made in this run holds back even status 2.
    const struct {
        json patch;
        bool already, skipped, due;
    } cases[] = {
        {json::object(), false, false, false},       {{{"patch_status", 0}}, false, false, false},
        {{{"patch_status", 1}}, false, false, true}, {{{"patch_status", 1}}, false, true, false},
        {{{"patch_status", 2}}, false, true, true},  {{{"patch_status", 2}}, true, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpdateManager::isUpdateDue(c.patch, c.already, c.skipped), c.due) << c.patch.dump();
    }
}

TEST(SignInRules, CreateFormFromTheHostsArguments) {
    const json bare = TexasGame::createDeskBody(json::object());
    EXPECT_EQ(bare["name"], "欧克萨");
    EXPECT_EQ(bare["roomid"], 10009);
    EXPECT_EQ(bare["carry_min_multi"], 1);
    EXPECT_EQ(bare["carry_max_multi"], 3);
    EXPECT_EQ(bare["insurance"], 0);
    EXPECT_EQ(bare["must_spend"], 0);
    EXPECT_EQ(bare["new_desk"], 1);
    EXPECT_EQ(bare["password"], "");
    EXPECT_FALSE(bare.contains("group_id")) << "absent stays absent";

    // The host's arguments come in mixed types: "10007" and "6" are strings that must become
    // numbers, and must_spend is sent a hundredfold, so 2 becomes 200.
    const json full = TexasGame::createDeskBody({{"room_name", "Friday"},
                                                 {"must_spend", 2},
                                                 {"room_id", "10007"},
                                                 {"seat_limit", "6"},
                                                 {"op_time", 14.5},
                                                 {"insurance", "x"},
                                                 {"carry_max_multi", 5},
                                                 {"group_id", "g1"}});
    EXPECT_EQ(full["name"], "Friday");
    EXPECT_EQ(full["must_spend"], 200);
    EXPECT_EQ(full["roomid"], 10007);
    EXPECT_EQ(full["seat_limit"], 6);
    EXPECT_EQ(full["op_time"], 15) << "halves round up";
    EXPECT_EQ(full["insurance"], 0) << "not a number";
    EXPECT_EQ(full["carry_max_multi"], 5);
    EXPECT_EQ(full["group_id"], "g1") << "copied unchanged";

    // Halves go up, not away from zero: -2.5 gives -2, where std::round would give -3. Values
    // beyond int64_t such as 1e30, infinities and null give 0, since casting an out-of-range
    // double to an integer is undefined.
    const struct {
        json value;
        int64_t whole;
    } numbers[] = {{2.5, 3},    {-2.5, -2},  {"7", 7},   {"", 0},
                   {"1e30", 0}, {-1e300, 0}, {"inf", 0}, {json(), 0}};
    for (const auto& n : numbers) {
        EXPECT_EQ(TexasGame::wholeNumber(n.value), n.whole) << n.value.dump();
    }
}

TEST_F(EntryTest, WhichDeskIsEntered) {
    auto& user = *Cache::instance().user;
    // An old room with a type other than 5 wins over the host's method. The host asks to create
    // (1), yet the body names only room 12 and the host is told 2.
    user.data["old_roomid"] = 12;
    user.data["room_type"] = 3;
    host->method = 1;
    EXPECT_EQ(enteredBody(), json({{"roomid", 12}})) << "still seated: re-enter whatever the host asks";
    EXPECT_EQ(host->methods.back(), 2);

    // The old room is still 12 here; the type alone turns the choice over to the host.
    user.data["room_type"] = 5;
    const auto created = enteredBody();
    ASSERT_TRUE(created.has_value());
    EXPECT_EQ((*created)["new_desk"], 1) << "room type 5: the host's method decides";
    EXPECT_EQ(host->methods.back(), 1);

    user.data["old_roomid"] = 0;
    host->method = 2;
    const auto joined = enteredBody();
    ASSERT_TRUE(joined.has_value());
    EXPECT_EQ(*joined, json({{"just_view", 1},
                             {"new_desk", 0},
                             {"invite_code", host->getOxaInviteCode()},
                             {"enter_source", 0}}));

    host->method = 0;
    // Counted beforehand to show that an unknown method also leaves the host without a report.
    const size_t told = host->methods.size();
    EXPECT_FALSE(enteredBody().has_value()) << "another method enters nothing";
    EXPECT_EQ(host->methods.size(), told);
}

// The sign-in's res_md5 is the digest of the update directory's manifest once one was downloaded.
TEST_F(EntryTest, ResourceDigestPrefersTheUpdatedManifest) {
    auto& native = native::KoNative::getInstance();
    // KoNative outlives the test, so its update path is put back at the end; the checks in between
    // are EXPECTs, which do not leave the test when they fail.
    const std::string kept = native.getUpdatePath();
    const auto dir =
        std::filesystem::temp_directory_path() / ("texas_entry_md5_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    native.setUpdatePath(dir.string());
    // The directory is still empty, so this first run yields the digest used without an updated
    // manifest.
    TexasGame::get().enterScene();
    const std::string shipped = G().STRING_UPDATE_FILE_MD5;

    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // read. No newline is added, as the digest below covers exactly these bytes.
    std::ofstream(dir / "md5.txt") << "res/ui/a.json 0123";
    TexasGame::load();
    TexasGame::get().enterScene();
    EXPECT_EQ(G().STRING_UPDATE_FILE_MD5, native::KoNative::md5("res/ui/a.json 0123"));
    EXPECT_NE(G().STRING_UPDATE_FILE_MD5, shipped);
    native.setUpdatePath(kept);
    std::filesystem::remove_all(dir);
}

// Two resends on -1, then the toast and failure type 5; the next request gets its two resends again.
TEST_F(EntryTest, EnterRequestResendsTwiceOnMinusOneThenReports) {
    const char* root = std::getenv("TEXAS_SOURCE_DIR");
    auto schema = native::pb::SchemaRuntime::create({std::string(root ? root : ".") + "/res"});
    ASSERT_TRUE(schema->import("texas_net.proto"));
    Net::load(ferry::ScriptFerry::getInstance(), schema);
    ScriptedServer server;
    // Atomic because the script may count on another thread than the one that checks.
    std::atomic<int> inputs{0};
    server.setScript([&inputs](const ferry::Frame& request) {
        if (request.cmd == static_cast<uint32_t>(CMD::INPUT)) {
            ++inputs;
        }
        // Every command gets -1, not just INPUT. Command and sequence number are echoed so that
        // the client can match the answer to its request.
        return std::vector<ferry::Frame>{{request.cmd, request.seq, -1, 0, ""}};
    });
    std::vector<std::string> toasts;
    ko::event().addEvent(ET::GLOBAL_TOAST, [&toasts](const std::any& p) {
        toasts.push_back(std::any_cast<json>(&p)->value("txt", ""));
    });
    ko::event().addEvent(ET::LOGIN_NET_GOTO_LOGIN, [] {});
    GameNet().start({{"127.0.0.1", server.port()}});
    GameNet().connect();
    ASSERT_TRUE(pumpIo([] { return GameNet().isConnected(); }));

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        inputs = 0;
        ko::event().dispatchEvent(ET::NET_INPUT_REQ, json{{"invite_code", "1"}, {"type", 3}});
        // About 60 steps, which leaves room for both resends and the report.
        tick(3);
        // One first send and two resends.
        EXPECT_EQ(inputs, 3);
        // Exactly one report per round: the resends stay silent, so the total is 1 and then 2.
        ASSERT_EQ(host->errors.size(), static_cast<size_t>(round));
        EXPECT_EQ(host->errors.back(), json({{"type", 5}}));
        ASSERT_FALSE(toasts.empty());
        EXPECT_EQ(toasts.back(), "Entering the room failed (error code -1)");
        // A count left standing here would cost the next request its resends, which the second
        // round would show as fewer than 3 inputs.
        EXPECT_EQ(ModuleManager::get().game->inputDeskTryNum, 0);
    }
}
