// The whole client follows a real desk: it signs in, watches the server's desk of 6 bots (one of
// which leaves and comes back every few hands) and its table controller applies every push, judges
// every fingerprint and calls the real table view. After 50 hands no fingerprint may have differed;
// against a server that corrupts its fingerprints the first compared push must already differ.
// The bots think 5 ms and the straddle window stays open 0.3 s on the server's clock, so the pace of
// the hands does not depend on the machine; the waits are bounded in real time only as a safety limit.
#include "ClientRun.h"
#include "support/ServerProcess.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "modules/ModuleManager.h"
#include "modules/game/GameController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

namespace {

std::vector<std::string> deskArgs(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--bots",
                                     "6",
                                     "--think",
                                     "0.005",
                                     "--street-pause",
                                     "0",
                                     "--hand-pause",
                                     "0.02",
                                     "--straddle-time",
                                     "0.3",
                                     "--turn-time",
                                     "30",
                                     "--seed",
                                     "23",
                                     "--bots-come-and-go",
                                     "4"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

GameController::Stats stats() {
    const auto& game = ModuleManager::get().game;
    return game ? game->stats() : GameController::Stats{};
}

} // namespace

TEST(DeskPushes, FiftyHandsThroughTheTableControllerKeepTheFingerprint) {
    ServerProcess server(deskArgs());
    ASSERT_TRUE(server.ok());
    ClientRun run({server.port()});
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.pumpForReal(
        [] { return ModuleManager::get().game && ModuleManager::get().game->desk_init_success; },
        std::chrono::seconds(30)));
    EXPECT_FALSE(Cache::instance().desk->getSitDownByUin(Desk::myUin())) << "the player watches";

    // Seen at every step of the clock: a bot that leaves empties a seat until it comes back.
    int fewest = 6, backToSix = 0;
    EXPECT_TRUE(run.pumpForReal(
        [&] {
            const int seated = Cache::instance().desk->getUserNumber();
            backToSix += seated == 6 && fewest < 6 && backToSix == 0;
            fewest = std::min(fewest, seated);
            return stats().hands >= 50 || stats().mismatches > 0;
        },
        std::chrono::seconds(150)))
        << stats().hands << " hands";
    EXPECT_EQ(fewest, 5) << "a bot left the desk";
    EXPECT_EQ(backToSix, 1) << "and came back";
    std::printf("hands %d, fingerprint checks %d, mismatches %d\n", stats().hands, stats().checks,
                stats().mismatches);
    EXPECT_EQ(stats().mismatches, 0);
    EXPECT_GE(stats().hands, 50);
    EXPECT_GT(stats().checks, 500);
    for (const DeskUser* u : Cache::instance().desk->getUserList()) {
        EXPECT_TRUE(u->uin && u->seatid && u->status && u->chips);
    }
}

TEST(DeskPushes, ACorruptFingerprintIsCaughtAtTheFirstComparedPush) {
    ServerProcess server(deskArgs({"--corrupt-fingerprint"}));
    ASSERT_TRUE(server.ok());
    ClientRun run({server.port()});
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.pumpForReal([] { return stats().checks > 0; }, std::chrono::seconds(60)));
    EXPECT_EQ(stats().checks, 1);
    EXPECT_EQ(stats().mismatches, 1);
}
