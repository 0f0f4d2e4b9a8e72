// The time bank with the whole client against texas-server on 127.0.0.1: the player sits down against
// one bot, his turn opens the action bar, he presses the time-bank button at its on-screen point, and
// the server refuses (--refuse-time-bank, as when the gold runs short). The refusal is shown, the
// button takes touches again and the request stays counted as pending, so the action bar's own
// countdown runs out without acting; the server's turn time-out then checks or folds the player, and
// the next hand starts. The client's clock runs faster than the server's: the bar's countdown (17 s)
// is over long before the server's turn (12 s of its own time) times out. A hand is told by its
// dealer: the desk model keeps the entry's round id for good, and heads-up the button moves every hand.
#include "ClientRun.h"
#include "support/GameViewProbe.h"
#include "support/SceneQuery.h"
#include "support/ServerProcess.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "core/ET.h"
#include "core/LayerManager.h"
#include "engine/core/Director.h"
#include "engine/ui/Button.h"
#include "framework/Ko.h"
#include "modules/game/GameController.h"
#include "modules/game/GameView.h"
#include "modules/game/components/button/BetButton.h"
#include "modules/game/components/button/CallTime.h"
#include "modules/game/components/button/GameMyBtn.h"
#include "net/Net.h"
#include "res/config/CMD.h"
#include "res/config/GameStatus.h"

#include <gtest/gtest.h>

#include <set>

TEST(TimeBankAgainstTheServer, ARefusedRequestLeavesTheTurnToTheServersTimeOutAndTheNextHandStarts) {
    ServerProcess server({"--bots", "1", "--think", "0", "--street-pause", "0", "--hand-pause", "0",
                          "--straddle-time", "0", "--turn-time", "12", "--seed", "11", "--refuse-time-bank"});
    ASSERT_TRUE(server.ok());
    ClientRun run({server.port()});
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.pumpUntil(ClientRun::atTheDesk, 30));
    // A new player first taps through the guide, which takes every touch while it shows.
    ASSERT_TRUE(run.pumpUntil([] { return ClientRun::guide() != nullptr; }, 5))
        << "a fresh client shows the guide";
    ASSERT_TRUE(run.passGuide());
    ASSERT_EQ(run.sitDown(), 0);
    Desk& desk = *Cache::instance().desk;
    const auto me = Desk::myUin();

    // The own turn: the action bar opens and the time-bank button shows beside it.
    ASSERT_TRUE(run.pumpUntil(
        [] {
            const auto view = ClientRun::tableView();
            return view && view->hand.isMyselfOperator;
        },
        60))
        << "the player's turn came";
    const auto view = ClientRun::tableView();
    const auto dealer = desk.dealer_seatid;
    ASSERT_NE(view->_CallTime, nullptr);
    ASSERT_TRUE(view->_CallTime->isVisible()) << "the desk allows the time bank";
    const std::shared_ptr<eng::Node> button = view->_CallTime->button();
    ASSERT_TRUE(eng::Director::getInstance()->injectTap(support::centreOf(button)));
    EXPECT_TRUE(view->hand.timeOrGiveUp);
    EXPECT_FALSE(view->_CallTime->canTouch()) << "untouchable while the request is on its way";

    // The refusal: its text is shown, the button takes touches again, the request still counts.
    const size_t toastsBefore = run.toasts.size();
    ASSERT_TRUE(run.pumpUntil([&] { return view->_CallTime->canTouch(); }, 5));
    ASSERT_GT(run.toasts.size(), toastsBefore) << "the refusal is toasted";
    if (const auto text = Cache::instance().Config->getErrorMsg(1021)) {
        EXPECT_EQ(run.toasts.back(), *text) << "with the configured text of the server's code";
    }
    EXPECT_TRUE(view->hand.timeOrGiveUp);

    // The bar's countdown runs out on the client's clock: with the request pending it does nothing.
    run.pump(18);
    ASSERT_EQ(desk.dealer_seatid, dealer) << "still the same hand";
    EXPECT_TRUE(view->hand.isMyselfOperator) << "the bar took no automatic action";
    EXPECT_TRUE(probe(view).m_panBtnBet()->node()->isVisible());
    const DeskUser* own = desk.getUserByUin(me);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->status, UserStatus::USER_STATE_INGAME);

    // The server's turn time-out acts for the player: the bar closes when his check or fold arrives.
    ASSERT_TRUE(
        run.pumpUntil([&] { return !view->hand.isMyselfOperator || desk.dealer_seatid != dealer; }, 200));
    EXPECT_FALSE(view->hand.isMyselfOperator);
    // And the next hand starts.
    ASSERT_TRUE(run.pumpUntil(
        [&] { return desk.dealer_seatid != dealer && desk.status == GameStatus::GAME_STATE_INGAME; }, 200))
        << "a new hand after the timed-out turn";
    EXPECT_TRUE(server.running());
}
