// The table drawn for a real desk: the client signs in to texas-server, enters the bots' desk and
// draws one visible seat per seated bot, at the screen seat of its server seat, with the nick and the
// stack of its entry.
#include "ClientRun.h"
#include "support/SceneQuery.h"
#include "support/ServerProcess.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "common/Util.h"
#include "engine/render/Label.h"
#include "engine/ui/Text.h"
#include "modules/ModuleManager.h"
#include "modules/game/GameController.h"
#include "modules/game/GameView.h"
#include "modules/game/components/user/User.h"
#include "res/GameTxt.h"
#include "res/config/GameStatus.h"

#include <gtest/gtest.h>

#include <set>

// The checks all run after the last pump, so the desk model and the widgets are compared at one
// standing moment. Each bot's record leads to its widget through the record's seatid, and the loop
// afterwards makes sure that no further seat is drawn.
TEST(TableView, EachSeatedBotIsDrawnOnItsSeatWithItsNickAndStack) {
    ServerProcess server({"--bots", "5", "--think", "5", "--hand-pause", "30"});
    ASSERT_TRUE(server.ok());
    ClientRun run({server.port()});
    ASSERT_TRUE(run.start());
    // Asks the module manager anew at each call, because the controller may not exist yet while
    // the client is still signing in. The reference keeps the lambda alive to the end of the test.
    const auto& game = [] { return ModuleManager::get().game; };
    ASSERT_TRUE(run.pumpUntil(
        [&] { return game() && game()->desk_init_success && Cache::instance().desk->getUserNumber() >= 5; },
        30));
    // The wait above ends on the model's state alone; these frames give the widgets time to follow
    // it.
    run.pump(0.5);

    const auto view = game()->gameView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->gui, nullptr) << "the table layout loaded";
    Desk& desk = *Cache::instance().desk;
    const auto me = Desk::myUin();
    // Holds widget addresses, so two bots drawn on the same widget would leave 4 entries for 5
    // bots.
    std::set<table::User*> seats;
    int bots = 0;
    for (const DeskUser* rec : desk.getUserList()) {
        if (rec->uin == me) {
            continue;
        }
        ++bots;
        const auto seat = view->getUser(rec->seatid);
        ASSERT_NE(seat, nullptr) << "bot " << *rec->uin;
        seats.insert(seat.get());
        EXPECT_TRUE(seat->isVisible()) << "bot " << *rec->uin;
        EXPECT_EQ(seat->uin, *rec->uin);
        EXPECT_EQ(seat->index, view->getUserIndex(rec->seatid));
        EXPECT_EQ(support::labelText(support::byTag(seat, 1001)), rec->nick.value_or(""))
            << "bot " << *rec->uin;
        const std::string stack = support::labelText(support::byTag(seat, 301));
        // The stack's label doubles as a waiting note: a READY record while next_uin is set shows
        // the waiting text. With next_uin absent or -1, or with any other status, the label shows
        // the chips shortened by rightSizeByNumbers, no chips counting as 0.
        const bool waiting = rec->status == UserStatus::USER_STATE_READY && desk.next_uin.value_or(-1) != -1;
        EXPECT_EQ(stack, waiting
                             ? GameTxt::text("string_game_waiting")
                             : Util::rightSizeByNumbers(static_cast<double>(rec->chips.value_or(0)), 80).text)
            << "bot " << *rec->uin;
    }
    EXPECT_EQ(bots, 5);
    EXPECT_EQ(seats.size(), 5u) << "one seat each";
    int visible = 0;
    for (const auto& [index, seat] : view->_rightUsers) {
        visible += seat->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(visible, bots) << "no other seat widget shows";
}
