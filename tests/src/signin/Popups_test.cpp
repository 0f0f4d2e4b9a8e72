// The popups of the main road against texas-server on 127.0.0.1: at a room owner's desk whose buy-ins
// need approval, the player buys in through the buy-in popup (touches at its buttons), the server's
// waiting push shows the banner with its seconds, and the owner's decision (given by the server's
// --approval) either brings the chips (a toast, the banner gone) or shows the refusal image. The room
// owner is a second account on the wire; the server decides at once, so the test waits on nothing.
// A resynchronisation of the desk then closes the popups of the old table.
#include "ClientRun.h"
#include "Protocol.h"
#include "WireClient.h"
#include "support/GameViewProbe.h"
#include "support/SceneQuery.h"
#include "support/ServerProcess.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "core/ET.h"
#include "core/LayerManager.h"
#include "engine/core/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/Ko.h"
#include "modules/Authority/AuthorityController.h"
#include "modules/Authority/DialogAuthority.h"
#include "modules/ModuleManager.h"
#include "modules/dialog/DialogController.h"
#include "modules/dialog/SupplyInDesk.h"
#include "modules/game/GameController.h"
#include "modules/game/GameView.h"
#include "res/config/GameStatus.h"

#include <gtest/gtest.h>

using nlohmann::json;

TEST(PopupsAgainstTheServer, ABuyInWaitsForTheOwnerAndItsDecisionReachesThePrompts) {
    for (const bool approve : {true, false}) {
        SCOPED_TRACE(approve ? "approved" : "refused");
        ServerProcess server({"--bots", "0", "--think", "0", "--street-pause", "0", "--hand-pause", "0",
                              "--straddle-time", "0", "--turn-time", "30", "--approval",
                              approve ? "approve" : "refuse", "--approval-delay", "0"});
        ASSERT_TRUE(server.ok());
        WireClient owner(schema());
        ASSERT_TRUE(owner.connect(server.port()));
        ASSERT_EQ(signIn(owner, "", "", "1002").ret, 0);
        const Reply created = owner.call(
            CMD::INPUT,
            {{"new_desk", 1}, {"roomid", 10009}, {"need_authority", 1}, {"name", "approval desk"}});
        ASSERT_EQ(created.ret, 0);
        const std::string invite = created.model.getString("invite_code").value_or("");
        ASSERT_FALSE(invite.empty());

        ClientRun run({server.port()}, true, invite);
        ASSERT_TRUE(run.start());
        ASSERT_TRUE(run.pumpUntil(
            [] {
                const auto& game = ModuleManager::get().game;
                return game && game->desk_init_success;
            },
            30));
        Desk& desk = *Cache::instance().desk;
        ASSERT_EQ(desk.need_buyin_authority, 1);
        const auto view = ClientRun::tableView();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(probe(view)._Authority(), nullptr)
            << "the desk needs approval: the view made the prompts' controller";

        // What the banner that the waiting push put up showed when the decision took it down (the
        // decision follows at once): the push goes through the prompts' own handler.
        std::vector<std::string> bannerTexts;
        const auto prompts = probe(view)._Authority();
        ko::event().addEvent(ET::HIDE_AUTHORITY_REQUEST_DIALOG, [&] {
            if (const auto banner = prompts->requestDialog()) {
                bannerTexts.push_back(banner->label()->getString());
            }
            prompts->hideRequestDialog();
        });

        // The buy-in popup for a seat, as the table opens it; the player confirms the least amount.
        ko::event().dispatchEvent(ET::OPEN_VIEW_DIALOG,
                                  json{{"name", "supply"}, {"data", {{"seatId", 2}}}, {"zorder", 10000}});
        const auto popup =
            std::dynamic_pointer_cast<SupplyInDesk>(ModuleManager::get().dialog->openPopup("supply"));
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(run.pumpUntil([&] { return !popup->waiting(); }, 10)) << "the buy-in information";
        run.pump(0.2);
        EXPECT_EQ(popup->amount(), desk.carry_min.value_or(-1));
        const auto ok = popup->widget<eng::ui::Button>("btn_ok");
        ASSERT_TRUE(ok->isEnabled());
        EXPECT_TRUE(eng::Director::getInstance()->injectTap(support::centreOf(ok)));
        EXPECT_EQ(ModuleManager::get().dialog->openPopup("supply"), nullptr);

        const auto decided = [&] {
            return approve
                       ? std::find(run.toasts.begin(), run.toasts.end(), "Chips added") != run.toasts.end()
                       : prompts->refuseImage() != nullptr;
        };
        ASSERT_TRUE(run.pumpUntil(decided, 10));
        ASSERT_EQ(bannerTexts.size(), 1u);
        EXPECT_EQ(bannerTexts[0], "Your buy-in waits for the room owner's approval: 60s");
        EXPECT_EQ(prompts->requestDialog(), nullptr) << "the decision closed the banner";
        if (approve) {
            ASSERT_TRUE(run.pumpUntil([&] { return desk.total_buyin_chips == desk.carry_min; }, 5));
            EXPECT_EQ(prompts->refuseImage(), nullptr);
            // A resynchronisation removes the table first: no popup of the old table stays open.
            auto& game = *ModuleManager::get().game;
            ko::event().dispatchEvent(ET::OPEN_VIEW_DIALOG, json{{"name", "setting"}});
            ASSERT_NE(ModuleManager::get().dialog->openPopup("setting"), nullptr);
            ko::event().dispatchEvent(ET::APPLICATION_ACTIONS_EVENT, json{{"type", "show"}});
            EXPECT_EQ(ModuleManager::get().dialog->openPopup("setting"), nullptr);
            EXPECT_EQ(LayerManager::get().DialogLayer->getChildrenCount(), 0u);
            ASSERT_TRUE(run.pumpUntil([&] { return game.desk_init_success; }, 30)) << "back at the desk";
            EXPECT_NE(game.gameView(), view);
        } else {
            EXPECT_EQ(prompts->refuseImage()->getParent(), view.get());
            run.pump(2.5);
            EXPECT_EQ(prompts->refuseImage(), nullptr) << "the refusal image goes after 2.4 s";
            EXPECT_EQ(std::find(run.toasts.begin(), run.toasts.end(), "Chips added"), run.toasts.end());
        }
    }
}
