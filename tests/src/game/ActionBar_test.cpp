// The own action bar and its raise slider: the turn's amounts and button states as rows, the slider's
// scale as rows, and the bar itself over its layout, pressed and dragged with injected touches at the
// buttons' on-screen points, its countdown stepped by hand, and its picture against a golden image.
#include "ControlsFixture.h"
#include "support/GameViewProbe.h"

#include "modules/game/components/button/ActionBarAmounts.h"
#include "modules/game/components/button/BetButton.h"
#include "modules/game/components/button/BetTipsBar.h"
#include "modules/game/components/button/GameMyBtn.h"
#include "modules/game/components/button/RaiseSliderScale.h"
#include "res/config/CMD.h"
#include "support/GoldenImage.h"

#include <limits>

#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

using table::ActionBarAmounts;
using table::GameMyBtn;
using table::RaiseSliderScale;

namespace {

constexpr int64_t kMost = std::numeric_limits<int64_t>::max();

// ---------------------------------------------------------------------------------------------
// The amounts of one turn, pure.

struct AmountRow {
    const char* what;
    ActionBarAmounts::Input in;
    std::array<int, 3> sets;
    std::array<int64_t, 3> amounts;
    std::array<bool, 3> enabled;
    bool allIn;
    bool showCall;
    int64_t call;
    int64_t minRaise;
};

TEST(ActionBarAmounts, RowsOfTurnValuesGiveTheButtonsAndAmounts) {
    using A = ActionBarAmounts;
    // Input: m, max_bet, dft_improve_bet, R, P, bb, S, B, board dealt.
    const AmountRow rows[] = {
        {"flop, no bet: 1/2 and 2/3 of P = 101",
         {0, 100000, 0, 0, 101, 20, 2000, 0, true},
         {A::SET_HALF_POT, A::SET_TWO_THIRDS_POT, A::SET_POT},
         {50, 67, 101},
         {true, true, true},
         false,
         false,
         0,
         20},
        {"big blind pre-flop, everyone called: B + m = bb is not raised",
         {0, 100000, 0, 20, 60, 20, 2000, 20, false},
         {A::SET_3BB, A::SET_4BB, A::SET_POT},
         {60, 80, 60},
         {true, true, true},
         false,
         false,
         0,
         40},
        {"pre-flop after a raise to 60: 2x = 2m + R, 3x = 3m + R, pot = P + 2m",
         {40, 100000, 0, 20, 90, 20, 2000, 20, false},
         {A::SET_2X, A::SET_3X, A::SET_POT},
         {100, 140, 170},
         {true, true, true},
         false,
         true,
         40,
         100},
        {"turn facing a bet of 30 into 100",
         {30, 100000, 0, 0, 130, 20, 2000, 0, true},
         {A::SET_2X, A::SET_3X, A::SET_POT},
         {60, 90, 190},
         {true, true, true},
         false,
         true,
         30,
         60},
        {"a stack equal to the call: all-in mode, call stands for S",
         {300, 100000, 0, 0, 500, 20, 300, 0, true},
         {A::SET_2X, A::SET_3X, A::SET_POT},
         {600, 900, 1100},
         {false, false, false},
         true,
         true,
         300,
         600},
        {"quick raise equal to the stack is enabled; above the stack or max_bet not",
         {40, 150, 0, 20, 90, 20, 140, 20, false},
         {A::SET_2X, A::SET_3X, A::SET_POT},
         {100, 140, 170},
         {true, true, false},
         false,
         true,
         40,
         100},
        {"below max_bet but above 2m only: A >= 2m",
         {0, 30, 0, 0, 40, 20, 2000, 0, true},
         {A::SET_HALF_POT, A::SET_TWO_THIRDS_POT, A::SET_POT},
         {20, 26, 40},
         {true, true, false},
         false,
         false,
         0,
         20},
        {"a stack below dft_improve_bet disables every quick raise",
         {0, 100000, 5000, 0, 101, 20, 2000, 0, true},
         {A::SET_HALF_POT, A::SET_TWO_THIRDS_POT, A::SET_POT},
         {50, 67, 101},
         {false, false, false},
         false,
         false,
         0,
         20},
        {"64-bit amounts",
         {4'000'000'000'000, 100'000'000'000'000, 0, 0, 6'000'000'000'000, 2'000'000'000, 50'000'000'000'000,
          0, true},
         {A::SET_2X, A::SET_3X, A::SET_POT},
         {8'000'000'000'000, 12'000'000'000'000, 14'000'000'000'000},
         {true, true, true},
         false,
         true,
         4'000'000'000'000,
         8'000'000'000'000},
        // Server amounts near the 64-bit limit: what does not fit reads as the largest amount.
        {"3x and the pot past the limit stop at the largest amount",
         {4'000'000'000'000'000'000, kMost, 0, 0, 6'000'000'000'000'000'000, 20, kMost, 0, true},
         {A::SET_2X, A::SET_3X, A::SET_POT},
         {8'000'000'000'000'000'000, kMost, kMost},
         {true, true, true},
         false,
         true,
         4'000'000'000'000'000'000,
         8'000'000'000'000'000'000},
        {"1/2 and 2/3 of the largest pot",
         {0, kMost, 0, 0, kMost, 20, kMost, 0, true},
         {A::SET_HALF_POT, A::SET_TWO_THIRDS_POT, A::SET_POT},
         {kMost / 2, kMost / 3 * 2, kMost},
         {true, true, true},
         false,
         false,
         0,
         20},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto a = ActionBarAmounts::compute(row.in);
        EXPECT_EQ(a.sets, row.sets);
        EXPECT_EQ(a.quick, row.amounts);
        EXPECT_EQ(a.quickEnabled, row.enabled);
        EXPECT_EQ(a.allInMode, row.allIn);
        EXPECT_EQ(a.raiseEnabled, !row.allIn);
        EXPECT_EQ(a.showCall, row.showCall);
        EXPECT_EQ(a.callAmount, row.call);
        EXPECT_EQ(a.minReasBetNum, row.minRaise);
    }
}

// ---------------------------------------------------------------------------------------------
// The slider's scale, pure.

TEST(RaiseSliderScale, PositionsGiveTheRaiseFromTheMinimumToAllIn) {
    struct Row {
        const char* what;
        int64_t S, R, Q, min;
        double p;
        int64_t value;
    };
    const Row rows[] = {
        // One rate (T - min) / 100 with Q <= S < 2Q.
        {"0 % is the minimum raise", 150, 0, 101, 20, 0, 20},
        {"50 % with one rate: ceil(50 * (T - min) / 100) + min", 150, 0, 101, 20, 50, 85},
        {"an odd rate rounds up", 151, 0, 101, 20, 1, 22},
        {"100 % is all-in", 150, 0, 101, 20, 100, 150},
        {"past the top end is all-in", 150, 0, 101, 20, 130, 150},
        {"below the bottom end is the minimum", 150, 0, 101, 20, -20, 20},
        {"the own round chips count into the total", 150, 40, 101, 80, 100, 190},
        // Two rates with S >= 2Q: 1.5 Q at 75 %, T at 100 %.
        {"two rates: 0 %", 1000, 0, 100, 20, 0, 20},
        {"two rates: just below the top quarter", 1000, 0, 100, 20, 74.9, 150},
        {"two rates: the top quarter starts where the lower part ends", 1000, 0, 100, 20, 75, 150},
        {"two rates: half-way up the top quarter", 1000, 0, 100, 20, 87.5, 575},
        {"two rates: 100 %", 1000, 0, 100, 20, 100, 1000},
        // The minimum above the total: all-in.
        {"a minimum above the stack gives the stack", 10, 0, 30, 40, 0, 10},
        // A stack and round chips past the 64-bit limit: all-in is the largest amount.
        {"the largest stack: 0 %", kMost, 100, 10, 20, 0, 20},
        {"the largest stack: 100 % stops at the largest amount", kMost, 100, 10, 20, 100, kMost},
        {"a pot raise too big to double: 0 %", kMost, 0, kMost / 2 + 1, kMost / 2, 0, kMost / 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto s = RaiseSliderScale::compute(row.S, row.R, row.Q, row.min);
        EXPECT_EQ(s.valueAt(row.p), row.value);
    }
    // Moving up never lowers the amount, with one rate and with two.
    for (const auto& s :
         {RaiseSliderScale::compute(1000, 0, 100, 20), RaiseSliderScale::compute(150, 0, 101, 20),
          RaiseSliderScale::compute(kMost, 100, 10, 20),
          RaiseSliderScale::compute(kMost, 0, kMost / 2 + 1, kMost / 2)}) {
        int64_t last = s.valueAt(0);
        for (double p = 0; p <= 100; p += 0.5) {
            EXPECT_GE(s.valueAt(p), last) << p;
            last = s.valueAt(p);
        }
    }
    EXPECT_EQ(RaiseSliderScale::compute(1000, 0, 100, 20).marks, RaiseSliderScale::Marks::All);
    EXPECT_EQ(RaiseSliderScale::compute(100, 0, 100, 20).marks, RaiseSliderScale::Marks::AllInOnly);
    EXPECT_EQ(RaiseSliderScale::compute(99, 0, 100, 20).marks, RaiseSliderScale::Marks::None);
}

// ---------------------------------------------------------------------------------------------
// The bar over its layout.

class ActionBarTest : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        auto node = loadPart("ui/playgame/my_bnt_layer.json", GameView::ACTION_BAR_Z);
        ASSERT_NE(node, nullptr);
        bar = std::make_shared<GameMyBtn>(node, view);
        probe(view).m_panBtnBet() = bar;
        for (int id :
             {ET::NET_FOLLOW_REQ, ET::NET_GIVEUP_REQ, ET::GAME_HIDE_MY_TURNS_BNT, ET::GLOBAL_TOAST}) {
            listen(id);
        }
    }

    // Opens the bar for the own turn: stack S, round chips R, call m, pot P.
    void open(int64_t S, int64_t R, int64_t m, int64_t P, double time = 0, double totalTime = 17) {
        desk().total_chips = P;
        own.uin = kMe;
        own.chips = S;
        own.round_chips = R;
        bar->updateMyTurnsButton(m, 1'000'000, 0, &own, {time, totalTime, 0, R});
    }
    std::shared_ptr<eng::Node> node(const std::string& name) {
        return eng::ui::Widget::seekByName(bar->node(), name);
    }
    std::shared_ptr<eng::Node> button(int slot) { return bar->button(slot)->node(); }
    std::string shownNumber(int slot) {
        auto label = eng::ui::Widget::seekAs<eng::ui::Text>(button(slot), "lbl_num");
        return label ? label->getString() : "";
    }
    nlohmann::json follow() {
        const auto all = heardTables(ET::NET_FOLLOW_REQ);
        return all.empty() ? nlohmann::json() : all.back();
    }
    // Touch down on the raise button and drag up by dy, in steps.
    void dragRaise(float dy) {
        const eng::Vec2 start = centre(button(GameMyBtn::RAISE));
        ASSERT_TRUE(director().injectTouchBegan(start));
        for (int k = 1; k <= 4; ++k) {
            director().injectTouchMoved({start.x, start.y + dy * static_cast<float>(k) / 4});
        }
        director().injectTouchEnded({start.x, start.y + dy});
    }

    std::shared_ptr<GameMyBtn> bar;
    DeskUser own;
};

TEST_F(ActionBarTest, MadeClosedAndOpenedForTheTurnWithTheRightButtons) {
    EXPECT_FALSE(bar->node()->isVisible());
    EXPECT_FALSE(view->hand.isMyselfOperator);

    open(2000, 20, 0, 60); // the big blind checks pre-flop
    EXPECT_TRUE(bar->node()->isVisible());
    EXPECT_TRUE(view->hand.isMyselfOperator);
    EXPECT_TRUE(button(GameMyBtn::CHECK)->isVisible());
    EXPECT_FALSE(button(GameMyBtn::CALL)->isVisible());
    EXPECT_TRUE(button(GameMyBtn::RAISE)->isVisible());
    EXPECT_FALSE(button(GameMyBtn::CONFIRM)->isVisible());
    EXPECT_EQ(shownNumber(GameMyBtn::QUICK_1), "60");
    EXPECT_EQ(shownNumber(GameMyBtn::QUICK_2), "80");
    EXPECT_EQ(shownNumber(GameMyBtn::QUICK_3), "60");
    auto label = eng::ui::Widget::seekAs<eng::ui::ImageView>(button(GameMyBtn::QUICK_1), "text");
    EXPECT_EQ(label->getTexture(), GameRes::path("img_txt_bet_7"));

    // All-in mode: the call button says ALL IN and stands for the stack; raise and quick raises are off.
    open(300, 0, 300, 900);
    EXPECT_TRUE(button(GameMyBtn::CALL)->isVisible());
    EXPECT_FALSE(button(GameMyBtn::CHECK)->isVisible());
    EXPECT_EQ(shownNumber(GameMyBtn::CALL), "ALL IN");
    EXPECT_FALSE(eng::ui::Widget::seekByName(button(GameMyBtn::CALL), "text")->isVisible());
    EXPECT_FALSE(bar->button(GameMyBtn::RAISE)->isEnabled());
    for (int slot : {GameMyBtn::QUICK_1, GameMyBtn::QUICK_2, GameMyBtn::QUICK_3}) {
        EXPECT_FALSE(bar->button(slot)->isEnabled()) << slot;
        auto disabled = eng::ui::Widget::seekAs<eng::ui::ImageView>(button(slot), "text");
        EXPECT_NE(disabled->getTexture().find("_unsel"), std::string::npos) << slot;
    }
}

TEST_F(ActionBarTest, EachButtonAtItsPointRaisesExactlyOneEventWithItsPayload) {
    struct Row {
        const char* what;
        int64_t S, R, m, P;
        int slot;
        int event;
        nlohmann::json payload;
    };
    const Row rows[] = {
        {"check", 2000, 20, 0, 60, GameMyBtn::CHECK, ET::NET_FOLLOW_REQ, {{"chips", 0}}},
        {"call", 2000, 20, 40, 90, GameMyBtn::CALL, ET::NET_FOLLOW_REQ, {{"chips", 40}}},
        {"all-in call sends the stack",
         300,
         0,
         300,
         900,
         GameMyBtn::CALL,
         ET::NET_FOLLOW_REQ,
         {{"chips", 300}}},
        // The own pile is read from the own seat widget (none here: B = 0).
        {"quick raise 1 (3 bb)", 2000, 20, 0, 60, GameMyBtn::QUICK_1, ET::NET_FOLLOW_REQ, {{"chips", 60}}},
        {"quick raise 2 (2x... 3x)",
         2000,
         20,
         40,
         90,
         GameMyBtn::QUICK_2,
         ET::NET_FOLLOW_REQ,
         {{"chips", 140}}},
        {"quick raise 3 (pot)", 2000, 20, 40, 90, GameMyBtn::QUICK_3, ET::NET_FOLLOW_REQ, {{"chips", 170}}},
        {"fold", 2000, 20, 40, 90, GameMyBtn::FOLD, ET::NET_GIVEUP_REQ, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        heard.clear();
        open(row.S, row.R, row.m, row.P);
        ASSERT_TRUE(tap(button(row.slot)));
        EXPECT_EQ(count(ET::GAME_HIDE_MY_TURNS_BNT), 1);
        EXPECT_EQ(count(ET::NET_FOLLOW_REQ) + count(ET::NET_GIVEUP_REQ), 1);
        ASSERT_EQ(count(row.event), 1);
        EXPECT_EQ(heardTables(row.event).front(), row.payload);
        EXPECT_FALSE(bar->node()->isVisible()) << "the bar closed before the action left";
        EXPECT_FALSE(view->hand.isMyselfOperator);
        // A second tap at the same point reaches a closed bar: nothing more.
        tap(button(row.slot));
        EXPECT_EQ(count(ET::NET_FOLLOW_REQ) + count(ET::NET_GIVEUP_REQ), 1);
    }
}

TEST_F(ActionBarTest, DisabledButtonsAndAClearedOperatorFlagSendNothing) {
    open(300, 0, 300, 900); // all-in mode: quick raises and raise disabled
    for (int slot : {GameMyBtn::QUICK_1, GameMyBtn::QUICK_2, GameMyBtn::QUICK_3, GameMyBtn::RAISE}) {
        EXPECT_FALSE(tap(button(slot))) << "a disabled button takes no touch: " << slot;
    }
    EXPECT_EQ(count(ET::NET_FOLLOW_REQ), 0);
    EXPECT_FALSE(bar->isSliderOpen());

    open(2000, 20, 40, 90);
    view->hand.isMyselfOperator = false;
    for (int slot : {GameMyBtn::QUICK_1, GameMyBtn::CALL, GameMyBtn::FOLD}) {
        tap(button(slot));
    }
    EXPECT_EQ(count(ET::NET_FOLLOW_REQ) + count(ET::NET_GIVEUP_REQ) + count(ET::GAME_HIDE_MY_TURNS_BNT), 0);
}

TEST_F(ActionBarTest, TheSliderFollowsTheFingerAndConfirmSendsTheRaiseLessTheRoundChips) {
    open(2000, 20, 40, 90); // T = 2020, Q = 170, min = 100; S >= 2Q: two rates
    ASSERT_TRUE(bar->sliderScale().isShowDamping);
    dragRaise(240); // half of 480: 50 %
    EXPECT_TRUE(bar->isSliderOpen());
    EXPECT_FALSE(node("pan_child")->isVisible());
    EXPECT_TRUE(node("my_mask_layer")->isVisible());
    EXPECT_DOUBLE_EQ(bar->proBarPercent, 50);
    const int64_t atHalf = bar->sliderScale().valueAt(50);
    EXPECT_EQ(bar->_getBetNum(), atHalf);
    EXPECT_EQ(std::dynamic_pointer_cast<eng::ui::Text>(node("lbl_add_num"))->getString(),
              std::to_string(atHalf));
    // Released: the raise button became confirm, the slider stays open.
    EXPECT_FALSE(button(GameMyBtn::RAISE)->isVisible());
    EXPECT_TRUE(button(GameMyBtn::CONFIRM)->isVisible());
    EXPECT_EQ(count(ET::NET_FOLLOW_REQ), 0);

    // Dragging the thumb past the top of the track stops at 100 %: all-in.
    const auto thumb = node("img_add_bg");
    const eng::Vec2 from = centre(thumb);
    ASSERT_TRUE(director().injectTouchBegan(from));
    director().injectTouchMoved({from.x, from.y + 2000});
    director().injectTouchEnded({from.x, from.y + 2000});
    EXPECT_DOUBLE_EQ(bar->proBarPercent, 100);
    EXPECT_EQ(bar->_getBetNum(), 2020);
    EXPECT_EQ(std::dynamic_pointer_cast<eng::ui::Button>(thumb)->getNormalImage(),
              GameRes::path("img_add_bet_bg_3"));
    // And past the bottom, 0 %: the minimum raise.
    const eng::Vec2 top = centre(thumb);
    ASSERT_TRUE(director().injectTouchBegan(top));
    director().injectTouchMoved({top.x, top.y - 3000});
    director().injectTouchEnded({top.x, top.y - 3000});
    EXPECT_DOUBLE_EQ(bar->proBarPercent, 0);
    EXPECT_EQ(bar->_getBetNum(), 100);

    ASSERT_TRUE(tap(button(GameMyBtn::CONFIRM)));
    ASSERT_EQ(count(ET::NET_FOLLOW_REQ), 1);
    EXPECT_EQ(follow(), (nlohmann::json{{"chips", 80}}));
    EXPECT_EQ(count(ET::GAME_HIDE_MY_TURNS_BNT), 1);
}

TEST_F(ActionBarTest, ATapOnTheTrackPutsTheThumbThereAndATapOnTheTableClosesTheSlider) {
    open(150, 0, 0, 101); // one rate: (150 - 20) / 100, min = 20 (board not dealt here: 2 bb = 40)
    dragRaise(0);
    ASSERT_TRUE(bar->isSliderOpen());
    const auto start = node("point_bar_start");
    const auto end = node("point_bar_end");
    const eng::Vec2 a = start->convertToWorldSpace({0, 0});
    const eng::Vec2 b = end->convertToWorldSpace({0, 0});
    ASSERT_TRUE(director().injectTap({a.x, (a.y + b.y) / 2}));
    EXPECT_NEAR(bar->proBarPercent, 50, 0.5);
    EXPECT_EQ(bar->_getBetNum(), bar->sliderScale().valueAt(bar->proBarPercent));
    EXPECT_FALSE(node("img_add_help_bg")->isVisible());
    // Far above the track: clamped to its end.
    ASSERT_TRUE(director().injectTap({a.x, b.y + 5}));
    EXPECT_DOUBLE_EQ(bar->proBarPercent, 100);

    // A drag of more than 6 points on the table moves the thumb and keeps the slider open.
    ASSERT_TRUE(director().injectTouchBegan({100, 700}));
    director().injectTouchMoved({100, 650});
    director().injectTouchEnded({100, 650});
    EXPECT_TRUE(bar->isSliderOpen());
    EXPECT_LT(bar->proBarPercent, 100);
    // A tap (6 points or less) closes it, sends nothing, and brings the raise button back.
    ASSERT_TRUE(director().injectTouchBegan({100, 700}));
    director().injectTouchMoved({100, 694});
    director().injectTouchEnded({100, 694});
    EXPECT_FALSE(bar->isSliderOpen());
    EXPECT_TRUE(node("pan_child")->isVisible());
    EXPECT_TRUE(button(GameMyBtn::RAISE)->isVisible());
    EXPECT_FALSE(button(GameMyBtn::CONFIRM)->isVisible());
    EXPECT_EQ(count(ET::NET_FOLLOW_REQ), 0);
}

TEST_F(ActionBarTest, AStackWithinTwoCallsOpensTheSliderAtAllInOnly) {
    open(200, 20, 90, 300); // 2m + R = 200 >= S
    dragRaise(100);
    EXPECT_TRUE(bar->isAllInCoin);
    EXPECT_DOUBLE_EQ(bar->proBarPercent, 100);
    EXPECT_TRUE(bar->button(GameMyBtn::RAISE)->isEnabled()) << "S > m: raise is offered, at all-in only";
    EXPECT_FALSE(std::dynamic_pointer_cast<eng::ui::Widget>(node("img_add_bg"))->isTouchEnabled());
    EXPECT_FALSE(std::dynamic_pointer_cast<eng::ui::Widget>(node("bar_bg"))->isTouchEnabled());
    ASSERT_TRUE(tap(button(GameMyBtn::CONFIRM)));
    EXPECT_EQ(follow(), (nlohmann::json{{"chips", 200}})) << "T - R = S";
}

TEST_F(ActionBarTest, MarksBesideTheTrackFollowTheQuickRaisesAndTheFinger) {
    // Q <= S < 2Q, 2x/3x sets: marks 1 to 3 placed; 3x is close to the pot mark.
    open(250, 20, 40, 70); // 2x 100, 3x 140, pot 150, T 270, min 100: one rate of 1.7 chips per %
    const auto m1 = bar->tipsBar(1), m2 = bar->tipsBar(2), m3 = bar->tipsBar(3), m4 = bar->tipsBar(4);
    for (const auto& m : {m1, m2, m3, m4}) {
        EXPECT_TRUE(m->node()->isVisible());
    }
    EXPECT_FALSE(bar->sliderScale().isShowDamping);
    EXPECT_EQ(m3->label()->getString(), "150");
    EXPECT_EQ(m4->label()->getString(), "270");
    EXPECT_LT(m1->node()->getPositionY(), m2->node()->getPositionY());
    EXPECT_LT(m2->node()->getPositionY(), m3->node()->getPositionY());
    // 3x and pot less than 46 apart: 3x lowered (mode 2), pot raised (mode 1).
    EXPECT_FLOAT_EQ(m2->image()->getPositionY(), -10);
    EXPECT_FLOAT_EQ(m3->image()->getPositionY(), 30);

    // S = Q: only the all-in mark; S < Q: the same.
    open(150, 20, 40, 70);
    EXPECT_FALSE(m1->node()->isVisible());
    EXPECT_FALSE(m3->node()->isVisible());
    EXPECT_TRUE(m4->node()->isVisible());

    // The finger on the right half puts the marks on the left, and the other way round.
    open(2000, 20, 40, 90);
    bar->_resetImgHelpBg(600);
    EXPECT_FLOAT_EQ(m1->image()->getPositionX(), table::BetTipsBar::LEFT_X);
    EXPECT_FLOAT_EQ(m1->line()->getRotation(), 0);
    bar->_resetImgHelpBg(100);
    EXPECT_FLOAT_EQ(m1->image()->getPositionX(), table::BetTipsBar::RIGHT_X);
    EXPECT_FLOAT_EQ(m1->line()->getRotation(), 180);
}

TEST_F(ActionBarTest, TheCountdownEndsWithOneAutomaticActionUnlessATimeBankRequestIsPending) {
    // Facing a bet: the time-out folds, with timeout 1, exactly once.
    open(2000, 20, 40, 90, 0, 5);
    EXPECT_EQ(bar->getRemainTime(), 4);
    run(4.9);
    EXPECT_EQ(count(ET::NET_GIVEUP_REQ), 0);
    run(0.2);
    ASSERT_EQ(count(ET::NET_GIVEUP_REQ), 1);
    EXPECT_EQ(heardTables(ET::NET_GIVEUP_REQ).front(), (nlohmann::json{{"timeout", 1}}));
    EXPECT_FALSE(bar->node()->isVisible());
    run(1);
    EXPECT_EQ(count(ET::NET_GIVEUP_REQ) + count(ET::NET_FOLLOW_REQ), 1);
    // The alarm: below 4, 3, 2 and 1 s of a 5 s turn.
    EXPECT_EQ(platform->vibrations, (std::vector<int>{500, 500, 500, 500}));

    // Checking free: the time-out checks.
    heard.clear();
    open(2000, 20, 0, 60, 0, 3);
    run(3.1);
    ASSERT_EQ(count(ET::NET_FOLLOW_REQ), 1);
    EXPECT_EQ(follow(), (nlohmann::json{{"chips", 0}, {"timeout", 1}}));

    // A pending time-bank request: nothing happens when the time runs out, until the grant restarts it.
    heard.clear();
    platform->vibrations.clear();
    open(2000, 20, 40, 90, 0, 3);
    view->hand.timeOrGiveUp = true;
    run(5);
    EXPECT_EQ(count(ET::NET_GIVEUP_REQ) + count(ET::NET_FOLLOW_REQ), 0);
    EXPECT_TRUE(bar->node()->isVisible());
    view->hand.timeOrGiveUp = false;
    bar->resetRemainTime(10);
    EXPECT_EQ(bar->getRemainTime(), 9);
    platform->vibrations.clear();
    run(9.9);
    EXPECT_EQ(platform->vibrations.size(), 5u) << "the alarm fires again below 9, 4, 3, 2 and 1 s";
    run(0.2);
    EXPECT_EQ(count(ET::NET_GIVEUP_REQ), 1);
}

TEST_F(ActionBarTest, ARebuiltTableStartsTheCountdownWithTheTimeAlreadyGone) {
    open(2000, 20, 40, 90, 12, 17);
    EXPECT_EQ(bar->getRemainTime(), 4);
    // Without a full length the desk's op time less 3 s.
    desk().defaultTime = 15;
    open(2000, 20, 40, 90, 2, 0);
    EXPECT_EQ(bar->getRemainTime(), 9);
    bar->hideMyTurnsBt();
    EXPECT_EQ(bar->getRemainTime(), 0);

    // Turn lengths and grants beyond an int of seconds (server values) count from the largest int and
    // leave the turn running; a later ordinary grant counts as usual.
    constexpr int kLongest = std::numeric_limits<int>::max() - 1;
    open(2000, 20, 40, 90, 0, 1e10);
    EXPECT_EQ(bar->getRemainTime(), kLongest);
    bar->resetRemainTime(5);
    EXPECT_EQ(bar->getRemainTime(), 4);
    bar->resetRemainTime(1e12);
    EXPECT_EQ(bar->getRemainTime(), kLongest);
    run(2);
    EXPECT_EQ(count(ET::NET_GIVEUP_REQ) + count(ET::NET_FOLLOW_REQ), 0);
    EXPECT_TRUE(bar->node()->isVisible());
}

TEST_F(ActionBarTest, FoldWhenCheckingIsFreeWarnsOnceABettingRound) {
    desk().confirm_fold_flag = 1;
    open(2000, 20, 0, 60);
    ASSERT_TRUE(tap(button(GameMyBtn::FOLD)));
    EXPECT_EQ(count(ET::NET_GIVEUP_REQ), 0);
    ASSERT_EQ(count(ET::GLOBAL_TOAST), 1);
    EXPECT_EQ(heardTables(ET::GLOBAL_TOAST).front()["txt"], GameTxt::text("tip_give_up_card"));
    EXPECT_TRUE(view->hand.isTip);
    EXPECT_TRUE(bar->node()->isVisible()) << "the bar stays open";
    ASSERT_TRUE(tap(button(GameMyBtn::FOLD)));
    ASSERT_EQ(count(ET::NET_GIVEUP_REQ), 1);
    EXPECT_TRUE(heardTables(ET::NET_GIVEUP_REQ).front().is_null()) << "no payload";
    EXPECT_FALSE(view->hand.isTip);

    // Facing a bet there is no warning.
    heard.clear();
    open(2000, 20, 40, 90);
    ASSERT_TRUE(tap(button(GameMyBtn::FOLD)));
    EXPECT_EQ(count(ET::NET_GIVEUP_REQ), 1);
    EXPECT_EQ(count(ET::GLOBAL_TOAST), 0);
}

TEST_F(ActionBarTest, TheFoldWarningsStatisticAnswerReachesTheModelThroughTheHost) {
    int ret = 0;
    startNet([this, &ret](const ferry::Frame& req) -> std::vector<ferry::Frame> {
        if (req.cmd != CMD::CMD_STAT_POP_CONFIRM_FOLD_REQ) {
            return {};
        }
        ferry::Frame answer{req.cmd, req.seq, ret, 0, ""};
        if (ret == 0) {
            answer.body = serialized("StatPopConfirmFoldRsp", {{"confirm_fold_flag", 0}});
        }
        return {answer};
    });
    Cache::instance().Config->_errorMsg[2099] = "statistic refused";
    desk().confirm_fold_flag = 1;
    open(2000, 20, 0, 60);
    ASSERT_TRUE(tap(button(GameMyBtn::FOLD)));
    ASSERT_TRUE(pumpIo([&] { return host->count("setConfirmFoldFlag") == 1; }));
    EXPECT_EQ(host->last("setConfirmFoldFlag").args["flag"], 0);
    EXPECT_EQ(server->waitFrames(1).front().cmd, static_cast<uint32_t>(CMD::CMD_STAT_POP_CONFIRM_FOLD_REQ));

    // The next street warns again; a refused statistic only shows its configured text.
    ret = 2099;
    view->hand.isTip = false;
    ASSERT_TRUE(tap(button(GameMyBtn::FOLD)));
    ASSERT_TRUE(pumpIo([&] { return count(ET::GLOBAL_TOAST) == 3; }));
    EXPECT_EQ(heardTables(ET::GLOBAL_TOAST).back()["txt"], "statistic refused");
    EXPECT_EQ(host->count("setConfirmFoldFlag"), 1);
    EXPECT_TRUE(view->hand.isTip) << "the warning was shown all the same";
    EXPECT_EQ(count(ET::NET_GIVEUP_REQ), 0);
}

TEST_F(ActionBarTest, ThePotRatioText) {
    desk().total_chips = 0;
    EXPECT_EQ(bar->getRateByBetNum(50), "<1/2");
    desk().total_chips = 100;
    EXPECT_EQ(bar->getRateByBetNum(std::nullopt), "");
    const std::pair<int64_t, std::vector<std::string>> rows[] = {
        {40, {"<", "1/2"}}, {50, {"", "1/2"}}, {150, {"<", "2"}}, {200, {"", "2"}}, {900, {">", "8"}}};
    for (const auto& [amount, parts] : rows) {
        EXPECT_EQ(bar->getRateByBetNum(amount), GameTxt::format("rate_pot", parts)) << amount;
    }
    // A ratio beyond 64 bits of whole pots is above 8 as well.
    desk().total_chips = 1;
    EXPECT_EQ(bar->getRateByBetNum(kMost), GameTxt::format("rate_pot", {">", "8"}));
}

TEST_F(ActionBarTest, TheBarAndItsSliderMatchTheirGoldenPictures) {
    auto felt = eng::Sprite::create(GameRes::path("game_bg_portrait"));
    felt->setAnchorPoint({0, 0});
    view->addChild(felt, -1);
    open(2000, 20, 40, 90);
    golden::expectMatches(scene, "tests/src/game/golden/action_bar.png", "action_bar", 375, 667);
    dragRaise(200);
    golden::expectMatches(scene, "tests/src/game/golden/action_bar_slider.png", "action_bar_slider", 375,
                          667);
}

} // namespace
