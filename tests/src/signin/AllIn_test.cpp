// The all-in options with the whole client against texas-server on 127.0.0.1, played by injected
// touches (res/scenarios/allin_insurance.json, one bot): hand 0 is won when the bot folds; in hand 1
// the bot goes all-in and the player calls with aces against kings. At the flop the player leads: the
// choice of way opens, he picks insurance, drags the premium (the server echoes his live choice only
// once he lets go) and buys; the bought notice shows. The turn is the bot's out: the claim is paid,
// its notice shows and chips fly to the player. Now the bot leads: the player waits in the notice,
// opens the watch copy from it and sees it follow the bot's live choice. After the hand the menu
// opens the rules.
#include "AllInProbe.h"
#include "ClientRun.h"
#include "support/SceneQuery.h"
#include "support/ServerProcess.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "core/LayerManager.h"
#include "engine/core/Director.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "modules/game/GameController.h"
#include "modules/game/GameView.h"
#include "modules/game/components/Menu.h"
#include "modules/game/components/chip/Chip.h"
#include "modules/riskcontrol/RiskBuyInsurance.h"
#include "modules/riskcontrol/RiskController.h"
#include "modules/riskcontrol/RiskEvents.h"
#include "modules/riskcontrol/RiskTips.h"
#include "net/Net.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"
#include "res/config/GameStatus.h"

#include <gtest/gtest.h>

using namespace allinprobe;

TEST(AllInAgainstTheServer, InsuranceBoughtAndPaidThenTheBotsChoiceWatched) {
    ServerProcess server({"--bots", "1", "--think", "0.4", "--street-pause", "0.05", "--hand-pause", "0",
                          "--straddle-time", "0", "--scenario",
                          std::string(TEXAS_SOURCE_ROOT) + "/res/scenarios/allin_insurance.json"});
    ASSERT_TRUE(server.ok());
    ClientRun run({server.port()});
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.pumpUntil(ClientRun::atTheDesk, 30));
    run.passGuide();
    ASSERT_EQ(sitDown(run), 0);
    Desk& desk = *Cache::instance().desk;
    const auto me = Desk::myUin();
    ASSERT_TRUE(ClientRun::tableView() && ClientRun::tableView()->_RiskControl)
        << "the desk offers the all-in options";

    // Hand 1: the bot's all-in, called with the action bar's call button.
    ASSERT_TRUE(run.pumpUntil(
        [&] {
            const auto view = ClientRun::tableView();
            if (view && view->hand.isMyselfOperator) {
                press(eng::ui::Widget::seekByName(view, "btn_fll", false));
            }
            return desk.riskNormalInfo.has_value();
        },
        120))
        << "the flop opened an all-in order";
    EXPECT_EQ(desk.riskNormalInfo->ahead_uid, me);

    // The leader's choice of way: insurance.
    ASSERT_TRUE(run.pumpUntil([] { return panel(RiskPanelName::riskMain) != nullptr; }, 10));
    ASSERT_TRUE(in(RiskPanelName::riskMain, "buyinsurance1")->isVisible());
    ASSERT_TRUE(press(in(RiskPanelName::riskMain, "buyinsurance1")));
    ASSERT_TRUE(run.pumpUntil([] { return panel(RiskPanelName::riskBuyInsurance) != nullptr; }, 10));
    const auto buy = std::dynamic_pointer_cast<RiskBuyInsurance>(panel(RiskPanelName::riskBuyInsurance));
    EXPECT_FALSE(buy->chosenCards().empty());

    // Dragging sends nothing; letting go sends the live choice, which the server echoes.
    const auto knob = in(RiskPanelName::riskBuyInsurance, "btn_slider");
    auto& touches = eng::Director::getInstance()->getTouchDispatcher();
    const eng::Vec2 from = support::centreOf(knob);
    ASSERT_TRUE(touches.touchBegan(7, from));
    for (int i = 1; i <= 5; ++i) {
        touches.touchMoved(7, {from.x + 20.f * static_cast<float>(i), from.y});
        run.pump(0.2);
    }
    EXPECT_FALSE(desk.insuranceActionInfo) << "no live choice while the finger moves";
    touches.touchEnded(7, {from.x + 100, from.y});
    ASSERT_TRUE(run.pumpUntil([&] { return desk.insuranceActionInfo.has_value(); }, 10));
    EXPECT_EQ(desk.insuranceActionInfo->uin, me);
    EXPECT_EQ(desk.insuranceActionInfo->order_gold, buy->amounts().m_percent());
    const int64_t premium = buy->amounts().chipSelected();
    EXPECT_GT(premium, buy->amounts().carryMin());

    // Buy: the bought notice, then the out comes and the claim is paid with flying chips.
    ASSERT_TRUE(press(in(RiskPanelName::riskBuyInsurance, "btn_goumaibaoxian")));
    EXPECT_FALSE(panel(RiskPanelName::riskBuyInsurance));
    ASSERT_TRUE(run.pumpUntil([] { return tipsKind() == RiskTips::NOTIME; }, 10)) << "the bought notice";
    ASSERT_TRUE(desk.buyInsuranceInfo);
    EXPECT_EQ(desk.buyInsuranceInfo->order_gold, premium);
    const auto flying = [] {
        int n = 0;
        for (const auto& c : ClientRun::tableView()->getChildren()) {
            n += c->getLocalZOrder() == GameView::CLAIM_CHIPS_Z ? 1 : 0;
        }
        return n;
    };
    bool chipsFlew = false;
    ASSERT_TRUE(run.pumpUntil(
        [&] {
            chipsFlew = chipsFlew || flying() > 0;
            return tipsKind() == RiskTips::PEIFU;
        },
        30))
        << "the claim notice";
    ASSERT_FALSE(desk.claim_list.empty());
    EXPECT_GT(desk.claim_list.front().claim_gold.value_or(0), 0);
    ASSERT_TRUE(run.pumpUntil([&] { return chipsFlew = chipsFlew || flying() > 0; }, 5));
    EXPECT_TRUE(chipsFlew) << "the claim's chips fly to the player";

    // The turn: the bot leads. The waiting notice opens the watch copy, which follows its live choice.
    ASSERT_TRUE(run.pumpUntil(
        [&] {
            const auto wait =
                std::dynamic_pointer_cast<eng::ui::Text>(in(RiskPanelName::riskTips, "lbl_waitbuy"));
            return tipsKind() == RiskTips::HAVETIME && desk.riskNormalInfo &&
                   desk.riskNormalInfo->ahead_uid != me && wait &&
                   wait->getString() == GameTxt::text("risk_waittingbuyinsurance");
        },
        30))
        << "the waiting notice of the bot's insurance";
    ASSERT_TRUE(
        eng::Director::getInstance()->injectTap(support::centreOf(in(RiskPanelName::riskTips, "bg"))));
    ASSERT_TRUE(run.pumpUntil([] { return panel(RiskPanelName::riskBuyInsurance) != nullptr; }, 5));
    const auto watch = std::dynamic_pointer_cast<RiskBuyInsurance>(panel(RiskPanelName::riskBuyInsurance));
    EXPECT_TRUE(watch->params().value("isInVisible", false));
    ASSERT_TRUE(
        run.pumpUntil([&] { return desk.insuranceActionInfo && desk.insuranceActionInfo->uin != me; }, 30))
        << "the bot's live choice";
    run.pump(0.1);
    EXPECT_EQ(watch->amounts().m_percent(), desk.insuranceActionInfo->order_gold.value_or(-1));
    std::vector<int> cards(desk.insuranceActionInfo->cardlist.begin(),
                           desk.insuranceActionInfo->cardlist.end());
    EXPECT_EQ(watch->chosenCards(), cards);

    // After the hand: the rules from the menu.
    ASSERT_TRUE(run.pumpUntil(
        [&] { return !desk.riskNormalInfo || desk.status != GameStatus::GAME_STATE_INGAME; }, 60));
    ASSERT_TRUE(run.pumpUntil([] { return !ClientRun::tableView()->hand.isMyselfOperator; }, 5));
    ASSERT_TRUE(press(eng::ui::Widget::seekByName(ClientRun::tableView(), "bnt_menu", false)));
    std::shared_ptr<table::Menu> menu;
    ASSERT_TRUE(run.pumpUntil(
        [&] {
            menu = std::dynamic_pointer_cast<table::Menu>(
                ClientRun::tableView()->getChildByName(table::Menu::TAG));
            return menu && menu->getNumberOfRunningActions() == 0;
        },
        5));
    ASSERT_TRUE(press(menu->item(table::Menu::MENUITEM_RISK)));
    ASSERT_TRUE(run.pumpUntil([] { return panel(RiskPanelName::riskRules) != nullptr; }, 5));
    EXPECT_TRUE(server.running());
}
