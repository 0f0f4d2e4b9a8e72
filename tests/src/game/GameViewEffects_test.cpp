// The table view's spotlight, waiting label, insurance notices, claim notices and time-bank button on
// a bare view with the clock stepped by hand.
#include "ViewRestFixture.h"

#include "cache/Config.h"
#include "core/ET.h"
#include "modules/game/components/button/CallTime.h"
#include "res/GameTxt.h"
#include "res/config/GameStatus.h"

#include <gtest/gtest.h>

#include <cmath>

using nlohmann::json;

namespace {

// The fixture turns three events into strings and keeps them in `events` in the order they were
// sent, so a test can compare a whole sequence, repeats and order included. Its helpers put a seat
// at a chosen angle and write the own player straight into the desk model.
class GameViewEffectsTest : public ViewRestFixture {
protected:
    void SetUp() override {
        ViewRestFixture::SetUp();
        Cache::instance().user->data["uin"] = kMe;
        for (int id : {ET::SHOW_RISKCONTROLE_LAYER, ET::REMOVE_RISKCONTROLE_LAYER, ET::GLOBAL_TOAST}) {
            // The id is captured by value because the loop variable is gone by the time an event
            // arrives. A payload that is no json gives a null pointer, and then, as with an empty
            // one, only the event's name is recorded.
            ko::event().addEvent(id, [this, id](const std::any& p) {
                const auto* t = std::any_cast<json>(&p);
                events.push_back(std::string(ET::nameOf(id)) + (t && !t->empty() ? " " + t->dump() : ""));
            });
        }
    }
    // A seat whose centre lies `degrees` clockwise from the screen centre's right, 200 points away.
    std::shared_ptr<table::User> seatAt(double degrees, int64_t uin) {
        const double r = degrees * M_PI / 180;
        const eng::Vec2 centre{win().width / 2, win().height / 2};
        // The sine is subtracted because y grows upwards here while the angle runs clockwise: 90
        // degrees gives a seat 200 points straight below the centre.
        auto s = seat(3, {centre.x + static_cast<float>(200 * std::cos(r)),
                          centre.y - static_cast<float>(200 * std::sin(r))});
        s->uin = uin;
        return s;
    }
    // The list is replaced, not extended, so repeated calls with another status leave one entry
    // for the own player.
    void seatMe(int64_t status) {
        DeskUser me;
        me.uin = kMe;
        me.seatid = 0;
        me.status = status;
        desk()._user[kMe] = me;
        desk()._currentList = {kMe};
    }
    std::vector<std::string> events;
};

} // namespace

TEST_F(GameViewEffectsTest, TheSpotlightAlwaysTurnsClockwiseAndAFullTurnForTheSameAngle) {
    // The light ends at the seat's angle plus as many full turns as keep it going forward: 350 to
    // 10 ends at 370, and 90 to 90 at 450. The start of -90 counts as 270, the same direction, so
    // a seat at 0 gives 360 and not 0.
    const struct {
        float from;
        double seat;
        float end; // the rotation after the turn
    } rows[] = {{350, 10, 370}, {10, 350, 350}, {90, 90, 450}, {-90, 0, 360}};
    for (const auto& row : rows) {
        const auto light = view->getForcusLight();
        ASSERT_EQ(light, view->getForcusLight()) << "made once";
        light->setRotation(row.from);
        view->setForcusLightAngle(seatAt(row.seat, 2001));
        EXPECT_TRUE(light->isVisible());
        // The first step stops halfway through the turn and the second brings the sum to 0.51 s,
        // just past its end.
        run(0.25);
        EXPECT_NE(light->getRotation(), row.end) << "it turns over 0.5 s";
        run(0.26);
        EXPECT_NEAR(light->getRotation(), row.end, 0.01) << row.from << " to " << row.seat;
        EXPECT_TRUE(light->isVisible());
    }
    // The anchor is the middle of the left edge, so the rotation swings the light about that end
    // and not about its own centre.
    EXPECT_EQ(view->getForcusLight()->getAnchorPoint(), eng::Vec2(0, 0.5f));
    EXPECT_EQ(view->getForcusLight()->getOpacity(), 10);
    view->hideForcusLight();
    EXPECT_FALSE(view->getForcusLight()->isVisible());
    // A null seat is accepted and must not bring a hidden light back.
    view->setForcusLightAngle(nullptr);
    EXPECT_FALSE(view->getForcusLight()->isVisible());
}

TEST_F(GameViewEffectsTest, TheSpotlightNeverRestsOnTheOwnSeat) {
    // The player to act and the seat's uin are both the own player here. The light still makes its
    // turn of 0.5 s and is hidden only when it gets there.
    desk().next_uin = kMe;
    const auto light = view->getForcusLight();
    view->setForcusLightAngle(seatAt(90, kMe));
    EXPECT_TRUE(light->isVisible());
    run(0.51);
    EXPECT_FALSE(light->isVisible());
}

TEST_F(GameViewEffectsTest, TheWaitingLabelWithAndWithoutItsAnimation) {
    view->showWaitStartGame();
    const auto label = view->getChildByTag(GameView::WAIT_ANIMATION_TAG);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getLocalZOrder(), GameView::WAITZ);
    view->showWaitStartGame();
    EXPECT_NE(view->getChildByTag(GameView::WAIT_ANIMATION_TAG), label) << "one label, made anew";
    // With true the call takes away the label that is up and puts none in its place.
    view->showWaitStartGame(true);
    EXPECT_FALSE(view->getChildByTag(GameView::WAIT_ANIMATION_TAG));
    view->showWaitStartGame();
    view->hideWaitStartGame();
    EXPECT_FALSE(view->getChildByTag(GameView::WAIT_ANIMATION_TAG));
}

TEST_F(GameViewEffectsTest, InsuranceNoticeOrTheDealOnToast) {
    // No insurance information is on the desk yet, so the toast is expected. Once `bought` is 1
    // the tips panel of type 2 opens instead; either way the panel that was open is removed first.
    view->notifyInsurance();
    EXPECT_EQ(events, (std::vector<std::string>{"REMOVE_RISKCONTROLE_LAYER",
                                                "GLOBAL_TOAST {\"txt\":\"" +
                                                    GameTxt::text("risk_userchosefapai") + "\"}"}));
    events.clear();
    desk().buyInsuranceInfo = DeskBuyInsuranceInfo{};
    desk().buyInsuranceInfo->bought = 1;
    view->notifyInsurance();
    EXPECT_EQ(events, (std::vector<std::string>{"REMOVE_RISKCONTROLE_LAYER",
                                                R"(SHOW_RISKCONTROLE_LAYER {"name":"riskTips","type":2})"}));
}

TEST_F(GameViewEffectsTest, ClaimNoticesOpenAtOnceAndTheLastStaysUp) {
    EXPECT_EQ(view->showCoinActions(), 0) << "no claims";
    events.clear();
    // The amounts differ by claim so that the notice can be told by its numbers: the third has
    // gold 300 and deduction 3.
    for (int i = 1; i <= 3; ++i) {
        DeskClaim c;
        c.uin = 2000 + i;
        c.claim_gold = 100 * i;
        c.insurance_round = 3;
        c.deduct_gold = i;
        c.pot_chips = 900;
        desk().claim_list.push_back(c);
    }
    // The result is the time of the last payout: the first comes at 1 s and each further one 2 s
    // later, so three claims give 1 + 2 + 2 = 5.
    EXPECT_EQ(view->showCoinActions(), 5) << "payouts at 1, 3 and 5 s";
    std::vector<std::string> shown;
    for (const auto& e : events) {
        // rfind with position 0 matches only at the start of the string, which leaves out the
        // REMOVE events sent in between.
        if (e.rfind("SHOW", 0) == 0) {
            shown.push_back(e);
        }
    }
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2],
              R"(SHOW_RISKCONTROLE_LAYER {"deductgold":3,"gold":300,"insurancetype":3,"name":"riskTips",)"
              R"("potchips":900,"type":3})");
    EXPECT_EQ(events.back(), shown[2]) << "each notice closes the one before: the last one stays";

    // The settlement asks again for the same claims: the timing stays and the notices open again,
    // the last one staying up (the payouts are not repeated: GameViewTableRestTest).
    const auto first = events;
    events.clear();
    EXPECT_EQ(view->showCoinActions(), 5);
    EXPECT_EQ(events, first);
    // The claims are still on the desk, so the 0 and the silence come from `noanimation` alone.
    ChainStep quiet;
    quiet.noanimation = true;
    events.clear();
    EXPECT_EQ(view->showCoinActions(quiet), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(GameViewEffectsTest, TheTimeBankButtonShowsByItsRule) {
    Cache::instance().Config->_roomList[10009] = RoomInfo{};
    desk().roomid = 10009;
    view->initCallTime();
    ASSERT_TRUE(view->_CallTime);
    // The button needs the own turn, the desk's option and a player who is not standing. A count
    // of 3 hides it only together with `call_time_using` 1: the second row is hidden, while the
    // third (not using) and the fourth (count 2) are shown.
    const struct {
        int64_t status, isCallTime;
        bool operating;
        int64_t using_, count;
        bool shown;
    } rows[] = {
        {UserStatus::USER_STATE_INGAME, 1, true, 0, 0, true},
        {UserStatus::USER_STATE_INGAME, 1, true, 1, 3, false},
        {UserStatus::USER_STATE_INGAME, 1, true, 0, 3, true},
        {UserStatus::USER_STATE_INGAME, 1, true, 1, 2, true},
        {UserStatus::USER_STATE_INGAME, 0, true, 0, 0, false},
        {UserStatus::USER_STATE_INGAME, 1, false, 0, 0, false},
        {UserStatus::USER_STATE_STAND, 1, true, 0, 0, false},
        {UserStatus::USER_STATE_READY, 1, true, 0, 0, true},
    };
    // Every input of the rule is written anew for each row, so no row leans on the one before it.
    for (const auto& r : rows) {
        seatMe(r.status);
        desk().is_call_time = r.isCallTime;
        desk().play_info.call_time_using = r.using_;
        desk().play_info.call_time_count = r.count;
        view->hand.isMyselfOperator = r.operating;
        view->updateCallTimeStatus();
        EXPECT_EQ(view->_CallTime->isVisible(), r.shown)
            << r.status << " " << r.isCallTime << " " << r.operating << " " << r.using_ << " " << r.count;
    }

    // A used time bank: the own count goes to the model through the host, the pending request ends.
    view->hand.timeOrGiveUp = true;
    // The last row left the button shown, so its disappearance below is the work of this call.
    view->updateCallTimeWithUsed(kMe, -4, 3);
    EXPECT_EQ(host->last("setMyCallTimeCount").args["count"], 3);
    EXPECT_FALSE(view->_CallTime->isVisible()) << "three uses hide it";
    EXPECT_FALSE(view->hand.timeOrGiveUp);
    view->hand.timeOrGiveUp = true;
    view->updateCallTimeWithUsed(2001, 10, 1);
    EXPECT_FALSE(view->hand.timeOrGiveUp) << "any player's use ends the wait";
    // The count is still 1 from the own use: the other player's use ended the wait but did not
    // touch the own count.
    EXPECT_EQ(host->count("setMyCallTimeCount"), 1);
}
