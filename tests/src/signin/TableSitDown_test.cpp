// The table view's sit-down check with the whole client against texas-server on 127.0.0.1: a watcher
// holding no chips at the desk who presses a seat's sit-down button gets the buy-in popup for that
// seat; after buying chips (the popup's request), holding more than the big blind and the ante, the
// check sits him down on a free seat. The chosen seat is forgotten after each check. The gold paid for
// the chips leaves the account's gold at once.
#include "ClientRun.h"
#include "support/ServerProcess.h"

#include "cache/Cache.h"
#include "cache/Config.h"
#include "cache/Desk.h"
#include "core/ET.h"
#include "framework/Ko.h"
#include "modules/ModuleManager.h"
#include "modules/dialog/DialogNames.h"
#include "modules/game/GameController.h"
#include "res/GameTxt.h"

#include <gtest/gtest.h>

TEST(TableSitDown, NoChipsOpensTheBuyInForTheSeatAndBoughtChipsSitDown) {
    ServerProcess server({"--bots", "2", "--think", "0.2", "--street-pause", "0", "--hand-pause", "0"});
    ASSERT_TRUE(server.ok());
    ClientRun run({server.port()});
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.pumpUntil(ClientRun::atTheDesk, 30));
    Desk& desk = *Cache::instance().desk;
    ASSERT_FALSE(desk.getSitDownByUin(Desk::myUin())) << "the player watches";

    // The buy-in popup is recorded in place of the popup registry.
    std::vector<nlohmann::json> popups;
    ko::event().addEvent(ET::OPEN_VIEW_DIALOG, [&popups](const std::any& p) {
        if (const auto* t = std::any_cast<nlohmann::json>(&p)) {
            popups.push_back(*t);
        }
    });
    ko::event().dispatchEvent(ET::CHECK_CHIP_TO_SET_DOWN, nlohmann::json{{"index", 5}});
    ASSERT_TRUE(run.pumpUntil([&] { return !popups.empty(); }, 10));
    EXPECT_EQ(popups[0]["name"], DialogName::supply);
    EXPECT_EQ(popups[0]["data"], (nlohmann::json{{"seatId", 5}}));
    EXPECT_FALSE(desk.iSelectedToSetDown);

    // The popup's buy-in, without a seat: the chips wait at the desk.
    const RoomInfo* room = Cache::instance().Config->getRoom(desk.roomid.value_or(0));
    ASSERT_TRUE(room && room->big_blind && room->carry_min);
    ASSERT_GE(*room->carry_min, *room->big_blind + desk.previous_bet.value_or(0));
    const size_t toasts = run.toasts.size();
    const auto goldBefore = Cache::instance().user->getInt("gold");
    ASSERT_TRUE(goldBefore);
    ko::event().dispatchEvent(
        ET::NET_EXCAHNGE_CHIPS_REQ,
        nlohmann::json{{"immediately", 1}, {"exchange_chips", *room->carry_min}, {"action", 1}});
    ASSERT_TRUE(run.pumpUntil([&] { return run.toasts.size() > toasts; }, 10));
    EXPECT_EQ(run.toasts.back(), GameTxt::text("tip_new_desc_7")) << "the chips were bought at once";
    // The server's gold push: the account's gold is what the server now counts (the quick menu and
    // the player card show the same balance).
    ASSERT_TRUE(run.pumpUntil([&] { return Cache::instance().user->getInt("gold") != goldBefore; }, 5));
    EXPECT_EQ(Cache::instance().user->getInt("gold"), *goldBefore - *room->carry_min);

    // Enough chips: the check sits the player down on any free seat.
    popups.clear();
    ko::event().dispatchEvent(ET::CHECK_CHIP_TO_SET_DOWN, nlohmann::json::object());
    ASSERT_TRUE(run.pumpUntil([&] { return desk.getSitDownByUin(Desk::myUin()); }, 10));
    EXPECT_TRUE(popups.empty());
    EXPECT_FALSE(desk.iSelectedToSetDown);
    const DeskUser* me = desk.getUserByUin(Desk::myUin());
    ASSERT_TRUE(me);
    EXPECT_EQ(me->chips, *room->carry_min);
}
