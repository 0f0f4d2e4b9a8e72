// The table view through a hand: the community cards' times, the hole cards' deal, the settlement's
// timeline to the ready notice and what the seats show along it, the rest of the board, a winner who
// left, a dealer who stands up, all hands shown at once, and the phase nodes that a new hand or a
// newer hand-over cancels. Pushes go through the table controller; the ready notice and
// the rest-of-board request reach the scripted server. The clock is stepped by hand.
#include "TableViewFixture.h"
#include "support/GameViewProbe.h"

#include <set>

#include "engine/ui/Text.h"
#include "modules/game/components/Card.h"
#include "modules/game/components/Dealer.h"
#include "modules/game/components/DeskCards.h"
#include "modules/game/components/TotalChipsLabel.h"
#include "modules/game/components/button/GameOtherBtn.h"
#include "modules/game/components/button/UserSeatBtn.h"
#include "modules/game/components/user/MySelfUser.h"
#include "modules/game/components/user/User.h"
#include "modules/game/components/user/UserLightCards.h"
#include "modules/game/components/user/UserStatusNode.h"
#include "modules/game/oxacomponents/InDeskPanel.h"
#include "res/config/CardValue.h"

using tablefixture::kMe;

namespace {

class GameViewHandTest : public TableViewFixture {
protected:
    void SetUp() override {
        TableViewFixture::SetUp();
        Cache::instance().Config->_roomList[10009].show_rest_card_gold = 20;
    }

    // A hand under way: the player and three bots dealt in, the pot 300.
    void handRunning(nlohmann::json extra = nlohmann::json::object()) {
        nlohmann::json e = {{"status", 1}, {"next_uin", 2001}, {"total_chips", 300}};
        e.update(extra);
        enter({user(kMe, 0, 1030, 500), user(2001, 1, 1030, 500), user(2002, 2, 1030, 500),
               user(2003, 3, 1030, 500)},
              e);
    }

    // The result: 2001 wins the pot of 300 (share_holder: who takes the pot, default 2001).
    void result(nlohmann::json extra = nlohmann::json::object(), int64_t winner = 2001) {
        nlohmann::json r = {
            {"roomid", 10009},
            {"deskid", 7},
            {"risk_type", 0},
            {"settle_status", 3},
            {"show_rest_cards", 1},
            {"users",
             {user(kMe, 0, 1030, 500), user(2001, 1, 1030, 800), user(2002, 2, 1030, 500),
              user(2003, 3, 1030, 500)}},
            {"winners", {winner}},
            {"result", {{{"chips", 300}, {"settle", {{{"uin", winner}, {"chips", 300}}}}}}},
            {"net_profits", {{{"uin", winner}, {"chips", 300}}, {{"uin", kMe}, {"chips", -100}}}}};
        r.update(extra);
        push(ET::NET_RESULT_EVT, CMD::RESULT_EVT, "EvtGameOver", r);
    }

    // Steps the clock in small steps until `seconds` from now, recording at which time each of the
    // row's cards first shows.
    std::map<std::string, double> watchRow(double seconds) {
        std::map<std::string, double> shown;
        std::set<std::string> before;
        for (const auto& [key, card] : view()->_deskCards->getCards()) {
            if (card->isVisible()) {
                before.insert(key);
            }
        }
        double t = 0;
        const double dt = 0.01;
        while (t < seconds - 1e-9) {
            step(dt, dt);
            t += dt;
            for (const auto& [key, card] : view()->_deskCards->getCards()) {
                if (card->isVisible() && !before.count(key) && !shown.count(key)) {
                    shown[key] = t;
                }
            }
        }
        return shown;
    }

    std::size_t readyNotices() { return requests(CMD::CMD_NOTIFY_SERVER_START).size(); }
    bool offerShown() const { return widget("panel_showleftcards")->isVisible(); }
};

// Whether a card widget shows anywhere in the seat.
bool hasVisibleCard(const std::shared_ptr<eng::Node>& node) {
    for (const auto& child : node->getChildren()) {
        if ((std::dynamic_pointer_cast<table::Card>(child) && child->isVisible()) || hasVisibleCard(child)) {
            return true;
        }
    }
    return false;
}

struct BoardRow {
    int before;       // cards on the row already
    int count;        // cards in the push
    bool turn, river; // the turn's and the river's insurance results
    std::vector<double> seenAt;
    double returned;
    double turnDelay, riverDelay;
};

} // namespace

TEST_F(GameViewHandTest, CommunityCardsComeAtTheirTimes) {
    const std::vector<BoardRow> rows = {
        {0, 3, false, false, {0.8, 0.9, 1.0}, 2.1, 0, 0},
        {3, 4, false, false, {0.8}, 1.5, 0, 0},
        {4, 5, false, false, {0.8}, 1.5, 0, 1.4},
        {4, 5, false, true, {1.8}, 2.5, 0, 1.4},
        {3, 5, false, false, {0.8, 2.1}, 3.0, 0, 0},
        {3, 5, false, true, {0.8, 4.7}, 5.6, 0, 2.6},
        {0, 4, false, false, {0.8, 0.9, 1.0, 3.3}, 4.6, 0, 0},
        {0, 4, true, false, {0.8, 0.9, 1.0, 4.6}, 5.9, 1.3, 0},
        {0, 5, false, false, {0.8, 0.9, 1.0, 3.3, 4.9}, 6.4, 0, 0},
        {0, 5, true, true, {0.8, 0.9, 1.0, 4.6, 8.7}, 10.2, 1.3, 3.8},
        {3, 3, false, false, {}, 1.2, 0, 0}, // no new card: the bets are still collected
        {4, 4, false, true, {}, 2.2, 0, 0},
        // Two cards past the row's five slots (a server fault): neither dealt nor waited for.
        {0, 7, false, false, {0.8, 0.9, 1.0, 3.3, 4.9}, 6.4, 0, 0},
    };
    const std::vector<int64_t> board = {12, 33, 47, 5, 20, 40, 41};
    for (const auto& row : rows) {
        const std::string what = std::to_string(row.before) + " on the row, " + std::to_string(row.count) +
                                 " in the push" + (row.turn ? ", turn result" : "") +
                                 (row.river ? ", river result" : "");
        handRunning({{"share_cards", std::vector<int64_t>(board.begin(), board.begin() + row.before)}});
        const auto v = view();
        ASSERT_EQ(v->_deskCards->getCardNumber(), row.before + 1) << what;
        desk().risk_result_turn_round = row.turn ? 1 : 0;
        desk().risk_result_river_round = row.river ? 2 : 0;
        const std::vector<int64_t> cards(board.begin(), board.begin() + row.count);
        EXPECT_NEAR(v->giveDeskCard(cards, {}, 0.5), row.returned, 1e-9) << what;
        EXPECT_NEAR(probe(v).turnDelay(), row.turnDelay, 1e-9) << what;
        EXPECT_NEAR(probe(v).riverDelay(), row.riverDelay, 1e-9) << what;
        const auto shown = watchRow(row.returned + 0.5);
        ASSERT_EQ(shown.size(), row.seenAt.size()) << what;
        for (std::size_t k = 0; k < row.seenAt.size(); ++k) {
            const std::string key = "card" + std::to_string(row.before + 1 + static_cast<int>(k));
            ASSERT_TRUE(shown.count(key)) << what << ": " << key;
            EXPECT_NEAR(shown.at(key), row.seenAt[k], 0.011) << what << ": " << key;
        }
    }
}

TEST_F(GameViewHandTest, HoleCardsAreDealtToThePlayersInTheHand) {
    // Six seated, two sitting out: four dealt, 0.1 s apart with st 0.6, and the deal ends at
    // 0.3 + 0.8 + 0.6.
    enter({user(kMe, 0, 1030, 500), user(2001, 1, 1020, 500), user(2002, 2, 1030, 500),
           user(2003, 3, 1040, 0), user(2004, 4, 1020, 500), user(2005, 5, 1030, 500)},
          {{"status", 1}, {"next_uin", 2002}});
    const auto v = view();
    for (const auto& [index, seat] : v->_rightUsers) {
        seat->ready();
    }
    v->myself->ready();
    EXPECT_NEAR(v->giveUser2Card(), 1.7, 1e-9);
    std::map<int64_t, double> shown;
    for (double t = 0; t < 1.0; t += 0.01) {
        step(0.01, 0.01);
        for (const int64_t uin :
             {kMe, int64_t{2001}, int64_t{2002}, int64_t{2003}, int64_t{2004}, int64_t{2005}}) {
            if (hasVisibleCard(v->getUserWidgetByUin(uin)) && !shown.count(uin)) {
                shown[uin] = t + 0.01;
            }
        }
    }
    // In the seated list's order; each seat's first card shows 0.06 s after its turn.
    const std::map<int64_t, double> expected = {{kMe, 0.06}, {2002, 0.16}, {2003, 0.26}, {2005, 0.36}};
    ASSERT_EQ(shown.size(), expected.size());
    for (const auto& [uin, at] : expected) {
        ASSERT_TRUE(shown.count(uin)) << uin;
        EXPECT_NEAR(shown.at(uin), at, 0.011) << uin;
    }

    enter({user(kMe, 0, 1020, 500), user(2001, 1, 1020, 500)});
    EXPECT_EQ(view()->giveUser2Card(), 0) << "nobody in the hand";
}

// A community card whose wire value does not fit an int (a server fault) is drawn as the back, not
// as the card its low bits happen to name.
TEST_F(GameViewHandTest, BoardValueBeyondAnIntIsTheBackNotItsLowBits) {
    handRunning();
    const auto v = view();
    v->giveDeskCard({(int64_t{1} << 32) + 12, 33, 47}, {}, 0.5);
    step(3);
    const auto& cards = v->_deskCards->getCards();
    ASSERT_TRUE(cards.count("card1") && cards.count("card2"));
    EXPECT_FALSE(CardValue::hasImage(cards.at("card1")->getValue())) << cards.at("card1")->getValue();
    EXPECT_EQ(cards.at("card2")->getValue(), 33);
}

// A seated player whose seat is off the table is not dealt, and that is a log line, never a toast.
TEST_F(GameViewHandTest, SeatOffTheTableGetsNoCardsAndOnlyALogLine) {
    std::vector<std::string> logged;
    ko::log().setSink([&logged](const std::string& record) { logged.push_back(record); });
    enter({user(kMe, 0, 1030, 500), user(2001, 1, 1030, 500), user(2002, 2, 1030, 500)},
          {{"status", 1}, {"next_uin", 2001}});
    const auto v = view();
    v->getUser(1)->hide();
    toasts.clear();
    EXPECT_NEAR(v->giveUser2Card(), 0.1 + 0.8 + 0.3, 1e-9) << "two dealt of three seated";
    step(2);
    ko::log().setSink({});
    EXPECT_TRUE(toasts.empty());
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [](const std::string& r) {
                                return r.find("off the table gets no cards") != std::string::npos;
                            }),
              1);
    EXPECT_FALSE(v->getUser(1)->checkMyselfHasCard());
    EXPECT_TRUE(v->getUser(2)->checkMyselfHasCard());
}

TEST_F(GameViewHandTest, BetsFlyToThePotAndTheCollectionReportsItsTime) {
    handRunning({{"users",
                  {user(kMe, 0, 1030, 500), user(2001, 1, 1030, 500, {{"round_chips", 40}}),
                   user(2002, 2, 1030, 500, {{"round_chips", 60}}), user(2003, 3, 1030, 500)}}});
    const auto v = view();
    ASSERT_EQ(v->getUser(1)->getBetNumber(), 40);
    int landed = 0;
    GameView::CollectOptions options;
    options.callback = [&landed] { ++landed; };
    EXPECT_EQ(v->collectChipToDesk(options), 0.8);
    EXPECT_FALSE(v->hand.isNeedPotocolAction);
    EXPECT_EQ(v->getUser(1)->getBetNumber(), 0) << "the pile leaves at once";
    EXPECT_EQ(landed, 0);
    step(1);
    EXPECT_EQ(landed, 2) << "once for each pile, when it has landed";

    // Nothing left to collect: 0.1 s, the callback at once, and the chain step after that time.
    bool stepRan = false;
    options.step = {[&stepRan] { stepRan = true; }, 0.2};
    EXPECT_EQ(v->collectChipToDesk(options), 0.1);
    EXPECT_EQ(landed, 3);
    EXPECT_TRUE(v->hand.isNeedPotocolAction);
    step(0.25);
    EXPECT_FALSE(stepRan) << "after 0.1 + 0.2 s";
    step(0.1);
    EXPECT_TRUE(stepRan);
}

TEST_F(GameViewHandTest, LeaverTakesHisSeatOffAndHisBetToThePot) {
    handRunning({{"users",
                  {user(kMe, 0, 1030, 500), user(2001, 1, 1030, 500),
                   user(2002, 2, 1030, 500, {{"round_chips", 80}}), user(2003, 3, 1030, 500)}}});
    const auto v = view();
    const auto seat = v->getUser(2);
    ASSERT_TRUE(seat->isVisible());
    push(ET::NET_EXIT_RESPONSE_EVT, CMD::EXIT_RESPONSE_EVT, "EvtUserExit",
         {{"op_user", {{"uin", 2002}, {"chips", 500}}},
          {"roomid", 10009},
          {"deskid", 7},
          {"total_chips", 380}});
    EXPECT_FALSE(seat->isVisible());
    EXPECT_EQ(seat->getBetNumber(), 0);
    EXPECT_EQ(desk().getUserByUin(2002), nullptr) << "he leaves the seated list after his seat";
    EXPECT_TRUE(probe(v).seatBtn().at(3)->isVisible()) << "his seat offers itself again";
}

TEST_F(GameViewHandTest, SettlementRunsToTheReadyNoticeOnItsTimeline) {
    handRunning();
    const auto v = view();
    result();
    // R = 1.4 (left by the own entry), c = 0.1 (no bet left), so B = 1.4 + 0.5 + 0.2 = 2.1.
    EXPECT_TRUE(desk().isGameSettling);
    EXPECT_TRUE(desk().isMyGameSettling);
    EXPECT_TRUE(desk().isGameOverSettling);
    EXPECT_TRUE(offerShown()) << "the rest-of-board offer opens with the settlement";
    EXPECT_TRUE(widget("btn_leftcards")->isVisible());
    const auto price = std::dynamic_pointer_cast<eng::ui::Text>(widget("lbl_leftcard"));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->getString(), "20");
    EXPECT_TRUE(widget("btn_showrightpanel")->isVisible());
    EXPECT_TRUE(probe(v).isShowRightPanelBtn());
    EXPECT_EQ(probe(v).nTotalChipNum(), 300);

    step(4.5);
    EXPECT_TRUE(offerShown()) << "still open just before B + 2.5";
    step(0.2);
    EXPECT_FALSE(offerShown()) << "withdrawn at B + 2.5";
    step(1.3);
    EXPECT_TRUE(desk().isGameOverSettling) << "before B + 4";
    step(0.2);
    EXPECT_FALSE(desk().isGameOverSettling) << "the end-of-hand clear starts at B + 4";
    EXPECT_EQ(desk().settle_status, SETTLE_STATUS::SETTLE_NOT);
    EXPECT_EQ(desk().play_info.status, UserStatus::USER_STATE_READY);
    EXPECT_TRUE(desk().isMyGameSettling);
    EXPECT_EQ(desk().total_chips, 300);
    step(0.8);
    EXPECT_EQ(readyNotices(), 0u) << "before B + 5";
    step(0.2);
    EXPECT_FALSE(desk().isMyGameSettling) << "the table is cleared at B + 5";
    EXPECT_EQ(desk().total_chips, 0);
    EXPECT_EQ(desk().getUserByUin(2001)->status, UserStatus::USER_STATE_READY);
    EXPECT_TRUE(desk().isGameSettling) << "only the next hand's start ends this window";
    EXPECT_FALSE(widget("pan_desk_pool")->isVisible());
    EXPECT_EQ(v->_deskCards->getCardNumber(), 1);
    ASSERT_TRUE(waitRequests(CMD::CMD_NOTIFY_SERVER_START, 1));
    step(5);
    EXPECT_EQ(readyNotices(), 1u) << "sent once";
}

namespace {

struct LeftCardsRow {
    const char* what;
    std::optional<int> answer; // none: the request times out (5 s)
    bool toast;
};

} // namespace

// A player who asked for the rest of the board and was refused (or not answered) still ends the
// hand: the wait for the extra cards ends and the ready notice goes.
TEST_F(GameViewHandTest, RefusedRestOfTheBoardStillEndsTheHandWithItsReadyNotice) {
    Cache::instance().Config->_errorMsg[4321] = "Not enough gold";
    const std::vector<LeftCardsRow> rows = {
        {"refused with 1071, silently", 1071, false},
        {"refused with a configured code", 4321, true},
        {"not answered", std::nullopt, false},
    };
    std::size_t notices = 0;
    for (const auto& row : rows) {
        if (row.answer) {
            answer(CMD::CMD_OPENREST_SHARECARDS_REQ, tablefixture::TableFixture::Answer(*row.answer));
        } else {
            noAnswer(CMD::CMD_OPENREST_SHARECARDS_REQ);
        }
        handRunning();
        result();
        toasts.clear();
        step(1);
        ASSERT_TRUE(offerShown()) << row.what;
        const auto asked = requests(CMD::CMD_OPENREST_SHARECARDS_REQ).size();
        const auto offer = widget("btn_leftcards");
        const eng::Size size = offer->getContentSize();
        ASSERT_TRUE(eng::Director::getInstance()->injectTap(
            offer->convertToWorldSpace({size.width / 2, size.height / 2})))
            << row.what;
        EXPECT_FALSE(widget("btn_leftcards")->isVisible()) << row.what;
        EXPECT_TRUE(view()->hand.isCanShowLeftCard) << row.what;
        ASSERT_TRUE(waitRequests(CMD::CMD_OPENREST_SHARECARDS_REQ, asked + 1)) << row.what;
        if (row.answer) {
            ASSERT_TRUE(pumpUntil([&] { return !view()->hand.isCanShowLeftCard; })) << row.what;
        }
        step(9);
        EXPECT_FALSE(view()->hand.isCanShowLeftCard) << row.what;
        EXPECT_FALSE(desk().isGameOverSettling) << row.what;
        EXPECT_EQ(desk().total_chips, 0) << row.what;
        ASSERT_TRUE(waitRequests(CMD::CMD_NOTIFY_SERVER_START, ++notices)) << row.what;
        EXPECT_EQ(readyNotices(), notices) << row.what;
        EXPECT_EQ(std::count(toasts.begin(), toasts.end(), "Not enough gold"), row.toast ? 1 : 0) << row.what;
    }
}

// The rest of the board shown after the end chain has already asked for the end of the hand: its own
// end of the hand replaces the pending one, or runs after it, and the ready notice still goes once.
TEST_F(GameViewHandTest, RestOfTheBoardAfterTheEndChainSendsOneReadyNotice) {
    for (const double at : {0.5, 2.0}) { // while the chain's clear waits (B + 4.5), after it ran (B + 6)
        const auto before = readyNotices();
        handRunning();
        result();
        step(6.1 + at);
        view()->endDelayClear(3.5); // what the shown rest of the board asks for
        step(5);
        ASSERT_TRUE(waitRequests(CMD::CMD_NOTIFY_SERVER_START, before + 1));
        step(1);
        ASSERT_TRUE(settle()) << "every request sent so far has reached the server";
        EXPECT_EQ(readyNotices(), before + 1) << "at B + 4 + " << at;
        EXPECT_EQ(desk().total_chips, 0);
    }
}

// Another player pays for the rest of the board and its push comes late: after the end chain looked
// for it at B + 2.5 but just before it asks for the clear (B + 3.9; the cards end after B + 5), or
// after it asked (B + 4.5, the clear due at B + 5). Its cards turn and stay on the row until the hand
// ends after them, with one ready notice.
TEST_F(GameViewHandTest, ALateRestOfTheBoardIsShownBeforeTheHandEnds) {
    for (const double at : {3.9, 4.5}) {
        SCOPED_TRACE(at);
        const auto before = readyNotices();
        handRunning({{"share_cards", {4, 9, 14}}});
        ASSERT_EQ(view()->_deskCards->getValue(), (std::vector<int>{4, 9, 14}));
        result();
        step(2.1 + at); // B = 2.1
        push(ET::OPENREST_SHARECARDS_NOTIFY, CMD::CMD_OPENREST_SHARECARDS_NOTIFY,
             "EvtOpenrestSharecardsNotify", {{"uin", 2002}, {"share_cards", {4, 9, 14, 20, 25}}});
        step(2.0); // turned 1 s after the push, then slid to their slots
        EXPECT_EQ(view()->_deskCards->getValue(), (std::vector<int>{4, 9, 14, 20, 25}));
        EXPECT_TRUE(desk().isMyGameSettling) << "the table is not cleared under the cards";
        ASSERT_TRUE(settle());
        EXPECT_EQ(readyNotices(), before);
        step(5); // the hand ends 3.5 s after the last card
        ASSERT_TRUE(waitRequests(CMD::CMD_NOTIFY_SERVER_START, before + 1));
        EXPECT_FALSE(desk().isMyGameSettling);
        step(2);
        ASSERT_TRUE(settle());
        EXPECT_EQ(readyNotices(), before + 1);
    }
}

// A winner who left before the result: his pot is paid without a flight to a seat (the pot counts
// down, his share leaves the pot's list), and the hand ends as usual.
TEST_F(GameViewHandTest, WinnerNoLongerSeatedIsPaidWithoutASeat) {
    handRunning();
    push(ET::NET_EXIT_RESPONSE_EVT, CMD::EXIT_RESPONSE_EVT, "EvtUserExit",
         {{"op_user", {{"uin", 2003}, {"chips", 500}}},
          {"roomid", 10009},
          {"deskid", 7},
          {"total_chips", 300}});
    ASSERT_EQ(desk().getUserByUin(2003), nullptr);
    result({{"users", {user(kMe, 0, 1030, 500), user(2001, 1, 1030, 500), user(2002, 2, 1030, 500)}}}, 2003);
    const auto v = view();
    step(2.1 + 0.35);
    ASSERT_EQ(desk().getResult().size(), 1u);
    EXPECT_TRUE(desk().getResult()[0].settle.empty()) << "his share was paid";
    EXPECT_EQ(probe(v).nTotalChipNum(), 0);
    EXPECT_EQ(v->totalTipsL ? v->totalTipsL->getValue() : -1, 0);
    step(5);
    ASSERT_TRUE(waitRequests(CMD::CMD_NOTIFY_SERVER_START, 1));
}

TEST_F(GameViewHandTest, NextHandStopsTheSettlementAndDropsItsPendingClear) {
    for (const double at : {3.0, 4.5}) { // during the billing chain; while the end-of-hand clear waits
        handRunning();
        result();
        step(2.1 + at);
        push(ET::NET_GAME_STAR_EVT, CMD::GAME_STAR_EVT, "EvtGameStart",
             {{"status", 1},
              {"dealer_seatid", 1},
              {"next_uin", 2002},
              {"users",
               {user(kMe, 0, 1030, 500), user(2001, 1, 1030, 800), user(2002, 2, 1030, 500),
                user(2003, 3, 1030, 500)}}});
        EXPECT_FALSE(desk().isGameOverSettling) << at;
        EXPECT_FALSE(desk().isGameSettling) << at;
        step(6);
        ASSERT_TRUE(settle()) << "every request sent so far has reached the server";
        EXPECT_EQ(readyNotices(), 0u) << "B + " << at << ": no ready notice for the dropped clear";
    }
}

TEST_F(GameViewHandTest, ReadyNoticeAnswerRefreshesAnOpenRecordsPanel) {
    answer(CMD::CMD_NOTIFY_SERVER_START, tablefixture::TableFixture::Answer(0));
    int refreshed = 0;
    handRunning();
    view()->m_handlerInDesk[InDeskPanelName::record] = nullptr; // the records panel is open
    ko::event().addEvent(ET::OPEN_VIEW_RECORD_IN_DESK, [&refreshed] { ++refreshed; });
    result();
    step(7.2);
    ASSERT_TRUE(pumpUntil([&] { return refreshed == 1; }));
}

TEST_F(GameViewHandTest, TimerHandOverKeepsOnlyTheNewest) {
    handRunning();
    const auto v = view();
    std::vector<std::string> ran;
    v->addTimerDelay(2.3, v->getUser(1), [&ran] { ran.push_back("board"); });
    v->addTimerDelay(1, nullptr, [&ran] { ran.push_back("none"); }); // no seat: the pending one stays
    step(2.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"board"}));
    v->addTimerDelay(2.3, v->getUser(1), [&ran] { ran.push_back("board2"); });
    v->addTimerDelay(0, v->getUser(2), [&ran] { ran.push_back("bet"); });
    EXPECT_EQ(ran.back(), "bet") << "at once";
    step(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"board", "bet"})) << "the older hand-over was replaced";
}

TEST_F(GameViewHandTest, PreActionBoxesShowOnlyOutsideTheOwnTurnAndTheDeal) {
    handRunning();
    const auto v = view();
    const auto& boxes = probe(v).panOtherButton()->node();
    ASSERT_NE(boxes, nullptr);
    v->hand.isMyselfOperator = true;
    v->setOperableCurrentRound(1);
    EXPECT_FALSE(boxes->isVisible()) << "the own action bar is up";
    v->hand.isMyselfOperator = false;
    v->setIsGivingCard(true);
    v->setOperableCurrentRound(1);
    EXPECT_FALSE(boxes->isVisible()) << "community cards are being dealt";
    v->setIsGivingCard(false);
    EXPECT_TRUE(boxes->isVisible());
    v->setOperableCurrentRound(0);
    EXPECT_FALSE(boxes->isVisible());
    EXPECT_FALSE(v->hand.isOperatedCurrentRound);
}

TEST_F(GameViewHandTest, PotLabelNeverShowsANegativeAmount) {
    handRunning();
    const auto v = view();
    v->setTotalChips();
    EXPECT_TRUE(widget("pan_desk_pool")->isVisible());
    ASSERT_NE(v->totalTipsL, nullptr);
    EXPECT_EQ(v->totalTipsL->getValue(), 300);
    v->setPoolChipByChipHeap(-40);
    EXPECT_EQ(v->totalTipsL->getValue(), 0);
    v->removeTotalChips();
    EXPECT_FALSE(widget("pan_desk_pool")->isVisible());
}

namespace {

struct OpeningRow {
    const char* what;
    nlohmann::json extra;
    double collectedBy; // the last bet leaves its seat then
};

} // namespace

// The settlement's opening by the way the pot is settled: the last bets wait for the board's pauses
// (R, here 1.4 from the own entry), after insurance claims also for the last payout, and not at all
// before a pot divided by agreement.
TEST_F(GameViewHandTest, SettlementCollectsTheLastBetsWhenItsOpeningSays) {
    const std::vector<OpeningRow> rows = {
        {"normal", {{"risk_type", 0}}, 1.4},
        {"divided pot", {{"risk_type", 1}}, 0},
        {"no claim", {{"risk_type", 3}}, 1.4 + 0.5},
        {"two claims",
         {{"risk_type", 3},
          {"claim_list", {{{"uin", 2001}, {"claim_gold", 50}}, {{"uin", 2002}, {"claim_gold", 30}}}}},
         3 + 1.4 + 0.5},
    };
    for (const auto& row : rows) {
        handRunning({{"users",
                      {user(kMe, 0, 1030, 500), user(2001, 1, 1030, 500),
                       user(2002, 2, 1030, 500, {{"round_chips", 50}}), user(2003, 3, 1030, 500)}}});
        const auto pile = view()->getUser(2);
        ASSERT_EQ(pile->getBetNumber(), 50) << row.what;
        nlohmann::json extra = row.extra;
        extra["users"] = {user(kMe, 0, 1030, 500), user(2001, 1, 1030, 500),
                          user(2002, 2, 1030, 500, {{"round_chips", 50}}), user(2003, 3, 1030, 500)};
        result(extra);
        if (row.collectedBy > 0) {
            step(row.collectedBy - 0.1);
            EXPECT_EQ(pile->getBetNumber(), 50) << row.what << ": still in front of the seat";
        }
        step(0.15);
        EXPECT_EQ(pile->getBetNumber(), 0) << row.what << ": collected";
    }
}

// A player whose hand the result does not show, but who holds his two cards, may show them until
// 3 s after the bill.
TEST_F(GameViewHandTest, OwnUnrevealedCardsMayBeShownUntilThreeSecondsAfterTheBill) {
    handRunning({{"play_info", {{"cards", {8, 9}}, {"status", 1030}}}});
    const auto own = view()->myself;
    ASSERT_NE(own->lightCardEyes, nullptr);
    result();
    EXPECT_EQ(own->lightCardEyes->getShowCardType(), 2);
    step(2.1 + 2.9);
    EXPECT_EQ(own->lightCardEyes->getShowCardType(), 2);
    step(0.2);
    EXPECT_EQ(own->lightCardEyes->getShowCardType(), -1) << "withdrawn 3 s after the bill";
}

namespace {

// The image a sprite of the seat shows, anywhere in the seat.
bool seatShows(const std::shared_ptr<eng::Node>& node, const std::string& image) {
    for (const auto& child : node->getChildren()) {
        if (const auto sprite = std::dynamic_pointer_cast<eng::Sprite>(child);
            sprite && sprite->isVisible() && sprite->getSpriteFrame() &&
            sprite->getSpriteFrame()->name == image) {
            return true;
        }
        if (seatShows(child, image)) {
            return true;
        }
    }
    return false;
}

// The rising amount over a seat ("" when none): a digit label of the seat.
std::string seatWord(const std::shared_ptr<table::User>& seat) {
    for (const auto& child : seat->getSeatNode()->getChildren()) {
        if (const auto label = std::dynamic_pointer_cast<eng::Label>(child); label && label->isCharMap()) {
            return label->getString();
        }
    }
    return "";
}

struct ShowdownRow {
    const char* what;
    nlohmann::json winnerExtra;                // the winner's record in the result
    std::optional<std::pair<int, int>> turned; // the winner's cards once turned; none: kept hidden
};

} // namespace

// What the seats show along the settlement of a hand whose last bets were already collected: R = 1.4
// (left by the own entry), c = 0.1, so the cards turn at R + c + 0.5 = 2.0 and the bill is at
// B = 2.1; the pot flies to the winner 0.3 s later and the table is cleared at B + 5. Everybody but
// the winner folded (nothing revealed), or the hand went to a showdown.
TEST_F(GameViewHandTest, SettlementShowsHandsWinnerPotAndAmountsAtTheirTimes) {
    const std::vector<ShowdownRow> rows = {
        {"everybody folded", nlohmann::json::object(), std::nullopt},
        {"showdown",
         {{"cards", {52, 53}}, {"max_cards", {52, 53, 12, 33, 46}}, {"max_cards_formation", 2}},
         std::make_pair(52, 53)},
    };
    const std::string badge = GameRes::path("pop_win");
    for (const auto& row : rows) {
        handRunning({{"share_cards", {12, 33, 46}}});
        const auto v = view();
        const auto winner = v->getUser(1);
        ASSERT_TRUE(winner->checkMyselfHasCard()) << row.what << ": in the hand, holding two cards";
        nlohmann::json w = user(2001, 1, 1030, 800);
        w.update(row.winnerExtra);
        result({{"users", {user(kMe, 0, 1030, 500), w, user(2002, 2, 1030, 500), user(2003, 3, 1030, 500)}}});

        step(1.95);
        EXPECT_NE(winner->getHandCardsValue(), (std::optional<std::pair<int, int>>(std::make_pair(52, 53))))
            << row.what << ": still face down before R + c + 0.5";
        step(0.1);
        if (row.turned) {
            EXPECT_EQ(winner->getHandCardsValue(), row.turned) << row.what << ": turned at R + c + 0.5";
        }
        EXPECT_FALSE(seatShows(winner, badge)) << row.what << ": no badge before B";
        EXPECT_EQ(seatWord(winner), "") << row.what;

        step(0.1); // B + 0.05
        EXPECT_TRUE(seatShows(winner, badge)) << row.what << ": the winner's badge at B";
        EXPECT_EQ(seatWord(winner), ".300") << row.what << ": his net win rises";
        EXPECT_NE(seatWord(v->myself), "") << row.what << ": the player's loss too";
        if (row.turned) {
            std::set<int> lit;
            for (const auto& [key, card] : v->_deskCards->getCards()) {
                if (card->isLighted) {
                    lit.insert(card->getValue());
                }
            }
            EXPECT_EQ(lit, (std::set<int>{12, 33, 46})) << row.what << ": the board cards of his hand lit";
        }
        EXPECT_EQ(v->totalTipsL->getValue(), 300) << row.what << ": the pot is still whole";

        step(0.3); // B + 0.35
        EXPECT_EQ(v->totalTipsL->getValue(), 0) << row.what << ": the pot flies to him from B + 0.3";
        EXPECT_TRUE(desk().getResult()[0].settle.empty()) << row.what;

        step(4.55); // B + 4.9
        EXPECT_FALSE(seatShows(winner, badge)) << row.what << ": the badge is gone";
        EXPECT_TRUE(winner->checkMyselfHasCard()) << row.what << ": cards stay until the table clears";
        step(0.2); // B + 5.1
        EXPECT_FALSE(winner->checkMyselfHasCard()) << row.what << ": the seats are readied at B + 5";
        EXPECT_TRUE(winner->isVisible()) << row.what;
        EXPECT_FALSE(widget("pan_desk_pool")->isVisible()) << row.what;
        EXPECT_EQ(v->_deskCards->getCardNumber(), 1) << row.what << ": the board is cleared";
    }
}

// A pot divided by agreement into three pots: the amounts rise 1 s after the winners show (with fewer
// pots, at once).
TEST_F(GameViewHandTest, AmountsOfAPotDividedIntoThreeRiseASecondAfterTheWinners) {
    const nlohmann::json threePots = {{{"chips", 100}, {"settle", {{{"uin", 2001}, {"chips", 100}}}}},
                                      {{"chips", 100}, {"settle", {{{"uin", 2002}, {"chips", 100}}}}},
                                      {{"chips", 100}, {"settle", {{{"uin", 2001}, {"chips", 100}}}}}};
    const nlohmann::json onePot = {{{"chips", 300}, {"settle", {{{"uin", 2001}, {"chips", 300}}}}}};
    for (const auto& [pots, wordDelay] : {std::pair{threePots, 1.0}, std::pair{onePot, 0.0}}) {
        handRunning();
        const auto winner = view()->getUser(1);
        result({{"risk_type", 1}, {"result", pots}});
        double billedAt = -1;
        for (double t = 0; t < 4 && billedAt < 0; t += 0.01) {
            step(0.01, 0.01);
            if (seatShows(winner, GameRes::path("pop_win"))) {
                billedAt = t + 0.01;
            }
        }
        ASSERT_GT(billedAt, 0) << pots.size() << " pots: the winner shows";
        if (wordDelay > 0) {
            step(wordDelay - 0.1);
            EXPECT_EQ(seatWord(winner), "") << "three pots: not yet";
            step(0.15);
        }
        EXPECT_EQ(seatWord(winner), ".300") << pots.size() << " pots";
    }
}

// A dealer who stands up takes the button to the desk's new dealer seat; anybody else leaves it.
TEST_F(GameViewHandTest, DealerStandingUpMovesTheButtonToTheNewDealerSeat) {
    handRunning({{"dealer", 2002}, {"dealer_seatid", 2}});
    const auto v = view();
    step(2);
    const auto atDealer = probe(v).dealer()->getPosition();
    push(ET::NET_STAND_UP_RESPONSE_EVT, CMD::STAND_UP_RESPONSE_EVT, "EvtDeskUserStandUp",
         {{"op_uin", 2003},
          {"dealer", 2002},
          {"dealer_seatid", 2},
          {"users", {user(kMe, 0, 1030, 500), user(2001, 1, 1030, 500), user(2002, 2, 1030, 500)}}});
    step(2);
    EXPECT_EQ(probe(v).dealer()->getPosition(), atDealer) << "another player stood up";
    push(ET::NET_STAND_UP_RESPONSE_EVT, CMD::STAND_UP_RESPONSE_EVT, "EvtDeskUserStandUp",
         {{"op_uin", 2002},
          {"dealer", 2002},
          {"dealer_seatid", 1},
          {"users", {user(kMe, 0, 1030, 500), user(2001, 1, 1030, 500)}}});
    step(2);
    const auto target = v->getDOrSOrBWidgetPosBySeatId(1);
    ASSERT_TRUE(target);
    EXPECT_NEAR(probe(v).dealer()->getPositionX(), target->pos.x, 0.01);
    EXPECT_NEAR(probe(v).dealer()->getPositionY(), target->pos.y, 0.01);
}

// All hands shown at once (the all-in run-out): each listed player's action label goes, and his cards
// turn face up when the push lists them; a folded player listed without cards shows none.
TEST_F(GameViewHandTest, AllHandsShownTurnTheListedCardsAndClearTheActionLabels) {
    handRunning();
    const auto v = view();
    const auto shower = v->getUser(1), folded = v->getUser(2);
    for (const auto& seat : {shower, folded}) {
        seat->setStatus(GameUserStatus::STATUS_FOLLOW);
    }
    const auto labelShown = [](const std::shared_ptr<table::User>& seat) {
        return seatShows(seat, table::UserStatusNode::imageOf(GameUserStatus::STATUS_FOLLOW, false)) ||
               seatShows(seat, table::UserStatusNode::imageOf(GameUserStatus::STATUS_FOLLOW, true));
    };
    ASSERT_TRUE(labelShown(shower));
    ASSERT_TRUE(labelShown(folded));
    const auto before = folded->getHandCardsValue();
    DeskUser a = *desk().getUserByUin(2001), b = *desk().getUserByUin(2002);
    a.cards = {52, 53};
    b.cards.clear();
    b.status = UserStatus::USER_STATE_GIVEUP;
    v->showAtChangAllCards({a, b});
    step(1);
    EXPECT_EQ(shower->getHandCardsValue(), (std::optional<std::pair<int, int>>(std::make_pair(52, 53))));
    EXPECT_EQ(folded->getHandCardsValue(), before) << "no cards for him";
    EXPECT_FALSE(labelShown(shower));
    EXPECT_FALSE(labelShown(folded));
}

// The board push that turns every hand names the players by uin alone: their own seats show the cards.
TEST_F(GameViewHandTest, BoardPushThatTurnsEveryHandShowsThemOnTheirSeats) {
    handRunning();
    const auto v = view();
    const auto shower = v->getUser(1), other = v->getUser(2);
    const auto before = other->getHandCardsValue();
    push(ET::NET_OPEN_SHARE_CARDS_EVT, CMD::OPEN_SHARE_CARDS_EVT, "EvtOpenShareCards",
         {{"next_uin", 2002},
          {"roomid", 10009},
          {"deskid", 7},
          {"reverse_show_cards_order", 1},
          {"share_cards", {12, 33, 46}},
          {"users", {{{"uin", 2001}, {"cards", {52, 53}}}, {{"uin", 2002}}}}});
    step(1);
    EXPECT_EQ(shower->getHandCardsValue(), (std::optional<std::pair<int, int>>(std::make_pair(52, 53))));
    EXPECT_EQ(other->getHandCardsValue(), before) << "listed without cards: none shown";
}

// A result that follows its board at once (an all-in split agreed on the flop) offers the rest of the
// board only once the dealt cards lie on the table; a deal that outlasts the offer's withdrawal at
// B + 2.5 never shows it.
TEST_F(GameViewHandTest, RestOfTheBoardIsOfferedOnceTheCardsBeingDealtLieOnTheTable) {
    const auto board = [this](std::vector<int64_t> cards) {
        push(ET::NET_OPEN_SHARE_CARDS_EVT, CMD::OPEN_SHARE_CARDS_EVT, "EvtOpenShareCards",
             {{"next_uin", 2002}, {"roomid", 10009}, {"deskid", 7}, {"share_cards", cards}});
    };
    handRunning();
    // The third card shows at 1.0, lands at 1.2, turns at 1.8 (turned at 2.3) and slides to its slot
    // in 0.36 s: it rests 2.66 s after the push.
    board({12, 33, 46});
    step(1);
    result();
    EXPECT_FALSE(offerShown()) << "the flop's cards are still flying";
    step(1.6);
    EXPECT_FALSE(offerShown()) << "the third card still slides";
    step(0.1);
    EXPECT_TRUE(offerShown()) << "the flop lies on the table";
    EXPECT_TRUE(widget("btn_leftcards")->isVisible());
    step(6);
    EXPECT_FALSE(offerShown()) << "withdrawn by the end chain as ever";

    // Four cards with the turn's insurance result: the fourth rests 6 s after the push, after the
    // withdrawal (R = 1.3, B = 2, B + 2.5 = 4.5).
    step(10);
    handRunning();
    desk().risk_result_turn_round = 1;
    board({12, 33, 46, 5});
    result();
    for (int i = 0; i < 100; ++i) {
        step(0.1);
        ASSERT_FALSE(offerShown()) << "at " << (i + 1) * 0.1 << " s";
    }
}
