// The split and runs proposal panels and the two consent panels over their shipped layouts, opened
// through the real controller with the order and the proposal in the desk model: the split's share,
// amounts, presets, mirror and looks; the runs' radio boxes, proposal and refusal; the consent panels'
// countdown, alarm, contents and answers. Touches are injected at the widgets' on-screen points; the
// clock is stepped by hand. The requests themselves are checked against texas-server (signin tests).
#include "RiskFixture.h"

#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "modules/riskcontrol/RiskConsentPanel.h"
#include "modules/riskcontrol/RiskMultipleCard.h"
#include "modules/riskcontrol/RiskProtocolPool.h"
#include "modules/riskcontrol/RiskTips.h"

namespace {

// The split and the runs each have a proposal panel for the leader and a "Sure" panel where the
// other player answers; kTips is the notice that a watch copy goes back to.
const std::string kPool = RiskPanelName::riskPotocolPool;
const std::string kRuns = RiskPanelName::riskMultipleCard;
const std::string kPoolSure = RiskPanelName::riskPoolSure;
const std::string kRunsSure = RiskPanelName::riskMultipleSure;
const std::string kTips = RiskPanelName::riskTips;

} // namespace

// Each test writes the order, the echo or the proposal into the desk model, raises a RiskEvents
// call, and then reads the result from the widgets of the open panel. Model first, event second:
// the helpers below keep that order, and a test that opens a panel must fill in the model before
// showLayer.
class RiskProposalsTest : public RiskFixture {
protected:
    // Starts each test with a win rate of 80, an even split of 50 and both the split and the runs
    // on offer. Tests overwrite these fields before they open a panel.
    void SetUp() override {
        RiskFixture::SetUp();
        order().outs_probability = 80;
        desk().riskNormalInfo->divide_count = 50;
        desk().need_protocolpool = 1;
        desk().need_multiplecard = 1;
    }
    // Null when the panel is closed or is of another type, so tests assert it before they rely on
    // it.
    std::shared_ptr<RiskProtocolPool> pool() const {
        return std::dynamic_pointer_cast<RiskProtocolPool>(panel(kPool));
    }
    std::shared_ptr<RiskMultipleCard> runs() const {
        return std::dynamic_pointer_cast<RiskMultipleCard>(panel(kRuns));
    }
    // A widget that is absent counts as not shown, so false alone does not tell a hidden widget
    // from a missing one.
    bool shown(const std::string& p, const std::string& w) const {
        const auto x = in<eng::ui::Widget>(p, w);
        return x && x->isVisible();
    }
    // Drags the split's knob to a fraction of its track; `release` lets it go.
    void slideTo(double fraction, bool release) {
        // The track's ends are positions inside the knob's parent, while the drag needs an
        // on-screen distance, so both points go through the parent's world transform. On a track
        // from 100 to 500, a fraction of 0.25 aims at 200. Fractions below 0 or above 1 aim past
        // the ends on purpose.
        const auto knob = in<eng::ui::Widget>(kPool, "btn_slider");
        const float start = in<eng::ui::Widget>(kPool, "point_slider_start")->getPositionX();
        const float end = in<eng::ui::Widget>(kPool, "point_slider_end")->getPositionX();
        const auto parent = knob->getParent();
        // Measured from where the knob stands now, so one drag can follow another without the
        // panel being reopened.
        const float from = parent->convertToWorldSpace(knob->getPosition()).x;
        const float to =
            parent->convertToWorldSpace({start + static_cast<float>(fraction) * (end - start), 0}).x;
        drag(knob, to - from, 4, release);
    }
    // Plays the server's echo of a live choice. The whole choice is replaced, so nothing of an
    // earlier echo lingers, and the event comes last because the panels pick the choice up from
    // the desk.
    void echo(int64_t uin, std::optional<int64_t> share, std::vector<int64_t> gold) {
        DeskInsuranceActionInfo choice;
        choice.uin = uin;
        choice.divide_count = share;
        choice.pot_gold = std::move(gold);
        desk().insuranceActionInfo = choice;
        RiskEvents::showRealActionByTime();
    }
    // The same for the runs. The echo carries the player's own uin even in the watch copy's test,
    // where the bot leads, and the copy still follows it.
    void runsEcho(int64_t type, int64_t count) {
        DeskInsuranceActionInfo choice;
        choice.uin = kMe;
        choice.type = type;
        choice.multicard_count = count;
        desk().insuranceActionInfo = choice;
        RiskEvents::showRealActionByTime();
    }
    // Only fills in the model; the test opens the consent panel afterwards. Share and run count
    // are both set, so one proposal serves either consent panel. An empty timer stands for a
    // proposal without one, which is not the same as a timer of 0.
    void proposal(std::optional<int64_t> timer, int64_t share = 70, std::vector<int64_t> gold = {700, 300}) {
        DeskProtocolPollInfo poll;
        poll.type = 1;
        poll.ahead_uin = kBot;
        poll.divide_count = share;
        poll.multicard_count = 3;
        poll.timer = timer;
        poll.pot_gold = std::move(gold);
        desk().protocolPollInfo = poll;
    }
    // Relative to the widget's parent, and the widget must exist: there is no null check.
    float x(const std::string& p, const std::string& w) const {
        return in<eng::ui::Widget>(p, w)->getPositionX();
    }
};

// ---------------------------------------------------------------------------------------------
// The split

TEST_F(RiskProposalsTest, SplitSliderGivesExactSharesAndAmounts) {
    desk().riskNormalInfo->divide_count = 50;
    // An odd pot makes the rounding visible. The other player gets the remainder instead of a
    // rounded half of his own, so 500 + 499 gives back 999.
    desk().riskNormalInfo->pot_chips_list = {999};
    RiskEvents::showLayer(kPool, {{"isClick", true}});
    ASSERT_TRUE(pool());
    EXPECT_EQ(text(kPool, "lbl_myrate"), "50%");
    EXPECT_EQ(text(kPool, "lbl_toubao2"), "500") << "499.5 rounded up";
    EXPECT_EQ(text(kPool, "lbl_peifu2"), "499");
    // The win rates are separate from the shares: 80 comes from the order and the other side is
    // 100 less that, while the split itself stands at 50.
    EXPECT_EQ(text(kPool, "lbl_myshenglv"), "80%");
    EXPECT_EQ(text(kPool, "lbl_othershenglv"), "20%");
    EXPECT_EQ(text(kPool, "lbl_mynick"), "Me");
    EXPECT_EQ(text(kPool, "lbl_othernick"), "Bot");
    EXPECT_EQ(text(kPool, "lbl_touru1"), "500");
    EXPECT_FALSE(shown(kPool, "lbl_wait"));
    RiskEvents::removeLayer();

    desk().riskNormalInfo->pot_chips_list = {1000};
    RiskEvents::showLayer(kPool, {{"isClick", true}});
    // 12.3 per cent is rounded up, not to the nearest, hence 13. The touch stays down so that the
    // share can be read in mid-drag.
    slideTo(0.123, false);
    EXPECT_EQ(pool()->share().share, 13) << "moving already shows the share";
    EXPECT_EQ(text(kPool, "lbl_myrate"), "13%");
    EXPECT_EQ(text(kPool, "lbl_otherrate"), "87%");
    // Lifts the finger left down above, at the point where the knob now stands. Working the share
    // out again on release must not round it up once more to 14.
    auto& touches = eng::Director::getInstance()->getTouchDispatcher();
    const auto knob = in<eng::ui::Widget>(kPool, "btn_slider");
    touches.touchEnded(2, knob->getParent()->convertToWorldSpace(knob->getPosition()));
    EXPECT_EQ(pool()->share().share, 13);
    EXPECT_EQ(text(kPool, "lbl_toubao2"), "130");
    EXPECT_EQ(text(kPool, "lbl_peifu2"), "870");
    const float start = in<eng::ui::Widget>(kPool, "point_slider_start")->getPositionX();
    const float end = in<eng::ui::Widget>(kPool, "point_slider_end")->getPositionX();
    // 0.13 and not the 0.123 of the finger: the knob is placed from the share.
    EXPECT_NEAR(knob->getPositionX(), start + 0.13f * (end - start), 0.01)
        << "the knob snaps to whole per cents";

    // A slider share stays within 1..99, so neither side can be left with nothing while there is a
    // pot. At the low end 1 per cent of 1000 leaves the leader 10.
    slideTo(1.4, true);
    EXPECT_EQ(text(kPool, "lbl_myrate"), "99%") << "past the right end";
    slideTo(-0.5, true);
    EXPECT_EQ(text(kPool, "lbl_myrate"), "1%") << "past the left end";
    EXPECT_EQ(text(kPool, "lbl_toubao2"), "10");
}

TEST_F(RiskProposalsTest, SplitPresetsKeepTheAmountsUntilTheEcho) {
    struct Row {
        int64_t winRate;
        int share;
    };
    // btn_baoben proposes the win rate as the share, held to 1..99: 55 passes unchanged, 100
    // becomes 99 and 0 becomes 1. The rows of 1 and 99 check that the limits themselves are left
    // alone.
    for (const Row& r : {Row{55, 55}, Row{100, 99}, Row{0, 1}, Row{1, 1}, Row{99, 99}}) {
        SCOPED_TRACE(r.winRate);
        desk().riskNormalInfo->outs_probability = r.winRate;
        // Without a choice on the desk the amounts can only come from the opening share of 50.
        desk().insuranceActionInfo.reset();
        RiskEvents::showLayer(kPool, {{"isClick", true}});
        tap(in<eng::ui::Widget>(kPool, "btn_baoben"));
        EXPECT_EQ(pool()->share().share, r.share);
        EXPECT_EQ(text(kPool, "lbl_myrate"), std::to_string(r.share) + "%");
        // 55 per cent of 1000 would be 550, yet the label keeps the opening 500: a preset changes
        // the share at once and leaves the amounts to the server.
        EXPECT_EQ(text(kPool, "lbl_toubao2"), "500") << "kept until the echo";
        EXPECT_EQ(text(kPool, "lbl_peifu2"), "500");
        RiskEvents::removeLayer();
    }
    desk().riskNormalInfo->outs_probability = 80;
    desk().riskNormalInfo->divide_count = 60;
    RiskEvents::showLayer(kPool, {{"isClick", true}});
    // Moves the amounts to 300 first, away from the 600 of the even split, so that the next checks
    // can tell amounts that were kept from amounts worked out anew.
    slideTo(0.3, true);
    tap(in<eng::ui::Widget>(kPool, "btn_dengli"));
    EXPECT_EQ(text(kPool, "lbl_myrate"), "60%") << "the server's even split";
    EXPECT_EQ(text(kPool, "lbl_toubao2"), "300");
    // The amounts shown are the echo's pot_gold entries, the leader's first.
    echo(kMe, 60, {600, 400});
    EXPECT_EQ(text(kPool, "lbl_toubao2"), "600") << "the echo fills the amounts";
    EXPECT_EQ(text(kPool, "lbl_peifu2"), "400");
    EXPECT_EQ(text(kPool, "lbl_myrate"), "60%") << "the leader's own echo leaves the share";
}

TEST_F(RiskProposalsTest, SplitOpenedOverAnEarlierChoiceShowsItsOwnShare) {
    desk().riskNormalInfo->divide_count = 50;
    // The earlier choice is on the desk before the panel opens, with values unlike the opening
    // ones: if it leaked in, the labels would read 20%, 200 and 800. The runs panel does the
    // opposite and takes over a standing echo when it opens.
    DeskInsuranceActionInfo earlier;
    earlier.uin = kMe;
    earlier.divide_count = 20;
    earlier.pot_gold = {200, 800};
    desk().insuranceActionInfo = earlier;
    RiskEvents::showLayer(kPool, {{"isClick", true}});
    EXPECT_EQ(text(kPool, "lbl_myrate"), "50%");
    EXPECT_EQ(text(kPool, "lbl_toubao2"), "500") << "the amounts of the share it starts at";
    EXPECT_EQ(text(kPool, "lbl_peifu2"), "500");
}

TEST_F(RiskProposalsTest, SplitWatchCopyMirrorsAndGoesBackToTheNotice) {
    order(kBot).outs_probability = 30;
    desk().riskNormalInfo->divide_count = 50;
    // isInVisible turns the panel into a watch copy, and tipscontent is the text of its waiting
    // label.
    RiskEvents::showLayer(kPool, {{"isClick", true}, {"isInVisible", true}, {"tipscontent", "watching"}});
    ASSERT_TRUE(pool());
    EXPECT_EQ(text(kPool, "lbl_wait"), "watching");
    for (const char* name :
         {"btn_baoben", "btn_dengli", "btn_othermethod", "btn_zhijiefapai", "btn_goumaibaoxian",
          "img_calltime", "img_calltime20s", "img_seconds", "label_cointime"}) {
        EXPECT_FALSE(shown(kPool, name)) << name;
    }
    // The slider stays in view to mirror the leader's share, but the watcher must not be able to
    // move it.
    EXPECT_FALSE(in<eng::ui::Widget>(kPool, "btn_slider")->isTouchEnabled());
    const auto root = pool()->root();
    const auto seconds = in<eng::ui::Widget>(kPool, "label_counttime");
    // The label is placed within its own parent, so its position goes through world space into the
    // root's before it is compared with the layout's number.
    EXPECT_NEAR(root->convertToNodeSpace(seconds->getParent()->convertToWorldSpace(seconds->getPosition())).x,
                597, 0.5);

    // On a copy the echo sets the share as well as the amounts, for the watcher has no share of
    // his own to keep.
    echo(kBot, 70, {700, 300});
    EXPECT_EQ(text(kPool, "lbl_myrate"), "70%");
    EXPECT_EQ(text(kPool, "lbl_otherrate"), "30%");
    EXPECT_EQ(text(kPool, "lbl_toubao2"), "700");
    EXPECT_EQ(text(kPool, "lbl_peifu2"), "300");
    // Untrusted echoes: a share past 100, amounts negative or huge, a long list.
    echo(kBot, 250, {-5, 9'000'000'000'000, 1, 2, 3});
    EXPECT_EQ(text(kPool, "lbl_myrate"), "100%");
    EXPECT_EQ(text(kPool, "lbl_otherrate"), "0%");
    // The negative first entry is held to 0 in the leader's label. The four entries after it all
    // belong to the other label, where 3 is written last.
    EXPECT_EQ(text(kPool, "lbl_toubao2"), "0");
    EXPECT_EQ(text(kPool, "lbl_peifu2"), "3") << "the last entry stays";
    echo(kBot, -40, {});
    EXPECT_EQ(text(kPool, "lbl_myrate"), "0%");

    // No alarm on a copy; its background brings the waiting notice back.
    RiskEvents::beginCountdown(9);
    // Just over one second takes the count from 9 to 8, the first value that rings on a leader's
    // panel. The extra hundredth makes sure that the tick falls inside the run.
    run(1.01);
    EXPECT_TRUE(platform->vibrations.empty());
    eng::Director::getInstance()->injectTap({375, 1320});
    EXPECT_FALSE(panel(kPool));
    const auto tips = std::dynamic_pointer_cast<RiskTips>(panel(kTips));
    ASSERT_TRUE(tips);
    // lbltype tells this notice from the one that the runs' copy brings back, which carries
    // "multicard".
    EXPECT_EQ(tips->params().value("lbltype", ""), "protocol");
}

// The watch copies' countdown moves into the time bank's row: its caption beside the pot field, not
// over it, and before the seconds.
TEST_F(RiskProposalsTest, WatchCopysCountdownStandsBesideThePotField) {
    order(kBot);
    // A bounding box is given in the parent's coordinates. Taking it through the parent's world
    // transform lets widgets under different parents be compared edge by edge.
    const auto box = [](const std::shared_ptr<eng::ui::Widget>& w) {
        return w->getParent()->getNodeToWorldTransform().apply(w->getBoundingBox());
    };
    for (const std::string& name : {kPool, kRuns}) {
        SCOPED_TRACE(name);
        // Closes the panel of the pass before, so that each copy is measured on its own.
        RiskEvents::removeLayer();
        RiskEvents::showLayer(name, {{"isClick", true}, {"isInVisible", true}});
        ASSERT_TRUE(panel(name));
        const eng::Rect caption = box(in<eng::ui::Widget>(name, "label_countdown"));
        EXPECT_GT(caption.getMinX(), box(in<eng::ui::Widget>(name, "img_pot")).getMaxX());
        EXPECT_LT(caption.getMaxX(), box(in<eng::ui::Widget>(name, "label_counttime")).getMinX());
    }
}

TEST_F(RiskProposalsTest, SplitLeaderProposesIsRefusedAndTimesOut) {
    RiskEvents::beginCountdown(20);
    RiskEvents::showLayer(kPool, {{"isClick", true}});
    EXPECT_TRUE(in<eng::ui::Widget>(kPool, "btn_othermethod")->isTouchEnabled()) << "two ways on this desk";
    // Proposing puts the panel into its waiting state: the buttons that would start another answer
    // go, while the presets, the slider and the time bank stay in view.
    tap(in<eng::ui::Widget>(kPool, "btn_goumaibaoxian"));
    EXPECT_TRUE(shown(kPool, "lbl_wait"));
    EXPECT_EQ(text(kPool, "lbl_wait"), GameTxt::text("risk_waitingprotocolpool1"));
    for (const char* name : {"btn_othermethod", "btn_zhijiefapai", "btn_goumaibaoxian"}) {
        EXPECT_FALSE(shown(kPool, name)) << name;
    }
    EXPECT_TRUE(shown(kPool, "btn_baoben") && shown(kPool, "btn_slider") && shown(kPool, "img_calltime"));
    // A refusal undoes the waiting state without closing the panel, so the leader can propose
    // again or choose another way.
    RiskEvents::refuseProtocol();
    EXPECT_EQ(toasts().back(), GameTxt::text("risk_refuseprotocoltxt"));
    EXPECT_FALSE(shown(kPool, "lbl_wait"));
    EXPECT_TRUE(shown(kPool, "btn_goumaibaoxian") && shown(kPool, "btn_othermethod"));
    EXPECT_EQ(pool()->share().share, 50) << "the share stays";

    // The alarm: 8 even when silent (a time bank restarting at 8), never a silent 4.
    RiskEvents::addDelayTime(8);
    // The rings add up over the test: one for the restart at 8, none for the restart at 4, and the
    // second when the count ticks from 4 to 3.
    EXPECT_EQ(platform->vibrations.size(), 1u);
    RiskEvents::addDelayTime(4);
    EXPECT_EQ(platform->vibrations.size(), 1u);
    run(1.01);
    EXPECT_EQ(platform->vibrations.size(), 2u) << "3 rings";
    // The time bank from 3 uses left.
    RiskEvents::removeLayer();
    RiskEvents::showLayer(kPool, {{"isClick", true}});
    EXPECT_EQ(text(kPool, "label_cointime"), "");
    tap(in<eng::ui::Widget>(kPool, "img_calltime"));
    EXPECT_EQ(text(kPool, "label_cointime"), "100");
    // The notice names what is left after this use: 3 less 1.
    EXPECT_EQ(toasts().back(), GameTxt::format("risk_delaytimetips1", {"2"}));
    // The countdown's end deals directly and closes the leader's panel.
    RiskEvents::beginCountdown(1);
    run(1.01);
    EXPECT_FALSE(panel(kPool));
}

TEST_F(RiskProposalsTest, SplitOneWayDeskPotOfZeroAndFifteenOuts) {
    // With insurance and runs both off, the split is the only way left, so the button for another
    // way is greyed and takes no touch.
    desk().insurance = 0;
    desk().need_multiplecard = 0;
    desk().riskNormalInfo->outs_cards_list = {16, 17, 18, 19, 20, 21, 22, 23, 25, 26, 27, 29, 30, 31, 32};
    desk().riskNormalInfo->user[1].cards = {4, 5};
    RiskEvents::showLayer(kPool, {{"isClick", true}});
    const auto other = in<eng::ui::Widget>(kPool, "btn_othermethod");
    EXPECT_FALSE(other->isTouchEnabled());
    EXPECT_EQ(other->getColor(), (eng::Color3B{165, 165, 165}));
    const auto outs = in<eng::ui::ListView>(kPool, "listview");
    // Fifteen outs take two rows. The second holds a single card, so the first holds 14.
    ASSERT_EQ(outs->getItems().size(), 2u);
    EXPECT_EQ(outs->getItems()[1]->getChildren().size(), 1u);
    RiskEvents::removeLayer();

    // Nothing can be split, so the share drops to 0, below the slider's usual least of 1, and the
    // slider is off. The preset must respect this too: its win rate of 80 would otherwise propose
    // 80.
    desk().riskNormalInfo->pot_chips_list = {0};
    RiskEvents::showLayer(kPool, {{"isClick", true}});
    EXPECT_FALSE(in<eng::ui::Widget>(kPool, "btn_slider")->isTouchEnabled());
    EXPECT_EQ(text(kPool, "lbl_myrate"), "0%");
    EXPECT_EQ(text(kPool, "lbl_otherrate"), "100%");
    tap(in<eng::ui::Widget>(kPool, "btn_baoben"));
    EXPECT_EQ(pool()->share().share, 0) << "a pot of 0 proposes 0";
}

// ---------------------------------------------------------------------------------------------
// The runs

TEST_F(RiskProposalsTest, RunsBoxesAreRadioButtonsAndTheProposalLeavesTheChosenCount) {
    RiskEvents::showLayer(kRuns, {{"isClick", true}});
    const auto twice = in<eng::ui::CheckBox>(kRuns, "checkbox_twice");
    const auto third = in<eng::ui::CheckBox>(kRuns, "checkbox_third");
    ASSERT_TRUE(twice && third);
    EXPECT_TRUE(twice->isSelected());
    EXPECT_FALSE(third->isSelected());
    // A check box that toggled here would leave no count chosen and the proposal without a number
    // of runs.
    tap(twice);
    EXPECT_TRUE(twice->isSelected()) << "a tap on the selected box keeps it";
    EXPECT_EQ(runs()->multicardCount(), 2);
    tap(third);
    EXPECT_TRUE(third->isSelected());
    EXPECT_FALSE(twice->isSelected());
    EXPECT_EQ(runs()->multicardCount(), 3);
    EXPECT_EQ(text(kRuns, "lbl_touru1"), "500");

    tap(in<eng::ui::Widget>(kRuns, "btn_goumaibaoxian"));
    EXPECT_EQ(text(kRuns, "lbl_waiting"), GameTxt::text("risk_waitingprotocolpool1"));
    // While waiting, only the chosen count is left on show. Its label and box move towards the
    // middle, from 381 and 452 to 298 and 363, since the other pair is gone.
    EXPECT_FALSE(shown(kRuns, "lbl_twice") || shown(kRuns, "checkbox_twice"));
    EXPECT_TRUE(shown(kRuns, "lbl_third") && shown(kRuns, "checkbox_third"));
    EXPECT_EQ(x(kRuns, "lbl_third"), 298);
    EXPECT_EQ(x(kRuns, "checkbox_third"), 363);
    EXPECT_FALSE(shown(kRuns, "btn_goumaibaoxian") || shown(kRuns, "btn_zhijiefapai"));

    RiskEvents::refuseProtocol();
    EXPECT_EQ(toasts().back(), GameTxt::text("risk_refusemultipletxt"));
    EXPECT_FALSE(shown(kRuns, "lbl_waiting"));
    // The refusal has to put all four positions back, or the returning pair would stand beside a
    // shifted one.
    EXPECT_EQ(x(kRuns, "lbl_twice"), 202);
    EXPECT_EQ(x(kRuns, "checkbox_twice"), 267);
    EXPECT_EQ(x(kRuns, "lbl_third"), 381);
    EXPECT_EQ(x(kRuns, "checkbox_third"), 452);
    EXPECT_TRUE(shown(kRuns, "checkbox_twice") && shown(kRuns, "btn_goumaibaoxian"));
    EXPECT_TRUE(third->isSelected()) << "the boxes keep their states";

    // The countdown's end closes the leader's panel only.
    RiskEvents::showLayer(kTips, {{"type", 2}});
    RiskEvents::beginCountdown(1);
    run(1.01);
    EXPECT_FALSE(panel(kRuns));
}

TEST_F(RiskProposalsTest, RunsEchoSetsTheBoxesAndTheCountEverywhere) {
    // This echo arrives before the panel exists; the panel reads it from the desk as it opens, in
    // place of its default of 2.
    runsEcho(2, 3);
    RiskEvents::showLayer(kRuns, {{"isClick", true}});
    EXPECT_TRUE(in<eng::ui::CheckBox>(kRuns, "checkbox_third")->isSelected());
    EXPECT_EQ(runs()->multicardCount(), 3) << "a proposal carries the count the boxes show";
    // Count 2 differs from the 3 in force, so an echo taken by mistake would show. The type is
    // what rules it out here; in the next echo it is the count.
    runsEcho(1, 2);
    EXPECT_EQ(runs()->multicardCount(), 3) << "another kind changes nothing";
    runsEcho(2, 7);
    EXPECT_EQ(runs()->multicardCount(), 3) << "a count other than 2 or 3 changes nothing";
    runsEcho(2, 2);
    EXPECT_TRUE(in<eng::ui::CheckBox>(kRuns, "checkbox_twice")->isSelected());
    RiskEvents::removeLayer();

    // The watch copy: the same mirror, no touches on the boxes, its background back to the notice.
    order(kBot);
    RiskEvents::showLayer(kRuns, {{"isClick", true}, {"isInVisible", true}});
    // No tipscontent was passed this time, so the label falls back to the panel's own waiting
    // text.
    EXPECT_EQ(text(kRuns, "lbl_waiting"), GameTxt::text("risk_waittingmultiplecardtxt"));
    EXPECT_FALSE(in<eng::ui::Widget>(kRuns, "checkbox_third")->isTouchEnabled());
    runsEcho(2, 3);
    EXPECT_TRUE(in<eng::ui::CheckBox>(kRuns, "checkbox_third")->isSelected());
    RiskEvents::refuseProtocol();
    EXPECT_TRUE(toasts().empty()) << "a refusal does nothing on a copy";
    eng::Director::getInstance()->injectTap({375, 1320});
    EXPECT_FALSE(panel(kRuns));
    ASSERT_TRUE(panel(kTips));
    EXPECT_EQ(panel(kTips)->params().value("lbltype", ""), "multicard");
}

// ---------------------------------------------------------------------------------------------
// The consent panels

TEST_F(RiskProposalsTest, ConsentCountdownRingsAndRefusesByItself) {
    order(kBot);
    proposal(10);
    RiskEvents::showLayer(kPoolSure);
    ASSERT_TRUE(panel(kPoolSure));
    // The first label is read before the clock moves and one more after each of nine seconds,
    // which gives ten labels from 10 down to 1 with the panel still open.
    std::vector<std::string> labels{text(kPoolSure, "lbl_agreetime")};
    for (int i = 0; i < 9; ++i) {
        run(1.0);
        labels.push_back(text(kPoolSure, "lbl_agreetime"));
    }
    EXPECT_EQ(labels.front(), "(10s)");
    EXPECT_EQ(labels.back(), "(1s)");
    EXPECT_TRUE(panel(kPoolSure));
    EXPECT_EQ(platform->vibrations.size(), 5u) << "8, 4, 3, 2, 1";
    // The tenth second ends the countdown, and the panel answers for the player and closes.
    run(1.0);
    EXPECT_FALSE(panel(kPoolSure)) << "refused at 10 s";

    proposal(0);
    RiskEvents::showLayer(kRunsSure);
    // Stops just short of the first tick, then steps across it: 0.99 + 0.02 = 1.01 s. A timer of 0
    // therefore does not refuse at the moment of opening.
    run(0.99);
    EXPECT_TRUE(panel(kRunsSure));
    run(0.02);
    EXPECT_FALSE(panel(kRunsSure)) << "timer 0 refuses after 1 s";

    proposal(std::nullopt);
    RiskEvents::showLayer(kRunsSure);
    // A missing timer falls back to 10 seconds, unlike the timer of 0 above.
    EXPECT_EQ(text(kRunsSure, "lbl_agreetime"), "(10s)");
    EXPECT_EQ(text(kRunsSure, "lbl_tips1"), GameTxt::format("risk_multiplecard_suc_tip1", {"3"}));
    EXPECT_EQ(text(kRunsSure, "lbl_tips2"), GameTxt::format("risk_multiplecard_suc_tip2", {"3"}));
    // Holding the pointer keeps the panel alive after it is removed, so its remaining time can
    // still be read. Ten more seconds would pass 8, 4, 3, 2 and 1, so a countdown still running
    // would add rings.
    const auto closed = panel(kRunsSure);
    RiskEvents::removeLayer();
    const std::size_t rings = platform->vibrations.size();
    run(10.0);
    EXPECT_EQ(platform->vibrations.size(), rings) << "a panel closed from outside stops its countdown";
    EXPECT_EQ(std::dynamic_pointer_cast<RiskConsentPanel>(closed)->totalTime(), 10);

    proposal(10);
    RiskEvents::showLayer(kPoolSure);
    run(4.0);
    tap(in<eng::ui::Widget>(kPoolSure, "btn_agree"));
    EXPECT_FALSE(panel(kPoolSure)) << "an answer closes it at once";
}

TEST_F(RiskProposalsTest, ConsentSplitLines) {
    order(kBot).outs_probability = 80;
    proposal(10, 70, {700, 300});
    RiskEvents::showLayer(kPoolSure);
    // The first line belongs to the proposer, here the bot, and the second to the player. The
    // second rates are what is left of 100: 30 for the share and 20 for the win rate.
    EXPECT_EQ(text(kPoolSure, "lbl_nick1"), "Bot:");
    EXPECT_EQ(text(kPoolSure, "lbl_rate1"), "(70%)");
    EXPECT_EQ(text(kPoolSure, "lbl_jifenpai1"), "700");
    EXPECT_EQ(text(kPoolSure, "lbl_win_rate1"),
              GameTxt::format("risk_protocolpool_outs_probability", {"80"}));
    EXPECT_EQ(text(kPoolSure, "lbl_nick2"), "Me:");
    EXPECT_EQ(text(kPoolSure, "lbl_rate2"), "(30%)");
    EXPECT_EQ(text(kPoolSure, "lbl_jifenpai2"), "300");
    EXPECT_EQ(text(kPoolSure, "lbl_win_rate2"),
              GameTxt::format("risk_protocolpool_outs_probability", {"20"}));
    RiskEvents::removeLayer();

    // With no amounts in the proposal both lines show 0: amounts are taken from the list and never
    // worked out from the share and a pot.
    proposal(10, 400, {});
    RiskEvents::showLayer(kPoolSure);
    EXPECT_EQ(text(kPoolSure, "lbl_rate1"), "(100%)") << "an untrusted share is held to 0..100";
    EXPECT_EQ(text(kPoolSure, "lbl_jifenpai1"), "0");
    EXPECT_EQ(text(kPoolSure, "lbl_jifenpai2"), "0");
}
