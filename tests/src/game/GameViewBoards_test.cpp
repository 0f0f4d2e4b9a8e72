// The table view's sub-controllers, the rest of the board, the per-street reset and seat keeping on a
// bare view with a recording host and the clock stepped by hand.
#include "ViewRestFixture.h"
#include "support/GameViewProbe.h"

#include "core/ET.h"
#include "modules/Authority/AuthorityController.h"
#include "modules/game/components/Card.h"
#include "modules/game/components/DeskCards.h"
#include "modules/householder/HouseHolderController.h"
#include "modules/riskcontrol/RiskController.h"
#include "modules/riskcontrol/RiskPanel.h"
#include "res/GameTxt.h"

#include <gtest/gtest.h>

using nlohmann::json;

namespace {

class GameViewBoardsTest : public ViewRestFixture {
protected:
    void SetUp() override {
        ViewRestFixture::SetUp();
        Cache::instance().user->data["uin"] = kMe;
    }
    void seatUser(int64_t uin, int64_t seat, std::string nick) {
        DeskUser u;
        u.uin = uin;
        u.seatid = seat;
        u.status = 1030;
        u.nick = std::move(nick);
        desk()._user[uin] = u;
        desk()._currentList.push_back(uin);
    }
};

} // namespace

TEST_F(GameViewBoardsTest, SubControllersAreMadeByTheDesksOptionsAndAForgottenOneNeverOutlivesItsView) {
    // The all-in controller only on desks with an option; the owner's always.
    view->initRiskControl();
    EXPECT_FALSE(view->_RiskControl);
    desk().need_multiplecard = 1;
    view->initRiskControl();
    ASSERT_TRUE(view->_RiskControl);
    view->initHouseHolder();
    ASSERT_TRUE(probe(view)._HouseHolderControl());

    // Options gone: no new controller, and the earlier one still answers its events.
    desk().need_multiplecard = 0;
    view->initRiskControl();
    EXPECT_FALSE(view->_RiskControl);
    const auto panelsNamed = [&](const std::string& name) {
        int n = 0;
        for (const auto& c : view->getChildren()) {
            const auto p = std::dynamic_pointer_cast<RiskPanel>(c);
            n += p && p->panelName() == name ? 1 : 0;
        }
        return n;
    };
    ko::event().dispatchEvent(ET::SHOW_RISKCONTROLE_LAYER, json{{"name", "riskMain"}});
    EXPECT_EQ(panelsNamed("riskMain"), 1);

    // The authorization controller: flag 0 after an earlier one makes none, the earlier one answers.
    view->initAuthority(1);
    ASSERT_TRUE(probe(view)._Authority());
    const std::weak_ptr<AuthorityController> first = probe(view)._Authority();
    view->initAuthority(0);
    EXPECT_FALSE(probe(view)._Authority());
    ko::event().dispatchEvent(ET::SHOW_AUTHORITY_REQUEST_DIALOG, json{{"timer", 5}});
    ASSERT_TRUE(first.lock());
    EXPECT_TRUE(first.lock()->requestDialog()) << "the banner on the view";

    // The view goes: the forgotten controllers act on nothing, and nothing fails.
    view->removeFromParent();
    view.reset();
    logged.clear();
    ko::event().dispatchEvent(ET::SHOW_RISKCONTROLE_LAYER, json{{"name", "riskMain"}});
    ko::event().dispatchEvent(ET::SHOW_AUTHORITY_REQUEST_DIALOG, json{{"timer", 5}});
    ko::event().dispatchEvent(ET::HOUSEHOLDER_PAUSE_GAME, json::object());
    EXPECT_EQ(loggedWith("riskMain"), 0);
    if (const auto a = first.lock()) {
        EXPECT_FALSE(a->requestDialog());
    }
}

TEST_F(GameViewBoardsTest, TheRestOfTheBoardDealsTheMissingSlotsGreyAndTellsWhoPaid) {
    view->_deskCards = table::DeskCards::create();
    view->addChild(view->_deskCards);
    view->_deskCards->setCardNumber(4); // three cards on the table
    seatUser(2001, 1, "Payer");
    DeskLeftCardsInfo info;
    info.uin = 2001;
    info.share_cards = {4, 8, 12, 16, 20};
    desk().leftCardsInfo = info;
    std::vector<json> toasts;
    int over = 0;
    ko::event().addEvent(ET::GLOBAL_LEFTCARD_TOAST,
                         [&](const std::any& p) { toasts.push_back(*std::any_cast<json>(&p)); });
    ko::event().addEvent(ET::MUTIDESK_AFTERSHOW_LEFTCARDS_NOTIFY, [&] { ++over; });

    view->hand.isCanShowLeftCard = false;
    view->userCheckLeftCards();
    EXPECT_TRUE(view->hand.isCanShowLeftCard);
    EXPECT_EQ(toasts, (std::vector<json>{{{"txt", "Payer"}}}));
    EXPECT_EQ(view->getDeskCardNum(), 6) << "slots 4 and 5 dealt";
    const auto& cards = view->_deskCards->getCards();
    ASSERT_EQ(cards.size(), 2u);
    std::vector<std::shared_ptr<table::Card>> dealt;
    for (const auto& [key, card] : cards) {
        dealt.push_back(card);
    }
    run(0.31);
    EXPECT_TRUE(dealt[0]->isVisible()) << "the first after 0.3 s";
    EXPECT_FALSE(dealt[1]->isVisible()) << "the second after 0.4 s";
    run(0.1);
    EXPECT_TRUE(dealt[1]->isVisible());
    run(1.5);
    EXPECT_EQ(over, 1) << "the last card tells the end";

    // Nothing missing: no card to report, the hand ends from here at once.
    host->clear();
    view->userCheckLeftCards();
    EXPECT_EQ(host->count("clearShowLeftCard"), 1);

    // A board of more than five cards: the row's two free slots are dealt and the last of them
    // still tells the end (the cards past the row would never have).
    view->_deskCards->removeAllCards();
    view->_deskCards->setCardNumber(4);
    desk().leftCardsInfo->share_cards = {4, 8, 12, 16, 20, 24, 28};
    over = 0;
    view->userCheckLeftCards();
    EXPECT_EQ(view->_deskCards->getCards().size(), 2u);
    run(2);
    EXPECT_EQ(over, 1);
}

TEST_F(GameViewBoardsTest, TheStreetResetClearsItsFlags) {
    view->hand.timeOrGiveUp = view->hand.isTip = view->hand.isChipDetail = view->hand.isCanShowLeftCard =
        true;
    view->hand.isMyselfOperator = true;
    EXPECT_EQ(view->hand.phase(), "isMyselfOperator+isTip+timeOrGiveUp+isChipDetail+isCanShowLeftCard");
    view->resetSomeVariable();
    EXPECT_FALSE(view->hand.timeOrGiveUp || view->hand.isTip || view->hand.isChipDetail ||
                 view->hand.isCanShowLeftCard);
    EXPECT_EQ(view->hand.phase(), "isMyselfOperator") << "the own turn is the action bar's";
    view->hand.isMyselfOperator = false;
    EXPECT_EQ(view->hand.phase(), "idle");
}
