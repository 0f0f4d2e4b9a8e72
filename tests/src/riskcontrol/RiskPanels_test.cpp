// The all-in panels over their shipped layouts, opened through the real controller with the order in
// the desk model: the choice panel's ways, the insurance panel's marks, box, locks and mirror, the
// shared time bank and grid of outs, the notices' kinds and the rules with the odds table. Touches are
// injected at the widgets' on-screen points; the clock is stepped by hand.
#include "RiskFixture.h"

#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "modules/game/components/Card.h"
#include "modules/riskcontrol/RiskBuyInsurance.h"
#include "modules/riskcontrol/RiskMain.h"
#include "modules/riskcontrol/RiskRules.h"
#include "modules/riskcontrol/RiskTips.h"

#include <regex>

namespace {

// Drives the panels as a player would: a test edits the order in the desk model, opens a panel by
// name, taps or drags its widgets and reads back texts, visibility and the panel's own amounts.
// The model is the shared state, so a change to the order is followed by closing and reopening the
// panel, while a leader's live choice is pushed into an open one. Time moves only when a test
// calls run, which lets countdown ends be reached exactly. The helpers of the fixture class look
// widgets up afresh on each call, since a reopened panel has new ones.
const std::string kMain = RiskPanelName::riskMain;
const std::string kBuy = RiskPanelName::riskBuyInsurance;
const std::string kTips = RiskPanelName::riskTips;
const std::string kRules = RiskPanelName::riskRules;

} // namespace

class RiskPanelsTest : public RiskFixture {
protected:
    void SetUp() override {
        RiskFixture::SetUp();
        order();
        sheet();
    }
    // Null when the panel is not open, because the cast passes a null pointer through. Call it
    // again after a reopen: a pointer kept from before still holds the removed panel.
    std::shared_ptr<RiskBuyInsurance> buyPanel() const {
        return std::dynamic_pointer_cast<RiskBuyInsurance>(panel(kBuy));
    }
    // Collects the cards page by page, so an index here is the position of the out across pages.
    // Children of a page that are not cards are skipped, and a closed panel gives an empty list.
    std::vector<std::shared_ptr<table::Card>> outCards() const {
        std::vector<std::shared_ptr<table::Card>> cards;
        const auto list = in<eng::ui::ListView>(kBuy, "listview");
        // Both branches yield a vector by value, which the range-for keeps alive during the loop;
        // the empty one stands in when there is no list.
        for (const auto& page : list ? list->getItems() : std::vector<std::shared_ptr<eng::ui::Widget>>{}) {
            for (const auto& c : page->getChildren()) {
                if (auto card = std::dynamic_pointer_cast<table::Card>(c)) {
                    cards.push_back(std::move(card));
                }
            }
        }
        return cards;
    }
    // A card without the mark child counts as unmarked, just like one whose mark is hidden.
    static bool marked(const std::shared_ptr<table::Card>& card) {
        const auto mark = card->getChildByTag(RiskBuyInsurance::CARDTAG);
        return mark && mark->isVisible();
    }
    // A missing panel or widget reads as not shown, so a test can ask without checking first that
    // the panel is open.
    bool shown(const std::string& p, const std::string& w) const {
        const auto x = in<eng::ui::Widget>(p, w);
        return x && x->isVisible();
    }
};

// ---------------------------------------------------------------------------------------------
// The choice of way

TEST_F(RiskPanelsTest, ChoicePanelShowsTheWaysTheDeskAndTheOrderAllow) {
    struct Row {
        const char* what;
        int insurance, pool, multi, canDivide, canMulti;
        std::array<bool, 4> active;
    };
    // The active flags stand in the order of RiskMain::WAYS: insurance, split, runs, direct deal.
    // Split and runs need both the desk's switch and the order's permission. In the second row the
    // desk offers the split (1) but the order refuses it (0), so the split alone is greyed. The
    // direct deal stays active even when nothing else is.
    const Row rows[] = {
        {"insurance only", 1, 0, 0, 1, 1, {true, false, false, true}},
        {"all three, no split on this order", 1, 1, 1, 0, 1, {true, false, true, true}},
        {"all three, both allowed", 1, 1, 1, 1, 1, {true, true, true, true}},
        {"no insurance on the desk", 0, 1, 1, 1, 1, {false, true, true, true}},
        {"nothing at all", 0, 0, 0, 0, 0, {false, false, false, true}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        desk().insurance = r.insurance;
        desk().need_protocolpool = r.pool;
        desk().need_multiplecard = r.multi;
        desk().riskNormalInfo->can_divide = r.canDivide;
        desk().riskNormalInfo->can_multi_card = r.canMulti;
        RiskEvents::showLayer(kMain);
        for (std::size_t i = 0; i < RiskMain::WAYS.size(); ++i) {
            EXPECT_EQ(shown(kMain, RiskMain::WAYS[i].active), r.active[i]) << RiskMain::WAYS[i].active;
            // Each way has two widgets, active and greyed, and exactly one of them must be up;
            // checking both catches the pair shown together or missing together.
            EXPECT_EQ(shown(kMain, RiskMain::WAYS[i].greyed), !r.active[i]) << RiskMain::WAYS[i].greyed;
        }
        // Closed before the next row, so that the panel is built anew from that row's values.
        RiskEvents::removeLayer();
    }

    // A greyed button does nothing; an active one picks and closes the panel.
    desk().riskNormalInfo->outs_cards_list = {16, 17, 18, 19, 20, 21, 22, 23, 25, 26, 27, 29};
    // The desk still holds the last row, where nothing is allowed, so the greyed insurance button
    // is the one on screen for the first tap.
    RiskEvents::showLayer(kMain);
    EXPECT_EQ(text(kMain, "lbl_totalouts"), GameTxt::format("risk_totalouts", {"12"}));
    EXPECT_EQ(text(kMain, "label_counttime"), "20s");
    tap(in<eng::ui::Widget>(kMain, "buyinsurance2"));
    EXPECT_TRUE(panel(kMain));
    tap(in<eng::ui::Widget>(kMain, "zhijiefapai1"));
    EXPECT_FALSE(panel(kMain));
    // At the countdown's end the panel deals directly and closes.
    RiskEvents::showLayer(kMain);
    RiskEvents::beginCountdown(1);
    // Slightly more than the one second of the countdown, so that rounding cannot leave the last
    // tick just out of reach.
    run(1.01);
    EXPECT_FALSE(panel(kMain));
}

TEST_F(RiskPanelsTest, TimeBankPriceAndTheRowOfHands) {
    RiskEvents::showLayer(kMain);
    EXPECT_EQ(text(kMain, "label_cointime"), "") << "the first extension is free";
    EXPECT_FALSE(shown(kMain, "img_cointime"));
    RiskEvents::removeLayer();
    // The price is 100 for each extension already used: three at arrival less two left makes one,
    // so 100.
    desk().riskNormalInfo->delay_left_count = 2;
    RiskEvents::showLayer(kMain);
    EXPECT_EQ(text(kMain, "label_cointime"), "100");
    EXPECT_TRUE(shown(kMain, "img_cointime"));
    RiskEvents::removeLayer();

    desk().riskNormalInfo->delay_left_count = 1;
    RiskEvents::showLayer(kMain);
    const auto button = in<eng::ui::Widget>(kMain, "img_calltime");
    // One use is left, so this tap spends it. The button turns grey and loses its price at once,
    // without waiting for the count in the desk to change.
    tap(button);
    EXPECT_EQ(button->getColor(), (eng::Color3B{150, 150, 150})) << "the last use spent: exhausted";
    EXPECT_EQ(text(kMain, "label_cointime"), "");
    desk().riskNormalInfo->delay_left_count = 0;
    tap(button);
    // Spending the last use and tapping an exhausted button give the same toast, hence two equal
    // entries.
    EXPECT_EQ(toasts(), std::vector<std::string>(2, GameTxt::text("risk_delaytimetips0")));
    RiskEvents::removeLayer();
    desk().riskNormalInfo->delay_left_count = 3;
    RiskEvents::showLayer(kMain);
    tap(in<eng::ui::Widget>(kMain, "img_calltime"));
    // Three uses less this tap leave two, which is the number in the toast; the next extension
    // then costs 100.
    EXPECT_EQ(toasts().back(), GameTxt::format("risk_delaytimetips1", {"2"}));
    EXPECT_EQ(text(kMain, "label_cointime"), "100");

    // The row of hands: the leader first, an opponent without outs left out.
    RiskEvents::removeLayer();
    DeskRiskUser third;
    third.uin = 3003;
    third.nick = "NoOuts";
    third.outs_num = 0;
    third.cards = {30, 31};
    // Put at the front on purpose: if the row simply followed the user list, this hand would come
    // first. It must be dropped and the leader must lead.
    desk().riskNormalInfo->user.insert(desk().riskNormalInfo->user.begin(), third);
    RiskEvents::showLayer(kMain);
    const auto hands = in<eng::ui::ListView>(kMain, "top_listview");
    // Stops the test here, since the lambda below indexes the items without checking.
    ASSERT_EQ(hands->getItems().size(), 2u);
    const auto say = [&](std::size_t i) {
        return eng::ui::Widget::seekAs<eng::ui::Text>(hands->getItems()[i], "lbl_say")->getString();
    };
    EXPECT_EQ(say(0), GameTxt::text("risk_linxianzhongtxt"));
    EXPECT_EQ(say(1), GameTxt::format("risk_outnumstxt", {"8"}));
}

// ---------------------------------------------------------------------------------------------
// The insurance panel

TEST_F(RiskPanelsTest, InsuranceOpensWithEveryOutChosenAndLocksWhenNoneIs) {
    RiskEvents::showLayer(kBuy, {{"isClick", true}});
    const auto p = buyPanel();
    ASSERT_TRUE(p);
    const auto cards = outCards();
    ASSERT_EQ(cards.size(), 8u);
    for (const auto& c : cards) {
        EXPECT_TRUE(marked(c));
    }
    EXPECT_TRUE(in<eng::ui::CheckBox>(kBuy, "checkbox")->isSelected());
    EXPECT_EQ(p->amounts().chipSelected(), 10) << "the premium at min_buy_gold";
    EXPECT_EQ(text(kBuy, "lbl_toubao2"), "10");
    // The premium of 10 times the odds of 4.
    EXPECT_EQ(text(kBuy, "lbl_peifu2"), "40");
    EXPECT_EQ(text(kBuy, "lbl_peilv"), GameTxt::format("risk_oddsnumstxt2", {"4"}));
    // The text takes a plural "s" for eight chosen cards; further down, with one card chosen, it
    // is expected without it.
    EXPECT_EQ(text(kBuy, "lbl_chosednums"), GameTxt::format("risk_chosedcardnumstxt", {"8"}) + "s");
    EXPECT_FALSE(shown(kBuy, "lbl_leftoutsnums"));
    EXPECT_FALSE(shown(kBuy, "lbl_wait"));
    EXPECT_EQ(text(kBuy, "lbl_touru1"), "500");

    const auto buy = in<eng::ui::Widget>(kBuy, "btn_goumaibaoxian");
    const auto knob = in<eng::ui::Widget>(kBuy, "btn_slider");
    for (std::size_t i = 0; i < cards.size(); ++i) {
        tap(cards[i]);
        EXPECT_FALSE(marked(cards[i]));
        // Buying stays open while at least one out is marked. With eight cards the taps 0 to 6
        // leave it enabled and the tap at 7 removes the last mark and locks it.
        EXPECT_EQ(buy->isTouchEnabled(), i + 1 < cards.size()) << i;
    }
    EXPECT_EQ(buy->getColor(), (eng::Color3B{75, 75, 75}));
    EXPECT_FALSE(knob->isTouchEnabled());
    EXPECT_FALSE(in<eng::ui::CheckBox>(kBuy, "checkbox")->isSelected());
    // One marked out is enough to unlock both the button and the slider. The fourth card is value
    // 11, as the outs begin 8, 9, 10, 11.
    tap(cards[3]);
    EXPECT_TRUE(buy->isTouchEnabled());
    EXPECT_EQ(buy->getColor(), (eng::Color3B{255, 255, 255}));
    EXPECT_TRUE(knob->isTouchEnabled());
    EXPECT_EQ(text(kBuy, "lbl_chosednums"), GameTxt::format("risk_chosedcardnumstxt", {"1"}));
    EXPECT_TRUE(shown(kBuy, "lbl_leftoutsnums"));
    EXPECT_EQ(p->chosenCards(), std::vector<int>{11});

    // The box: ticked chooses every out, unticked none (odds 0, payout 0, buying locked).
    tap(in<eng::ui::Widget>(kBuy, "checkbox"));
    EXPECT_EQ(p->chosenCards().size(), 8u);
    tap(in<eng::ui::Widget>(kBuy, "checkbox"));
    EXPECT_TRUE(p->chosenCards().empty());
    EXPECT_EQ(text(kBuy, "lbl_peilv"), GameTxt::format("risk_oddsnumstxt2", {"0"}));
    EXPECT_EQ(text(kBuy, "lbl_peifu2"), "0");
    EXPECT_FALSE(buy->isTouchEnabled());
}

// One out is one out, in the row of hands and in the refund line; the refund line stays one line
// inside its area, so inside the panel, even with many outs left out and a large refund.
TEST_F(RiskPanelsTest, OneOutIsNoPluralAndTheRefundLineFitsThePanel) {
    // The group before the 1 keeps larger numbers out: "1 outs" matches, but "21 outs" does not,
    // because a digit stands in front of its 1.
    const std::regex oneOuts("(^|[^0-9])1 outs");
    order(kMe, {8});
    RiskEvents::showLayer(kBuy, {{"isClick", true}});
    const auto hands = in<eng::ui::ListView>(kBuy, "top_listview");
    ASSERT_EQ(hands->getItems().size(), 2u);
    // Item 0 is the leader's hand; the number of outs is said on the opponent's, item 1.
    const std::string say =
        eng::ui::Widget::seekAs<eng::ui::Text>(hands->getItems()[1], "lbl_say")->getString();
    EXPECT_FALSE(std::regex_search(say, oneOuts)) << say;
    RiskEvents::removeLayer();

    const auto refundLine = [this] { return in<eng::ui::Text>(kBuy, "lbl_leftoutsnums"); };
    order(kMe, {8, 9});
    RiskEvents::showLayer(kBuy, {{"isClick", true}});
    // Two outs less the one unmarked here: the refund line now speaks of exactly one.
    tap(outCards()[0]);
    ASSERT_TRUE(shown(kBuy, "lbl_leftoutsnums"));
    EXPECT_FALSE(std::regex_search(refundLine()->getString(), oneOuts)) << refundLine()->getString();
    RiskEvents::removeLayer();

    // 21 of 22 outs left out (odds 0.5), at a premium of 50,000,000: a refund of 100,000,000.
    auto& big =
        order(kMe, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 25, 26, 27});
    big.pot_chips_list = {300'000'000};
    big.bet_chips = 200'000'000;
    big.max_buy_gold = 50'000'000;
    // With minimum and maximum equal, the premium is fixed at 50,000,000 wherever the knob stands.
    big.min_buy_gold = 50'000'000;
    RiskEvents::showLayer(kBuy, {{"isClick", true}});
    tap(in<eng::ui::Widget>(kBuy, "checkbox")); // none chosen
    // With the choice emptied, this tap marks a single out, which leaves 21 of the 22 out.
    tap(outCards()[0]);
    ASSERT_EQ(buyPanel()->amounts().unchosen(), 21u);
    const auto line = refundLine();
    ASSERT_TRUE(line && line->isVisible());
    const auto& label = *line->getVirtualRenderer();
    EXPECT_EQ(label.getStringNumLines(), 1) << line->getString();
    // One line could still run past its area, so its measured width is held against the widget's
    // width as well.
    for (const auto& text : label.getLines()) {
        EXPECT_LE(label.measure(text), line->getContentSize().width) << text;
    }
}

TEST_F(RiskPanelsTest, InsuranceSliderBreakEvenAndBuyAllOuts) {
    RiskEvents::showLayer(kBuy, {{"isClick", true}});
    const auto p = buyPanel();
    const auto knob = in<eng::ui::Widget>(kBuy, "btn_slider");
    const float start = in<eng::ui::Widget>(kBuy, "point_slider_start")->getPositionX();
    const float end = in<eng::ui::Widget>(kBuy, "point_slider_end")->getPositionX();
    const auto track = knob->getParent();
    // The drag works in screen distances while the two end points are in the track's coordinates,
    // so both are converted and subtracted.
    const float half =
        track->convertToWorldSpace({(start + end) / 2, 0}).x - track->convertToWorldSpace({start, 0}).x;
    // The last argument leaves the finger down, so the premium can be read in the middle of the
    // move.
    drag(knob, half, 5, false);
    // Half way between the minimum of 10 and the cap of 250: 10 + 240 / 2 = 130.
    EXPECT_EQ(p->amounts().chipSelected(), 130) << "the premium follows while the finger moves";
    EXPECT_NEAR(in<eng::ui::LoadingBar>(kBuy, "bar_select")->getPercent(), 50, 0.01);
    EXPECT_NEAR(p->knobX(), (start + end) / 2, 0.01);
    // Lifts the finger that the drag left down; otherwise that touch would still be running when
    // the next taps come.
    eng::Director::getInstance()->getTouchDispatcher().touchEnded(2, knob->convertToWorldSpace({0, 0}));

    // Break-even when the cap limits it: the premium at the cap, the knob at the end of the track.
    desk().riskNormalInfo->bet_chips = 5000;
    RiskEvents::removeLayer();
    RiskEvents::showLayer(kBuy, {{"isClick", true}});
    tap(in<eng::ui::Widget>(kBuy, "btn_baoben"));
    // Fetched anew, since p still points at the panel that was removed.
    EXPECT_EQ(buyPanel()->amounts().chipSelected(), 250);
    EXPECT_NEAR(buyPanel()->knobX(), end, 0.01);

    // Every out must be bought: outs and box ignore taps, other way and deal directly are greyed,
    // and the countdown's end buys.
    RiskEvents::removeLayer();
    desk().riskNormalInfo->buy_all_outs = 1;
    RiskEvents::showLayer(kBuy, {{"isClick", true}});
    const auto cards = outCards();
    tap(cards[0]);
    tap(in<eng::ui::Widget>(kBuy, "checkbox"));
    // Both taps were ignored: unmarking one card would have left seven, and unticking the box
    // none.
    EXPECT_EQ(buyPanel()->chosenCards().size(), 8u);
    for (const char* name : {"btn_othermethod", "btn_zhijiefapai"}) {
        EXPECT_FALSE(in<eng::ui::Widget>(kBuy, name)->isTouchEnabled()) << name;
        EXPECT_EQ(in<eng::ui::Widget>(kBuy, name)->getColor(), RiskBuyInsurance::GRAYCOLOR) << name;
    }
    EXPECT_EQ(text(kBuy, "lbl_leftoutsnums"), GameTxt::text("risk_buyalloutsandwaitting"));
    EXPECT_EQ(buyPanel()->amounts().autoBuy(), 0);
    RiskEvents::beginCountdown(1);
    run(1.01);
    EXPECT_FALSE(panel(kBuy));
}

TEST_F(RiskPanelsTest, WatchCopyMirrorsTheLeadersLiveChoiceAndGoesBackToTheNotice) {
    order(kBot);
    DeskInsuranceActionInfo choice;
    choice.uin = kBot;
    choice.order_gold = 40'000'000;
    choice.cardlist = {8, 9, 10, 11};
    desk().insuranceActionInfo = choice;
    RiskEvents::beginCountdown(15);
    // Lets three of the fifteen seconds pass before the copy opens, which is why its label reads
    // 12s further down.
    run(3.01);
    RiskEvents::showLayer(kBuy, {{"isClick", true}, {"isInVisible", true}});
    const auto p = buyPanel();
    ASSERT_TRUE(p);
    // The leader's order_gold is taken over as the slider's position, with 100'000'000 as the full
    // track, so the bar below stands at 40 percent.
    EXPECT_EQ(p->amounts().m_percent(), 40'000'000) << "a copy opened late shows the choice at once";
    EXPECT_EQ(p->chosenCards(), (std::vector<int>{8, 9, 10, 11}));
    // With four of the eight outs chosen the top premium is 125, half of the 250 reached below
    // with eight.
    EXPECT_EQ(p->amounts().carryMax(), 125);
    EXPECT_NEAR(in<eng::ui::LoadingBar>(kBuy, "bar_select")->getPercent(), 40, 0.01);
    EXPECT_TRUE(shown(kBuy, "lbl_wait"));
    EXPECT_EQ(text(kBuy, "lbl_wait"), GameTxt::text("risk_waittingbuyinsurance"));
    // What the leader acts with is hidden in a copy, as the watcher may only look.
    for (const char* name : {"btn_baoben", "btn_dengli", "btn_othermethod", "btn_zhijiefapai",
                             "btn_goumaibaoxian", "img_calltime"}) {
        EXPECT_FALSE(shown(kBuy, name)) << name;
    }
    EXPECT_EQ(text(kBuy, "label_counttime"), "12s");

    // It follows the next live choice; its cards take no touches.
    desk().insuranceActionInfo->order_gold = 100'000'000;
    desk().insuranceActionInfo->cardlist = {40, 41, 42, 43, 8, 9, 10, 11};
    // Hands the changed choice in the desk to the copy that is already open. The slider goes to
    // the end of the track, so the premium becomes 250.
    RiskEvents::showRealActionByTime();
    EXPECT_EQ(p->amounts().chipSelected(), 250);
    tap(outCards()[0]);
    // Had the tap counted, one of the eight would have lost its mark.
    EXPECT_EQ(p->chosenCards().size(), 8u);

    // A tap on its background: back to the waiting notice with the seconds left.
    eng::Director::getInstance()->injectTap({375, 1320});
    EXPECT_FALSE(panel(kBuy));
    ASSERT_TRUE(panel(kTips));
    // The clock has not been stepped since the copy opened, so the notice must carry on with the
    // same 12 seconds instead of starting over.
    EXPECT_EQ(text(kTips, "lbl_time"), "12s");
    EXPECT_EQ(text(kTips, "lbl_waitbuy"), GameTxt::text("risk_waittingbuyinsurance"));
}

TEST_F(RiskPanelsTest, TheLeadersOwnEchoChangesNothingAndFifteenOutsMakeTwoPagesTheyFit) {
    std::vector<int64_t> outs;
    for (int64_t v = 8; v < 8 + 15; ++v) {
        outs.push_back(v == 24 ? 60 : v); // one value outside the deck is left out
    }
    outs.push_back(23);
    order(kMe, outs);
    RiskEvents::showLayer(kBuy, {{"isClick", true}});
    // A page holds fourteen cards, so the fifteenth opens a second one.
    EXPECT_EQ(in<eng::ui::ListView>(kBuy, "listview")->getItems().size(), 2u);
    EXPECT_EQ(outCards().size(), 15u);
    // The list clips its pages: a card over a page's edge would be drawn cut.
    for (const auto& card : outCards()) {
        // The box is in the coordinates of the page that holds the card, so it can be compared
        // directly with a page running from 0 to its content size.
        const eng::Rect box = card->getBoundingBox();
        const eng::Size page = card->getParent()->getContentSize();
        EXPECT_TRUE(box.getMinX() >= 0 && box.getMinY() >= 0 && box.getMaxX() <= page.width &&
                    box.getMaxY() <= page.height)
            << card->getValue() << " at " << box.getMinX() << "," << box.getMinY() << " " << box.size.width
            << "x" << box.size.height;
    }
    DeskInsuranceActionInfo own;
    // The choice carries the local player's own number, so the open panel must ignore it. Applied,
    // it would have moved the slider to 90'000'000 and left one card chosen instead of fifteen.
    own.uin = kMe;
    own.order_gold = 90'000'000;
    own.cardlist = {8};
    desk().insuranceActionInfo = own;
    RiskEvents::showRealActionByTime();
    EXPECT_EQ(buyPanel()->amounts().m_percent(), 0);
    EXPECT_EQ(buyPanel()->chosenCards().size(), 15u);
}

// ---------------------------------------------------------------------------------------------
// The notices

TEST_F(RiskPanelsTest, NoticeKinds) {
    // Removes the notice before it shows the next one, so each call returns a layer built from its
    // own parameters. The result is null if no notice opened.
    const auto open = [&](nlohmann::json params) {
        RiskEvents::removeLayer();
        RiskEvents::showLayer(kTips, std::move(params));
        return std::dynamic_pointer_cast<RiskTips>(panel(kTips));
    };
    struct Claim {
        int64_t gold, round, deduct, pot;
        const char* block;
    };
    // The two rows with pot chips get tip8, whether or not there is a gold. The two with a gold
    // but no pot get tip3, even where 200 is deducted, and the row of zeros gets tip7.
    for (const Claim& c :
         {Claim{0, 0, 0, 0, "tip7"}, Claim{500, 1, 0, 0, "tip3"}, Claim{0, 1, 200, 3000, "tip8"},
          Claim{300, 2, 200, 3000, "tip8"}, Claim{300, 0, 200, 0, "tip3"}}) {
        const auto t = open({{"type", 3},
                             {"gold", c.gold},
                             {"insurancetype", c.round},
                             {"deductgold", c.deduct},
                             {"potchips", c.pot}});
        EXPECT_EQ(t->block(), c.block) << c.gold << " " << c.round;
        EXPECT_TRUE(shown(kTips, c.block));
    }
    open({{"type", 3}, {"gold", 500}, {"insurancetype", 1}, {"deductgold", 0}});
    // Searched inside its block, not in the whole panel, because tip3, tip4 and tip8 each have a
    // lbl_baofei2.
    EXPECT_EQ(eng::ui::Widget::seekAs<eng::ui::Text>(in<eng::ui::Widget>(kTips, "tip3"), "lbl_baofei2")
                  ->getString(),
              "500");
    const auto lost =
        open({{"type", 3}, {"gold", 0}, {"insurancetype", 1}, {"deductgold", 200}, {"potchips", 3000}});
    const auto tip8 = in<eng::ui::Widget>(kTips, "tip8");
    const auto inTip8 = [&](const char* n) {
        return eng::ui::Widget::seekAs<eng::ui::Text>(tip8, n)->getString();
    };
    EXPECT_EQ(inTip8("lbl_buy2"), GameTxt::text("risk_insurancelosedichitxt"));
    // Amounts are grouped by thousands. The first amount is the pot and the second the deducted
    // premium.
    EXPECT_EQ(inTip8("lbl_baofei1"), "3,000");
    EXPECT_EQ(inTip8("lbl_buy1"), GameTxt::text("risk_insurancegoukubaofeitxt"));
    EXPECT_EQ(inTip8("lbl_baofei2"), "200");

    DeskProtocolPollInfo poll;
    poll.divide_count = 60;
    desk().protocolPollInfo = poll;
    open({{"type", 4}});
    // The second share is what remains of 100: 100 - 60 = 40.
    EXPECT_EQ(eng::ui::Widget::seekAs<eng::ui::Text>(in<eng::ui::Widget>(kTips, "tip4"), "lbl_baofei2")
                  ->getString(),
              "60:40");
    EXPECT_TRUE(shown(kTips, "img_otherhead"));
    desk().protocolPollInfo->divide_count = 250;
    open({{"type", 4}});
    EXPECT_EQ(eng::ui::Widget::seekAs<eng::ui::Text>(in<eng::ui::Widget>(kTips, "tip4"), "lbl_baofei2")
                  ->getString(),
              "100:0")
        << "a share past 100 is held to it";

    // No multicardcount is passed, and the notice then speaks of two runs.
    open({{"type", 5}, {"lbltype", "multicard"}});
    EXPECT_EQ(eng::ui::Widget::seekAs<eng::ui::Text>(in<eng::ui::Widget>(kTips, "tip5"), "lbl_content_1")
                  ->getString(),
              GameTxt::format("risk_multiplecard_suc_tip1", {"2"}));

    const auto tip6 = [&](const char* n) {
        return eng::ui::Widget::seekAs<eng::ui::Text>(in<eng::ui::Widget>(kTips, "tip6"), n);
    };
    open({{"type", 6}, {"gold", 1500}, {"givecard_count", 3}, {"winersnum", 1}});
    // With a single winner the notice names the run as an ordinal, so a count of 3 becomes "3rd",
    // and shows the amount.
    EXPECT_EQ(tip6("lbl_content_3")->getString(),
              GameTxt::format("risk_multiplecard_bill_tip_givecard_count1", {"3rd"}));
    EXPECT_FALSE(tip6("lbl_content_1")->isVisible());
    EXPECT_TRUE(tip6("lbl_coin")->isVisible());
    open({{"type", 6}, {"gold", 1500}, {"givecard_count", 2}, {"winersnum", 2}});
    EXPECT_FALSE(tip6("lbl_coin")->isVisible()) << "two winners: the amount is hidden";
    EXPECT_EQ(tip6("lbl_content_3")->getString(), GameTxt::text("risk_multiplecard_equal_dichi"));
    EXPECT_EQ(RiskTips::ordinal(1), "1st");
    EXPECT_EQ(RiskTips::ordinal(2), "2nd");
    // 11 ends in 1 but still takes "th", so the last digit alone does not decide the ending.
    EXPECT_EQ(RiskTips::ordinal(11), "11th");

    // Kind 1 "main" ignores taps; any kind closes at the countdown's end; no parameters: an empty layer.
    open({{"type", 1}, {"lbltype", "main"}});
    EXPECT_FALSE(shown(kTips, "img_narow"));
    tap(in<eng::ui::Widget>(kTips, "bg"));
    EXPECT_TRUE(panel(kTips));
    RiskEvents::beginCountdown(1);
    run(1.01);
    EXPECT_FALSE(panel(kTips));
    // The layer still opens, but without a kind and without a loaded layout, so code that reads
    // root() must expect null.
    const auto empty = open(nlohmann::json::object());
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->kind());
    EXPECT_FALSE(empty->root());
}

// ---------------------------------------------------------------------------------------------
// The rules

TEST_F(RiskPanelsTest, RulesTabsAndTheOddsTable) {
    RiskEvents::showLayer(kRules);
    const auto rules = std::dynamic_pointer_cast<RiskRules>(panel(kRules));
    ASSERT_TRUE(rules);
    const auto list = in<eng::ui::ListView>(kRules, "listview");
    // The expected count comes from the text table itself, so editing the rules text does not
    // break the test.
    const std::size_t paragraphs = GameTxt::table().raw("risk_rules_List")[0].size();
    EXPECT_EQ(list->getItems().size(), paragraphs + 1) << "the paragraphs and the odds table";
    // Each tab has two buttons: the one ending in 1 is up while the tab is selected, the one
    // ending in 2 while it can be picked.
    EXPECT_TRUE(shown(kRules, "btn_baoxian1"));
    EXPECT_FALSE(shown(kRules, "btn_baoxian2"));
    EXPECT_TRUE(shown(kRules, "btn_xieyifenchi2"));
    tap(in<eng::ui::Widget>(kRules, "btn_xieyifenchi2"));
    EXPECT_EQ(rules->tab(), 2);
    EXPECT_EQ(list->getItems().size(), GameTxt::table().raw("risk_rules_List")[1].size()) << "no odds table";
    EXPECT_TRUE(shown(kRules, "btn_baoxian2"));
    tap(in<eng::ui::Widget>(kRules, "btn_xieyifenchi1"));
    EXPECT_EQ(rules->tab(), 2) << "the selected tab takes no taps";
    // There is no seventh tab; an unknown number falls back to the first.
    rules->showTab(7);
    EXPECT_EQ(rules->tab(), 1);

    std::vector<InsuranceSheetRow> sheet22;
    for (int64_t k = 1; k <= 22; ++k) {
        // The odds are picked for the rounding: 3.0 must lose its decimal and become "3", and 1.75
        // must round to one decimal, "1.8".
        sheet22.push_back({k, k == 1 ? 3.0 : k == 2 ? 1.75 : 30.0 / static_cast<double>(k)});
    }
    const auto rows = RiskRules::oddsRows(sheet22);
    ASSERT_EQ(rows.size(), 22u);
    EXPECT_EQ(rows[0], (std::pair<std::string, std::string>{"1", "3"}));
    EXPECT_EQ(rows[1], (std::pair<std::string, std::string>{"2", "1.8"}));
    EXPECT_EQ(rows[18].first, "19");
    // Index 19 is the row for 20 outs, so from 20 on the rows share one label instead of their
    // number; index 18 is the last with its own.
    for (std::size_t i = 19; i < 22; ++i) {
        EXPECT_EQ(rows[i].first, GameTxt::text("risk_mornthantwenty")) << i;
    }
    EXPECT_TRUE(RiskRules::oddsRows({}).empty());

    eng::Director::getInstance()->injectTap({375, 40});
    EXPECT_FALSE(panel(kRules)) << "a tap on the background closes it";
}
