// The table controller with its view, the network client and a scripted server on 127.0.0.1
// (TableFixture): which events it holds when, the enter retries, the exit paths, the fingerprint
// judge, seat keeping and buy-in answers, the all-in relay's delayed step, the desk clock, chat and
// voice. The clocks are stepped by hand.
#include "TableFixture.h"
#include "TableViewFixture.h"
#include "support/GameViewProbe.h"

#include "cache/FriendInfo.h"
#include "common/Display.h"
#include "common/Util.h"
#include "engine/services/FileUtils.h"
#include "framework/log/Log.h"
#include "modules/game/components/button/CBoxButton.h"
#include "modules/game/components/button/GameOtherBtn.h"
#include "modules/game/components/user/MySelfUser.h"
#include "modules/riskcontrol/RiskController.h"
#include "music/MusicPlayer.h"
#include "native/konative/KoNative.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

using namespace tablefixture;
using nlohmann::json;

namespace {

// For tests that judge the controller by the desk model, the requests the server received, the
// toasts and popups, and the calls recorded by the platform. A test here that needs a widget puts
// it on the view itself, as the desk clock test does with its countdown node.
class GameControllerTest : public TableFixture {};
// With the shipped layout and art behind the view, for what needs its widgets.
class GameControllerOnTheTableTest : public TableViewFixture {};

// Builds a fingerprint the way a push carries it: the MD5 of the text, a "#", then the text
// itself. In the text used below, "2001&1030&480,2002&1020&500||20", each player is uin, status
// and chips joined by "&", players are separated by commas, and the pot total follows "||".
std::string fingerprintOf(const std::string& text) {
    return native::KoNative::md5(text) + "#" + text;
}

} // namespace

// Takes both id lists while the view is up, removes the view, and checks the registry and then the
// model through real pushes. The lists can be reused after the removal because the event ids are
// not rebuilt in this test.
TEST_F(GameControllerTest, ViewEventsLiveWithTheViewButTheKeptOnes) {
    const auto kept = game->viewEventIds(true);
    const auto dropped = game->viewEventIds(false);
    // The two counts pin the lists. The loops below only prove that what a list names is
    // registered, so an event that slips out of a list would go unnoticed without them. Adding an
    // event to the controller, or moving one between the lists, means changing a count here.
    EXPECT_EQ(kept.size(), 19u);
    EXPECT_EQ(dropped.size(), 53u);
    for (int id : kept) {
        EXPECT_TRUE(ko::event().hasEvent(id)) << ET::nameOf(id);
    }
    for (int id : dropped) {
        EXPECT_TRUE(ko::event().hasEvent(id)) << ET::nameOf(id);
    }
    // These ids are written out by hand, so that the registrations are also checked independently
    // of the lists that viewEventIds() returns.
    for (int id : {ET::USER_UPDATE_CALL_TIME, ET::MUTIDESK_BATCH_RESULT_NOTIFY, ET::GAME_CHANGE_BUTTON_STATUS,
                   ET::NET_EXIT_RESPONSE_EVT, ET::OPEN_VIEW_PROFIT_IN_DESK}) {
        EXPECT_TRUE(ko::event().hasEvent(id)) << ET::nameOf(id);
    }

    game->remove();
    EXPECT_FALSE(game->gameView());
    for (int id : kept) {
        EXPECT_TRUE(ko::event().hasEvent(id)) << ET::nameOf(id) << " stays after the removal";
    }
    for (int id : dropped) {
        EXPECT_FALSE(ko::event().hasEvent(id)) << ET::nameOf(id) << " is dropped with the view";
    }
    // A kept event still updates the model with no view; one that is not kept is dropped.
    push(ET::PAUSE_DESK_NOTIFY, CMD::CMD_PAUSE_DESK_NOTIFY, "EvtPauseDeskNotify",
         {{"immediate_effect", 1}, {"cm_data", {{"is_paused", 1}, {"master_uin", 2001}}}});
    // The kept pause listener writes the model without a view, so the desk is current when the
    // table is shown again.
    EXPECT_EQ(desk().immediate_effect, 1);
    EXPECT_EQ(desk().getCustomizeInfo().is_paused, 1);
    EXPECT_FALSE(ko::event().hasEvent(ET::USER_UPDATE_CALL_TIME));
    push(ET::USER_UPDATE_CALL_TIME, CMD::CMD_USER_UPDATE_CALL_TIME, "EvtUserUpdateCallTime",
         {{"call_time", 1}});
    // The push finds no listener and the field stays empty. The same push sets it to 1 once the
    // view is back, at the end of this test, so it is the dropped registration and not the push's
    // content that makes the difference.
    EXPECT_FALSE(desk().call_time);
    // The whole-run events stay too.
    EXPECT_TRUE(ko::event().hasEvent(ET::NET_FOLLOW_RESPONSE_EVT));
    EXPECT_TRUE(ko::event().hasEvent(ET::NET_INPUT_REQ));

    // Showing again must register the dropped events anew. Neither push that follows waits for the
    // own entry: both change the model while desk_init_success is still false.
    game->show({{"name", "main"}});
    ASSERT_TRUE(game->gameView());
    EXPECT_FALSE(game->desk_init_success) << "a new showing waits for the own entry again";
    push(ET::PAUSE_DESK_NOTIFY, CMD::CMD_PAUSE_DESK_NOTIFY, "EvtPauseDeskNotify",
         {{"immediate_effect", 0}, {"cm_data", {{"is_paused", 0}}}});
    EXPECT_EQ(desk().immediate_effect, 0);
    push(ET::USER_UPDATE_CALL_TIME, CMD::CMD_USER_UPDATE_CALL_TIME, "EvtUserUpdateCallTime",
         {{"call_time", 1}});
    EXPECT_EQ(desk().call_time, 1);
}

// A reload of the modules (a hot-update restart) builds the event ids anew: the next showing
// registers under the new ids, and its removal drops them, the kept ones aside.
TEST_F(GameControllerTest, EventsOfAShowingAfterTheIdsAreBuiltAnewAreRemovedWithIt) {
    // The first view goes before the ids are rebuilt, so its events are dropped under the ids they
    // were registered with. Only the second showing then has to deal with the new ids.
    game->remove();
    ET::build();
    game->show({{"name", "main"}});
    ASSERT_TRUE(game->gameView());
    game->remove();
    EXPECT_FALSE(ko::event().hasEvent(ET::USER_UPDATE_CALL_TIME));
    EXPECT_FALSE(ko::event().hasEvent(ET::OPEN_VIEW_PROFIT_IN_DESK));
    // The lists are asked for again here instead of being stored at the start, because ET::build()
    // has replaced the ids and a list taken earlier would name the old ones.
    for (int id : game->viewEventIds(true)) {
        EXPECT_TRUE(ko::event().hasEvent(id)) << ET::nameOf(id);
    }
    for (int id : game->viewEventIds(false)) {
        EXPECT_FALSE(ko::event().hasEvent(id)) << ET::nameOf(id);
    }
}

// Follows one entry through its two resends to the failure, then a second entry that succeeds on
// its first resend. The request counts run on through the whole test: three for the first entry,
// then the fourth and fifth for the second.
TEST_F(GameControllerTest, EnterIsResentTwiceOnMinusOneThenFailsWithTypeFive) {
    const json body = {{"type", 1}, {"new_desk", 0}, {"invite_code", "100001"}};
    // This answer holds for each enter request until it is replaced further down, so the first
    // entry can never succeed.
    answer(CMD::INPUT, {-1});
    ko::event().dispatchEvent(ET::NET_INPUT_REQ, body);
    EXPECT_TRUE(requests(CMD::INPUT).empty()) << "the enter command waits 0.2 s after the wait screen";
    // One round per request. The step of 0.25 s passes the 0.2 s wait, the server is given time to
    // receive the request, and its answer is then handled. inputDeskTryNum reads 1 after the first
    // refusal, 2 after the second, and 0 after the third, when the controller gives up and resets
    // it.
    for (size_t sent = 1; sent <= 3; ++sent) {
        step(0.25);
        ASSERT_TRUE(waitRequests(CMD::INPUT, sent));
        ASSERT_TRUE(settle()); // the answer handled: a resend waits its 0.2 s, or the failure is told
        EXPECT_EQ(game->inputDeskTryNum, sent == 3 ? 0 : static_cast<int>(sent));
    }
    // Leaves more than twice the resend delay, so that a wrongly scheduled fourth request would
    // have gone out before the count is taken.
    step(0.5);
    EXPECT_EQ(requests(CMD::INPUT).size(), 3u) << "two resends, no more";
    EXPECT_EQ(requests(CMD::INPUT)[0], json({{"new_desk", 0}, {"invite_code", "100001"}}))
        << "without `type`";
    ASSERT_EQ(platform->errors.size(), 1u);
    EXPECT_EQ(platform->errors[0], json({{"type", 5}}));
    EXPECT_EQ(toasts, std::vector<std::string>{GameTxt::format("input_roomerror_tips", {"-1"})});
    EXPECT_EQ(game->inputDeskTryNum, 0);

    // A later entry gets its resends again; one that succeeds after a resend resets the count.
    ko::event().dispatchEvent(ET::NET_INPUT_REQ, body);
    step(0.25);
    ASSERT_TRUE(waitRequests(CMD::INPUT, 4));
    ASSERT_TRUE(settle());
    EXPECT_EQ(game->inputDeskTryNum, 1);
    // The answer is changed while the resend is still waiting its 0.2 s. The fourth request was
    // refused with -1, so the count is 1; the fifth gets 0 and puts the count back to 0, without a
    // second error to the platform.
    answer(CMD::INPUT, {0, "GameEnterDeskRsp", {{"deskid", 7}}});
    step(0.25);
    ASSERT_TRUE(waitRequests(CMD::INPUT, 5));
    ASSERT_TRUE(settle());
    EXPECT_EQ(game->inputDeskTryNum, 0);
    EXPECT_EQ(platform->errors.size(), 1u);
}

// Each row sends an exit and then lets the server push the removal. An accepted exit tells the
// host with reason 0 and keeps isSelfExit, which silences the later push. A refusal shows a toast
// and clears the mark, so the push reports reason 3 and adds its own toast. Without an answer the
// host gets 0 at the time-out, the mark is cleared, and the push still reports 3.
TEST_F(GameControllerTest, ExitTellsTheHostOnlyWhenAcceptedOrUnansweredAndARefusalKeepsTheTable) {
    const struct {
        const char* name;
        std::optional<int> ret;       // nothing: no answer
        std::vector<int> hostReasons; // after the exit answer, then after a removal push
        bool selfExitAfter;
        size_t toastsAfter;
    } rows[] = {
        {"accepted", 0, {0}, true, 0},
        {"refused", 1002, {3}, false, 2},
        {"unanswered", std::nullopt, {0, 3}, false, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        platform->exits.clear();
        enterOwn({{"round_id", 55}});
        // Cleared after the entry, which can show toasts of its own, so that toastsAfter counts
        // those of the exit and the removal alone.
        toasts.clear();
        // Requests pile up over the rows, so each row waits for one more than it found.
        const size_t sent = requests(CMD::EXIT).size();
        if (row.ret) {
            answer(CMD::EXIT, {*row.ret, *row.ret == 0 ? "GameExitDeskRsp" : ""});
        } else {
            noAnswer(CMD::EXIT);
        }
        game->setSelfExit(); // the menu marks the exit before it raises it
        ko::event().dispatchEvent(ET::GAME_MENU_ACTION, json{{"type", "exit"}, {"send", true}});
        ASSERT_TRUE(waitRequests(CMD::EXIT, sent + 1));
        if (row.ret) {
            // An accepted exit shows up as a call to the host and a refused one as a toast, so
            // waiting for either covers both rows. The row without an answer has nothing to wait
            // for and runs the clock past the time-out instead.
            ASSERT_TRUE(pumpUntil([&] { return !platform->exits.empty() || !toasts.empty(); }));
        } else {
            step(5.1); // the request's time-out: -200
        }
        EXPECT_EQ(game->isSelfExit, row.selfExitAfter);
        // The server removes the player afterwards.
        push(ET::NET_EXIT_RESPONSE_EVT, CMD::EXIT_RESPONSE_EVT, "EvtUserExit",
             {{"op_user", {{"uin", kMe}}}, {"reason", 3}, {"prompt", "The desk is closed"}});
        std::vector<int> reasons;
        for (const auto& e : platform->exits) {
            reasons.push_back(e.value("reason", -1));
            if (e.value("reason", -1) == 3) {
                EXPECT_EQ(e.value("poker_id", 0), 55) << "the removal carries the hand's round id";
            }
        }
        EXPECT_EQ(reasons, row.hostReasons);
        EXPECT_EQ(toasts.size(), row.toastsAfter);
        // The refusal's text comes first because its answer was handled before the removal was
        // pushed; the second toast belongs to the removal.
        if (std::string(row.name) == "refused") {
            EXPECT_EQ(toasts[0], GameTxt::format("exit_desk_failed_tips", {"1002"}));
        }
        // The accepted row leaves the mark set. It is cleared so that the next row enters the desk
        // unmarked, and so that the last exit below does not start with it.
        game->isSelfExit = false;
    }
    // Leaving without sending tells the host at once.
    platform->exits.clear();
    ko::event().dispatchEvent(ET::GAME_MENU_ACTION, json{{"type", "exit"}, {"send", false}});
    ASSERT_EQ(platform->exits.size(), 1u);
    EXPECT_EQ(platform->exits[0].value("reason", -1), 0);
}

TEST_F(GameControllerTest, FingerprintMismatchResyncsAndIsCounted) {
    // Another player's entry before the own one is ignored entirely.
    push(ET::NET_INPUT_GAME_EVT, CMD::INPUT_GAME_EVT, "EvtDeskUserEnter",
         {{"op_uin", 2003}, {"deskid", 7}, {"users", {user(2003, 3, 1020, 100)}}});
    // The ignored entry leaves no player behind, not even the one it names. Had it been applied,
    // the fingerprint text compared below would not fit the desk.
    EXPECT_EQ(desk().getUserNumber(), 0);
    enterOwn();
    ASSERT_TRUE(game->desk_init_success);
    EXPECT_EQ(game->stats().checks, 0) << "the own entry is not compared";

    // A bet of 20 by 2001: 480 chips left, 20 in the pot. With 2002 still on 500 this gives
    // exactly the text in the good fingerprint.
    const json bet = {{"op_user", {{"uin", 2001}, {"chips", 480}, {"status", 1030}, {"round_chips", 20}}},
                      {"total_chips", 20},
                      {"next_uin", 2002}};
    json good = bet;
    good["fingerprint"] = fingerprintOf("2001&1030&480,2002&1020&500||20");
    push(ET::NET_FOLLOW_RESPONSE_EVT, CMD::FOLLOW_RESPONSE_EVT, "EvtUserFollow", good);
    EXPECT_EQ(resyncs, 0);
    EXPECT_EQ(game->stats().checks, 1);

    // The push says 470 chips while its fingerprint still says 480. The model is updated first and
    // compared afterwards, so this one counts as a check and as a mismatch and asks for a
    // resynchronisation.
    json bad = bet;
    bad["op_user"]["chips"] = 470;
    bad["fingerprint"] = fingerprintOf("2001&1030&480,2002&1020&500||20");
    push(ET::NET_FOLLOW_RESPONSE_EVT, CMD::FOLLOW_RESPONSE_EVT, "EvtUserFollow", bad);
    EXPECT_EQ(resyncs, 1);
    EXPECT_EQ(game->stats().checks, 2);
    EXPECT_EQ(game->stats().mismatches, 1);
    // A mismatch does not roll the push back; the correction is left to the resynchronisation it
    // asked for.
    EXPECT_EQ(desk().getUserByUin(2001)->chips, 470) << "the model keeps the push's values";

    // No fingerprint, or a settlement on screen: counted as matching and not as a check.
    push(ET::NET_FOLLOW_RESPONSE_EVT, CMD::FOLLOW_RESPONSE_EVT, "EvtUserFollow", bet);
    // From here the comparison is suspended. The push that follows is the one that mismatched
    // above, so an active judge would raise both the checks and the resyncs.
    game->beginSettlement();
    push(ET::NET_FOLLOW_RESPONSE_EVT, CMD::FOLLOW_RESPONSE_EVT, "EvtUserFollow", bad);
    EXPECT_EQ(resyncs, 1);
    EXPECT_EQ(game->stats().checks, 2);
}

TEST_F(GameControllerTest, OwnEntryOfADeskWhoseRoomIsNotConfigured) {
    // Emptied before the entry, since the success report to the platform is made on the own entry.
    // With no room to look up, "small" and "big" are left out of the report instead of being sent
    // as 0.
    Cache::instance().Config->_roomList.clear();
    enterOwn();
    EXPECT_TRUE(game->desk_init_success);
    ASSERT_EQ(platform->successes.size(), 1u);
    EXPECT_FALSE(platform->successes[0].contains("small"));
    EXPECT_FALSE(platform->successes[0].contains("big"));
    EXPECT_EQ(platform->successes[0].value("deskid", 0), 7);
    // A desk statistics request follows every applied entry.
    EXPECT_TRUE(waitRequests(CMD::PERIOD_STAT, 1));
}

// The own entry starts the desk's page list anew, and drops the page last chosen with it.
TEST_F(GameControllerTest, OwnEntryDropsThePageListAndTheChosenPage) {
    desk().recordRoundID = std::vector<DeskRecordPage>{{11, 1}, {12, 2}};
    desk().recordChipSelected = 2;
    enterOwn();
    // The list is optional: after the entry it must exist and be empty, which is not the same as
    // unset. The chosen page, in contrast, becomes unset.
    ASSERT_TRUE(desk().recordRoundID);
    EXPECT_TRUE(desk().recordRoundID->empty());
    EXPECT_FALSE(desk().recordChipSelected);
}

// The rows share one player record, so their order matters. It starts at 2, the two accepted
// requests bring it to 0, and the refusal with 1069 then shows it going from 0 to 1. Giving the
// seat up (action 0) is confirmed by a toast, while keeping it (action 1) succeeds silently.
TEST_F(GameControllerTest, SeatKeepingAnswers) {
    enterOwn();
    // The own player is written straight into the model, because the answers change occupy_status
    // on this record.
    desk()._user[kMe] = DeskUser{};
    desk()._user[kMe].uin = kMe;
    desk()._user[kMe].occupy_status = 2;
    const struct {
        int ret;
        int action;
        std::optional<int64_t> occupyStatus;
        std::string toast;
        bool supply;
    } rows[] = {
        {0, 0, 0, GameTxt::text("cancel_occupy_seat_suc_tip"), false},   {0, 1, 0, "", false},
        {1069, 1, 1, GameTxt::text("occupy_seat_fail_tip"), false},      {1073, 1, 1, "", true},
        {500, 1, 1, GameTxt::format("tip_error_bet_1", {"500"}), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ret);
        toasts.clear();
        dialogs.clear();
        answer(CMD::CMD_OCCUPY_SEAT_REQ, {row.ret, row.ret == 0 ? "OccupySeatRsp" : ""});
        const size_t sent = requests(CMD::CMD_OCCUPY_SEAT_REQ).size();
        ko::event().dispatchEvent(ET::OCCUPY_SEAT_REQ, json{{"action", row.action}});
        ASSERT_TRUE(waitRequests(CMD::CMD_OCCUPY_SEAT_REQ, sent + 1));
        EXPECT_EQ(requests(CMD::CMD_OCCUPY_SEAT_REQ).back(), json({{"action", row.action}}));
        ASSERT_TRUE(settle());
        EXPECT_EQ(desk()._user[kMe].occupy_status, row.occupyStatus);
        EXPECT_EQ(toasts,
                  row.toast.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.toast});
        // Code 1073 is answered with the chip supply popup in place of a toast; in the other rows
        // no popup may appear.
        ASSERT_EQ(dialogs.size(), row.supply ? 1u : 0u);
        if (row.supply) {
            EXPECT_EQ(dialogs[0], json({{"name", "supply"}, {"data", json::object()}, {"zorder", 10000}}));
        }
    }
    ko::event().dispatchEvent(ET::OCCUPY_SEAT_REQ, json::object());
    ASSERT_TRUE(settle());
    EXPECT_EQ(requests(CMD::CMD_OCCUPY_SEAT_REQ).size(), 5u) << "no action, no request";
}

TEST_F(GameControllerTest, BuyInSeatAndRefusalTexts) {
    enterOwn();
    // Sends one buy-in, waits until its answer has been handled, and returns the body the server
    // received. The toasts are cleared first, so after a call they hold just what this buy-in
    // showed.
    const auto buy = [&](const json& payload) {
        const size_t sent = requests(CMD::EXCAHNGE_CHIPS).size();
        toasts.clear();
        ko::event().dispatchEvent(ET::NET_EXCAHNGE_CHIPS_REQ, payload);
        EXPECT_TRUE(waitRequests(CMD::EXCAHNGE_CHIPS, sent + 1));
        EXPECT_TRUE(settle());
        return requests(CMD::EXCAHNGE_CHIPS).back();
    };
    // The screen index goes out as the server seat; with none, the seat the player tapped; else none.
    answer(CMD::EXCAHNGE_CHIPS, {0, "ExchangeChipsRsp", {{"total_buyin_chips", 4000}, {"exchanged", 1}}});
    const json sent = buy({{"exchange_chips", 2000}, {"action", 1}, {"immediately", 1}, {"seat_id", 1}});
    // The view's getRightIndex() turns a screen index into the server's seat. Comparing with its
    // result keeps the test valid whatever rotation the view is using.
    EXPECT_EQ(sent.value("seat_id", -1), game->gameView()->getRightIndex(1));
    EXPECT_EQ(sent.value("exchange_chips", 0), 2000);
    EXPECT_EQ(desk().total_buyin_chips, 4000);
    EXPECT_EQ(toasts, std::vector<std::string>{GameTxt::text("tip_new_desc_7")});
    // The payload names no seat this time, so the tapped one is used and converted in the same
    // way. Once it is reset, seat_id is missing from the request altogether.
    desk().iSelectedToSetDown = 3;
    EXPECT_EQ(buy({{"exchange_chips", 2000}, {"action", 1}}).value("seat_id", -1),
              game->gameView()->getRightIndex(3));
    EXPECT_EQ(requests(CMD::EXCAHNGE_CHIPS).back().value("immediately", -1), 0) << "absent: 0";
    desk().iSelectedToSetDown.reset();
    EXPECT_FALSE(buy({{"exchange_chips", 2000}, {"action", 1}}).contains("seat_id"));

    answer(CMD::EXCAHNGE_CHIPS, {1011});
    buy({{"exchange_chips", 2000}, {"action", 1}});
    EXPECT_EQ(toasts, std::vector<std::string>{GameTxt::text("string677")})
        << "no configured text: the fallback";
    // The refusal is still 1011 and still has no configured text. With need_buyin_authority set,
    // the fallback toast of the case before is suppressed.
    desk().need_buyin_authority = 1;
    buy({{"exchange_chips", 2000}, {"action", 1}});
    EXPECT_TRUE(toasts.empty()) << "with approval only a configured text shows";
}

TEST_F(GameControllerTest, AllInPanelStepRunsOnlyOnTheViewItWasMadeFor) {
    std::vector<std::string> opened;
    // Records the name of each layer asked for on SHOW_RISKCONTROLE_LAYER. The payload is a
    // std::any, and a pointer cast skips one that is not JSON instead of throwing.
    const auto listen = [&] {
        ko::event().addEvent(ET::SHOW_RISKCONTROLE_LAYER, [&](const std::any& p) {
            if (const auto* t = std::any_cast<json>(&p)) {
                opened.push_back(t->value("name", ""));
            }
        });
    };
    // Gives the current view a risk controller and then registers the recorder, in that order, so
    // that the recorder is the later of the two to register. It is called again after each new
    // showing because the controller belongs to one view.
    const auto withRiskController = [&] {
        const auto v = game->gameView();
        v->_RiskControl = Controller::make<RiskController>(std::static_pointer_cast<eng::Node>(v));
        listen();
    };
    // The own player is named as leader in ahead_uid, which is the condition for opening the
    // panel; the last case changes just this field.
    const json order = {{"ahead_uid", kMe},
                        {"risk_type", 0},
                        {"delay_time", 20},
                        {"resume_timer", 1},
                        {"users", {{{"uin", kMe}}, {{"uin", 2001}}}}};
    enterOwn();
    withRiskController();
    push(ET::INRSURANCE_ORDER_INFO, CMD::CMD_INRSURANCE_ORDER_INFO, "EvtInrsuranceOrderInfo", order);
    // The model is written as soon as the order is handled; only the opening of the panel is
    // delayed.
    EXPECT_EQ(desk().reverse_show_cards_order, 1);
    step(1.1);
    EXPECT_TRUE(opened.empty()) << "the panel waits 1.2 s";
    step(0.2);
    EXPECT_EQ(opened, std::vector<std::string>{"riskMain"});

    // The view is removed and a new one shown before the step fires: the step belongs to the old one.
    opened.clear();
    push(ET::INRSURANCE_ORDER_INFO, CMD::CMD_INRSURANCE_ORDER_INFO, "EvtInrsuranceOrderInfo", order);
    // The removal comes inside the 1.2 s. The new view gets its own entry and risk controller, so
    // if the old step ran against whichever view is current, the recorder would hear it and the
    // test would fail.
    game->remove();
    game->show({{"name", "main"}});
    enterOwn();
    withRiskController();
    step(1.5);
    EXPECT_TRUE(opened.empty());

    // An order naming another leader: kept in the model, nothing dispatched.
    json other = order;
    other["ahead_uid"] = 2001;
    push(ET::INRSURANCE_ORDER_INFO, CMD::CMD_INRSURANCE_ORDER_INFO, "EvtInrsuranceOrderInfo", other);
    // Waits about twice the panel's delay, so that an empty record means the panel was never
    // scheduled and is not merely late.
    step(2.5);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(desk().riskNormalInfo->ahead_uid, 2001);
}

TEST_F(GameControllerTest, DeskClockCountsDownFromTheOwnEntry) {
    const auto v = game->gameView();
    // This fixture has no shipped layout, so the node that the clock works on is supplied by hand
    // before the entry starts the countdown.
    v->_countDownNode = eng::Node::create();
    v->addChild(v->_countDownNode);
    std::vector<std::string> shown;
    const auto record = [&] {
        ko::event().addEvent(ET::HOUSEHOLDER_SET_GAME_LEFTTIME, [&](const std::any& p) {
            if (const auto* t = std::any_cast<std::string>(&p)) {
                shown.push_back(*t);
            }
        });
    };
    record();
    enterOwn({{"cm_data", {{"remain_time", 2}}}});
    // The entry made the room owner's controller, which now hears the clock: listen in its place.
    record();
    step(3.05);
    EXPECT_EQ(shown, (std::vector<std::string>{"00:00:02", "00:00:01", "00:00:00"})) << "and no further tick";

    // Hours are not wrapped into days: 90000 s is 25 whole hours. 3661 s splits into one hour, one
    // minute and one second, and a negative time is shown as zero.
    const struct {
        int64_t seconds;
        const char* text;
    } rows[] = {{3661, "01:01:01"}, {90000, "25:00:00"}, {59, "00:00:59"}, {0, "00:00:00"}, {-5, "00:00:00"}};
    for (const auto& row : rows) {
        EXPECT_EQ(GameController::clockText(row.seconds), row.text);
    }
}

TEST_F(GameControllerTest, ChatKeepsOnlyHttpClipsAsVoiceAndDropsEmojiOnlyText) {
    enterOwn();
    auto& chat = Cache::instance().chat;
    // Pushes one chat message from 2001. In these cases content_type 1 is a voice clip given by
    // its address and 2 is typed text.
    const auto say = [&](int type, const std::string& content) {
        push(ET::NET_CHAT_NOTICE_EVT, CMD::CHAT_NOTICE_EVT, "EvtChatNotice",
             {{"op_uin", 2001}, {"content_type", type}, {"content", content}, {"nick", "a"}});
    };
    say(1, "http://web.example/v/1.amr?voice_time=900");
    ASSERT_EQ(chat.size(), 1u);
    ASSERT_TRUE(chat[0]["content"].is_object());
    // The address asks for 900 seconds and the stored duration is 60, so a length taken from a
    // message is capped at a minute.
    EXPECT_EQ(chat[0]["content"].value("duration", 0.0), 60.0);
    EXPECT_FALSE(chat[0]["content"].value("broadcasting", true));
    EXPECT_EQ(chat[0].value("sex", -1), 0) << "no gender and no seat record with one: 0";

    say(1, "file:///etc/hosts?voice_time=3");
    ASSERT_EQ(chat.size(), 2u);
    // Whether content is an object or a string tells a playable clip from text. An address that is
    // not HTTP stays a string even though the message was marked as voice.
    EXPECT_EQ(chat[1]["content"], "file:///etc/hosts?voice_time=3") << "kept as text, never fetched";

    say(2, "\xF0\x9F\x98\x80");
    EXPECT_EQ(chat.size(), 2u) << "a text of emoji only is dropped";
    say(2, "hi \xF0\x9F\x98\x80");
    ASSERT_EQ(chat.size(), 3u);
    // The emoji is cut out and the rest is kept untouched, including the space before it.
    EXPECT_EQ(chat[2]["content"], "hi ");
}

TEST_F(GameControllerTest, OwnRecordingIsUploadedWithoutLoggingItsRecord) {
    enterOwn();
    Cache::instance().user->data["key"] = "player-sign-in-key";
    G().HOST_NAME = "web.example";
    std::string log;
    // The sink gathers each log line in a local string for the checks below, so it has to be taken
    // off again before that string goes away.
    ko::log().setSink([&](const std::string& line) { log += line; });
    // The process id in the name keeps two test processes running at once from using the same
    // file.
    const std::string clip =
        (std::filesystem::temp_directory_path() / ("texas_ctrl_voice_" + std::to_string(::getpid()) + ".amr"))
            .string();
    std::ofstream(clip) << "amr";

    ko::event().dispatchEvent(ET::START_RECORD_AUDIO);
    ko::event().dispatchEvent(ET::START_RECORD_AUDIO);
    ASSERT_EQ(platform->recordPaths.size(), 1u) << "a second start before the answer is ignored";
    platform->startAnswer(json{{"error", 0}});
    EXPECT_EQ(probe(game->gameView()).stopRecordVoiceCode(), 0);
    ko::event().dispatchEvent(ET::STOP_RECORD_AUDIO);
    platform->stopAnswer(json{{"error", 0}, {"recordPath", clip}, {"duration", 3}});
    ASSERT_EQ(platform->uploads.size(), 1u);
    const json& up = platform->uploads[0];
    EXPECT_EQ(up.value("url", ""), "http://web.example/upload/chat_voice");
    // The upload carries the MD5 of the sign-in key, not the key itself. The log is searched for
    // this digest further down. Duration and uin are sent as strings.
    EXPECT_EQ(up.value("key", ""), native::KoNative::md5("player-sign-in-key"));
    EXPECT_EQ(up.value("duration", ""), "3");
    EXPECT_EQ(up.value("uin", ""), "1001");
    EXPECT_EQ(log.find(up.value("key", "")), std::string::npos) << "the upload record is never logged";

    // A recording whose file is gone: nothing handed over, and the failure is logged.
    std::filesystem::remove(clip);
    // The second recording starts normally, which also shows that the first one released the start
    // guard. It fails only at the stop, where the file is found missing.
    ko::event().dispatchEvent(ET::START_RECORD_AUDIO);
    platform->startAnswer(json{{"error", 0}});
    ko::event().dispatchEvent(ET::STOP_RECORD_AUDIO);
    platform->stopAnswer(json{{"error", 0}, {"recordPath", clip}, {"duration", 3}});
    EXPECT_EQ(platform->uploads.size(), 1u);
    EXPECT_NE(log.find("cannot be uploaded"), std::string::npos);
    ko::log().setSink({});

    // Too short: dropped without a message.
    ko::event().dispatchEvent(ET::START_RECORD_AUDIO);
    platform->startAnswer(json{{"error", 0}});
    ko::event().dispatchEvent(ET::STOP_RECORD_AUDIO);
    toasts.clear();
    platform->stopAnswer(json{{"error", 0}, {"recordPath", clip}, {"duration", 0.6}});
    EXPECT_EQ(platform->uploads.size(), 1u);
    EXPECT_TRUE(toasts.empty());
}

// Three moments of one refused bet: while its chips are flying, right after the refusal, and once
// the flight's time has passed. The pile starts at 300 so that a reset to zero could not pass for
// a correct return.
TEST_F(GameControllerOnTheTableTest, RefusedBetPutsTheOwnPileBackAsItWasBeforeTheFlight) {
    enterOwn({{"status", 1},
              {"users",
               {user(kMe, 0, UserStatus::USER_STATE_INGAME, 1000),
                user(2001, 1, UserStatus::USER_STATE_INGAME, 500),
                user(2002, 2, UserStatus::USER_STATE_INGAME, 500)}}});
    const auto v = game->gameView();
    ASSERT_TRUE(v->myself);
    const auto seat = v->getUserWidgetByUin(kMe, true);
    ASSERT_EQ(seat.get(), static_cast<table::User*>(v->myself.get()))
        << "the own seat, found among all known users";
    seat->updateChipToNumber(300);

    // Refused while the chips are still on their way: the pile shows 300 again, not 300 - 400 or a part.
    // The refusal is sent once some of the chips have landed, and waited for as such: the pile alone
    // cannot tell a handled refusal from one still on its way.
    noAnswer(CMD::FOLLOW);
    ko::event().dispatchEvent(ET::NET_FOLLOW_REQ, json{{"chips", 400}});
    ASSERT_TRUE(waitRequests(CMD::FOLLOW, 1));
    // The request was raised without a timeout, and 0 is filled in.
    EXPECT_EQ(requests(CMD::FOLLOW)[0], json({{"chips", 400}, {"timeout", 0}}));
    step(0.25);
    EXPECT_GT(seat->getBetNumber(), 300) << "some of the chips have landed";
    EXPECT_LT(seat->getBetNumber(), 700) << "and some are still on their way";
    // The refusal is built by hand to control when it arrives. It takes the sequence number of the
    // last frame the server received, which pairs it with the bet. waitRequests() has already seen
    // that frame, so the wait of zero finds it.
    ferry::Frame refusal;
    refusal.cmd = CMD::FOLLOW;
    refusal.seq = server.waitFrames(0, std::chrono::milliseconds(0)).back().seq;
    refusal.ret = 1105;
    server.sendFrame(refusal);
    ASSERT_TRUE(settle()); // the refusal handled
    EXPECT_EQ(seat->getBetNumber(), 300);
    // Runs well past the end of the flight: a chip still scheduled would land now and lift the
    // pile above 300.
    step(2);
    EXPECT_EQ(seat->getBetNumber(), 300) << "no chip of the refused flight lands afterwards";

    // A check flies nothing and a refusal leaves the pile as it is.
    answer(CMD::FOLLOW, {1105});
    ko::event().dispatchEvent(ET::NET_FOLLOW_REQ, json{{"chips", 0}, {"timeout", 1}});
    ASSERT_TRUE(waitRequests(CMD::FOLLOW, 2));
    EXPECT_EQ(requests(CMD::FOLLOW)[1], json({{"chips", 0}, {"timeout", 1}}));
    ASSERT_TRUE(settle()); // the refusal handled
    EXPECT_EQ(seat->getBetNumber(), 300);
}

// Two own bets in flight, the first refused and the second taken: only the first one's chips leave
// the pile. The server answers the bets in turn, chosen on its thread by their place.
TEST_F(GameControllerOnTheTableTest, ARefusedBetTakesBackOnlyItsOwnChips) {
    enterOwn({{"status", 1},
              {"users",
               {user(kMe, 0, UserStatus::USER_STATE_INGAME, 1000),
                user(2001, 1, UserStatus::USER_STATE_INGAME, 500)}}});
    const auto seat = game->gameView()->getUserWidgetByUin(kMe, true);
    ASSERT_TRUE(seat);
    seat->updateChipToNumber(300);
    // Atomic because the script below runs on the server's thread.
    std::atomic<int> follows{0};
    // This script answers bets and kProbe frames and leaves other commands without a reply.
    server.setScript([&follows](const ferry::Frame& req) -> std::vector<ferry::Frame> {
        if (static_cast<int>(req.cmd) != CMD::FOLLOW && static_cast<int>(req.cmd) != kProbe) {
            return {};
        }
        ferry::Frame f;
        f.cmd = req.cmd;
        f.seq = req.seq;
        // The counter is raised only for a bet, since the && stops earlier for a probe. The first
        // bet therefore gets 1105 and the second 0, no matter how many probes come between them.
        f.ret = static_cast<int>(req.cmd) == CMD::FOLLOW && ++follows == 1 ? 1105 : 0;
        return {f};
    });
    // Both bets are raised without stepping the clock, so their flights overlap. Putting back a
    // remembered pile of 300 for the first refusal would also wipe out the second bet's 100.
    ko::event().dispatchEvent(ET::NET_FOLLOW_REQ, json{{"chips", 400}});
    ko::event().dispatchEvent(ET::NET_FOLLOW_REQ, json{{"chips", 100}});
    ASSERT_TRUE(waitRequests(CMD::FOLLOW, 2));
    ASSERT_TRUE(settle());
    step(1);
    EXPECT_EQ(seat->getBetNumber(), 400) << "300 before, the refused 400 back out, the taken 100 in";
}

// A fold out of turn (2001 leaves the desk while another player acts: the server folds him and the turn
// stays where it is) keeps the running countdown: the own action bar and another player's ring go on
// from where they were; the actor's own fold hands the turn on.
TEST_F(GameControllerOnTheTableTest, AFoldOutOfTurnKeepsTheRunningCountdown) {
    // Finds the countdown among the children of the player's seat node and returns its remaining
    // seconds. It gives -1 when there is no widget or no ring, which is why a negative value below
    // means that the ring is gone.
    const auto ringOf = [this](int64_t uin) -> double {
        const auto seat = game->gameView()->getUserWidgetByUin(uin);
        if (!seat) {
            return -1;
        }
        for (const auto& child : seat->getSeatNode()->getChildren()) {
            if (const auto ring = std::dynamic_pointer_cast<CountDown>(child)) {
                return ring->remaining();
            }
        }
        return -1;
    };
    // Pushes the fold of uin with next as the player to act. When next is the one already acting,
    // the fold is out of turn; when uin was acting, the turn moves on.
    const auto fold = [this](int64_t uin, int64_t next) {
        push(ET::NET_GIVEUP_RESPONSE_EVT, CMD::GIVEUP_RESPONSE_EVT, "EvtUserGiveUp",
             {{"op_uin", uin},
              {"next_uin", next},
              {"op_user", {{"uin", uin}, {"status", UserStatus::USER_STATE_GIVEUP}, {"chips", 500}}}});
    };
    const auto handWith = [this](int64_t next) {
        enterOwn({{"status", 1},
                  {"next_uin", next},
                  {"users",
                   {user(kMe, 0, UserStatus::USER_STATE_INGAME, 1000),
                    user(2001, 1, UserStatus::USER_STATE_INGAME, 500),
                    user(2002, 2, UserStatus::USER_STATE_INGAME, 500),
                    user(2003, 3, UserStatus::USER_STATE_INGAME, 500)}}});
    };

    handWith(kMe);
    const auto v = game->gameView();
    const int full = v->getOperatorRemainTime();
    // The test spends six seconds of this turn, so it needs a countdown long enough not to run out
    // on the way.
    ASSERT_GT(full, 8) << "the own turn runs";
    step(5, 0.05);
    fold(2001, kMe);
    // A restarted countdown would read close to full again. The margin of 1 allows for the value
    // being in whole seconds.
    EXPECT_NEAR(v->getOperatorRemainTime(), full - 5, 1);
    step(1, 0.05);
    EXPECT_NEAR(v->getOperatorRemainTime(), full - 6, 1) << "and goes on running";

    handWith(2002);
    const double ring = ringOf(2002);
    ASSERT_GT(ring, 8) << "2002's turn runs";
    step(5, 0.05);
    fold(2001, 2002);
    EXPECT_NEAR(ringOf(2002), ring - 5, 0.5);
    fold(2002, 2003);
    EXPECT_LT(ringOf(2002), 0) << "the actor's fold ends his ring";
    // The new ring is compared with the full time that 2002 had at the start of his turn, so 2003
    // gets a whole turn and not what 2002 left over.
    EXPECT_NEAR(ringOf(2003), ring, 0.5) << "and starts the next one's";
}

// The controller's display rules as rows: each row acts on a desk where a hand runs (the player in it
// at seat 0, 2001 to act, 2002 after him; the room owner 2001) and names the toasts, the effects and
// the popups that follow. The effects of bets and folds are heard through the sound table, whose
// files are made missing here so that each one asked for is named in the log.
TEST_F(GameControllerOnTheTableTest, DisplayRulesOfThePushesAndRequests) {
    ASSERT_TRUE(GameRes::load([](const std::string& path) -> std::optional<std::string> {
        auto text = readSourceRes(path);
        if (!text) {
            return text;
        }
        auto table = json::parse(*text);
        // Points each sound at a missing file named after its key, so FOLP becomes
        // sound/heard_FOLP.wav. The loop at the end of the test cuts the key back out of the log.
        for (auto& [name, file] : table["all_music"].items()) {
            file = "sound/heard_" + name + ".wav";
        }
        return table.dump();
    }));
    const json hand = {{"status", 1},
                       {"next_uin", 2001},
                       {"seat_limit", 9},
                       {"users",
                        {user(kMe, 0, UserStatus::USER_STATE_INGAME, 1000),
                         user(2001, 1, UserStatus::USER_STATE_INGAME, 500),
                         user(2002, 2, UserStatus::USER_STATE_INGAME, 500)}},
                       {"cm_data", {{"master_uin", 2001}}}};
    // The turn always goes to 2002 afterwards. Since 2001 is acting in the hand, folding 2001 is a
    // fold in turn and folding the own player is one out of turn.
    const auto fold = [this](int64_t uin) {
        push(ET::NET_GIVEUP_RESPONSE_EVT, CMD::GIVEUP_RESPONSE_EVT, "EvtUserGiveUp",
             {{"op_uin", uin},
              {"next_uin", 2002},
              {"op_user", {{"uin", uin}, {"status", UserStatus::USER_STATE_GIVEUP}, {"chips", 500}}}});
    };
    // The same bet of 20 in each case; only bet_type differs, and it alone picks the effect.
    // Without a value the key is left out, and then no effect is expected.
    const auto bet = [this](std::optional<int> type) {
        json op = {{"uin", 2001}, {"chips", 480}, {"status", 1030}, {"round_chips", 20}, {"bet_chips", 20}};
        if (type) {
            op["bet_type"] = *type;
        }
        push(ET::NET_FOLLOW_RESPONSE_EVT, CMD::FOLLOW_RESPONSE_EVT, "EvtUserFollow",
             {{"op_user", op}, {"total_chips", 20}, {"next_uin", 2002}});
    };
    // Starts the hand with one straddle entry. "spent" decides whether it counts as posted: 1
    // plays the chips, and 0 gives the own player the other text with no sound.
    const auto straddle = [this](int64_t uin, int spent) {
        push(ET::NET_GAME_STAR_REALY_EVT, CMD::GAME_STAR_REALY_EVT, "EvtGameStartStep2",
             {{"status", 1},
              {"next_uin", 2001},
              {"users",
               {user(kMe, 0, UserStatus::USER_STATE_INGAME, 1000),
                user(2001, 1, UserStatus::USER_STATE_INGAME, 500),
                user(2002, 2, UserStatus::USER_STATE_INGAME, 500)}},
              {"straddles", {{{"uin", uin}, {"spent", spent}, {"amount", 4}}}}});
    };
    // The own player is missing from the users left at the desk. "extra" adds the cause, either
    // lack_money or a reason, to the body of the push.
    const auto standUp = [this](json extra) {
        json body = {{"op_uin", kMe},
                     {"users",
                      {user(2001, 1, UserStatus::USER_STATE_INGAME, 500),
                       user(2002, 2, UserStatus::USER_STATE_INGAME, 500)}}};
        body.update(extra);
        push(ET::NET_STAND_UP_RESPONSE_EVT, CMD::STAND_UP_RESPONSE_EVT, "EvtDeskUserStandUp", body);
    };
    // "immediate" 0 stands for a pause asked for while the hand runs and 1 for one between hands.
    // The master_uin sent here replaces 2001 as the owner, so passing kMe makes the own player the
    // owner for that row.
    const auto pause = [this](int immediate, int64_t master) {
        push(ET::PAUSE_DESK_NOTIFY, CMD::CMD_PAUSE_DESK_NOTIFY, "EvtPauseDeskNotify",
             {{"immediate_effect", immediate}, {"cm_data", {{"is_paused", 1}, {"master_uin", master}}}});
    };
    // Fails a recording at its start or, with 0 as the first code, at its stop. The platform's
    // callbacks are asserted before use because calling an empty one would throw. The stage
    // matters: -107 is silent at the start but shows the general message at the stop.
    const auto recordFails = [this](int64_t atStart, std::optional<int64_t> atStop) {
        ko::event().dispatchEvent(ET::START_RECORD_AUDIO);
        ASSERT_TRUE(platform->startAnswer);
        platform->startAnswer(json{{"error", atStart}});
        if (atStop) {
            ko::event().dispatchEvent(ET::STOP_RECORD_AUDIO);
            ASSERT_TRUE(platform->stopAnswer);
            platform->stopAnswer(json{{"error", *atStop}});
        }
    };
    const auto txt = [](const char* key) { return GameTxt::text(key); };
    // One rule: the action, and then the exact toasts, effects and popups in their order. An empty
    // list is an expectation too and means that none may appear.
    struct Row {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> toasts;
        std::vector<std::string> effects;
        std::vector<std::string> popups;
    };
    const Row rows[] = {
        {"own fold by the server (time out)", [&] { fold(kMe); }, {txt("tip_new_desc_0")}, {"FOLP"}, {}},
        {"own fold after the player's own fold",
         [&] {
             // The player's own request goes out before the server's push. That tells this fold
             // from the one in the row above, where the missing request makes the controller
             // explain the fold with a toast.
             ko::event().dispatchEvent(ET::NET_GIVEUP_REQ, json{{"timeout", 0}});
             fold(kMe);
         },
         {},
         {"FOLP"},
         {}},
        {"another player's fold", [&] { fold(2001); }, {}, {"FOLP"}, {}},
        {"a bet of bet_type 0", [&] { bet(0); }, {}, {"ADD_CHIPS"}, {}},
        {"a raise (bet_type 1)", [&] { bet(1); }, {}, {"ADD_CHIPS"}, {}},
        {"an all-in (bet_type 2)", [&] { bet(2); }, {}, {"ALLIN"}, {}},
        {"a check (bet_type 3)", [&] { bet(3); }, {}, {"CHECK"}, {}},
        {"a bet without bet_type", [&] { bet(std::nullopt); }, {}, {}, {}},
        {"the own straddle posted",
         [&] { straddle(kMe, 1); },
         {txt("struddle_tip_desc_4")},
         {"ADD_CHIPS"},
         {}},
        {"the own straddle not posted", [&] { straddle(kMe, 0); }, {txt("struddle_tip_desc_5")}, {}, {}},
        {"another player's straddle", [&] { straddle(2001, 1); }, {}, {"ADD_CHIPS"}, {}},
        {"stood up for lack of chips",
         [&] {
             standUp({{"lack_money", true}});
         },
         {txt("auto_supply_chips_tip")},
         {},
         {"supply"}},
        {"stood up with reason 1",
         [&] {
             standUp({{"reason", 1}});
         },
         {txt("auto_supply_chips_tip")},
         {},
         {"supply"}},
        {"stood up otherwise", [&] { standUp(json::object()); }, {}, {}, {}},
        {"own entry as a watcher with a seat free",
         [&] {
             // The own player is not among the users, which makes him a watcher. Two of nine seats
             // are taken, so the hint appears; the next row sets the limit to 2, and the same two
             // players fill the desk.
             enterOwn({{"users", {user(2001, 1, 1030, 500), user(2002, 2, 1030, 500)}}, {"seat_limit", 9}});
         },
         {txt("tip_new_desc_6")},
         {},
         {}},
        {"own entry as a watcher of a full desk",
         [&] {
             enterOwn({{"users", {user(2001, 1, 1030, 500), user(2002, 2, 1030, 500)}}, {"seat_limit", 2}});
         },
         {},
         {},
         {}},
        {"a pause in the hand, to the owner",
         [&] { pause(0, kMe); },
         {txt("householder_pausegametips")},
         {},
         {}},
        {"a pause in the hand, to another player", [&] { pause(0, 2001); }, {}, {}, {}},
        {"a pause between hands, to the owner", [&] { pause(1, kMe); }, {}, {}, {}},
        {"no microphone at the start",
         [&] { recordFails(-100, std::nullopt); },
         {txt("voice_error_tips100")},
         {},
         {}},
        {"a recorder busy at the start",
         [&] { recordFails(-104, std::nullopt); },
         {txt("voice_error_tips104")},
         {},
         {}},
        {"-107 at the start: nothing", [&] { recordFails(-107, std::nullopt); }, {}, {}, {}},
        {"-107 at the stop", [&] { recordFails(0, -107); }, {txt("voice_error_tips300")}, {}, {}},
        {"an unknown code at the start",
         [&] { recordFails(-5, std::nullopt); },
         {txt("voice_error_tips300")},
         {},
         {}},
    };
    std::string log;
    ko::log().setSink([&log](const std::string& line) { log += line + "\n"; });
    // Takes the sink off on leaving the test, including after a failed ASSERT. It is declared
    // after the log string and so destroyed before it, which means the sink never outlives the
    // string it writes to.
    struct SinkOff {
        ~SinkOff() { ko::log().setSink({}); }
    } sinkOff;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row enters the hand afresh, so folds, pauses and owners from the row before do not
        // carry over.
        enterOwn(hand);
        step(2.5);           // the entry's own toasts and effects are done
        MusicPlayer::load(); // a fresh player names each missing effect again
        toasts.clear();
        dialogs.clear();
        // Cleared last, after the entry and the reload of the player, so that the log holds what
        // the action itself caused.
        log.clear();
        r.act();
        step(0.1);
        EXPECT_EQ(toasts, r.toasts);
        std::vector<std::string> heard;
        for (std::size_t at = log.find("sound/heard_"); at != std::string::npos;
             at = log.find("sound/heard_", at + 1)) {
            const auto from = at + std::string("sound/heard_").size();
            const std::string name = log.substr(from, log.find(".wav", from) - from);
            // Other sounds, such as those of a turn beginning, may be logged as well. Only the
            // four effects these rules are about are compared.
            if (name == "FOLP" || name == "ADD_CHIPS" || name == "ALLIN" || name == "CHECK") {
                heard.push_back(name);
            }
        }
        EXPECT_EQ(heard, r.effects);
        std::vector<std::string> popups;
        for (const auto& d : dialogs) {
            popups.push_back(d.value("name", ""));
            if (d.value("name", "") == "supply") {
                EXPECT_EQ(d.value("zorder", 0), 10000);
            }
        }
        EXPECT_EQ(popups, r.popups);
    }
}

// Runs the marked call twice: first with the view left alone, so the request goes out, and then
// with the table rebuilt inside the half second, so it must not.
TEST_F(GameControllerOnTheTableTest, PreSelectedActionGoesHalfASecondLaterOnlyToTheViewThatAskedForIt) {
    const json seated = {{"status", 1},
                         {"play_info", {{"min_bet", 200}, {"max_bet", 1000}, {"dft_improve_bet", 400}}},
                         {"users",
                          {user(kMe, 0, UserStatus::USER_STATE_INGAME, 1000),
                           user(2001, 1, UserStatus::USER_STATE_INGAME, 500)}}};
    // Needs the own entry first, since the boxes belong to the current view. The ASSERT leaves
    // only this lambda, not the test.
    const auto markCallAndTakeTheTurn = [&] {
        const auto v = game->gameView();
        ASSERT_TRUE(probe(v).panOtherButton());
        // Another player's turn shows the boxes with the call amount; the player ticks "call".
        ko::event().dispatchEvent(ET::GAME_CHANGE_BUTTON_STATUS,
                                  json{{"uin", 2001}, {"time", 0}, {"totalTime", 15}});
        probe(v).panOtherButton()->box(2)->domark();
        ko::event().dispatchEvent(ET::GAME_CHANGE_BUTTON_STATUS,
                                  json{{"uin", kMe}, {"time", 0}, {"totalTime", 15}});
    };
    answer(CMD::FOLLOW, {0, "FollowRsp"});
    enterOwn(seated);
    markCallAndTakeTheTurn();
    // At 0.4 s nothing may have been sent; the next step brings it to 0.55 s, just past the delay.
    // The call goes out as 200, the min_bet of the entry.
    step(0.4);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(requests(CMD::FOLLOW).empty()) << "the marked action waits 0.5 s";
    step(0.15);
    ASSERT_TRUE(waitRequests(CMD::FOLLOW, 1));
    EXPECT_EQ(requests(CMD::FOLLOW)[0].value("chips", 0), 200);

    // The table is rebuilt (a resynchronisation) before the half second is over: nothing is sent.
    markCallAndTakeTheTurn();
    // Nothing is stepped between marking and removal, so the delayed action is still pending when
    // its view goes. The new view is at the same desk with the same player, which is why a
    // matching uin alone must not let the old action through.
    game->remove();
    game->show({{"name", "main"}});
    enterOwn(seated);
    // Twice the delay passes on the new view; the single request counted afterwards is the one
    // from the first half.
    step(1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(requests(CMD::FOLLOW).size(), 1u);
}
