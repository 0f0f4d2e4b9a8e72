// The player's controls on the real table: the table controller opens the action bar for the own turn
// (the seat's turn event), and each of its buttons, and the time-bank button beside it, is pressed
// with an injected tap at its on-screen point: the request reaches the scripted server. The table
// with the bar open against its golden picture.
#include "TableViewFixture.h"
#include "support/GameViewProbe.h"
#include "support/SceneQuery.h"

#include "modules/game/components/button/BetButton.h"
#include "modules/game/components/button/CBoxButton.h"
#include "modules/game/components/button/CallTime.h"
#include "modules/game/components/button/GameMyBtn.h"
#include "modules/game/components/button/GameOtherBtn.h"
#include "modules/game/components/user/MySelfUser.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using table::GameMyBtn;
using tablefixture::kMe;

namespace {

class ActionBarOnTableTest : public TableViewFixture {
protected:
    // A hand under way, the player's turn next: a call of 20 into a pot of 60.
    void handRunning(int64_t next = kMe) {
        enter({user(kMe, 0, 1030, 980), user(2001, 1, 1030, 500), user(2002, 2, 1030, 500)},
              {{"status", 1},
               {"next_uin", next},
               {"total_chips", 60},
               {"is_call_time", 1},
               {"call_time", 20},
               {"play_info",
                {{"cards", {48, 45}},
                 {"min_bet", 20},
                 {"max_bet", 980},
                 {"round_chips", 0},
                 {"status", 1030}}}});
    }
    // The own seat's turn countdown starts: the controller opens the bar.
    void ownTurn() {
        ko::event().dispatchEvent(ET::GAME_CHANGE_BUTTON_STATUS,
                                  nlohmann::json{{"uin", kMe}, {"time", 0}, {"totalTime", 17}});
    }
    std::shared_ptr<eng::Node> button(int slot) { return probe(view()).m_panBtnBet()->button(slot)->node(); }
};

TEST_F(ActionBarOnTableTest, EveryButtonOfTheOpenBarIsPressedAtItsPointOnTheTable) {
    handRunning();
    struct Row {
        const char* what;
        int slot;
        int cmd;
        nlohmann::json body;
    };
    const Row rows[] = {
        {"call", GameMyBtn::CALL, CMD::FOLLOW, {{"chips", 20}}},
        {"quick raise 1 (2x)", GameMyBtn::QUICK_1, CMD::FOLLOW, {{"chips", 40}}},
        {"quick raise 3 (pot)", GameMyBtn::QUICK_3, CMD::FOLLOW, {{"chips", 100}}},
        {"fold", GameMyBtn::FOLD, CMD::GIVEUP, nullptr},
    };
    std::map<int, size_t> sent;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ownTurn();
        ASSERT_TRUE(view()->hand.isMyselfOperator) << "the bar opened for the own turn";
        ASSERT_TRUE(eng::Director::getInstance()->injectTap(support::centreOf(button(row.slot))));
        ASSERT_TRUE(waitRequests(row.cmd, ++sent[row.cmd]));
        const auto body = requests(row.cmd).back();
        if (row.body.is_object()) {
            for (const auto& [key, value] : row.body.items()) {
                EXPECT_EQ(body.value(key, nlohmann::json()), value) << key;
            }
        }
        EXPECT_FALSE(view()->hand.isMyselfOperator);
    }

    // The time-bank button beside the open bar takes its own touch.
    ownTurn();
    ASSERT_NE(view()->_CallTime, nullptr);
    ASSERT_TRUE(view()->_CallTime->isVisible());
    ASSERT_TRUE(eng::Director::getInstance()->injectTap(support::centreOf(view()->_CallTime->button())));
    ASSERT_TRUE(waitRequests(CMD::CMD_USER_CALL_TIME, 1));
    EXPECT_TRUE(view()->hand.isMyselfOperator) << "the bar stays open";
    EXPECT_TRUE(view()->hand.timeOrGiveUp);
}

TEST_F(ActionBarOnTableTest, TheRaiseSliderIsDraggedAndConfirmedOnTheTable) {
    handRunning();
    ownTurn();
    const eng::Vec2 start = support::centreOf(button(GameMyBtn::RAISE));
    auto* director = eng::Director::getInstance();
    ASSERT_TRUE(director->injectTouchBegan(start));
    director->injectTouchMoved({start.x, start.y + 240});
    director->injectTouchEnded({start.x, start.y + 240});
    const int64_t total = probe(view()).m_panBtnBet()->_getBetNum();
    EXPECT_GT(total, 40);
    ASSERT_TRUE(button(GameMyBtn::CONFIRM)->isVisibleInTree());
    ASSERT_TRUE(director->injectTap(support::centreOf(button(GameMyBtn::CONFIRM))));
    ASSERT_TRUE(waitRequests(CMD::FOLLOW, 1));
    EXPECT_EQ(requests(CMD::FOLLOW).back().value("chips", nlohmann::json()), total);
}

TEST_F(ActionBarOnTableTest, ABoxTickedDuringAnotherTurnActsHalfASecondIntoTheOwnTurn) {
    handRunning(2001);
    desk().op_active = 1; // the server says the player still has to act in this round
    ko::event().dispatchEvent(ET::GAME_CHANGE_BUTTON_STATUS,
                              nlohmann::json{{"uin", 2001}, {"time", 0}, {"totalTime", 17}});
    ASSERT_NE(probe(view()).panOtherButton(), nullptr);
    ASSERT_TRUE(probe(view()).panOtherButton()->node()->isVisibleInTree());
    const auto call = probe(view()).panOtherButton()->box(2);
    ASSERT_TRUE(eng::Director::getInstance()->injectTap(support::centreOf(call->node())));
    ASSERT_TRUE(call->isMark());
    // The picture of the table with the boxes, box 2 ticked.
    expectGolden("pre_action_boxes_on_table");

    desk().next_uin = kMe;
    ownTurn();
    EXPECT_FALSE(view()->hand.isMyselfOperator) << "a ticked box: no action bar";
    step(0.4);
    EXPECT_TRUE(requests(CMD::FOLLOW).empty());
    step(0.2);
    ASSERT_TRUE(waitRequests(CMD::FOLLOW, 1));
    EXPECT_EQ(requests(CMD::FOLLOW).back().value("chips", nlohmann::json()), 20);
    EXPECT_FALSE(call->isMark()) << "the tick is used up";
}

// Each pre-action box through the controller, as rows: the call when the box is ticked during
// another player's turn, the call the own turn comes with, a change of the call within the half
// second after it, and what is sent then (or the bar that opens instead).
TEST_F(ActionBarOnTableTest, ATickedBoxSendsItsActionWithTheCallOfTheTurn) {
    struct Row {
        const char* what;
        int box;
        int64_t callWhenTicked, callAtTurn, callAfterTurn;
        int cmd; // 0: nothing is sent and the bar opens
        std::optional<int64_t> chips;
    };
    const Row rows[] = {
        {"box 1 with nothing to call: a check", 1, 0, 0, 0, CMD::FOLLOW, 0},
        {"box 1 facing a bet: a fold", 1, 20, 20, 20, CMD::GIVEUP, std::nullopt},
        {"box 3: a check", 3, 0, 0, 0, CMD::FOLLOW, 0},
        {"box 2 and the call raised just before the turn: no call", 2, 20, 60, 60, 0, std::nullopt},
        {"box 2 and the call changed after the turn: the turn's call", 2, 20, 20, 60, CMD::FOLLOW, 20},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        handRunning(2001);
        desk().op_active = 1;
        desk().play_info.min_bet = r.callWhenTicked;
        ko::event().dispatchEvent(ET::GAME_CHANGE_BUTTON_STATUS,
                                  nlohmann::json{{"uin", 2001}, {"time", 0}, {"totalTime", 17}});
        const auto box = probe(view()).panOtherButton()->box(r.box);
        ASSERT_TRUE(eng::Director::getInstance()->injectTap(support::centreOf(box->node())));
        ASSERT_TRUE(box->isMark());
        const auto follows = requests(CMD::FOLLOW).size(), folds = requests(CMD::GIVEUP).size();
        desk().play_info.min_bet = r.callAtTurn;
        desk().next_uin = kMe;
        ownTurn();
        step(0.2);
        desk().play_info.min_bet = r.callAfterTurn;
        step(0.4);
        ASSERT_TRUE(settle());
        EXPECT_EQ(requests(CMD::FOLLOW).size() - follows, r.cmd == CMD::FOLLOW ? 1u : 0u);
        EXPECT_EQ(requests(CMD::GIVEUP).size() - folds, r.cmd == CMD::GIVEUP ? 1u : 0u);
        if (r.cmd == CMD::FOLLOW && requests(CMD::FOLLOW).size() > follows) {
            EXPECT_EQ(requests(CMD::FOLLOW).back().value("chips", nlohmann::json()), *r.chips);
        }
        EXPECT_EQ(view()->hand.isMyselfOperator, r.cmd == 0) << "the bar only when nothing was sent";
    }
}

// A quick raise of the big blind facing a raise: the amount is a total for the round, so the chips
// already in front (the blind) are taken off what is sent. Blinds 1/2, a raise to 6: the call is 4,
// 2x = 2 x 4 + 2 = 10 sends 8; the pot 9 + 2 x 4 = 17 sends 15.
TEST_F(ActionBarOnTableTest, AQuickRaiseSendsItsTotalLessTheChipsInFront) {
    const struct {
        const char* what;
        int slot;
        int64_t chips;
    } rows[] = {{"2x", GameMyBtn::QUICK_1, 8}, {"pot", GameMyBtn::QUICK_3, 15}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        enter({user(kMe, 0, 1030, 198), user(2001, 1, 1030, 494), user(2002, 2, 1030, 500)},
              {{"status", 1},
               {"next_uin", kMe},
               {"total_chips", 9},
               {"play_info",
                {{"cards", {48, 45}},
                 {"min_bet", 4},
                 {"max_bet", 198},
                 {"round_chips", 2},
                 {"status", 1030}}}});
        view()->myself->updateChipToNumber(2); // the big blind in front of the own seat
        const auto sent = requests(CMD::FOLLOW).size();
        ownTurn();
        ASSERT_TRUE(view()->hand.isMyselfOperator);
        ASSERT_TRUE(eng::Director::getInstance()->injectTap(support::centreOf(button(r.slot))));
        ASSERT_TRUE(waitRequests(CMD::FOLLOW, sent + 1));
        EXPECT_EQ(requests(CMD::FOLLOW).back().value("chips", nlohmann::json()), r.chips);
    }
}

// The raise is bounded by what the server says the player may add now (`max_bet`), not by the stack.
// The server's fold of a third player during the own turn (he left the desk) leaves only a player
// who is all in: the fold push brings max_bet = the call, and raising is over. A server that allows
// more than the call but less than the stack tops the slider at that amount.
TEST_F(ActionBarOnTableTest, TheRaiseStaysWithinTheMostTheServerLetsThePlayerAdd) {
    const struct {
        const char* what;
        int64_t maxBet;
        bool raise;
    } rows[] = {{"only the call is left", 20, false}, {"the server allows 300 of the 980", 300, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        handRunning();
        ownTurn();
        ASSERT_TRUE(probe(view()).m_panBtnBet()->button(GameMyBtn::RAISE)->isEnabled());
        push(ET::NET_GIVEUP_RESPONSE_EVT, CMD::GIVEUP_RESPONSE_EVT, "EvtUserGiveUp",
             {{"op_uin", 2002},
              {"next_uin", kMe},
              {"total_chips", 60},
              {"op_user", {{"uin", 2002}, {"status", 1050}, {"chips", 500}}},
              {"play_info",
               {{"cards", {48, 45}},
                {"min_bet", 20},
                {"max_bet", r.maxBet},
                {"round_chips", 0},
                {"status", 1030}}}});
        ASSERT_TRUE(view()->hand.isMyselfOperator) << "the turn is still the player's";
        const auto bar = probe(view()).m_panBtnBet();
        EXPECT_EQ(bar->button(GameMyBtn::RAISE)->isEnabled(), r.raise);
        const auto sent = requests(CMD::FOLLOW).size();
        if (r.raise) {
            // The slider at its top: the most the server allows, sent whole.
            const eng::Vec2 start = support::centreOf(button(GameMyBtn::RAISE));
            auto* director = eng::Director::getInstance();
            ASSERT_TRUE(director->injectTouchBegan(start));
            director->injectTouchMoved({start.x, start.y + 600});
            director->injectTouchEnded({start.x, start.y + 600});
            EXPECT_EQ(bar->_getBetNum(), r.maxBet);
            ASSERT_TRUE(director->injectTap(support::centreOf(button(GameMyBtn::CONFIRM))));
            ASSERT_TRUE(waitRequests(CMD::FOLLOW, sent + 1));
            EXPECT_EQ(requests(CMD::FOLLOW).back().value("chips", nlohmann::json()), r.maxBet);
        } else {
            ASSERT_TRUE(eng::Director::getInstance()->injectTap(support::centreOf(button(GameMyBtn::RAISE))));
            EXPECT_FALSE(bar->isSliderOpen()) << "a disabled raise opens no slider";
            ASSERT_TRUE(eng::Director::getInstance()->injectTap(support::centreOf(button(GameMyBtn::CALL))));
            ASSERT_TRUE(waitRequests(CMD::FOLLOW, sent + 1));
            EXPECT_EQ(requests(CMD::FOLLOW).back().value("chips", nlohmann::json()), 20) << "the call";
        }
    }
}

TEST_F(ActionBarOnTableTest, TheTableWithTheBarOpenMatchesItsGoldenPicture) {
    handRunning();
    ownTurn();
    step(0.5); // the countdown under way
    expectGolden("action_bar_on_table");
}

} // namespace
