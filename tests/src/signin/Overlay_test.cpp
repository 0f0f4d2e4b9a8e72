// The overlay with the whole client against texas-server on 127.0.0.1: the player sits down, the app
// goes to the background during a hand while another player comes to the desk, and comes back (the
// socket library paused and resumed, the desk re-queried and the table rebuilt from the answer); and
// the server going away under the seated player shows the reconnect overlay, which goes when the
// connection opens again.
#include "ClientRun.h"
#include "Protocol.h"
#include "WireClient.h"
#include "support/ServerProcess.h"

#include "cache/Cache.h"
#include "cache/Config.h"
#include "cache/Desk.h"
#include "engine/core/Director.h"
#include "framework/Ko.h"
#include "modules/ModuleManager.h"
#include "modules/game/GameController.h"
#include "modules/global/GlobalController.h"
#include "modules/global/GlobalView.h"
#include "native/ferry/ScriptFerry.h"
#include "native/konative/KoNative.h"
#include "net/Net.h"
#include "res/config/CMD.h"
#include "res/config/GameGlobals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <set>

namespace {
std::shared_ptr<GlobalView> overlay() {
    return std::dynamic_pointer_cast<GlobalView>(ModuleManager::get().global->view());
}

} // namespace

TEST(Overlay, BackgroundDuringAHandThenForegroundReQueriesAndRebuildsTheTable) {
    // One bot: the first hand starts when the player sits down, and nobody acts in it for 30 s (the
    // bot thinks 30 s, a turn lasts 30 s), so the hand runs through the whole test on any machine.
    ServerProcess server({"--bots", "1", "--think", "30", "--street-pause", "0", "--hand-pause", "0",
                          "--straddle-time", "0", "--turn-time", "30", "--seed", "7"});
    ASSERT_TRUE(server.ok());
    ClientRun run({server.port()});
    run.recordOverlay = false;
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.pumpUntil(ClientRun::atTheDesk, 30));
    ASSERT_EQ(run.sitDown(), 0);
    ASSERT_TRUE(run.pumpUntil([] { return Cache::instance().desk->status == 1; }, 10)) << "the hand starts";

    auto& ferry = ferry::ScriptFerry::getInstance();
    auto& game = *ModuleManager::get().game;
    const auto tableBefore = game.view();
    native::KoNative::getInstance().setApplicationActive(false);
    EXPECT_TRUE(G().GAME_BACKGROUND);
    EXPECT_TRUE(ferry.isSchedulePaused());
    // Life at the desk goes on meanwhile: another player comes to watch, and the push of his entry
    // is held.
    WireClient other(schema());
    ASSERT_TRUE(other.connect(server.port()));
    ASSERT_EQ(signIn(other, "", "", "1002").ret, 0);
    ASSERT_EQ(other
                  .call(CMD::INPUT, {{"just_view", 1},
                                     {"new_desk", 0},
                                     {"invite_code", ClientRun::devSettings()["invite_code"]},
                                     {"enter_source", 0}})
                  .ret,
              0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ferry.queuedEvents() == 0 && std::chrono::steady_clock::now() < until) {
        ferry.waitForIo(std::chrono::milliseconds(10));
    }
    ASSERT_GT(ferry.queuedEvents(), 0u) << "the entry push is held";

    native::KoNative::getInstance().setApplicationActive(true);
    EXPECT_FALSE(ferry.isSchedulePaused());
    EXPECT_EQ(ModuleManager::get().global->queryDeskNum, 1);
    EXPECT_FALSE(game.hasView()) << "the table goes while the desk is re-queried";
    EXPECT_NE(overlay()->getChildByTag(GlobalView::TAG_FULL_WAIT), nullptr);

    ASSERT_TRUE(run.pumpUntil(ClientRun::atTheDesk, 10));
    EXPECT_NE(game.view(), tableBefore) << "a new table";
    const Desk& desk = *Cache::instance().desk;
    EXPECT_TRUE(desk.getSitDownByUin(Desk::myUin())) << "rebuilt from the answer: the player is seated";
    EXPECT_EQ(desk.status, 1) << "and the hand is running";
    EXPECT_TRUE(desk.round_id);
    EXPECT_EQ(ModuleManager::get().global->queryDeskNum, 1);
    EXPECT_EQ(overlay()->getChildByTag(GlobalView::TAG_FULL_WAIT), nullptr) << "the wait is hidden";
    EXPECT_FALSE(Cache::instance().user->data.value("come_back", true));
}

TEST(Overlay, ConnectionDroppedUnderASeatedPlayerShowsTheReconnectOverlayUntilItOpens) {
    std::optional<ServerProcess> server(std::in_place,
                                        std::vector<std::string>{"--bots", "2", "--think", "1"});
    ASSERT_TRUE(server->ok());
    const int port = server->port();
    ClientRun run({port}, true);
    run.recordOverlay = false;
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.pumpUntil(ClientRun::atTheDesk, 30));
    ASSERT_EQ(run.sitDown(), 0);

    // The server goes; the client's three tries on its one address begin at once, so the server is
    // back before the socket events of the first failed try are handed over.
    server.reset();
    const auto reconnectShown = [] { return overlay()->getChildByTag(GlobalView::TAG_RECONNECT) != nullptr; };
    ASSERT_TRUE(run.pumpUntil(reconnectShown, 10));
    EXPECT_TRUE(ModuleManager::get().global->loginWaitting);
    EXPECT_FALSE(ClientRun::atTheDesk() && ferry::ScriptFerry::getInstance().isConnected());

    server.emplace(std::vector<std::string>{"--port", std::to_string(port), "--bots", "2", "--think", "1"});
    ASSERT_TRUE(server->ok());
    ASSERT_TRUE(run.pumpUntil([&] { return !reconnectShown(); }, 30)) << "it goes when the connection opens";
    EXPECT_FALSE(ModuleManager::get().global->loginWaitting);
    ASSERT_TRUE(run.pumpUntil(ClientRun::atTheDesk, 30)) << "and the player is back at the desk";
}
