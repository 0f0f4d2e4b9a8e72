// The community-card row on the engine, the clock stepped by hand, with the delays the table view
// gives: the flop landing stacked and spreading, the turn, the runs of a board run several times with
// their formation and batch events, the grey rest of the board, the static drawing and the bad values
// a server may send.
#include "modules/game/components/DeskCards.h"

#include "modules/game/components/Card.h"
#include "src/game/WidgetFixture.h"

namespace {

// Plays the community-card row through timed deals and checks it at chosen moments. A deal
// registers its card under the next key at once, then the card waits, flies in, turns and, where
// it landed stacked, slides to its slot; events and callbacks mark these stages. Tests that start
// from a flop draw it with setValue, which places cards without animation, and then deal onto it.
// The clock moves only through run(), so the times in the checks are sums of the run() calls so
// far.
class DeskCardsTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        row = table::DeskCards::create();
        // The static drawing test computes the same 0.6 of the window height to find the row's y.
        row->setDeskCardHeight(win().height * 0.6f);
        view->addChild(row, 2);
        // Events are recorded from here on, before any card is dealt, so the tests can also check
        // that one has not come yet.
        listen(ET::DESKCARD_FORMATION_NOTIFY);
        listen(ET::MUTIDESK_BATCH_RESULT_NOTIFY);
        listen(ET::MUTIDESK_AFTERSHOW_LEFTCARDS_NOTIFY);
        listen(ET::REMOVE_RISKCONTROLE_LAYER);
    }
    // Slot 3 is the middle of the window and slots are 120 apart, so slot 1 lies 240 to its left.
    float slotX(int k) const { return (k - 3) * 120.f + win().width / 2; }
    // Keys count cards in the order they were added, so with several runs a key can exceed the
    // five slots. A key that was never dealt throws.
    std::shared_ptr<table::Card> at(int key) { return row->getCards().at("card" + std::to_string(key)); }
    std::vector<int> formations() {
        std::vector<int> out;
        for (const auto& j : heardTables(ET::DESKCARD_FORMATION_NOTIFY)) {
            out.push_back(j.at("index").get<int>());
        }
        return out;
    }
    // The flop as the view deals it on an empty row: card k after 0.8 + 0.1 k s, turning together.
    void dealFlop(std::vector<int>& callbacks) {
        for (int k = 0; k < 3; ++k) {
            // The third value shrinks as the delay grows, so the turns coincide: 0.8 + 0.8, 0.9 +
            // 0.7 and 1.0 + 0.6 all make 1.6, and the 0.2 s flight brings each to 1.8. The list is
            // captured by reference and must outlive the animation.
            row->_giveDeskCardAnimation({k + 1, 0.8 + 0.1 * k, (3 - k) * 0.1 + 0.5, 10 + k, true,
                                         [&callbacks](int slot) { callbacks.push_back(slot); }});
        }
    }

    std::shared_ptr<table::DeskCards> row;
};

} // namespace

TEST_F(DeskCardsTest, FlopLandsStackedOnSlotOneTurnsTogetherAndSpreads) {
    std::vector<int> callbacks;
    dealFlop(callbacks);
    // The number is the key the next card will get, one more than the cards on the row.
    EXPECT_EQ(row->getCardNumber(), 4) << "each card counts at once";
    // Until its delay is over a card waits hidden and small at the top centre of the window.
    EXPECT_FALSE(at(1)->isVisible());
    EXPECT_FLOAT_EQ(at(1)->getScale(), 0.3f);
    EXPECT_EQ(at(1)->getPosition(), (eng::Vec2{win().width / 2, win().height}));
    // All have landed by 1.0 + 0.2 = 1.2 s and none turns before 1.8, so here they lie stacked at
    // full size.
    run(1.75);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_FLOAT_EQ(at(k)->getPositionX(), slotX(1)) << k;
        EXPECT_FLOAT_EQ(at(k)->getScale(), 1);
    }
    EXPECT_TRUE(formations().empty());
    run(0.1); // 1.85: all three started turning at 1.8
    EXPECT_EQ(formations(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(at(1)->getLocalZOrder(), table::DeskCards::DESK_CARD_Z);
    // The formation events come as the turn starts, but this index moves only once the 0.5 s turn
    // is over, at 2.3.
    EXPECT_EQ(row->getfanpaiIndex(), 0);
    run(0.5); // 2.35: turned; card 2 slides 0.17 s, card 3 0.36 s
    EXPECT_EQ(row->getfanpaiIndex(), 3);
    // Card 2 arrived at 2.3 + 0.17 = 2.47, while card 3 needs until 2.66.
    run(0.15); // 2.5
    EXPECT_FLOAT_EQ(at(2)->getPositionX(), slotX(2));
    EXPECT_LT(at(3)->getPositionX(), slotX(3));
    EXPECT_TRUE(callbacks.empty());
    run(0.18); // 2.68
    EXPECT_FLOAT_EQ(at(3)->getPositionX(), slotX(3));
    EXPECT_FLOAT_EQ(at(1)->getPositionX(), slotX(1));
    EXPECT_EQ(callbacks, (std::vector<int>{3})) << "only slot 3 calls back, after its slide";
    EXPECT_EQ(row->getValue(), (std::vector<int>{10, 11, 12}));
}

TEST_F(DeskCardsTest, TurnOnARowOfThreeLandsOnItsSlotAndCallsBackAfterTheFlip) {
    row->setValue({8, 9, 10}, {});
    std::vector<double> calledAt;
    // Timeline: 0.8 delay + 0.2 flight = 1.0, then 0.7 wait = 1.7, then 0.5 turn = 2.2.
    row->_giveDeskCardAnimation({4, 0.8, 0.7, 40, false, [&](int slot) {
                                     EXPECT_EQ(slot, 4);
                                     calledAt.push_back(now());
                                 }});
    run(1.05);
    EXPECT_FLOAT_EQ(at(4)->getPositionX(), slotX(4)) << "landed on its own slot at 1.0 s";
    run(1.2);
    ASSERT_EQ(calledAt.size(), 1u);
    EXPECT_NEAR(calledAt[0], 2.2, 0.011) << "flip at 1.7 s plus 0.5 s, no slide";
    // Only the dealt card is announced; the three drawn by setValue send no formation event.
    EXPECT_EQ(formations(), (std::vector<int>{4}));
    EXPECT_EQ(shownImage(*at(4)), GameRes::path("poker_r11"));
    EXPECT_EQ(row->getCardNumber(), 5);
}

TEST_F(DeskCardsTest, RunsOfABoardRunTwiceCarryTheirFormationAndBatchEvents) {
    row->setValue({8, 9, 10}, {});
    // The first value is the slot the run starts on, followed by the run's cards, where nullopt
    // means no card.
    row->_giveMultiDeskCardAnimation({4, 20, 21, std::nullopt});
    EXPECT_EQ(row->getCurBatchNum(), 4);
    run(0.45);
    EXPECT_TRUE(heard[ET::REMOVE_RISKCONTROLE_LAYER].empty());
    run(0.1);
    EXPECT_EQ(heard[ET::REMOVE_RISKCONTROLE_LAYER].size(), 1u) << "0.5 s into the card";
    EXPECT_TRUE(at(4)->isVisible());
    run(0.7); // 1.25: turning since 1.2; the river of the run is on its way
    EXPECT_EQ(formations(), (std::vector<int>{4}));
    EXPECT_TRUE(heard[ET::MUTIDESK_BATCH_RESULT_NOTIFY].empty());
    // A card takes 1.2 s until it turns and the second follows the first, so the run's result is
    // announced at 2 * 1.2 = 2.4.
    run(1.2); // 2.45: the run's second card turned at 2.4
    EXPECT_EQ(formations(), (std::vector<int>{4, 5}));
    ASSERT_EQ(heard[ET::MUTIDESK_BATCH_RESULT_NOTIFY].size(), 1u);
    EXPECT_NEAR(heardAt[ET::MUTIDESK_BATCH_RESULT_NOTIFY][0], 2.4, 0.011);
    // The payload is the run's last card itself, the same object the row holds, so the cast must
    // name exactly this pointer type.
    const auto last = std::any_cast<std::shared_ptr<table::Card>>(heard[ET::MUTIDESK_BATCH_RESULT_NOTIFY][0]);
    EXPECT_EQ(last, at(5));
    EXPECT_EQ(last->getValue(), 21);
    EXPECT_EQ(row->getCurBatchDeskCards().size(), 2u);
    EXPECT_FLOAT_EQ(at(5)->getPositionX(), slotX(5));

    // The batch still holds the two cards of the first run; it is emptied before the next run is
    // dealt.
    row->cleanCurBatchDeskCards();
    row->_giveMultiDeskCardAnimation({4, 30, 31, std::nullopt});
    run(2.5);
    EXPECT_EQ(formations(), (std::vector<int>{4, 5, 6, 7})) << "the count goes on across the runs";
    // One event per card dealt: two runs of two cards.
    EXPECT_EQ(heard[ET::REMOVE_RISKCONTROLE_LAYER].size(), 4u);
    EXPECT_EQ(row->getCards().size(), 7u) << "the second run keyed card6 and card7";
    EXPECT_EQ(at(7)->getValue(), 31);
    row->_giveMultiDeskCardAnimation({5, std::nullopt, std::nullopt, std::nullopt});
    EXPECT_EQ(row->getCardNumber(), 8) << "a card without a value deals nothing";
}

TEST_F(DeskCardsTest, RestOfTheBoardIsDealtGreyFromItsFirstSlot) {
    row->setValue({8, 9, 10}, {});
    // The last value is the slot where the rest of the board begins and where its cards land. Both
    // turn together: 0.3 + 0.2 + 0.5 and 0.4 + 0.2 + 0.4 are 1.0.
    row->_checkLeftCardAnimation({4, 0.3, 0.5, 44, false, 4});
    row->_checkLeftCardAnimation({5, 0.4, 0.4, 45, true, 4});
    run(0.45);
    EXPECT_EQ(at(5)->getColor(), table::Card::GREY_COLOR);
    run(0.6); // 1.05: both turn at 1.0
    EXPECT_FLOAT_EQ(at(5)->getPositionX(), slotX(4)) << "lands on the first revealed slot";
    EXPECT_TRUE(heard[ET::MUTIDESK_AFTERSHOW_LEFTCARDS_NOTIFY].empty());
    // The turn ends at 1.0 + 0.5 = 1.5, and card 5 then slides until 1.9. Unlike the flop's
    // callback, this event does not wait for the slide.
    run(0.5); // 1.55
    ASSERT_EQ(heard[ET::MUTIDESK_AFTERSHOW_LEFTCARDS_NOTIFY].size(), 1u);
    EXPECT_NEAR(heardAt[ET::MUTIDESK_AFTERSHOW_LEFTCARDS_NOTIFY][0], 1.5, 0.011) << "as the slide starts";
    run(0.45);
    EXPECT_FLOAT_EQ(at(5)->getPositionX(), slotX(5)) << "slid 0.4 s";
    EXPECT_EQ(at(5)->getColor(), table::Card::GREY_COLOR);
    EXPECT_EQ(at(4)->getOpacity(), 255);
    EXPECT_TRUE(formations().empty()) << "the reveal names no hand type";
}

TEST_F(DeskCardsTest, StaticDrawingPlacesTheRunsAboveAndBelowAndValuesFollowKeyNumbers) {
    // The card height; a neighbouring run sits one height plus a gap of 10 away from the row.
    const float h = 168;
    row->setValue({8, 9, 10}, {{20, 21}, {30, 31}});
    EXPECT_EQ(row->getCards().size(), 7u);
    EXPECT_EQ(row->getCardNumber(), 8);
    EXPECT_EQ(row->getfanpaiIndex(), 3);
    const float y = win().height * 0.6f;
    EXPECT_EQ(at(4)->getPosition(), (eng::Vec2{slotX(4), y - h - 10})) << "run 1 below";
    EXPECT_EQ(at(5)->getPosition(), (eng::Vec2{slotX(5), y - h - 10}));
    EXPECT_EQ(at(6)->getPosition(), (eng::Vec2{slotX(4), y})) << "the last run on the row";

    // Replaces the earlier drawing. Keys run on through the lists: 1 to 5 are the board, 6 and 7
    // the first run, 8 and 9 the second, 10 the third.
    row->setValue({4, 5, 6, 7, 8}, {{20, 21}, {30, 31}, {40}});
    // Sorted as text, card10 would come between card1 and card2, so the values have to be read by
    // key number.
    EXPECT_EQ(row->getValue(), (std::vector<int>{4, 5, 6, 7, 8, 20, 21, 30, 31, 40}))
        << "card10 follows card9";
    EXPECT_EQ(at(8)->getPositionY(), y + h + 10) << "of three runs the second lies above";
    EXPECT_EQ(at(10)->getPosition(), (eng::Vec2{slotX(5), y})) << "a run of one card on slot 5";

    row->darkAll();
    EXPECT_EQ(at(3)->getColor(), table::Card::DARK_COLOR);
    // Numbering starts over at 1, so a new deal uses card1 again.
    row->removeAllCards();
    EXPECT_EQ(row->getCardNumber(), 1);
    EXPECT_EQ(row->getfanpaiIndex(), 0);
    EXPECT_TRUE(row->getValue().empty());
    EXPECT_EQ(row->getChildrenCount(), 0u);

    // updateData redraws from the desk model, so the model is filled first.
    desk()._share_cards = {12, 13};
    row->updateData();
    EXPECT_EQ(row->getValue(), (std::vector<int>{12, 13}));
}

// Values a server may send wrongly: nothing is drawn past the five slots, nothing reads past a list,
// and each fault logs one line.
TEST_F(DeskCardsTest, BadValuesDrawNothingOrTheBackAndLogOneLine) {
    // Seven board cards are cut to five and a run of three to two; the empty run adds nothing.
    row->setValue({4, 5, 6, 7, 8, 9, 10}, {{20, 21, 22}, {}});
    EXPECT_EQ(row->getValue(), (std::vector<int>{4, 5, 6, 7, 8, 20, 21}));
    EXPECT_EQ(loggedWith("the first five drawn"), 1);
    EXPECT_EQ(loggedWith("the first two drawn"), 1);

    // Cut to 32 bits, 1 << 40 would become 0, so the range has to be checked on the 64-bit value.
    row->setValue({-5, 56, int64_t{1} << 40}, {});
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(shownImage(*at(k)), GameRes::path("res002")) << k;
    }
    EXPECT_EQ(loggedWith("drawn as the back"), 3);

    // Clears the lines of the drawings above, so the count below covers just the four calls that
    // follow.
    logged.clear();
    const int before = row->getCardNumber();
    // Slots 9, 0 and 6 are off the board, and a run cannot start on slot 3. A refused call must
    // not use up a key either.
    row->_giveDeskCardAnimation({9, 0, 0, 5, false, {}});
    row->_giveDeskCardAnimation({0, 0, 0, 5, false, {}});
    row->_giveMultiDeskCardAnimation({3, 5, std::nullopt, std::nullopt});
    row->_checkLeftCardAnimation({6, 0, 0, 5, true, 1});
    EXPECT_EQ(row->getCardNumber(), before);
    EXPECT_EQ(loggedWith("ignored"), 4);

    // Listened to only from here, so the single event counted belongs to the deal below.
    listen(ET::APPLICATION_ACTIONS_EVENT);
    row->_giveDeskCardAnimation({4, 0, 0, 77, false, {}});
    // With no delay or wait the turn ends at 0.2 + 0.5 = 0.7 s, well within this second.
    run(1);
    EXPECT_EQ(shownImage(*at(4)), GameRes::path("res002"));
    EXPECT_EQ(heard[ET::APPLICATION_ACTIONS_EVENT].size(), 1u) << "a turn to a value without a face resyncs";
}
