// The own seat, the clock stepped by hand and touches injected: the face-up deal and its
// resynchronisation request, the lift and lowering of the cards and the chip heap, the fold flick and
// the taps that choose the cards to show, the fold that leaves the cards dimmed, the best-hand label
// and the rising all-in mark; the self-check's repair of the own cards.
#include "modules/game/components/user/MySelfUser.h"

#include "common/GameConstants.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "modules/game/SeatGeometry.h"
#include "modules/game/components/Card.h"
#include "modules/game/components/GameUICheck.h"
#include "modules/game/components/chip/Chip.h"
#include "modules/game/components/chip/UserChipHeap.h"
#include "modules/game/components/user/UserAllIn.h"
#include "modules/game/components/user/UserLightCards.h"
#include "src/game/SeatFixture.h"

namespace {

class MySelfUserTest : public SeatFixture {
protected:
    void SetUp() override {
        SeatFixture::SetUp();
        desk().play_info.cards = {20, 33};
        record = &sit(OWN, UserStatus::USER_STATE_INGAME, 3000);
        me = own();
        me->update(*record);
        listen(ET::APPLICATION_ACTIONS_EVENT);
        listen(ET::NET_GIVEUP_REQ);
        listen(ET::GAME_HIDE_MY_TURNS_BNT);
        listen(ET::SHOW_CARDS_REQ);
    }
    // A point on the card away from the other, which overlaps it.
    eng::Vec2 world(int slot) {
        const auto c = me->getCard(slot);
        const eng::Vec2 centre = c->getParent()->convertToWorldSpace(c->getPosition());
        return {centre.x + (slot == 1 ? -40.f : 40.f), centre.y};
    }
    // A touch on card 1 from its centre by (dx, dy) in steps.
    void drag(float dx, float dy) {
        auto& touches = eng::Director::getInstance()->getTouchDispatcher();
        const eng::Vec2 from = world(1);
        ASSERT_TRUE(touches.touchBegan(1, from));
        for (int k = 1; k <= 4; ++k) {
            touches.touchMoved(1, {from.x + dx * k / 4, from.y + dy * k / 4});
        }
        touches.touchEnded(1, {from.x + dx, from.y + dy});
    }
    std::string text(const char* name) {
        const auto t =
            std::dynamic_pointer_cast<eng::ui::Text>(eng::ui::Widget::seekByName(me->getSeatNode(), name));
        return t && t->isVisible() ? t->getString() : std::string("(hidden)");
    }
    eng::Vec2 placeholder(int tag) {
        return eng::ui::Widget::seekByTag(me->getSeatNode(), tag)->getPosition();
    }

    DeskUser* record = nullptr;
    std::shared_ptr<table::MySelfUser> me;
};

} // namespace

TEST_F(MySelfUserTest, DealShowsTheOwnCardsFaceUpOnLandingAndReadiesTheChipHeap) {
    me->giveCard({0.3, false, false, false});
    const auto c1 = me->getCard(1);
    EXPECT_EQ(shownImage(*c1), GameRes::path("res002"));
    run(0.85);
    EXPECT_EQ(shownImage(*c1), GameRes::path("res002"));
    run(0.1); // card 1 drops at 0.06 + 0.2 + 0.4 + 0.3 - 0.05 = 0.91 s
    EXPECT_EQ(shownImage(*c1), GameRes::path("poker_r06"));
    run(1);
    const eng::Vec2 p1 = placeholder(303), p2 = placeholder(304);
    EXPECT_EQ(c1->getPosition(), (eng::Vec2{p1.x + 15, p1.y - 20}));
    EXPECT_EQ(me->getCard(2)->getPosition(), (eng::Vec2{p2.x + 45, p2.y - 20}));
    EXPECT_FLOAT_EQ(c1->getRotation(), -5);
    EXPECT_FLOAT_EQ(c1->getScale(), 1);
    EXPECT_TRUE(c1->isVisible()) << "the own cards stay face up";
    EXPECT_TRUE(me->myChipHeap->hasHeapImage());
    EXPECT_FALSE(me->isHeadIconVisible()) << "the heap takes the avatar's place";
    EXPECT_EQ(me->lightCardEyes->getShowCardType(), 1);
    EXPECT_TRUE(heard[ET::APPLICATION_ACTIONS_EVENT].empty());

    desk().play_info.cards = {20};
    me->giveCard({0, true, false, false});
    run(0.1);
    EXPECT_TRUE(heard[ET::APPLICATION_ACTIONS_EVENT].empty()) << "a deal without animation asks nothing";
    me->giveCard({0, false, false, false});
    run(0.02);
    EXPECT_TRUE(heard[ET::APPLICATION_ACTIONS_EVENT].empty());
    run(0.02);
    EXPECT_EQ(heard[ET::APPLICATION_ACTIONS_EVENT].size(), 1u) << "0.03 s later the desk is asked for again";
    run(2);
    EXPECT_EQ(heard[ET::APPLICATION_ACTIONS_EVENT].size(), 1u);
    EXPECT_EQ(shownImage(*me->getCard(2)), GameRes::path("res002")) << "the deal still plays";
}

TEST_F(MySelfUserTest, LiftRaisesCardsHeapAndStackAndLoweringBringsThemBack) {
    me->myChipHeap->pushUpMyself();
    EXPECT_FALSE(me->isPushUpMyself) << "no cards: nothing moves";
    EXPECT_TRUE(me->myChipHeap->hasHeapImage()) << "but the image is readied";
    me->giveCard({0, true, false, false});
    me->myChipHeap->pullDownMyself();
    EXPECT_FALSE(me->isPushUpMyself);

    const eng::Size size = me->getContentSize();
    const eng::Vec2 p1 = placeholder(303), p2 = placeholder(304);
    const auto money = eng::ui::Widget::seekByTag(me->getSeatNode(), 301);
    const float moneyY = 20; // its layout place
    EXPECT_FLOAT_EQ(money->getPositionY(), moneyY + size.height - 20)
        << "the readied heap lowers the stack label";
    me->myChipHeap->pushUpMyself();
    EXPECT_TRUE(me->isPushUpMyself);
    run(0.21);
    EXPECT_EQ(me->getCard(1)->getPosition(), (eng::Vec2{p1.x + 15, p1.y + 30}));
    EXPECT_EQ(me->getCard(2)->getPosition(), (eng::Vec2{p2.x + 65, p2.y + 30}));
    EXPECT_FLOAT_EQ(me->getCard(2)->getRotation(), 5);
    EXPECT_FLOAT_EQ(me->getCard(1)->getScale(), 1.05f);
    run(0.1);
    EXPECT_EQ(me->myChipHeap->getChiHeapPos(), (eng::Vec2{size.width / 2, size.height / 2 + 110}));
    EXPECT_FLOAT_EQ(money->getPositionY(), moneyY + size.height + 30);

    me->myChipHeap->pullDownMyself();
    run(0.1);
    me->myChipHeap->pushUpMyself(); // a lift during the lowering starts from where they are
    run(0.35);
    EXPECT_EQ(me->getCard(1)->getPosition(), (eng::Vec2{p1.x + 15, p1.y + 30}));
    me->myChipHeap->pullDownMyself();
    run(0.35);
    EXPECT_EQ(me->getCard(1)->getPosition(), (eng::Vec2{p1.x + 15, p1.y - 20}));
    EXPECT_FLOAT_EQ(me->getCard(1)->getScale(), 1);
    EXPECT_FLOAT_EQ(money->getPositionY(), moneyY + size.height - 20);

    me->myChipHeap->removeMyselfChipHeap();
    EXPECT_FALSE(me->myChipHeap->hasHeapImage());
    EXPECT_FLOAT_EQ(money->getPositionY(), moneyY);
}

// The own turn may begin while the own cards still fly in: they land at their lifted places (the
// fold tip shows under them), and at rest when the turn went before they landed.
TEST_F(MySelfUserTest, CardsLiftedDuringTheDealLandLifted) {
    for (const bool lowered : {false, true}) {
        me->giveCard({0.3, false, false, false});
        run(0.5);
        me->myChipHeap->pushUpMyself();
        if (lowered) {
            run(0.3);
            me->myChipHeap->pullDownMyself();
        }
        run(2);
        for (int slot = 1; slot <= 2; ++slot) {
            const eng::Vec2 p = placeholder(slot == 1 ? 303 : 304);
            const eng::Vec2 rest = slot == 1 ? eng::Vec2{p.x + 15, p.y - 20} : eng::Vec2{p.x + 45, p.y - 20};
            EXPECT_EQ(me->getCard(slot)->getPosition(),
                      lowered ? rest : me->myChipHeap->liftedCardPlace(slot))
                << (lowered ? "lowered" : "lifted") << " during the deal, card " << slot;
        }
        if (!lowered) {
            me->myChipHeap->pullDownMyself();
            run(0.5);
        }
    }
}

TEST_F(MySelfUserTest, AnUpwardFlickOfTheLiftedCardsFoldsAndShorterDragsComeBack) {
    me->giveCard({0, true, false, false});
    me->myChipHeap->pushUpMyself();
    me->setCardMovedEnabled(true);
    run(0.35);
    const eng::Vec2 lifted = me->getCard(1)->getPosition();
    const struct {
        float dx, dy;
        bool folds;
    } rows[] = {
        {71, 71, false},   // 100 points diagonally up: back to the lifted place
        {5, 200, false},   // straight up: never counts as moved
        {80, -160, false}, // downward: never folds
        {113, 113, true},  // 160 points diagonally up
    };
    for (const auto& r : rows) {
        heard.clear();
        drag(r.dx, r.dy);
        EXPECT_EQ(heard[ET::NET_GIVEUP_REQ].size(), r.folds ? 1u : 0u) << r.dx << ", " << r.dy;
        EXPECT_EQ(heard[ET::GAME_HIDE_MY_TURNS_BNT].size(), r.folds ? 1u : 0u);
        EXPECT_TRUE(heard[ET::SHOW_CARDS_REQ].empty()) << "a drag is no tap";
        run(0.25);
        EXPECT_EQ(me->getCard(1)->getPosition(), lifted) << "the lift runs again";
    }
}

TEST_F(MySelfUserTest, TapsOnTheOwnCardsChooseTheCardsToShow) {
    me->giveCard({0, true, false, false});
    auto& touches = eng::Director::getInstance()->getTouchDispatcher();
    auto tap = [&](int slot) {
        touches.touchBegan(1, world(slot));
        touches.touchEnded(1, {world(slot).x + 3, world(slot).y + 2});
    };
    tap(1);
    tap(1);
    ASSERT_EQ(heard[ET::SHOW_CARDS_REQ].size(), 2u);
    EXPECT_EQ(heardTables(ET::SHOW_CARDS_REQ)[0], (nlohmann::json{{"card1", 20}}));
    EXPECT_EQ(heardTables(ET::SHOW_CARDS_REQ)[1], nlohmann::json::object()) << "the whole choice, now empty";
    tap(2);
    EXPECT_EQ(heardTables(ET::SHOW_CARDS_REQ)[2], (nlohmann::json{{"card2", 33}}));
    EXPECT_TRUE(me->lightCardEyes->rightEye()->isVisible());
    EXPECT_EQ(me->lightCardEyes->rightEye()->getParent(), me->getCard(2).get());

    me->lightCardEyes->hideAllShowCardEye();
    tap(1);
    EXPECT_EQ(heard[ET::SHOW_CARDS_REQ].size(), 3u) << "choosing forbidden: nothing is sent";
    EXPECT_FALSE(me->lightCardEyes->leftEye()->isVisible());
}

TEST_F(MySelfUserTest, FoldLeavesTheOwnCardsDimmedInPlace) {
    me->giveCard({0, true, false, false});
    const eng::Vec2 at = me->getCard(1)->getPosition();
    me->dropCard();
    run(0.35);
    EXPECT_TRUE(me->getCard(1)->isVisible());
    EXPECT_EQ(me->getCard(1)->getPosition(), at);
    EXPECT_EQ(me->getCard(1)->getColor(), table::Card::DARK_COLOR);
    EXPECT_FLOAT_EQ(me->getCard(1)->getScale(), 1);
    int cards = 0;
    for (const auto& c : me->getSeatNode()->getChildren()) {
        cards += std::dynamic_pointer_cast<table::Card>(c) ? 1 : 0;
    }
    EXPECT_EQ(cards, 2) << "the flying copies are gone";
}

// The own fold by the flick of the lifted cards, on each street: the fold push dims the cards, the
// action bar lowers them, and every later street (its best-hand label, the seat redrawn from its
// folded record) leaves them dimmed, in place, at the own scale.
TEST_F(MySelfUserTest, AnOwnFoldDimsTheCardsOnEveryStreetUntilTheHandEnds) {
    const char* streets[] = {"preflop", "flop", "turn", "river"};
    for (int foldAt = 0; foldAt < 4; ++foldAt) {
        record->status = UserStatus::USER_STATE_INGAME;
        desk().play_info.max_cards_formation = 1;
        me->giveCard({0, true, false, false});
        me->myChipHeap->pushUpMyself();
        me->setCardMovedEnabled(true);
        run(0.35);
        drag(113, 113);
        record->status = UserStatus::USER_STATE_GIVEUP;
        me->dropCard();
        me->myChipHeap->pullDownMyself();
        me->setCardMovedEnabled(false);
        run(0.5);
        for (int street = foldAt; street < 4; ++street) {
            if (street > foldAt) {
                me->updateMaxCardInfo();
                me->update(*record);
                run(0.3);
            }
            for (int slot = 1; slot <= 2; ++slot) {
                const auto card = me->getCard(slot);
                ASSERT_NE(card, nullptr) << streets[foldAt];
                EXPECT_TRUE(card->isVisible())
                    << "folded at the " << streets[foldAt] << ", seen at the " << streets[street];
                EXPECT_EQ(card->getColor(), table::Card::DARK_COLOR)
                    << "folded at the " << streets[foldAt] << ", seen at the " << streets[street];
                EXPECT_FLOAT_EQ(card->getScale(), 1);
            }
        }
        me->ready();
    }
}

TEST_F(MySelfUserTest, BestHandLabelOnlyWhileThePlayerIsInTheHand) {
    desk().play_info.max_cards_formation = 1;
    record->multi_cards = {{{}, 2}, {{}, 5}};
    me->giveCard({0, true, false, false});
    me->updateMaxCardInfo();
    EXPECT_EQ(text("lbl_my_card_type"), "One Pair");
    me->updateMaxCardInfo(2);
    EXPECT_EQ(text("lbl_my_card_type"), "Flush") << "of run board 2";
    me->removeMaxCardInfo();
    record->status = UserStatus::USER_STATE_READY;
    me->updateMaxCardInfo();
    EXPECT_EQ(text("lbl_my_card_type"), "(hidden)");
}

// A multi-run hand names each board's hand by the turned cards (the seat's hand-name label) and tells
// the own seat the board; the best-hand label under the cards says nothing a second time, whichever
// comes first, until the next board takes the hand name away.
TEST_F(MySelfUserTest, ARunBoardsHandIsNamedOnceByTheTurnedCards) {
    desk().play_info.max_cards_formation = 1;
    record->multi_cards = {{{}, 2}, {{}, 5}};
    me->giveCard({0, true, false, false});
    me->updateMaxCardInfo();
    ASSERT_EQ(text("lbl_my_card_type"), "One Pair");
    for (int board = 1; board <= 2; ++board) {
        SCOPED_TRACE(board);
        me->hideCardType();
        const auto formation = record->multi_cards[static_cast<std::size_t>(board - 1)].max_cards_formation;
        if (board == 1) {
            me->showCardType(formation);
            me->updateMaxCardInfo(board);
        } else {
            me->updateMaxCardInfo(board);
            me->showCardType(formation);
        }
        me->updateMaxCardTypeByMc(formation);
        EXPECT_EQ(text("lbl_card_type"), board == 1 ? "Two Pairs" : "Flush");
        EXPECT_EQ(text("lbl_my_card_type"), "(hidden)");
    }
    me->hideCardType();
    me->updateMaxCardInfo();
    EXPECT_EQ(text("lbl_my_card_type"), "One Pair") << "with the hand name gone the best hand shows again";
}

// The own seat's box frames its portrait; while the chip heap stands in for the portrait (a deal, a new
// hand) nothing of the seat is left in the box, and it is not drawn.
TEST_F(MySelfUserTest, TheBoxIsDrawnOnlyRoundThePortrait) {
    const auto box = std::dynamic_pointer_cast<eng::ui::Layout>(me->getSeatNode());
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(me->isHeadIconVisible());
    const std::string image = box->getBackGroundImage();
    EXPECT_FALSE(image.empty());
    me->giveCard({0, true, false, false});
    EXPECT_FALSE(me->isHeadIconVisible());
    EXPECT_EQ(box->getBackGroundImage(), "");
    record->status = UserStatus::USER_STATE_READY;
    me->update(*record);
    EXPECT_TRUE(me->isHeadIconVisible());
    EXPECT_EQ(box->getBackGroundImage(), image);
    me->ready();
    EXPECT_FALSE(me->isHeadIconVisible());
    EXPECT_EQ(box->getBackGroundImage(), "");
}

// The own WIN frame goes round the face-up cards and the own hand name under them, and stays on the
// screen.
TEST_F(MySelfUserTest, TheOwnWinFrameGoesRoundTheCardsAndTheHandName) {
    me->setPosition(SeatGeometry::UserPoint[0]);
    desk().play_info.max_cards_formation = 1;
    me->giveCard({0, true, false, false});
    me->updateMaxCardInfo();
    me->showVictory(*record);
    run(1.3); // the frame's pulses, settled at full size
    const auto world = [this](const std::shared_ptr<eng::Node>& n) {
        const eng::Rect b = n->getBoundingBox();
        const eng::Vec2 lo = me->getSeatNode()->convertToWorldSpace(b.origin);
        const eng::Vec2 hi = me->getSeatNode()->convertToWorldSpace({b.getMaxX(), b.getMaxY()});
        return eng::Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    };
    const auto frame = me->getSeatNode()->getChildByName("pop_win");
    ASSERT_NE(frame, nullptr);
    const eng::Rect round = world(frame);
    EXPECT_GE(round.getMinY(), 0) << "on the screen";
    for (const auto& held : {std::static_pointer_cast<eng::Node>(me->getCard(1)),
                             std::static_pointer_cast<eng::Node>(me->getCard(2)),
                             std::static_pointer_cast<eng::Node>(
                                 eng::ui::Widget::seekByName(me->getSeatNode(), "lbl_my_card_type"))}) {
        const eng::Rect r = world(held);
        EXPECT_TRUE(round.containsPoint(r.origin) && round.containsPoint({r.getMaxX(), r.getMaxY()}))
            << held->getName() << " (" << r.getMinX() << ", " << r.getMinY() << ") inside ("
            << round.getMinX() << ", " << round.getMinY() << " " << round.size.width << "x"
            << round.size.height << ")";
    }
}

// The own stack stands over the chip heap, apart from the hand name by the turned cards: while the
// hand name shows in its place (a showdown, an all-in hand laid open) or the stack is gone, its
// background goes with the label and no empty background is left above the cards. A seat without the
// heap keeps its background, under its hand name.
TEST_F(MySelfUserTest, TheOwnStackBackgroundGoesWithTheStackLabel) {
    const auto shows = [](const std::shared_ptr<table::User>& seat) {
        const auto& node = seat->getSeatNode();
        return std::pair{eng::ui::Widget::seekByTag(node, 301)->isVisible(),
                         eng::ui::Widget::seekByName(node, "img_gold_bg")->isVisible()};
    };
    using Shown = std::pair<bool, bool>; // the stack label, its background
    me->giveCard({0, true, false, false});
    EXPECT_EQ(shows(me), (Shown{true, true}));
    me->showCardType(1);
    EXPECT_EQ(shows(me), (Shown{false, false})) << "the hand name shows in the stack's place";
    me->myChipHeap->setMySelfChipHeapVisible(true);
    EXPECT_EQ(shows(me), (Shown{false, false})) << "the heap shows, the stack not while the hand is named";
    me->hideCardType();
    EXPECT_EQ(shows(me), (Shown{true, true}));
    me->updateMoneyLable(0);
    EXPECT_EQ(shows(me), (Shown{false, false})) << "the stack is gone";
    EXPECT_FALSE(me->getSeatNode()->getChildByName(table::UserChipHeap::IMAGE_NAME)->isVisible());
    record->chips = 3000;
    me->update(*record);
    EXPECT_EQ(shows(me), (Shown{true, true}));

    const auto other = seat(2, 2);
    other->update(sit(OWN + 1, UserStatus::USER_STATE_INGAME, 500));
    other->showCardType(1);
    EXPECT_EQ(shows(other), (Shown{false, true})) << "the background of the hand name";
}

// A hand won by a fold leaves the own seat no cards: the WIN frame goes round the stack and the chip
// heap that stand in for the portrait, not round the empty place of the portrait under them.
TEST_F(MySelfUserTest, TheOwnWinFrameAfterAFoldGoesRoundTheStackAndTheHeap) {
    me->setPosition(SeatGeometry::UserPoint[0]);
    me->ready();
    ASSERT_FALSE(me->isHeadIconVisible());
    me->showVictory(*record);
    run(1.3);
    const auto frame = me->getSeatNode()->getChildByName("pop_win");
    ASSERT_NE(frame, nullptr);
    const eng::Rect round = frame->getBoundingBox();
    const auto heap = me->getSeatNode()->getChildByName(table::UserChipHeap::IMAGE_NAME);
    const auto stack = eng::ui::Widget::seekByName(me->getSeatNode(), "img_gold_bg");
    for (const auto& held : {heap, std::static_pointer_cast<eng::Node>(stack)}) {
        const eng::Rect r = held->getBoundingBox();
        EXPECT_TRUE(round.containsPoint(r.origin) && round.containsPoint({r.getMaxX(), r.getMaxY()}))
            << held->getName();
    }
    EXPECT_GE(round.getMinY(), heap->getBoundingBox().getMinY() - 20)
        << "the frame ends under the heap, not round the portrait's place (" << round.getMinY() << ")";
}

TEST_F(MySelfUserTest, OwnAllInMarkRisesOnceWhenTheStackIsGone) {
    record->status = UserStatus::USER_STATE_ALLIN;
    record->chips = 0;
    me->checkAllIn();
    std::shared_ptr<table::UserAllIn> mark;
    for (const auto& c : me->getSeatNode()->getChildren()) {
        if (auto m = std::dynamic_pointer_cast<table::UserAllIn>(c); m && m->isVisible()) {
            mark = m;
        }
    }
    ASSERT_NE(mark, nullptr);
    const eng::Vec2 pile = me->_chip->getPosition();
    EXPECT_EQ(mark->basePosition(), (eng::Vec2{pile.x, pile.y - 200}))
        << "200 below the pile at seat point 1";
    run(0.35);
    EXPECT_FLOAT_EQ(mark->getPositionY(), pile.y - 100);
    me->checkAllIn();
    run(0.35);
    EXPECT_FLOAT_EQ(mark->getPositionY(), pile.y - 100) << "it rises only once";
    record->chips = 50;
    me->checkAllIn();
    EXPECT_FALSE(mark->isVisible()) << "chips remain";
}

// The self-check of the own hole cards on a real seat: cards that show other values than the model's
// are drawn again from the model, at once; missing cards are dealt again; neither is fatal, and the
// recorded finding never names the own cards (only the local log line does).
TEST_F(MySelfUserTest, TheSelfCheckRedrawsWrongOrMissingOwnCardsFromTheModel) {
    desk().status = GameStatus::GAME_STATE_INGAME;
    view->myself = me;
    table::GameUICheck check(view, {"totalTipsL", "_deskChipHeaps", "_rightUsers", "myself", "_deskCards"});
    const auto values = [&] { return me->getHandCardsValue(); };
    me->giveCard({0, true, false, false});
    ASSERT_EQ(values(), (std::pair<int, int>{20, 33}));

    desk().play_info.cards = {33, 20};
    EXPECT_FALSE(check.checkUI(GameConstants::CHECKUI_HANDCARDS));
    EXPECT_TRUE(check.errors().empty()) << "the same two cards in the other order";

    desk().play_info.cards = {7, 49};
    EXPECT_FALSE(check.checkUI(GameConstants::CHECKUI_HANDCARDS));
    ASSERT_EQ(check.errors().size(), 1u);
    EXPECT_EQ(check.errors()[0].error_code, table::GameUICheck::ERRCODE_HANDCARDS_VALUES);
    for (const char* card : {"7", "49", "20", "33"}) {
        EXPECT_EQ(check.errors()[0].details.find(card), std::string::npos) << card;
    }
    EXPECT_EQ(values(), (std::pair<int, int>{7, 49})) << "redrawn from the model without waiting";
    EXPECT_EQ(shownImage(*me->getCard(1)), GameRes::path("poker_f02"));
    EXPECT_EQ(shownImage(*me->getCard(2)), GameRes::path("poker_h13"));
    EXPECT_FALSE(check.checkUI(GameConstants::CHECKUI_HANDCARDS));
    EXPECT_TRUE(check.errors().empty()) << "the next check finds them right";

    me->ready();
    ASSERT_FALSE(values());
    EXPECT_FALSE(check.checkUI(GameConstants::CHECKUI_HANDCARDS));
    ASSERT_EQ(check.errors().size(), 1u);
    EXPECT_EQ(check.errors()[0].error_code, table::GameUICheck::ERRCODE_HANDCARDS_RENDER);
    EXPECT_EQ(values(), (std::pair<int, int>{7, 49})) << "dealt again without animation";
    run(1);
    EXPECT_TRUE(heard[ET::APPLICATION_ACTIONS_EVENT].empty()) << "no resynchronisation for either";
}
