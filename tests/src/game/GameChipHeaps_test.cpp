// The pot heaps on a bare table view, the clock stepped by hand: collecting into the first pot, side
// pots flying out of the last heap, the rows for one to nine pots, the payouts in which every flight
// carries its own share (also for ties of a board run several times), the split by agreement and the
// pot lists a server may send wrongly. The view's host records the model writes and applies them.
#include "modules/game/components/chip/GameChipHeaps.h"
#include "support/GameViewProbe.h"

#include "modules/game/components/chip/Chip.h"
#include "modules/game/components/user/User.h"
#include "src/game/WidgetFixture.h"
#include "support/FakeGameViewHost.h"
#include "support/GoldenImage.h"

#include "engine/render/Sprite.h"

namespace {

// Records like the fake and makes the two payout writes on the desk model, as the controller does.
class ApplyingHost : public FakeGameViewHost {
public:
    void removeSettleEntry(std::size_t pot, std::size_t entry) override {
        FakeGameViewHost::removeSettleEntry(pot, entry);
        auto& settle = Cache::instance().desk->_result.at(pot).settle;
        settle.erase(settle.begin() + static_cast<long>(entry));
    }
    void markPotBilled(std::size_t pot) override {
        FakeGameViewHost::markPotBilled(pot);
        Cache::instance().desk->_result.at(pot).hasBilling = true;
    }
};

class GameChipHeapsTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        host = std::make_shared<ApplyingHost>();
        view->setHost(host);
        heaps = std::make_shared<table::GameChipHeaps>(table::GameChipHeaps::Options{view, {}});
        heaps->initSomeData({1, win()});
    }
    void pots(std::vector<int64_t> amounts) {
        desk().total_chips_detail.clear();
        for (auto a : amounts) {
            desk().total_chips_detail.push_back({a, {}});
        }
    }
    std::shared_ptr<table::User> seatAt(float x, float y) {
        auto seat = table::User::create({eng::Node::create(), 2, 2, 9});
        seat->setPosition(x, y);
        view->addChild(seat);
        return seat;
    }
    // A result of one pot holding `chips` with the settle entries {uin, chips}, its heap on the table.
    void onePot(int64_t chips, std::vector<DeskSettle> settle) {
        pots({chips});
        heaps->updateChipHeap({0, {}});
        run(0.2);
        desk()._result = {{chips, std::move(settle), false}};
        probe(view).nTotalChipNum() = chips;
    }
    DeskUser winner(int64_t uin) {
        DeskUser u;
        u.uin = uin;
        return u;
    }
    // The chips of the pot label after each payout call.
    std::vector<int64_t> pay(const std::vector<std::pair<int64_t, std::shared_ptr<table::User>>>& order,
                             bool multiRun = false) {
        std::vector<int64_t> totals;
        for (const auto& [uin, seat] : order) {
            heaps->putDeskChipsToUser(seat, winner(uin), multiRun);
            totals.push_back(probe(view).nTotalChipNum());
        }
        return totals;
    }

    std::shared_ptr<ApplyingHost> host;
    std::shared_ptr<table::GameChipHeaps> heaps;
};

} // namespace

TEST_F(GameChipHeapsTest, FirstCollectionMakesTheMainPotAndCallsBackOnce) {
    EXPECT_EQ(heaps->getLastHeapPos(), (eng::Vec2{375 - 80, 0.64f * win().height})) << "while no pot exists";
    pots({600});
    int called = 0;
    heaps->updateChipHeap({200, [&] { ++called; }});
    ASSERT_EQ(heaps->heapCount(), 1u);
    const auto& main = heaps->heaps()[0];
    EXPECT_EQ(main->getNumber(), 600) << "the model's pot decides, not the collected pile";
    EXPECT_TRUE(main->isVisible());
    // Placed by the width of a heap without amount (its unstretched pill), before the amount grows it.
    EXPECT_EQ(main->getPosition(), (eng::Vec2{375 - 80 / 2, 0.64f * win().height}));
    EXPECT_EQ(main->getParent(), view.get());
    EXPECT_EQ(main->getLocalZOrder(), 0) << "the chip-heap z less one";
    run(0.09);
    EXPECT_EQ(called, 0);
    run(0.02);
    EXPECT_EQ(called, 1);
    run(1);
    EXPECT_EQ(called, 1);

    pots({});
    heaps->updateChipHeap({150, {}});
    EXPECT_EQ(main->getNumber(), 750) << "without a pot list the collected chips are added";
    EXPECT_EQ(heaps->getLastHeapPos(), main->getPosition());
}

TEST_F(GameChipHeapsTest, SidePotsFlyOutOfTheLastHeapIntoTheirRows) {
    pots({300});
    heaps->updateChipHeap({300, {}});
    run(0.2);
    const eng::Vec2 oldPlace = heaps->heaps()[0]->getPosition();
    pots({300, 200, 100});
    std::vector<double> landed;
    heaps->updateChipHeap({0, [&] { landed.push_back(now()); }});
    ASSERT_EQ(heaps->heapCount(), 1u) << "new heaps come with the layout, 0.1 s later";
    run(0.12);
    ASSERT_EQ(heaps->heapCount(), 3u);
    EXPECT_FALSE(heaps->heaps()[1]->isVisible()) << "hidden until its stack arrives";
    bool flyingFromOldPlace = false;
    for (const auto& child : view->getChildren()) {
        flyingFromOldPlace = flyingFromOldPlace || (child->getPosition() == oldPlace && !child->isVisible() &&
                                                    child.get() != heaps->heaps()[0].get());
    }
    EXPECT_TRUE(flyingFromOldPlace) << "each new pot's stack starts where the last heap was";
    run(0.25); // 0.57: the stacks show at 0.5 and land at 0.6
    EXPECT_TRUE(landed.empty());
    run(0.05);
    ASSERT_EQ(landed.size(), 2u) << "one callback per new side pot";
    EXPECT_NEAR(landed[0], 0.6, 0.015) << "the collection at 0.2 s, then 0.1 + 0.2 + 0.1";
    EXPECT_EQ(heaps->heaps()[1]->getNumber(), 200);
    EXPECT_TRUE(heaps->heaps()[2]->isVisible());
    const float w = heaps->heaps()[0]->getMaxWidth();
    EXPECT_FLOAT_EQ(heaps->heaps()[0]->getPositionX(), 375 - w - 20) << "the main pot moved left in row 1";
    EXPECT_FLOAT_EQ(heaps->heaps()[1]->getPositionY(), 0.64f * win().height);
    EXPECT_FLOAT_EQ(heaps->heaps()[2]->getPosition().y, 0.68f * win().height) << "pot 3 alone in row 2";
}

TEST_F(GameChipHeapsTest, OneToNinePotsLieInTheirRows) {
    // Equal small pots: every heap is the unstretched 80-point pill, w. Row of two: -20 and +33; row
    // of three: the outer ones 60 beyond the centred middle one.
    const float cx = 375, w = 80;
    const float one = cx - w / 2, twoL = cx - w - 20, twoR = cx + 33, threeL = cx - w - w / 2 - 60,
                threeR = cx + w / 2 + 60;
    const struct {
        std::size_t pots;
        std::vector<std::pair<float, int>> places; // x and row
    } rows[] = {
        {1, {{one, 0}}},
        {2, {{twoL, 0}, {twoR, 0}}},
        {3, {{twoL, 0}, {twoR, 0}, {one, 1}}},
        {4, {{threeL, 0}, {one, 0}, {threeR, 0}, {one, 1}}},
        {5, {{threeL, 0}, {one, 0}, {threeR, 0}, {twoL, 1}, {twoR, 1}}},
        {6, {{threeL, 0}, {one, 0}, {threeR, 0}, {threeL, 1}, {one, 1}, {threeR, 1}}},
        {7, {{threeL, 0}, {one, 0}, {threeR, 0}, {threeL, 1}, {one, 1}, {threeR, 1}, {one, 2}}},
        {8, {{threeL, 0}, {one, 0}, {threeR, 0}, {threeL, 1}, {one, 1}, {threeR, 1}, {twoL, 2}, {twoR, 2}}},
        {9,
         {{threeL, 0},
          {one, 0},
          {threeR, 0},
          {threeL, 1},
          {one, 1},
          {threeR, 1},
          {threeL, 2},
          {one, 2},
          {threeR, 2}}},
    };
    const float rowY[] = {0.64f * win().height, 0.68f * win().height, 0.72f * win().height};
    for (const auto& r : rows) {
        heaps->clear();
        pots(std::vector<int64_t>(r.pots, 5));
        heaps->updateChipHeap({0, {}});
        run(0.5);
        ASSERT_EQ(heaps->heapCount(), r.pots);
        for (std::size_t i = 0; i < r.pots; ++i) {
            EXPECT_FLOAT_EQ(heaps->heaps()[i]->getMaxWidth(), w);
            EXPECT_FLOAT_EQ(heaps->heaps()[i]->getPositionX(), r.places[i].first)
                << r.pots << " pots, heap " << i;
            EXPECT_FLOAT_EQ(heaps->heaps()[i]->getPositionY(), rowY[r.places[i].second]) << r.pots << " pots";
        }
    }
    heaps->clear();
    pots(std::vector<int64_t>(12, 100));
    heaps->updateChipHeap({0, {}});
    run(0.5);
    EXPECT_EQ(heaps->heapCount(), 9u) << "a pot list past nine lays out nine";
    EXPECT_EQ(loggedWith("the first nine laid out"), 1);
}

// Each flight carries its own share: the last unpaid entry also takes the odd chips left on the heap,
// but never the chips already flying to another winner, whatever order the winners are paid in.
TEST_F(GameChipHeapsTest, EveryFlightCarriesItsOwnShareBetweenTwoAndThreeWinners) {
    const struct {
        int64_t heap;
        std::vector<DeskSettle> settle;
        std::vector<int64_t> order;  // who is paid, one call each, in the same moment
        std::vector<int64_t> totals; // the pot label after each call
    } rows[] = {
        {300, {{1, 150}, {2, 150}}, {1, 2}, {150, 0}},
        {300, {{1, 200}, {2, 100}}, {2, 1}, {200, 0}}, // the list's last entry first
        {301, {{1, 101}, {2, 100}, {3, 100}}, {1, 2, 3}, {200, 100, 0}},
        {302, {{1, 100}, {2, 100}, {3, 100}}, {3, 1, 2}, {202, 102, 0}}, // two odd chips to the last paid
        {300, {{1, 300}, {2, 0}}, {1}, {0}},                             // a loser's entry of 0 is no share
    };
    for (const auto& r : rows) {
        heaps->clear();
        host->clear();
        onePot(r.heap, r.settle);
        std::vector<std::pair<int64_t, std::shared_ptr<table::User>>> order;
        for (auto uin : r.order) {
            order.emplace_back(uin, seatAt(100.f * static_cast<float>(uin), 300));
        }
        EXPECT_EQ(pay(order), r.totals) << r.heap;
        EXPECT_EQ(host->count("removeSettleEntry"), static_cast<int>(r.order.size()));
        run(1);
        EXPECT_EQ(heaps->heaps()[0]->getNumber(), 0) << r.heap << ": the heap is empty once all landed";
        EXPECT_FALSE(heaps->heaps()[0]->isVisible());
        EXPECT_EQ(heaps->heaps()[0]->getLocalZOrder(), 1) << "raised to the chip-heap z while paid";
    }
}

TEST_F(GameChipHeapsTest, ChipsLandAtTheSeatOneByOneAndAPotIsPaidOnce) {
    onePot(1234, {{7, 1234}});
    const auto seat = seatAt(500, 300);
    heaps->putDeskChipsToUser(seat, winner(7));
    std::vector<std::shared_ptr<eng::Node>> flying;
    for (const auto& child : view->getChildren()) {
        if (child->getLocalZOrder() == table::GameChipHeaps::WIN_CHIPS_Z) {
            flying.push_back(child);
        }
    }
    ASSERT_EQ(flying.size(), 5u) << "the split of 1,234";
    EXPECT_EQ(flying[0]->getPosition(), heaps->heaps()[0]->getTopCenterPosition());
    run(0.27); // the first chip left at 0.06 and lands at 0.26
    EXPECT_EQ(heaps->heaps()[0]->getNumber(), 1234 - 250);
    run(0.24); // the fifth lands at 0.5
    EXPECT_EQ(heaps->heaps()[0]->getNumber(), 0);
    EXPECT_EQ(view->getChildrenCount(), 2u) << "the heap and the seat: the sprites are gone";

    EXPECT_EQ(pay({{7, seat}}), (std::vector<int64_t>{0}));
    EXPECT_EQ(host->count("removeSettleEntry"), 1) << "the second call pays nothing";
    heaps->putDeskChipsToUser(nullptr, winner(7));
    heaps->putDeskChipsToUser(seat, DeskUser{});
}

TEST_F(GameChipHeapsTest, EveryWinnerOfATiedBoardGetsAFlightAndTheBoardIsPaidOnce) {
    pots({400});
    heaps->updateChipHeap({0, {}});
    run(0.2);
    view->total_chips_detail_multicard = {200, 200};
    heaps->updateMultiChipHeaps();
    ASSERT_EQ(heaps->heapCount(), 2u);
    EXPECT_EQ(heaps->heaps()[1]->getNumber(), 200);
    EXPECT_FALSE(heaps->heaps()[1]->isVisible()) << "run 2's heap starts under heap 1, unseen";
    run(0.2);
    EXPECT_FALSE(heaps->heaps()[1]->isVisible()) << "still on its way";
    run(0.15);
    EXPECT_TRUE(heaps->heaps()[1]->isVisible()) << "shown where it stops";
    EXPECT_GT(heaps->heaps()[1]->getPositionX() - heaps->heaps()[0]->getPositionX(),
              heaps->heaps()[0]->getMaxWidth())
        << "the two heaps side by side";
    desk()._result = {{200, {{1, 200}}, false}, {200, {{1, 100}, {2, 100}}, false}};
    probe(view).nTotalChipNum() = 400;
    view->cur_batch_index_old = 2;
    const auto a = seatAt(100, 300), b = seatAt(600, 300);
    EXPECT_EQ(pay({{1, a}, {2, b}}, true), (std::vector<int64_t>{300, 200})) << "only board 2's pot flies";
    EXPECT_EQ(host->count("markPotBilled"), 2);
    EXPECT_EQ(host->last("markPotBilled").args["pot"], 1);
    run(1);
    EXPECT_EQ(heaps->heaps()[1]->getNumber(), 0) << "both winners took their half; nothing stays";

    EXPECT_EQ(pay({{1, a}, {2, b}}), (std::vector<int64_t>{0, 0}))
        << "the final pass pays pot 1 and skips board 2";
    EXPECT_EQ(heaps->heaps()[0]->getNumber(), 200) << "pot 1's chips still flying";
    run(1);
    EXPECT_EQ(heaps->heaps()[0]->getNumber(), 0);
}

TEST_F(GameChipHeapsTest, PotSplitByAgreementSlidesApart) {
    pots({500});
    heaps->updateChipHeap({0, {}});
    run(0.2);
    const eng::Vec2 at = heaps->heaps()[0]->getPosition();
    desk().risk_type = 1;
    view->hand.isNeedPotocolAction = true;
    pots({300, 200});
    int called = 0;
    heaps->protocolChipsHandler({[&] { ++called; }});
    ASSERT_EQ(heaps->heapCount(), 2u);
    EXPECT_FALSE(heaps->heaps()[0]->isVisible());
    run(0.41);
    EXPECT_TRUE(heaps->heaps()[0]->isVisible());
    EXPECT_TRUE(heaps->heaps()[1]->isVisible());
    run(0.3);
    EXPECT_EQ(heaps->heaps()[0]->getPosition(), (eng::Vec2{at.x + 80, at.y}));
    EXPECT_EQ(heaps->heaps()[1]->getPosition(), (eng::Vec2{at.x - 80, at.y}));
    EXPECT_EQ(heaps->heaps()[1]->getNumber(), 200);
    EXPECT_EQ(called, 1) << "once the slides end, 0.7 s after the start";

    view->hand.isNeedPotocolAction = false;
    heaps->protocolChipsHandler({[&] { ++called; }});
    EXPECT_EQ(called, 2) << "nothing to split: the step runs at once";
}

TEST_F(GameChipHeapsTest, PayoutsAfterTheTableIsClearedChangeNoHeap) {
    onePot(500, {{1, 300}, {2, 200}});
    const auto seat = seatAt(100, 300);
    heaps->putDeskChipsToUser(seat, winner(1));
    heaps->clear();
    run(1); // the chips in flight land on no heap
    EXPECT_EQ(heaps->heapCount(), 0u);
    heaps->putDeskChipsToUser(seat, winner(2));
    EXPECT_EQ(host->count("removeSettleEntry"), 2) << "the entry is removed though its heap is gone";
    EXPECT_TRUE(desk()._result[0].settle.empty());

    onePot(500, {{1, 500}});
    probe(view).nTotalChipNum() = std::numeric_limits<int64_t>::min(); // a pot total sent wrongly
    heaps->putDeskChipsToUser(seat, winner(1));
    EXPECT_EQ(probe(view).nTotalChipNum(), std::numeric_limits<int64_t>::min()) << "lowered, never wrapped";
    run(1);
    EXPECT_EQ(heaps->heaps()[0]->getNumber(), 0) << "the share flew all the same";
    heaps->clear();

    view->total_chips_detail_multicard.clear();
    heaps->updateMultiChipHeaps();
    EXPECT_EQ(heaps->heapCount(), 0u);
    EXPECT_EQ(loggedWith("without runs"), 1);
}

// Five pots of the table over the felt, drawn by the software renderer: three in the lowest row
// (the outer ones 60 beyond the middle), two in the second, each amount on its translucent pill.
TEST_F(GameChipHeapsTest, PotRowMatchesItsGoldenPicture) {
    auto felt = eng::Sprite::create(GameRes::path("game_bg_portrait"));
    felt->setPosition(win().width / 2, win().height / 2);
    view->addChild(felt, -10);
    pots({12500, 3200, 860, 45, 150000});
    heaps->updateChipHeap({0, {}});
    run(0.6);
    golden::expectMatches(scene, "tests/src/game/golden/pot_row.png", "pot_row", 375, 667);
}
