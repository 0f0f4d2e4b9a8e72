// The split and the runs with the whole client against texas-server on 127.0.0.1, played by injected
// touches (res/scenarios/allin_proposals.json, one bot): hand 0 is won when the bot folds; in each later
// hand the bot goes all-in and the player calls. Hand 1: the player leads, picks the split, moves the
// share (the server echoes it with its amounts once he lets go) and proposes; the bot agrees, the
// agreed notice shows and the pot is paid as two pots. Hand 2: the bot leads and proposes 60 per cent;
// the player watches it from the waiting notice, then agrees in the consent panel. Hand 3: the player
// proposes two runs, which need no consent: the notice of the runs shows and the board is run twice.
// Hand 4: the bot refuses the player's split; the panel is back to choosing and the countdown runs on.
// Hand 5: three runs, agreed by the bot.
#include "AllInProbe.h"
#include "ClientRun.h"
#include "support/SceneQuery.h"
#include "support/ServerProcess.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "engine/core/Director.h"
#include "engine/core/touch/TouchDispatcher.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "modules/game/GameView.h"
#include "modules/riskcontrol/RiskController.h"
#include "modules/riskcontrol/RiskEvents.h"
#include "modules/riskcontrol/RiskMultipleCard.h"
#include "modules/riskcontrol/RiskProtocolPool.h"
#include "modules/riskcontrol/RiskTips.h"
#include "net/Net.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"

#include <gtest/gtest.h>

namespace {

using namespace allinprobe;

std::string textOf(const std::string& panelName, const std::string& widget) {
    const auto t = std::dynamic_pointer_cast<eng::ui::Text>(in(panelName, widget));
    return t ? t->getString() : std::string("<none>");
}

// The agreement's notice of `kind` is up, or the result it announces has come: the result's chain
// closes the all-in panels at its payout step, so a notice whose result follows in the same frame
// is never drawn.
// The hand before's result fields are cleared first (forget()), so that only this hand's count.
void forget() {
    Desk& desk = *Cache::instance().desk;
    desk.risk_type.reset();
    desk.settle_status.reset();
}

bool agreed(int kind, int64_t riskType) {
    const Desk& desk = *Cache::instance().desk;
    return tipsKind() == kind || (desk.risk_type == riskType && desk.settle_status == riskType);
}

class ProposalsRun {
public:
    explicit ProposalsRun(ClientRun& run) : run_(run) {}

    // Calls the bot's all-in and waits for the next hand's order of the flop; an order of the turn
    // left from the hand before is dealt on.
    bool nextOrder() {
        Desk& desk = *Cache::instance().desk;
        const auto before = desk.riskNormalInfo ? desk.riskNormalInfo->order_id : std::nullopt;
        return run_.pumpUntil(
            [&] {
                const auto view = ClientRun::tableView();
                if (view && view->hand.isMyselfOperator) {
                    press(eng::ui::Widget::seekByName(view, "btn_fll", false));
                }
                const bool fresh = desk.riskNormalInfo && desk.riskNormalInfo->order_id != before;
                if (fresh && desk.getShareCards().size() > 3) {
                    press(in(RiskPanelName::riskMain, "zhijiefapai1"));
                }
                return fresh && desk.getShareCards().size() == 3;
            },
            120);
    }
    // The leader's choice of way.
    bool choose(const char* way, const std::string& opens) {
        return run_.pumpUntil([] { return panel(RiskPanelName::riskMain) != nullptr; }, 10) &&
               press(in(RiskPanelName::riskMain, way)) &&
               run_.pumpUntil([&] { return panel(opens) != nullptr; }, 10);
    }

private:
    ClientRun& run_;
};

} // namespace

TEST(AllInProposalsAgainstTheServer, SplitsAndRunsProposedAgreedAndRefused) {
    ServerProcess server({"--bots", "1", "--think", "0.4", "--street-pause", "0.05", "--hand-pause", "3",
                          "--straddle-time", "0", "--scenario",
                          std::string(TEXAS_SOURCE_ROOT) + "/res/scenarios/allin_proposals.json"});
    ASSERT_TRUE(server.ok());
    ClientRun run({server.port()});
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.pumpUntil(ClientRun::atTheDesk, 30));
    run.passGuide();
    ASSERT_EQ(sitDown(run), 0);
    Desk& desk = *Cache::instance().desk;
    const auto me = Desk::myUin();
    ProposalsRun hands(run);

    // Hand 1: the player's split, agreed by the bot.
    ASSERT_TRUE(hands.nextOrder()) << "the flop opened an all-in order";
    ASSERT_EQ(desk.riskNormalInfo->ahead_uid, me);
    ASSERT_TRUE(hands.choose("fenchi1", RiskPanelName::riskPotocolPool));
    const auto pool = std::dynamic_pointer_cast<RiskProtocolPool>(panel(RiskPanelName::riskPotocolPool));
    ASSERT_TRUE(pool);
    const int64_t pot = pool->totalPool();
    EXPECT_EQ(textOf(RiskPanelName::riskPotocolPool, "lbl_myrate"),
              std::to_string(desk.riskNormalInfo->divide_count.value_or(-1)) + "%")
        << "the slider starts at the server's even split";
    const auto knob = in(RiskPanelName::riskPotocolPool, "btn_slider");
    auto& touches = eng::Director::getInstance()->getTouchDispatcher();
    const eng::Vec2 from = support::centreOf(knob);
    const float track = support::centreOf(in(RiskPanelName::riskPotocolPool, "point_slider_end")).x -
                        support::centreOf(in(RiskPanelName::riskPotocolPool, "point_slider_start")).x;
    ASSERT_TRUE(touches.touchBegan(7, from));
    for (int i = 1; i <= 4; ++i) {
        touches.touchMoved(7, {from.x + 0.05f * track * static_cast<float>(i), from.y});
        run.pump(0.2);
    }
    EXPECT_FALSE(desk.insuranceActionInfo) << "no live choice while the finger moves";
    touches.touchEnded(7, {from.x + 0.2f * track, from.y});
    const int share = pool->share().share;
    EXPECT_GT(share, desk.riskNormalInfo->divide_count.value_or(0));
    ASSERT_TRUE(run.pumpUntil([&] { return desk.insuranceActionInfo.has_value(); }, 10)) << "the echo";
    EXPECT_EQ(desk.insuranceActionInfo->divide_count, share);
    ASSERT_EQ(desk.insuranceActionInfo->pot_gold.size(), 2u);
    EXPECT_EQ(desk.insuranceActionInfo->pot_gold[0], pool->share().leader)
        << "the same amounts on both sides";
    EXPECT_EQ(pool->share().leader + pool->share().other, pot);
    forget();
    ASSERT_TRUE(press(in(RiskPanelName::riskPotocolPool, "btn_goumaibaoxian")));
    EXPECT_TRUE(in(RiskPanelName::riskPotocolPool, "lbl_wait")->isVisible());
    ASSERT_TRUE(run.pumpUntil([] { return agreed(RiskTips::POROCOL, 1); }, 15)) << "the split agreed";
    EXPECT_FALSE(panel(RiskPanelName::riskPotocolPool));
    ASSERT_TRUE(desk.protocolPollInfo);
    EXPECT_EQ(desk.protocolPollInfo->divide_count, share);
    ASSERT_TRUE(run.pumpUntil([&] { return desk.settle_status == 1; }, 15)) << "the result of the split";
    EXPECT_EQ(desk.risk_type, 1);
    ASSERT_GE(desk.total_chips_detail.size(), 2u) << "the pot paid as two pots";

    // Hand 2: the bot's split of 60 per cent, watched, then agreed in the consent panel.
    ASSERT_TRUE(hands.nextOrder());
    ASSERT_NE(desk.riskNormalInfo->ahead_uid, me);
    ASSERT_TRUE(run.pumpUntil(
        [] {
            return tipsKind() == RiskTips::HAVETIME && textOf(RiskPanelName::riskTips, "lbl_waitbuy") ==
                                                           GameTxt::text("risk_waitingprotocolpool3");
        },
        30))
        << "the waiting notice of the bot's split";
    ASSERT_TRUE(press(in(RiskPanelName::riskTips, "bg")));
    ASSERT_TRUE(run.pumpUntil([] { return panel(RiskPanelName::riskPotocolPool) != nullptr; }, 5));
    EXPECT_TRUE(panel(RiskPanelName::riskPotocolPool)->params().value("isInVisible", false));
    ASSERT_TRUE(run.pumpUntil([] { return panel(RiskPanelName::riskPoolSure) != nullptr; }, 30))
        << "the consent panel";
    EXPECT_EQ(textOf(RiskPanelName::riskPoolSure, "lbl_rate1"), "(60%)");
    EXPECT_EQ(textOf(RiskPanelName::riskPoolSure, "lbl_rate2"), "(40%)");
    EXPECT_EQ(textOf(RiskPanelName::riskPoolSure, "lbl_agreetime"), "(10s)");
    run.pump(1.05);
    EXPECT_EQ(textOf(RiskPanelName::riskPoolSure, "lbl_agreetime"), "(9s)");
    forget();
    ASSERT_TRUE(press(in(RiskPanelName::riskPoolSure, "btn_agree")));
    EXPECT_FALSE(panel(RiskPanelName::riskPoolSure));
    ASSERT_TRUE(run.pumpUntil([] { return agreed(RiskTips::POROCOL, 1); }, 15)) << "the bot's split agreed";

    // Hand 3: two runs without consent; the board is run twice.
    ASSERT_TRUE(hands.nextOrder());
    ASSERT_EQ(desk.riskNormalInfo->ahead_uid, me);
    ASSERT_TRUE(hands.choose("faduocipai1", RiskPanelName::riskMultipleCard));
    forget();
    ASSERT_TRUE(press(in(RiskPanelName::riskMultipleCard, "btn_goumaibaoxian")));
    ASSERT_TRUE(run.pumpUntil([] { return agreed(RiskTips::MULTICARD_TIP, 2); }, 15))
        << "the runs, with no consent asked";
    ASSERT_TRUE(run.pumpUntil([&] { return desk.multi_cards.size() == 2; }, 30)) << "two boards";

    // Hand 4: the bot refuses; the panel is back to choosing and the countdown runs on.
    ASSERT_TRUE(hands.nextOrder());
    ASSERT_TRUE(hands.choose("fenchi1", RiskPanelName::riskPotocolPool));
    ASSERT_TRUE(press(in(RiskPanelName::riskPotocolPool, "btn_goumaibaoxian")));
    const std::string frozen = textOf(RiskPanelName::riskPotocolPool, "label_counttime");
    ASSERT_TRUE(run.pumpUntil(
        [] {
            const auto sure = in(RiskPanelName::riskPotocolPool, "btn_goumaibaoxian");
            return sure && sure->isVisible();
        },
        15))
        << "the refusal";
    EXPECT_FALSE(in(RiskPanelName::riskPotocolPool, "lbl_wait")->isVisible());
    run.pump(2.0);
    EXPECT_NE(textOf(RiskPanelName::riskPotocolPool, "label_counttime"), frozen) << "the countdown resumed";
    ASSERT_TRUE(press(in(RiskPanelName::riskPotocolPool, "btn_zhijiefapai")));

    // Hand 5: three runs, agreed by the bot.
    ASSERT_TRUE(hands.nextOrder());
    ASSERT_TRUE(hands.choose("faduocipai1", RiskPanelName::riskMultipleCard));
    ASSERT_TRUE(press(in(RiskPanelName::riskMultipleCard, "checkbox_third")));
    ASSERT_TRUE(run.pumpUntil(
        [&] { return desk.insuranceActionInfo && desk.insuranceActionInfo->multicard_count == 3; }, 10))
        << "the count's echo";
    forget();
    ASSERT_TRUE(press(in(RiskPanelName::riskMultipleCard, "btn_goumaibaoxian")));
    EXPECT_TRUE(in(RiskPanelName::riskMultipleCard, "lbl_waiting")->isVisible());
    ASSERT_TRUE(run.pumpUntil(
        [&] { return desk.protocolPollInfo && desk.protocolPollInfo->multicard_count == 3; }, 10))
        << "the proposal of three runs";
    EXPECT_EQ(desk.protocolPollInfo->enable_confirm_multicard, 1);
    ASSERT_TRUE(run.pumpUntil([] { return agreed(RiskTips::MULTICARD_TIP, 2); }, 15)) << "agreed";
    ASSERT_TRUE(run.pumpUntil([&] { return desk.multi_cards.size() == 3; }, 30)) << "three boards";
    EXPECT_TRUE(server.running());
}
