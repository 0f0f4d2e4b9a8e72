// The table view's self-check and own hand type on the real table (TableViewFixture): a list of
// kinds stops at its first fatal finding, a fatal finding asks for one resynchronisation a hand (the
// new table would find the same mismatch again), and the own hand-type label follows the community
// cards as they turn. Record mode outlives the table.
#include "TableViewFixture.h"
#include "support/GameViewProbe.h"

#include "cache/GlobalInfo.h"
#include "common/GameConstants.h"
#include "engine/ui/Text.h"
#include "modules/game/components/Card.h"
#include "modules/game/components/DeskCards.h"
#include "modules/game/components/GameUICheck.h"
#include "modules/game/components/user/MySelfUser.h"
#include "modules/game/components/user/User.h"
#include "res/GameTxt.h"

using nlohmann::json;
using tablefixture::kMe;

namespace {

class GameViewChecksTest : public TableViewFixture {
protected:
    void hand(int ownStatus = 1030) {
        enter({user(kMe, 0, ownStatus, 500), user(2001, 1, 1030, 500), user(2002, 2, 1030, 500)},
              {{"status", 1},
               {"next_uin", 2001},
               {"share_cards", {4, 9, 14}},
               {"play_info", {{"cards", {40, 44}}, {"status", ownStatus}}}});
    }
    std::string ownHandType() {
        const auto label = std::dynamic_pointer_cast<eng::ui::Text>(
            eng::ui::Widget::seekByName(view()->myself, "lbl_my_card_type"));
        return label && label->isVisible() ? label->getString() : std::string("hidden");
    }
    static std::string name(int formation) { return GameTxt::item("string008", formation + 1); }
};

} // namespace

TEST_F(GameViewChecksTest, AListOfKindsStopsAtTheFirstFatalFindingAndAsksOneResyncAHand) {
    hand();
    const auto v = view();
    // A seated player whose seat shows nobody (fatal), and a community card showing another value.
    v->getUser(1)->setVisible(false);
    const auto rowValues = [&] { return view()->_deskCards->getValue(); };
    ASSERT_EQ(rowValues(), (std::vector<int>{4, 9, 14}));
    v->_deskCards->getCards().begin()->second->value = 50;
    ASSERT_NE(rowValues(), (std::vector<int>{4, 9, 14}));
    v->doUICheck({GameConstants::CHECKUI_USERS, GameConstants::CHECKUI_SHARE_CARDS}, "test");
    EXPECT_EQ(resyncs, 1);
    EXPECT_NE(rowValues(), (std::vector<int>{4, 9, 14})) << "the community cards were not compared";

    // The same mismatch on the next own turn of this hand: no second resynchronisation.
    v->doUICheck({GameConstants::CHECKUI_USERS}, "test again");
    EXPECT_EQ(resyncs, 1);
    // The table made anew by the resynchronisation finds it again in the same hand: still none.
    game->remove();
    game->show({{"name", "main"}});
    hand();
    view()->getUser(1)->setVisible(false);
    view()->doUICheck({GameConstants::CHECKUI_USERS}, "new table");
    EXPECT_EQ(resyncs, 1);

    // The next hand may ask again.
    push(ET::NET_GAME_STAR_EVT, CMD::GAME_STAR_EVT, "EvtGameStart",
         {{"status", 1},
          {"dealer_seatid", 1},
          {"users", {user(kMe, 0, 1030, 500), user(2001, 1, 1030, 500)}}});
    view()->getUser(1)->setVisible(false);
    view()->doUICheck({GameConstants::CHECKUI_USERS}, "next hand");
    EXPECT_EQ(resyncs, 2);

    // Without a fatal finding nothing is asked, and a list goes on to the community cards.
    const int before = resyncs;
    view()->getUser(1)->setVisible(true);
    desk()._share_cards = {4, 9, 14};
    view()->_deskCards->updateData();
    view()->_deskCards->getCards().begin()->second->value = 50;
    view()->doUICheck({GameConstants::CHECKUI_USERS, GameConstants::CHECKUI_SHARE_CARDS}, "fine");
    EXPECT_EQ(resyncs, before);
    EXPECT_EQ(rowValues(), (std::vector<int>{4, 9, 14})) << "the row redrawn from the model";
}

// A turn countdown on a seat whose player is not the one to act (3007): found, not fatal, and the
// countdown is taken off; the countdown of the player to act is no finding.
TEST_F(GameViewChecksTest, ACountdownOnASeatNotToActIsFoundAndTakenOff) {
    hand(); // 2001 to act
    const auto v = view();
    const auto toAct = v->getUserWidgetByUin(2001), other = v->getUserWidgetByUin(2002);
    ASSERT_TRUE(toAct && other);
    toAct->addTimer();
    other->addTimer();
    ASSERT_TRUE(toAct->existTimer() && other->existTimer());
    ASSERT_NE(probe(v).ui_check(), nullptr);
    v->doUICheck({GameConstants::CHECKUI_USERS}, "test");
    std::vector<int> codes;
    for (const auto& e : probe(v).ui_check()->errors()) {
        codes.push_back(e.error_code);
    }
    EXPECT_EQ(codes, std::vector<int>{table::GameUICheck::ERRCODE_CURRENT_OP});
    EXPECT_EQ(resyncs, 0) << "not fatal";
    EXPECT_FALSE(other->existTimer()) << "the stray countdown is removed";
    EXPECT_TRUE(toAct->existTimer());
}

TEST_F(GameViewChecksTest, TheOwnHandTypeFollowsTheCardsAsTheyTurn) {
    hand();
    const auto v = view();
    ASSERT_EQ(v->getDeskCardNum(), 4) << "three cards on the table";
    ASSERT_EQ(ownHandType(), "hidden");
    desk().cardsFormation[kMe][3] = 5;
    desk().play_info.max_cards_formation = 7;
    v->updateDeskCardFormation(2);
    EXPECT_EQ(ownHandType(), "hidden") << "below three cards nothing";
    v->updateDeskCardFormation(3);
    EXPECT_EQ(ownHandType(), name(5)) << "the latest card: the type kept for three cards";

    // The hands turned up and nothing kept for that many cards: the own best hand.
    desk().reverse_show_cards_order = 1;
    desk().cardsFormation[kMe].erase(3);
    v->updateDeskCardFormation(3);
    EXPECT_EQ(ownHandType(), name(7));
}

TEST_F(GameViewChecksTest, NoOwnHandTypeOutOfTheHand) {
    hand(1020);
    desk().cardsFormation[kMe][3] = 5;
    view()->updateDeskCardFormation(3);
    EXPECT_EQ(ownHandType(), "hidden");
}

TEST_F(GameViewChecksTest, RecordModeOutlivesTheTable) {
    enter(json::array({user(2001, 1, 1020, 500)}));
    view()->setGameReBackFlag(true);
    EXPECT_TRUE(Cache::instance().GlobalInfo->getGameReBackFlag()) << "written through the controller";
    game->remove();
    game->show({{"name", "main"}});
    enter(json::array({user(2001, 1, 1020, 500)}));
    EXPECT_TRUE(view()->getGameReBackFlag());
    std::vector<std::string> asked;
    ko::event().addEvent(ET::OPEN_VIEW_RECORD_IN_DESK, [&] { asked.push_back("record"); });
    auto* d = eng::Director::getInstance();
    d->injectTouchBegan({400, 700});
    d->injectTouchMoved({330, 700});
    d->injectTouchEnded({300, 700});
    EXPECT_EQ(asked, (std::vector<std::string>{"record"})) << "the left pull goes to the records";
}

// The own turn can come while the deal still flies (the first players act at once): the cards then
// show their backs, or are not there yet, and that is no finding; once they have landed a card that
// shows another value is one.
TEST_F(GameViewChecksTest, OwnCardsAreNotComparedWhileTheDealStillFlies) {
    enter({user(2001, 0, 1030, 500), user(2002, 1, 1030, 500), user(kMe, 2, 1030, 500)},
          {{"status", 1}, {"next_uin", 2001}, {"play_info", {{"cards", {40, 44}}, {"status", 1030}}}});
    const auto v = view();
    for (const auto& [index, seat] : v->_rightUsers) {
        seat->ready();
    }
    v->myself->ready();
    ASSERT_NE(probe(v).ui_check(), nullptr);
    const auto findings = [&] {
        probe(v).ui_check()->checkUI(GameConstants::CHECKUI_HANDCARDS);
        std::vector<int> codes;
        for (const auto& e : probe(v).ui_check()->errors()) {
            codes.push_back(e.error_code);
        }
        return codes;
    };
    const double dealt = v->giveUser2Card();
    EXPECT_EQ(findings(), std::vector<int>{}) << "the deal has not reached the own seat yet";
    for (double t = 0; t < dealt; t += 0.05) {
        step(0.05, 0.05);
        EXPECT_EQ(findings(), std::vector<int>{}) << "at " << t + 0.05 << " s of the deal";
    }
    step(1.0, 0.05);
    EXPECT_EQ(v->myself->getHandCardsValue(), std::make_pair(40, 44));
    EXPECT_EQ(findings(), std::vector<int>{});
    v->myself->getCard(1)->reverseSelfNoAction(12);
    EXPECT_EQ(findings(), std::vector<int>{table::GameUICheck::ERRCODE_HANDCARDS_VALUES});
}
