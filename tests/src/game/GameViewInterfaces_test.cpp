// The table screen's interfaces: the weak view handle for callbacks that outlive the view, the table
// controller as the view's host (the model writes it makes, and the fake that view tests use), and
// the table module showing the table view with its host. The clock is stepped by hand.
#include "cache/Cache.h"
#include "cache/Desk.h"
#include "common/Util.h"
#include "core/ET.h"
#include "core/GameScene.h"
#include "core/LayerManager.h"
#include "engine/core/Director.h"
#include "framework/Ko.h"
#include "framework/vc/ViewHandle.h"
#include "modules/ModuleManager.h"
#include "modules/game/GameController.h"
#include "modules/game/GameView.h"
#include "modules/game/components/Card.h"
#include "modules/game/components/DeskCards.h"
#include "modules/game/components/GameUICheck.h"
#include "modules/game/components/chip/GameChipHeaps.h"
#include "modules/game/components/user/MySelfUser.h"
#include "modules/riskcontrol/RiskController.h"
#include "modules/riskcontrol/RiskEvents.h"
#include "res/config/GameStatus.h"
#include "support/Clock.h"
#include "support/FakeGameViewHost.h"
#include "support/Scene.h"

#include <gtest/gtest.h>

namespace {

// Every test gets a renewed framework, fresh stores and a running scene, because the cache, the
// module manager and the director are shared by the whole process and would carry state from one
// test to the next.
class GameViewInterfacesTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::freshFramework();
        support::freshStores();
        scene = support::runScene();
    }
    // Runs even when an assertion has ended the test early, so the shared director is reset in
    // that case too.
    void TearDown() override { eng::Director::getInstance()->reset(); }

    // Advances the clock in steps of 0.05 s unless a test asks for another size.
    static void run(float seconds, float step = 0.05f) { support::runClock(seconds, step); }
    static std::shared_ptr<GameView> bareView() { return support::bareView(); }

    std::shared_ptr<GameScene> scene;
};

} // namespace

// Three views share one delay but end differently: kept, removed while still referenced, and
// destroyed. The increments 1, 100 and 1000 tell from the sum which callbacks ran; 101, for
// instance, would mean that the removed view's call got through.
TEST_F(GameViewInterfacesTest, GuardedDelayedCallRunsOnlyWhileItsViewLives) {
    int ran = 0;
    auto kept = bareView();
    Util::delayRun(0.5f, ViewHandle<GameView>(kept).guard([&](GameView&) { ++ran; }));

    auto removed = bareView();
    Util::delayRun(0.5f, ViewHandle<GameView>(removed).guard([&](GameView&) { ran += 100; }));
    // The local pointer still holds this view, so the guard can't rely on the object being gone;
    // removal with clean-up has to be enough to silence it.
    removed->removeFromParent(); // the module's removal: out of the scene with clean-up
    ASSERT_TRUE(removed->isCleanedUp());

    std::weak_ptr<GameView> destroyedWeak;
    {
        auto destroyed = bareView();
        destroyedWeak = destroyed;
        // Here the handle is made from a reference instead of a shared pointer.
        Util::delayRun(0.5f, ViewHandle<GameView>(*destroyed).guard([&](GameView&) { ran += 1000; }));
        destroyed->removeFromParent();
    }
    // The delayed call is still pending at this point, so the expiry proves that the guarded
    // callback doesn't keep its view alive.
    ASSERT_TRUE(destroyedWeak.expired());

    run(0.4f);
    EXPECT_EQ(ran, 0) << "nothing fires early";
    // Brings the total to 0.6 s, past the 0.5 s delay.
    run(0.2f);
    EXPECT_EQ(ran, 1) << "only the call of the view still in the scene ran";
}

TEST_F(GameViewInterfacesTest, GuardPassesArgumentsAndTellsViewsApart) {
    auto first = bareView();
    const ViewHandle<GameView> handle(first);
    std::vector<int> heard;
    // The guarded callback takes only the slot; the handle puts the view in front of it.
    auto cb = handle.guard<int>([&](GameView& v, int slot) {
        EXPECT_EQ(&v, first.get());
        heard.push_back(slot);
    });
    cb(3);
    first->removeFromParent();
    auto successor = bareView(); // the next show makes another view
    // The handle belongs to the first view, so the call is dropped and not passed on to the
    // successor; the list below stays at 3 alone.
    cb(4);
    EXPECT_EQ(heard, (std::vector<int>{3}));
    EXPECT_FALSE(handle.alive());
    EXPECT_FALSE(handle.same(ViewHandle<GameView>(successor)));
    // Identity outlasts removal: the handle is no longer alive, yet it still matches another
    // handle to the same view.
    EXPECT_TRUE(handle.same(ViewHandle<GameView>(first)));
}

// Calls go through the view's host pointer, as view code makes them, and the fake keeps their
// order, names and arguments.
TEST_F(GameViewInterfacesTest, FakeHostRecordsTheWritesAViewAsksFor) {
    auto fake = std::make_shared<FakeGameViewHost>();
    auto view = bareView();
    view->setHost(fake);
    ASSERT_EQ(view->host().get(), fake.get());

    view->host()->setSelectedToSetDown(4);
    view->host()->removeExitUser(2002);
    view->host()->setSelectedToSetDown(std::nullopt);
    view->host()->beginSettlement();

    EXPECT_EQ(fake->ops(), (std::vector<std::string>{"setSelectedToSetDown", "removeExitUser",
                                                     "setSelectedToSetDown", "beginSettlement"}));
    EXPECT_EQ(fake->writes[0].args["index"], 4);
    // The same write was made twice. The last one carried no index, which is recorded as a JSON
    // null and so differs from an index of 0.
    EXPECT_TRUE(fake->last("setSelectedToSetDown").args["index"].is_null());
    EXPECT_EQ(fake->last("removeExitUser").args["uin"], 2002);
    EXPECT_EQ(fake->count("beginSettlement"), 1);

    // Drops the only strong reference to the fake, so whoever sets a host must keep it alive for
    // as long as the view needs it.
    fake.reset();
    EXPECT_EQ(view->host(), nullptr) << "the view holds its host weakly";
}

// Walks one settlement in its order: begin, take out entries, mark pots, end, then ready for the
// next round. The fields are first given values other than their cleared ones, so that each reset
// shows.
TEST_F(GameViewInterfacesTest, ControllerMakesTheSettlementWritesOfTheHost) {
    auto controller = Controller::make<GameController>();
    // Calls go through the interface, while the results are read from the cached desk that the
    // controller writes to.
    GameViewHost& host = *controller;
    Desk& desk = *Cache::instance().desk;
    desk._user[7].uin = 7;
    desk._user[7].status = UserStatus::USER_STATE_INGAME;
    desk._currentList = {7};
    desk._share_cards = {4, 9, 13};
    desk.multi_cards.resize(2);
    desk.total_chips = 300;
    desk.reverse_show_cards_order = 1;
    desk.isGameOverSettling = true;
    desk.settle_status = 1;
    DeskResultPot pot;
    pot.chips = 300;
    // The two shares, 200 and 100, add up to the pot's 300.
    pot.settle = {{7, 200}, {8, 100}};
    desk._result = {pot};

    host.beginSettlement();
    EXPECT_TRUE(desk.isGameSettling);
    EXPECT_TRUE(desk.isMyGameSettling);

    // Takes out the entry of 7, so 8 moves up to index 0. Indexes after a removed entry shift,
    // which matters to a caller removing several.
    host.removeSettleEntry(0, 0);
    host.removeSettleEntry(0, 5); // beyond the list: dropped, nothing else touched
    // There is one pot, so index 3 is out of range and ignored, as is pot 9 further down.
    host.removeSettleEntry(3, 0);
    ASSERT_EQ(desk._result[0].settle.size(), 1u);
    EXPECT_EQ(desk._result[0].settle[0].uin, 8);
    host.markPotBilled(0);
    host.markPotBilled(9);
    EXPECT_TRUE(desk._result[0].hasBilling);

    // The first half of the clear: order flag, settle status and own status. Shared cards, hands
    // and chip total are checked only after the second half, readyForNextRound.
    host.endSettlement();
    EXPECT_EQ(desk.reverse_show_cards_order, 0);
    EXPECT_FALSE(desk.isGameOverSettling);
    EXPECT_EQ(desk.settle_status, SETTLE_STATUS::SETTLE_NOT);
    EXPECT_EQ(desk.play_info.status, UserStatus::USER_STATE_READY);
    EXPECT_TRUE(desk.isMyGameSettling) << "kept until the delayed part of the clear";

    host.readyForNextRound();
    EXPECT_FALSE(desk.isMyGameSettling);
    EXPECT_TRUE(desk._share_cards.empty());
    EXPECT_TRUE(desk.multi_cards.empty());
    EXPECT_EQ(desk._user[7].status, UserStatus::USER_STATE_READY);
    EXPECT_EQ(desk.total_chips, 0);
    EXPECT_TRUE(desk.isGameSettling) << "only the controller's own handlers end this window";

    host.setSelectedToSetDown(3);
    EXPECT_EQ(desk.iSelectedToSetDown, 3);
    host.setSelectedToSetDown(std::nullopt);
    EXPECT_FALSE(desk.iSelectedToSetDown.has_value());
    // Takes the user's uin, not a position in the list.
    host.removeExitUser(7);
    EXPECT_TRUE(desk._currentList.empty());
    // This write lands on the controller itself, not on the desk.
    host.setSelfExit();
    EXPECT_TRUE(controller->isSelfExit);
}

TEST_F(GameViewInterfacesTest, TableModuleShowsTheTableViewWithItsControllerAsHost) {
    // The manager is renewed and initialised before the game module is fetched, so the test
    // doesn't use a module from an earlier one.
    ModuleManager::reset();
    ModuleManager::get().init();
    auto game = ModuleManager::get().game;
    ASSERT_NE(game, nullptr);
    game->show({{"name", "main"}});
    const auto view = std::dynamic_pointer_cast<GameView>(game->view());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getParent(), LayerManager::get().GameLayer.get());
    // The cast gives the address of the interface part, which can differ from that of the whole
    // controller, so both sides compare the same kind of pointer.
    EXPECT_EQ(view->host().get(), static_cast<GameViewHost*>(game.get()));
    game->remove();
    // The local pointer still holds the view, so null here means that the module itself has let go
    // of it.
    EXPECT_EQ(game->view(), nullptr);
}

TEST_F(GameViewInterfacesTest, WidgetsAndSubControllersAreMadeOnABareView) {
    auto view = bareView();
    const auto seat = table::User::create({eng::Node::create(), 3, 7, 9});
    EXPECT_EQ(seat->index, 3);
    EXPECT_EQ(seat->hashIndex, 7);
    // A new seat has no user yet, which reads as -1.
    EXPECT_EQ(seat->uin, -1);
    const auto own = table::MySelfUser::create({eng::Node::create(), 5, 5, 6});
    // The own seat reads 1 for both indexes although 5 and 5 were passed in.
    EXPECT_EQ(own->index, 1);
    EXPECT_EQ(own->hashIndex, 1);
    EXPECT_EQ(table::Card::create()->getValue(), CardValue::kFaceDown);
    EXPECT_EQ(table::Card::create({52})->getValue(), 52);
    table::GameChipHeaps heaps({view, view});
    EXPECT_EQ(heaps.heapCount(), 0u);
    table::GameUICheck check(view, {"totalTipsL", "_deskChipHeaps", "_rightUsers", "myself", "_deskCards"});
    // True means a fatal result. The view is the same in both calls; only the argument changes the
    // outcome.
    EXPECT_FALSE(check.checkUI(1)) << "the community cards are checked only during a hand";
    EXPECT_TRUE(check.checkUI(0)) << "a bare view has no seat widgets: fatal";

    // The all-in controller takes the events it registers and lets go of its view with the view.
    auto risk = Controller::make<RiskController>(view);
    EXPECT_EQ(risk->parent(), view);
    RiskEvents::showLayer(RiskPanelName::riskTips, {{"type", 2}});
    RiskEvents::beginCountdown(10);
    RiskEvents::removeLayer();
    view->removeFromParent();
    // The view object still exists through the local pointer, so the controller loses its parent
    // by the removal and not by destruction. The event sent afterwards has no expectation of its
    // own; the test only needs the call to return with no view to act on.
    EXPECT_EQ(risk->parent(), nullptr);
    RiskEvents::resumeAction(5);
}
