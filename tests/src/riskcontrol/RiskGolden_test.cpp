// The all-in panels as drawn over the bare table view, against golden pictures (software renderer):
// the choice of way, the insurance panel of the leader and its watch copy, the notices of kinds 1 to
// 6 and the rules with the odds table.
#include "RiskFixture.h"

#include "support/GoldenImage.h"

class RiskPicture : public RiskFixture {
protected:
    void SetUp() override {
        RiskFixture::SetUp();
        order();
        sheet();
        desk().need_protocolpool = 1;
        desk().need_multiplecard = 0;
    }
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
    ASSERT_TRUE(cards);
    expect("insurance");
}

TEST_F(RiskPicture, InsuranceWatchCopy) {
    order(kBot);
    DeskInsuranceActionInfo choice;
    choice.uin = kBot;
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
        RiskEvents::removeLayer();
        RiskEvents::showLayer(RiskPanelName::riskTips, params);
        expect(name);
    }
}

TEST_F(RiskPicture, RulesWithTheOddsTable) {
    RiskEvents::showLayer(RiskPanelName::riskRules);
    expect("rules");
}
