// The dormant insurance pool module with the whole client against texas-server on 127.0.0.1, wired as
// a table that created it would wire it (this client's table never does): the icon's tap queries the
// pool and the list offers to run it; the investment panel invests half its range
// (CMD_SELL_INSURANCE), after which the query opens the insurer's own panel; its top-up panel raises
// the pool to its highest total (CMD_SUPPLY_INSURANCE), which the next query shows.
#include "ClientRun.h"
#include "support/SceneQuery.h"
#include "support/ServerProcess.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "core/ET.h"
#include "core/LayerManager.h"
#include "engine/core/Director.h"
#include "engine/core/touch/TouchDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/Ko.h"
#include "modules/Insurance/SecureController.h"
#include "modules/Insurance/SecurePanel.h"
#include "modules/Insurance/SecureSupply.h"
#include "modules/game/GameView.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<SecurePanel> open(const std::string& shortName) {
    const auto& layer = LayerManager::get().DialogLayer;
    return layer ? std::dynamic_pointer_cast<SecurePanel>(
                       layer->getChildByName(SecureController::nodeName(shortName)))
                 : nullptr;
}

bool press(const std::shared_ptr<eng::Node>& node) {
    return node && eng::Director::getInstance()->injectTap(support::centreOf(node));
}

std::shared_ptr<eng::Node> in(const std::string& shortName, const std::string& widget) {
    const auto p = open(shortName);
    return p ? p->widget<eng::ui::Widget>(widget) : nullptr;
}

} // namespace

TEST(InsurancePoolAgainstTheServer, InvestThenTopUpThroughThePanels) {
    ServerProcess server({"--bots", "1", "--think", "0.4", "--hand-pause", "0", "--straddle-time", "0"});
    ASSERT_TRUE(server.ok());
    ClientRun run({server.port()});
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.pumpUntil(ClientRun::atTheDesk, 30));
    ASSERT_TRUE(run.passGuide());
    const auto me = Desk::myUin();

    // The icon on the table view and the module's events bound to the controller.
    const auto view = ClientRun::tableView();
    auto node = eng::ui::Widget::create();
    node->setContentSize({80, 80});
    node->setPosition(60, 900);
    auto button = eng::ui::Button::create();
    button->setName("btn_insurance");
    button->setPosition(40, 40);
    node->addChild(button);
    view->addChild(node, 100);
    auto pool = std::make_shared<SecureController>(SecureController::Params{node, view, 1, 0, 1});
    std::vector<SecurePoolInfo> answers;
    ko::event().addEvent(ET::INSURANCE_INFO, [&](const std::any& p) {
        const auto* j = std::any_cast<nlohmann::json>(&p);
        answers.push_back(SecurePoolInfo::from(j && j->contains("model") ? (*j)["model"] : nlohmann::json()));
        pool->setIsApply(answers.back().uin.value_or(0) != 0);
        pool->addLayerByType(answers.back());
    });
    ko::event().addEvent(ET::GET_INSURANCE_SETTING, [&](const std::any& p) {
        const auto* j = std::any_cast<nlohmann::json>(&p);
        pool->addSupplyLayer(j ? *j : nlohmann::json());
    });
    ko::event().addEvent(ET::REMOVE_INSURANCE_LAYER, [&](const std::any& p) {
        const auto* j = std::any_cast<nlohmann::json>(&p);
        pool->removeAllLayer(j && j->contains("name")
                                 ? std::optional<std::string>((*j)["name"].get<std::string>())
                                 : std::nullopt);
    });
    const auto query = [&] {
        const std::size_t before = answers.size();
        return press(button) && run.pumpUntil([&] { return answers.size() > before; }, 10);
    };

    // Nobody runs the pool: the list offers it; half the investment range is invested.
    ASSERT_TRUE(query()) << "CMD_INSURANCE_INFO answered";
    EXPECT_EQ(answers.back().uin.value_or(0), 0);
    const int64_t least = answers.back().min_buy_gold;
    const int64_t most = answers.back().max_buy_gold;
    ASSERT_GT(most, least);
    ASSERT_TRUE(open("list"));
    ASSERT_TRUE(press(in("list", "btn_jiebaoxian")));
    const auto invest = std::dynamic_pointer_cast<SecureSupply>(open("supply"));
    ASSERT_TRUE(invest) << "the gold passes the gate of 5,000 big blinds";
    const auto slide = [&](double fraction) {
        const auto knob = in("supply", "btn_slider");
        auto& touches = eng::Director::getInstance()->getTouchDispatcher();
        const eng::Vec2 from = support::centreOf(knob);
        const float start = support::centreOf(in("supply", "slid_begin")).x;
        const float end = support::centreOf(in("supply", "slid_end")).x;
        touches.touchBegan(9, from);
        touches.touchMoved(9, {start + static_cast<float>(fraction) * (end - start), from.y});
        touches.touchEnded(9, {start + static_cast<float>(fraction) * (end - start), from.y});
    };
    slide(0.5);
    const int64_t invested = invest->chipSelected();
    EXPECT_NEAR(static_cast<double>(invested), static_cast<double>(least + most) / 2, (most - least) / 100.0);
    ASSERT_TRUE(press(in("supply", "btn_sure")));
    EXPECT_FALSE(open("supply") || open("list")) << "every panel of the module closes";
    run.pump(0.5);

    // The insurer's own panel, then the top-up to the pool's highest total.
    ASSERT_TRUE(query());
    EXPECT_EQ(answers.back().uin, me) << "CMD_SELL_INSURANCE made the player the insurer";
    EXPECT_EQ(answers.back().pool_gold, invested);
    ASSERT_TRUE(open("give"));
    EXPECT_EQ(std::dynamic_pointer_cast<eng::ui::Text>(in("give", "lbl_baoxiancoin"))->getString(),
              std::to_string(invested));
    ASSERT_TRUE(press(in("give", "btn_buchong")));
    const auto topUp = std::dynamic_pointer_cast<SecureSupply>(open("supply"));
    ASSERT_TRUE(topUp);
    EXPECT_EQ(topUp->range().start, invested);
    slide(1.0);
    EXPECT_EQ(topUp->chipSelected(), invested + answers.back().max_buy_gold);
    ASSERT_TRUE(press(in("supply", "btn_sure")));
    run.pump(0.5);
    ASSERT_TRUE(query());
    EXPECT_EQ(answers.back().pool_gold, topUp->chipSelected()) << "CMD_SUPPLY_INSURANCE took the new total";
    pool->resetInit();
    for (int e : {ET::INSURANCE_INFO, ET::GET_INSURANCE_SETTING, ET::REMOVE_INSURANCE_LAYER}) {
        ko::event().removeEvent(e);
    }
    EXPECT_TRUE(server.running());
}
