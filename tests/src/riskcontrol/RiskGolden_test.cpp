// The all-in panels as drawn over the bare table view, against golden pictures (software renderer):
// the choice of way, the insurance panel of the leader and its watch copy, the notices of kinds 1 to
// 6 and the rules with the odds table.
#include "RiskFixture.h"

#include "support/GoldenImage.h"

#include "res/GameTxt.h"

// Each test puts an order and, where needed, a choice or a poll into the desk model, opens panels
// through RiskEvents and compares the scene with a stored picture. SetUp gives every test the same
// start: an order, the odds sheet, the split switched on and the runs switched off. The model is
// filled before the panel is opened, and a countdown, where there is one, is begun first too, so
// that the drawn seconds are fixed. Tests with several pictures remove one panel before showing
// the next, or photograph the same panel again after a tap.
class RiskPicture : public RiskFixture {
protected:
    void SetUp() override {
        RiskFixture::SetUp();
        order();
        sheet();
        desk().need_protocolpool = 1;
        desk().need_multiplecard = 0;
    }
    // The name picks the picture file and, with "risk_" before it, labels the comparison. The
    // scene is compared as a whole, so a panel left open from an earlier step would show up as a
    // difference.
    void expect(const std::string& name) {
        golden::expectMatches(scene, "tests/src/riskcontrol/golden/" + name + ".png", "risk_" + name, 375,
                              667);
    }
};

TEST_F(RiskPicture, ChoiceOfWay) {
    RiskEvents::beginCountdown(20);
    RiskEvents::showLayer(RiskPanelName::riskMain);
    expect("main");
}

TEST_F(RiskPicture, InsuranceOfTheLeader) {
    RiskEvents::beginCountdown(18);
    RiskEvents::showLayer(RiskPanelName::riskBuyInsurance, {{"isClick", true}});
    const auto cards = risk->openPanel(RiskPanelName::riskBuyInsurance);
    // Stops here if the panel did not open, rather than going on to compare a bare table.
    ASSERT_TRUE(cards);
    expect("insurance");
}

TEST_F(RiskPicture, InsuranceWatchCopy) {
    // With another player as leader, the local player is the one who watches.
    order(kBot);
    DeskInsuranceActionInfo choice;
    choice.uin = kBot;
    // A position on the slider, not an amount: 40'000'000 of 100'000'000 fills the bar to 40
    // percent.
    choice.order_gold = 40'000'000;
    choice.cardlist = {8, 9, 10, 11};
    desk().insuranceActionInfo = choice;
    RiskEvents::beginCountdown(12);
    RiskEvents::showLayer(RiskPanelName::riskBuyInsurance, {{"isClick", true}, {"isInVisible", true}});
    expect("insurance_watch");
}

TEST_F(RiskPicture, NoticesOfEachKind) {
    order(kBot);
    DeskBuyInsuranceInfo bought;
    bought.buy_cards = {8, 9, 10, 11};
    bought.order_gold = 120;
    bought.payout_money = 960;
    desk().buyInsuranceInfo = bought;
    DeskProtocolPollInfo poll;
    // Kind 4 gets no numbers in its parameters; it reads this share from the desk and draws it as
    // 60:40.
    poll.divide_count = 60;
    desk().protocolPollInfo = poll;
    RiskEvents::beginCountdown(16);
    const std::pair<const char*, nlohmann::json> kinds[] = {
        {"tips1", {{"type", 1}, {"lbltype", "insurance"}}},
        {"tips2", {{"type", 2}}},
        {"tips3", {{"type", 3}, {"gold", 960}, {"insurancetype", 1}, {"deductgold", 0}, {"potchips", 1000}}},
        {"tips4", {{"type", 4}}},
        {"tips5", {{"type", 5}, {"lbltype", "multicard"}, {"multicardcount", 3}}},
        {"tips6",
         {{"type", 6},
          {"gold", 1500},
          {"givecard_count", 3},
          {"winersnum", 1},
          {"onenick", "Bot"},
          {"oneportrait", ""},
          {"onesex", 0}}},
    };
    for (const auto& [name, params] : kinds) {
        SCOPED_TRACE(name);
        // Clears the notice of the pass before, so that each picture holds just one.
        RiskEvents::removeLayer();
        RiskEvents::showLayer(RiskPanelName::riskTips, params);
        expect(name);
    }
}

TEST_F(RiskPicture, RulesWithTheOddsTable) {
    RiskEvents::showLayer(RiskPanelName::riskRules);
    expect("rules");
}

TEST_F(RiskPicture, SplitOfTheLeaderWaitingAndWatched) {
    desk().riskNormalInfo->outs_probability = 80;
    desk().riskNormalInfo->divide_count = 80;
    RiskEvents::beginCountdown(18);
    RiskEvents::showLayer(RiskPanelName::riskPotocolPool, {{"isClick", true}});
    expect("protocol_pool");
    const auto propose =
        risk->openPanel(RiskPanelName::riskPotocolPool)->widget<eng::ui::Widget>("btn_goumaibaoxian");
    const auto s = propose->getContentSize();
    // The button's centre is worked out in its own coordinates and turned into a screen point. The
    // panel stays open, and the next picture shows what the tap changed in it.
    eng::Director::getInstance()->injectTap(propose->convertToWorldSpace({s.width / 2, s.height / 2}));
    expect("protocol_pool_waiting");

    RiskEvents::removeLayer();
    order(kBot).outs_probability = 70;
    DeskInsuranceActionInfo choice;
    choice.uin = kBot;
    // 65 differs from the order's probability of 70, so the picture tells the live choice from the
    // order. The pot parts agree with it: 650 and 350 of 1000.
    choice.divide_count = 65;
    choice.pot_gold = {650, 350};
    desk().insuranceActionInfo = choice;
    RiskEvents::showLayer(RiskPanelName::riskPotocolPool,
                          {{"isClick", true},
                           {"isInVisible", true},
                           {"tipscontent", GameTxt::text("risk_waitingprotocolpool2")}});
    expect("protocol_pool_watch");
}

TEST_F(RiskPicture, RunsOfTheLeader) {
    // SetUp switched the runs off; this test needs them.
    desk().need_multiplecard = 1;
    desk().riskNormalInfo->outs_probability = 75;
    RiskEvents::beginCountdown(15);
    RiskEvents::showLayer(RiskPanelName::riskMultipleCard, {{"isClick", true}});
    expect("multiple_card");
}

TEST_F(RiskPicture, ConsentToASplitAndToRuns) {
    order(kBot).outs_probability = 80;
    // One poll serves both consent panels: it carries the share and pot parts of a split as well
    // as the number of runs.
    DeskProtocolPollInfo poll;
    poll.type = 1;
    poll.ahead_uin = kBot;
    poll.divide_count = 70;
    poll.multicard_count = 3;
    poll.timer = 10;
    poll.pot_gold = {700, 300};
    desk().protocolPollInfo = poll;
    RiskEvents::showLayer(RiskPanelName::riskPoolSure);
    expect("pool_sure");
    RiskEvents::removeLayer();
    RiskEvents::showLayer(RiskPanelName::riskMultipleSure);
    expect("multiple_sure");
}
