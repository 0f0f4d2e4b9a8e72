// The all-in options controller with the real panels over a bare table view: opening by name, the
// countdown as rows (start, tick, time-out, pause, resume, freeze, time bank) with the clock stepped
// by hand, the labels and alarms the open panels get, and the faults it mends: a released view gets
// nothing, of two controllers only the newer acts, a resume with no saved time closes all.
#include "RiskFixture.h"

#include "modules/riskcontrol/RiskMain.h"
#include "modules/riskcontrol/RiskTips.h"

namespace {

const std::string kMain = RiskPanelName::riskMain;
const std::string kTips = RiskPanelName::riskTips;

} // namespace

class RiskControllerTest : public RiskFixture {
protected:
    void SetUp() override {
        RiskFixture::SetUp();
        order();
        sheet();
    }
    // The leader's choice panel and the others' waiting notice, both open.
    void openBoth() {
        RiskEvents::showLayer(kMain);
        RiskEvents::showLayer(kTips, {{"type", 1}, {"lbltype", "main"}});
        ASSERT_TRUE(panel(kMain) && panel(kTips));
    }
    std::string mainLabel() const { return text(kMain, "label_counttime"); }
    std::string tipsLabel() const { return text(kTips, "lbl_time"); }
};

TEST_F(RiskControllerTest, OpensOnePanelPerNameAtItsZOrderAndClosesByNameOrAll) {
    RiskEvents::showLayer(kTips, {{"type", 1}, {"lbltype", "main"}});
    const auto first = panel(kTips);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getParent(), view.get());
    EXPECT_EQ(first->getLocalZOrder(), 5000);
    RiskEvents::showLayer(kTips, {{"type", 2}});
    EXPECT_EQ(panel(kTips), first) << "a second notice is dropped, the first stays";
    EXPECT_EQ(std::dynamic_pointer_cast<RiskTips>(first)->kind(), RiskTips::HAVETIME);

    RiskEvents::showLayer("riskNothing");
    ko::event().dispatchEvent(ET::SHOW_RISKCONTROLE_LAYER, std::any());
    ko::event().dispatchEvent(ET::SHOW_RISKCONTROLE_LAYER, nlohmann::json{{"type", 1}});
    RiskEvents::showLayer(RiskPanelName::riskPoolSure);
    ASSERT_TRUE(panel(RiskPanelName::riskPoolSure));
    EXPECT_EQ(panel(RiskPanelName::riskPoolSure)->getLocalZOrder(), 5001) << "the consent above the rest";

    RiskEvents::showLayer(kMain);
    RiskEvents::removeLayer(RiskPanelName::riskBuyInsurance);
    EXPECT_TRUE(panel(kMain) && panel(kTips)) << "closing a name that is not open does nothing";
    RiskEvents::removeLayer(kMain);
    EXPECT_FALSE(panel(kMain));
    EXPECT_TRUE(panel(kTips));
    RiskEvents::showLayer(kMain);
    ko::event().dispatchEvent(ET::REMOVE_RISKCONTROLE_LAYER, std::any());
    EXPECT_FALSE(panel(kMain) || panel(kTips));
    EXPECT_EQ(first->getParent(), nullptr);
}

TEST_F(RiskControllerTest, CountdownRows) {
    // Start 0: labelled 0, the first tick takes it to -1 and times every panel out.
    openBoth();
    RiskEvents::beginCountdown(0);
    EXPECT_EQ(mainLabel(), "0s");
    EXPECT_EQ(tipsLabel(), "0s");
    run(0.99);
    EXPECT_TRUE(panel(kMain) && panel(kTips));
    run(0.02);
    EXPECT_EQ(risk->leftTime(), -1);
    EXPECT_FALSE(panel(kMain) || panel(kTips)) << "both closed themselves in their time-out";
    EXPECT_FALSE(risk->ticking());

    // No seconds: the order's delay_time, else 25.
    RiskEvents::beginCountdown();
    EXPECT_EQ(risk->leftTime(), 20);
    desk().riskNormalInfo->delay_time.reset();
    RiskEvents::beginCountdown();
    EXPECT_EQ(risk->leftTime(), 25);
    run(3);
    EXPECT_EQ(risk->leftTime(), 22);

    // A panel opened while 22 s are left shows 22 at once; one opened after End its own default.
    openBoth();
    EXPECT_EQ(mainLabel(), "22s");
    EXPECT_EQ(tipsLabel(), "22s");
    RiskEvents::endCountdown();
    EXPECT_EQ(risk->leftTime(), 0);
    EXPECT_FALSE(risk->ticking());
    RiskEvents::removeLayer();
    desk().riskNormalInfo->delay_time = 20;
    openBoth();
    EXPECT_EQ(mainLabel(), "20s");

    // Freeze setting 0, Start 20: labels only; Resume {15} runs from 15.
    RiskEvents::beginCountdown(30);
    RiskEvents::resetDataTime(0);
    RiskEvents::beginCountdown(20);
    EXPECT_FALSE(risk->ticking()) << "the running tick of the earlier order stops";
    EXPECT_EQ(mainLabel(), "20s");
    run(3);
    EXPECT_EQ(mainLabel(), "20s");
    EXPECT_EQ(risk->leftTime(), 20);
    RiskEvents::resumeAction(15);
    EXPECT_EQ(mainLabel(), "15s");
    run(2.01);
    EXPECT_EQ(mainLabel(), "13s");

    // Pause at 12, Resume without a time: on from 12.
    run(1);
    RiskEvents::pauseAction();
    EXPECT_EQ(risk->pauseTime(), 12);
    run(5);
    EXPECT_EQ(mainLabel(), "12s");
    RiskEvents::resumeAction();
    EXPECT_EQ(risk->leftTime(), 12);
    run(1.01);
    EXPECT_EQ(mainLabel(), "11s");

    // A time bank while frozen only relabels; a time bank of 0 closes every panel, without a toast.
    RiskEvents::resetDataTime(0);
    RiskEvents::beginCountdown(9);
    RiskEvents::addDelayTime(20);
    EXPECT_EQ(mainLabel(), "20s");
    EXPECT_FALSE(risk->ticking());
    EXPECT_TRUE(risk->pauseStatus()) << "a time bank does not unfreeze";
    RiskEvents::addDelayTime(0);
    EXPECT_FALSE(panel(kMain) || panel(kTips));
    EXPECT_TRUE(toasts().empty());
    RiskEvents::resetDataTime();
    EXPECT_FALSE(risk->pauseStatus());
}

TEST_F(RiskControllerTest, TheFirstLabelAfterAResumeOrATimeBankIsSilent) {
    RiskEvents::showLayer(kMain);
    RiskEvents::beginCountdown(9);
    run(1.01);
    EXPECT_EQ(platform->vibrations, std::vector<int>{500}) << "8 rings for the leader";
    RiskEvents::pauseAction();
    RiskEvents::resumeAction();
    EXPECT_EQ(mainLabel(), "8s");
    EXPECT_EQ(platform->vibrations.size(), 1u) << "the silent 8 after a resume does not ring";
    run(4.01);
    EXPECT_EQ(mainLabel(), "4s");
    EXPECT_EQ(platform->vibrations.size(), 2u) << "the ticks after it are not silent";
    RiskEvents::addDelayTime(3);
    EXPECT_EQ(platform->vibrations.size(), 2u) << "nor is the first label of a time bank";
    run(1.01);
    EXPECT_EQ(platform->vibrations.size(), 3u);

    // The others hear nothing on the choice panel.
    RiskEvents::removeLayer();
    desk().riskNormalInfo->ahead_uid = kBot;
    RiskEvents::showLayer(kMain);
    RiskEvents::beginCountdown(5);
    run(5.01);
    EXPECT_EQ(platform->vibrations.size(), 3u);
}

TEST_F(RiskControllerTest, AResumeWithNoTimeLeftToastsAndClosesAll) {
    const std::string dealOn = GameTxt::text("risk_userchosefapai");
    // A countdown that started frozen saved no time: a Resume without one counts as 0.
    RiskEvents::resetDataTime(0);
    openBoth();
    RiskEvents::resumeAction();
    EXPECT_FALSE(panel(kMain) || panel(kTips));
    EXPECT_EQ(toasts(), std::vector<std::string>{dealOn});
    EXPECT_FALSE(risk->ticking()) << "the countdown is not restarted";
    openBoth();
    RiskEvents::resumeAction(0);
    EXPECT_FALSE(panel(kMain) || panel(kTips));
    EXPECT_EQ(toasts().size(), 2u);
}

TEST_F(RiskControllerTest, OfTwoControllersMadeInTurnOnlyTheSecondActs) {
    openBoth();
    RiskEvents::beginCountdown(10);
    const auto older = risk;
    risk = Controller::make<RiskController>(std::static_pointer_cast<eng::Node>(view));
    EXPECT_FALSE(older->openPanel(kMain) || older->openPanel(kTips)) << "the older one's panels close";
    EXPECT_FALSE(older->ticking());
    RiskEvents::showLayer(kTips, {{"type", 1}, {"lbltype", "main"}});
    RiskEvents::beginCountdown(6);
    EXPECT_TRUE(panel(kTips));
    EXPECT_FALSE(older->openPanel(kTips));
    run(2.01);
    EXPECT_EQ(risk->leftTime(), 4);
    EXPECT_EQ(older->leftTime(), 10) << "the older one no longer counts";
}

TEST_F(RiskControllerTest, AReleasedViewGetsNothingAndAStartOnlyRelabels) {
    RiskEvents::showLayer(kTips, {{"type", 1}, {"lbltype", "main"}});
    const auto tips = panel(kTips);
    view->removeFromParent();
    EXPECT_FALSE(risk->parent());
    RiskEvents::showLayer(kMain);
    EXPECT_FALSE(panel(kMain));
    EXPECT_EQ(loggedWith("the table view is gone"), 1);
    RiskEvents::beginCountdown(5);
    EXPECT_FALSE(risk->ticking());
    EXPECT_EQ(risk->leftTime(), 5);
}

TEST(RiskControllerParent, WithoutAViewThePanelsGoOnTheDialogLayer) {
    eng::Director::getInstance()->reset();
    ko::load();
    ET::build();
    Desk::install();
    Cache::instance().reset();
    auto scene = GameScene::create();
    LayerManager::get().init(scene);
    const auto risk = Controller::make<RiskController>(nullptr);
    EXPECT_EQ(risk->parent(), LayerManager::get().DialogLayer);
    eng::Director::getInstance()->reset();
}
