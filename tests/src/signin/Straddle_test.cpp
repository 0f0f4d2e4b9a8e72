// The straddle toggle against texas-server on 127.0.0.1: nothing in the client opens the panel, so
// the test makes it where the table would and fills it from the desk model. Seated with two bots at
// the startup desk (which plays with a straddle), at the straddle seat, the panel shows the offer of
// the hand's start; ticking the box turns the setting on at the server, which the next hand's offer
// carries. At a desk without
// a straddle (--no-straddle) the change is refused: the server's error text is toasted and the box
// goes back.
#include "ClientRun.h"
#include "support/ServerProcess.h"

#include "cache/Cache.h"
#include "cache/Config.h"
#include "cache/Desk.h"
#include "engine/core/Director.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "modules/ModuleManager.h"
#include "modules/game/GameController.h"
#include "modules/game/GameView.h"
#include "modules/game/oxacomponents/StruddleInDesk.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

constexpr int kNoStraddle = 1062;

Desk& desk() {
    return *Cache::instance().desk;
}

int handsSeen() {
    const auto& game = ModuleManager::get().game;
    return game ? game->stats().hands : 0;
}

// The panel on the table view, filled from the desk model.
std::shared_ptr<StruddleInDesk> openToggle() {
    auto panel = StruddleInDesk::create();
    ClientRun::tableView()->addChild(panel, 100);
    panel->updateWithData();
    return panel;
}

bool tapBox(const std::shared_ptr<StruddleInDesk>& panel) {
    const auto box = eng::ui::Widget::seekByName(panel, "cbox");
    const auto s = box->getContentSize();
    return eng::Director::getInstance()->injectTap(box->convertToWorldSpace({s.width / 2, s.height / 2}));
}

// Seated with two bots, in a hand whose start offered the straddle to the player's own seat.
void seatedAtTheStraddleSeat(ClientRun& run) {
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.pumpUntil(ClientRun::atTheDesk, 30));
    ASSERT_TRUE(run.passGuide());
    ASSERT_EQ(run.sitDown(), 0);
    ASSERT_TRUE(run.pumpForReal([] { return desk().straddleMy && desk().straddleMy->available == 1; },
                                std::chrono::seconds(60)));
}

} // namespace

TEST(StraddleToggle, TheSettingIsTakenByTheServerAndCarriedByTheNextOffer) {
    ServerProcess server({"--bots", "2", "--think", "0.2", "--street-pause", "0", "--hand-pause", "0.5",
                          "--turn-time", "2", "--missed-turns", "0"});
    ASSERT_TRUE(server.ok());
    ClientRun run({server.port()});
    ASSERT_NO_FATAL_FAILURE(seatedAtTheStraddleSeat(run));
    const DeskStraddleMy offer = *desk().straddleMy;
    ASSERT_EQ(offer.setting.value_or(-1), 0);
    const auto panel = openToggle();
    run.pump(0.2);
    EXPECT_EQ(eng::ui::Widget::seekAs<eng::ui::Text>(panel, "lbl_tip")->getString(),
              StruddleInDesk::tipFor(
                  offer.amount.value_or(0),
                  Cache::instance().Config->getRoom(desk().roomid.value_or(0))->big_blind.value_or(0)));
    EXPECT_FALSE(panel->ticked());
    const size_t toasts = run.toasts.size();
    ASSERT_TRUE(tapBox(panel));
    EXPECT_TRUE(panel->ticked());
    const int hands = handsSeen();
    ASSERT_TRUE(
        run.pumpForReal([&] { return handsSeen() > hands && desk().straddleMy; }, std::chrono::seconds(40)));
    ASSERT_TRUE(run.pumpUntil([] { return desk().straddleMy && desk().straddleMy->setting == 1; }, 30))
        << "the next hand's offer carries the setting";
    EXPECT_TRUE(panel->ticked());
    // Taken without an error toast (the table's own toasts, such as the straddle spent, may come).
    for (size_t i = toasts; i < run.toasts.size(); ++i) {
        for (const auto& [code, text] : Cache::instance().Config->_errorMsg) {
            EXPECT_NE(run.toasts[i], text) << code;
        }
    }
    panel->remove();
}

TEST(StraddleToggle, ARefusedChangeIsToastedAndTheBoxGoesBack) {
    ServerProcess server(
        {"--bots", "1", "--think", "0.2", "--street-pause", "0", "--hand-pause", "30", "--no-straddle"});
    ASSERT_TRUE(server.ok());
    ClientRun run({server.port()});
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.pumpUntil(ClientRun::atTheDesk, 30));
    ASSERT_TRUE(run.passGuide());
    // A desk without a straddle offers none: the panel shows an offer the player may take.
    desk().straddleMy = DeskStraddleMy{1, 0, 0, 400};
    const auto panel = openToggle();
    run.pump(0.2);
    const size_t toasts = run.toasts.size();
    ASSERT_TRUE(tapBox(panel));
    ASSERT_TRUE(run.pumpUntil([&] { return run.toasts.size() > toasts; }, 10));
    EXPECT_EQ(run.toasts.back(), Cache::instance().Config->getErrorMsg(kNoStraddle).value_or("<none>"));
    EXPECT_FALSE(panel->ticked()) << "the box shows the setting again";
    panel->remove();
}
