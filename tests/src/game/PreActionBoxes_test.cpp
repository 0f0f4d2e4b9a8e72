// The pre-action boxes over a layout like the table's "other_button": ticked with injected taps,
// refreshed against a changing call amount, shown and hidden by the turn's flags.
#include "ControlsFixture.h"
#include "support/GameViewProbe.h"

#include "modules/game/components/button/CBoxButton.h"
#include "modules/game/components/button/GameOtherBtn.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using table::GameOtherBtn;

namespace {

// Just the second box carries an "lbl_num" label, so it is the one whose amount the tests can
// read.
constexpr const char* kBoxes = R"({"version": 1, "root": {"type": "Panel", "name": "other_button",
  "position": [0, 232], "size": [750, 72], "children": [
  {"type": "Button", "name": "bnt_other_1", "position": [170, 36], "normal": "game/box/btn_bet_5.png"},
  {"type": "Button", "name": "bnt_other_2", "position": [375, 36], "normal": "game/box/btn_bet_6.png",
   "children": [{"type": "Text", "name": "lbl_num", "position": [150, 32], "fontSize": 20}]},
  {"type": "Button", "name": "bnt_other_3", "position": [580, 36], "normal": "game/box/btn_bet_8.png"}]}})";

class PreActionBoxesTest : public ControlsFixture {
protected:
    // The base set-up has to run first, because the view it provides is used right below. The
    // boxes are then built over the loaded node and handed to the view through the probe, so the
    // view and the test share one object.
    void SetUp() override {
        ControlsFixture::SetUp();
        auto node = eng::ui::LayoutLoader::loadFromString(kBoxes, "boxes");
        // A layout that fails to parse ends the set-up here, before a null node could reach the
        // view.
        ASSERT_NE(node, nullptr);
        view->addChild(node);
        boxes = std::make_shared<GameOtherBtn>(node, view);
        probe(view).panOtherButton() = boxes;
        // With this flag true a refresh shows the boxes on other players' turns; the visibility
        // test turns it off to see them hidden.
        view->hand.isOperatedCurrentRound = true;
        view->game_info_panel = eng::Node::create();
        view->addChild(view->game_info_panel);
    }
    // The amount to call is the one argument the tests vary; the rest stay fixed.
    void refresh(int64_t m) { boxes->updateOtherButton(m, 100000, 0, nullptr); }
    std::shared_ptr<eng::Node> node(int i) { return boxes->box(i)->node(); }
    bool ticked(int i) { return boxes->box(i)->isMark(); }
    // Reads the label whether or not its box is visible, and gives an empty string for a box
    // without one. The visibility test relies on this to see the last amount written while the
    // panel is hidden.
    std::string shown(int i) {
        auto label = eng::ui::Widget::seekAs<eng::ui::Text>(node(i), "lbl_num");
        return label ? label->getString() : "";
    }

    std::shared_ptr<GameOtherBtn> boxes;
};

TEST_F(PreActionBoxesTest, MadeHiddenAndUntickedThenShownForOtherPlayersTurns) {
    EXPECT_FALSE(boxes->node()->isVisible());
    EXPECT_EQ(boxes->getOnlyCBoxButton(), std::nullopt);
    refresh(0);
    EXPECT_TRUE(boxes->node()->isVisible());
    EXPECT_TRUE(node(1)->isVisible());
    // Boxes 2 and 3 swap on the amount: at 0 there is nothing to call, so box 3 shows; at 40 box 2
    // takes its place.
    EXPECT_FALSE(node(2)->isVisible()) << "no call to make";
    EXPECT_TRUE(node(3)->isVisible());
    refresh(40);
    EXPECT_TRUE(node(2)->isVisible());
    EXPECT_FALSE(node(3)->isVisible()) << "no free check";
    EXPECT_EQ(shown(2), "40");
}

TEST_F(PreActionBoxesTest, TicksAreExclusiveAndFollowTheCallAmount) {
    refresh(100);
    ASSERT_TRUE(tap(node(2)));
    EXPECT_EQ(boxes->getOnlyCBoxButton(), 2);
    // The tick is drawn by exchanging the button's normal image for the "_sel" one, so the image
    // is checked as well as the flag.
    auto image = std::dynamic_pointer_cast<eng::ui::Button>(node(2))->getNormalImage();
    EXPECT_EQ(image, GameRes::path("btn_bet_6_sel"));
    // The same call again keeps the tick; a raise to 300 unticks it and shows 300.
    refresh(100);
    EXPECT_TRUE(ticked(2));
    refresh(300);
    EXPECT_FALSE(ticked(2));
    EXPECT_EQ(shown(2), "300");

    // Ticking box 3 while box 1 is ticked leaves only box 3.
    refresh(0);
    ASSERT_TRUE(tap(node(1)));
    ASSERT_TRUE(tap(node(3)));
    EXPECT_FALSE(ticked(1));
    EXPECT_EQ(boxes->getOnlyCBoxButton(), 3);
    // Somebody bets: box 3 is unticked and hidden, box 2 shows the amount, unticked.
    refresh(50);
    EXPECT_FALSE(ticked(3));
    EXPECT_FALSE(node(3)->isVisible());
    EXPECT_TRUE(node(2)->isVisible());
    EXPECT_FALSE(ticked(2));
    EXPECT_EQ(boxes->getOnlyCBoxButton(), std::nullopt);

    // Box 1 survives any bet; a second tap unticks it.
    ASSERT_TRUE(tap(node(1)));
    // The amount goes from 50 to 500, a change that would untick box 2, but box 1 does not depend
    // on it.
    refresh(500);
    EXPECT_EQ(boxes->getOnlyCBoxButton(), 1);
    ASSERT_TRUE(tap(node(1)));
    EXPECT_EQ(boxes->getOnlyCBoxButton(), std::nullopt);
}

TEST_F(PreActionBoxesTest, VisibilityFollowsTheRoundTheServersOneShotFlagAndTheOwnTurn) {
    view->hand.isOperatedCurrentRound = false;
    refresh(0);
    EXPECT_FALSE(boxes->node()->isVisible()) << "the player has acted in this round";
    // The baseline for the count of 1 below: a refresh without the flag must not ask the host to
    // clear it.
    EXPECT_EQ(host->count("clearOpActive"), 0);

    // The flag shows the boxes although isOperatedCurrentRound is still false, so it outranks the
    // round check.
    desk().op_active = 1;
    refresh(0);
    EXPECT_TRUE(boxes->node()->isVisible());
    EXPECT_EQ(host->count("clearOpActive"), 1) << "shown once, then reset through the host";

    // The own turn: hidden, but the tick stays for the controller to read.
    view->hand.isOperatedCurrentRound = true;
    // Cleared by hand so that the next refresh is decided by whose turn it is and not by the flag.
    desk().op_active = 0;
    // The tap has to come before the turn passes to kMe, while the boxes are still visible from
    // the last refresh.
    ASSERT_TRUE(tap(node(1)));
    desk().next_uin = kMe;
    refresh(0);
    EXPECT_FALSE(boxes->node()->isVisible());
    EXPECT_EQ(boxes->getOnlyCBoxButton(), 1);

    // While the action bar is open a refresh changes nothing.
    desk().next_uin = 2002;
    view->hand.isMyselfOperator = true;
    refresh(700);
    EXPECT_FALSE(boxes->node()->isVisible());
    // The amount 0 was written by refresh(0) even though box 2 was hidden then; 700 never reached
    // the label.
    EXPECT_EQ(shown(2), "0") << "still the amount of the last refresh";
}

TEST_F(PreActionBoxesTest, HidingAndDisablingUntick) {
    refresh(20);
    ASSERT_TRUE(tap(node(2)));
    // Unlike the hiding on the player's own turn, this call drops the tick along with the panel.
    boxes->hideOtherTurnsButton();
    EXPECT_FALSE(boxes->node()->isVisible());
    EXPECT_EQ(boxes->getOnlyCBoxButton(), std::nullopt);

    boxes->showOtherTurnsButton();
    ASSERT_TRUE(tap(node(1)));
    // Disabling a ticked box clears its tick and darkens it, so a refused box cannot remain the
    // chosen one.
    boxes->box(1)->setEnable(false);
    EXPECT_FALSE(ticked(1));
    EXPECT_EQ(node(1)->getColor(), (eng::Color3B{75, 75, 75}));
    EXPECT_FALSE(tap(node(1))) << "a disabled box refuses touches";
    EXPECT_FALSE(ticked(1));
    // Enabling restores the colour but not the tick; it takes a new tap to set it.
    boxes->box(1)->setEnable(true);
    EXPECT_EQ(node(1)->getColor(), (eng::Color3B{255, 255, 255}));
    EXPECT_TRUE(tap(node(1)));
    EXPECT_TRUE(ticked(1));
}

} // namespace
