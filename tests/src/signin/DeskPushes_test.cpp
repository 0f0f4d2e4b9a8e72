// The desk model fed a real desk: the client signs in, watches the server's desk of 6 bots for 50
// hands, and applies every push the way the table controller does (model updates in order, the
// fingerprint, and the end-of-hand clear right after each result). After every checked push the
// fingerprint built from the model must equal the server's.
#include "ClientRun.h"
#include "ServerProcess.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "core/ET.h"
#include "framework/Ko.h"
#include "modules/ModuleManager.h"
#include "modules/game/GameController.h"
#include "net/NetResponse.h"
#include "res/config/CMD.h"
#include "res/config/GameStatus.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

class PushApplier {
public:
    PushApplier() {
        on(ET::NET_SIT_DOWN_EVT, [this](Desk& d, const NetResponse& r) {
            d.updateCacheBySitDown(r.model);
            judge(d, CMD::SIT_DOWN_EVT, r);
        });
        on(ET::NET_STAND_UP_RESPONSE_EVT, [this](Desk& d, const NetResponse& r) {
            if (!d.getUserByUin(r.model.getInt("op_uin"))) {
                return;
            }
            d.updateCacheByStandUp(r.model);
            judge(d, CMD::STAND_UP_RESPONSE_EVT, r);
        });
        on(ET::NET_GAME_STAR_EVT, [this](Desk& d, const NetResponse& r) {
            d.isGameSettling = d.isMyGameSettling = false;
            d.isGameOverSettling = false;
            d.clearShareCard();
            d.clearMultiCards();
            d.updateCacheByStart(r.model);
            judge(d, CMD::GAME_STAR_EVT, r);
        });
        on(ET::NET_GAME_STAR_REALY_EVT, [](Desk& d, const NetResponse& r) {
            d.isGameSettling = d.isMyGameSettling = false;
            d.updateCacheByStartWithRealy(r.model);
        });
        on(ET::NET_OPEN_SHARE_CARDS_EVT, [this](Desk& d, const NetResponse& r) {
            if (d.status.value_or(0) != 1) {
                return;
            }
            d.updateByShareCards(r.model);
            d.updatePlayInfo(r.model);
            d.updateTotalChipsDetails(r.model);
            judge(d, CMD::OPEN_SHARE_CARDS_EVT, r);
            d.updateCardsFormation(r.model);
        });
        on(ET::NET_FOLLOW_RESPONSE_EVT, [this](Desk& d, const NetResponse& r) {
            d.updateCacheByBet(r.model);
            judge(d, CMD::FOLLOW_RESPONSE_EVT, r);
        });
        on(ET::NET_GIVEUP_RESPONSE_EVT, [this](Desk& d, const NetResponse& r) {
            d.updateCacheByGiveUp(r.model);
            judge(d, CMD::GIVEUP_RESPONSE_EVT, r);
        });
        on(ET::NET_EXIT_RESPONSE_EVT, [this](Desk& d, const NetResponse& r) {
            const auto leaver = r.model.getMessage("op_user").getInt("uin");
            if (!leaver || leaver == Desk::myUin()) {
                return;
            }
            d.updateUserByExit(r.model);
            judge(d, CMD::EXIT_RESPONSE_EVT, r, leaver);
            d.removeExitUser(*leaver);
        });
        on(ET::NET_RESULT_EVT, [this](Desk& d, const NetResponse& r) {
            d.isGameOverSettling = true;
            d.updateCacheByOver(r.model);
            d.updateCardsFormation(r.model, "multi_user_cards");
            // The end-of-hand clear, without the view's delay.
            d.isGameOverSettling = false;
            d.clearShareCard();
            d.clearMultiCards();
            d.setUsersStatus(UserStatus::USER_STATE_READY);
            d.readyForNextRound();
            ++results;
        });
        // Another player's entry is compared by the table controller; a mismatch asks for a re-query.
        ko::event().addEvent(ET::APPLICATION_ACTIONS_EVENT, [this] {
            ++mismatches;
            firstMismatch = firstMismatch.empty() ? "enter push" : firstMismatch;
        });
    }

    int checked = 0, mismatches = 0, results = 0, unsigned_ = 0;
    std::string firstMismatch;

private:
    template <class F> void on(int id, F f) {
        ko::event().addEvent(id, [id, f](const std::any& p) {
            const NetResponse* r = NetResponse::from(p);
            const auto& desk = Cache::instance().desk;
            ASSERT_TRUE(r && r->hasModel() && desk) << "push " << id << " without a message";
            f(*desk, *r);
        });
    }

    void judge(Desk& d, int cmd, const NetResponse& r, std::optional<int64_t> leaveOut = {}) {
        const auto fingerprint = r.model.getString("fingerprint");
        if (!fingerprint || fingerprint->empty()) {
            ++unsigned_;
            return;
        }
        ++checked;
        if (!d.judgeMD5Checksum(cmd, fingerprint, leaveOut)) {
            ++mismatches;
            if (firstMismatch.empty()) {
                firstMismatch = "push " + std::to_string(cmd) + ": server " + *fingerprint + " / model " +
                                d.getMD5CheckString(d.getMD5CheckContent(cmd, leaveOut)).value_or("?");
            }
        }
    }
};

} // namespace

TEST(DeskPushes, FiftyHandsOfSixPlayersKeepTheFingerprint) {
    ServerProcess server({"--bots", "6", "--think", "0", "--street-pause", "0", "--hand-pause", "0",
                          "--straddle-time", "0", "--turn-time", "30", "--seed", "23"});
    ASSERT_TRUE(server.ok());
    ClientRun run({server.port()});
    ASSERT_TRUE(run.start());
    PushApplier applier;
    ASSERT_TRUE(run.pumpUntil(
        [] {
            const auto& game = ModuleManager::get().game;
            return game && game->desk_init_success;
        },
        30));
    const Desk& desk = *Cache::instance().desk;
    EXPECT_EQ(desk.getUserNumber(), 6) << "six bots seated, the player watching";
    EXPECT_FALSE(desk.getSitDownByUin(Desk::myUin()));

    EXPECT_TRUE(run.pumpUntil([&] { return applier.results >= 50 || applier.mismatches > 0; }, 900))
        << applier.results << " hands";
    std::printf("hands %d, fingerprints compared %d\n", applier.results, applier.checked);
    EXPECT_EQ(applier.mismatches, 0) << applier.firstMismatch;
    EXPECT_GE(applier.results, 50);
    EXPECT_GT(applier.checked, 500);
    EXPECT_EQ(applier.unsigned_, 0) << "every checked push carries a fingerprint";
    for (const DeskUser* u : Cache::instance().desk->getUserList()) {
        EXPECT_TRUE(u->uin && u->seatid && u->status && u->chips);
    }
}
