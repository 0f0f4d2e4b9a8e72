// The chip stack: the split of an amount into at most five sprites that add up to it, the stack and
// its label by amount, hiding at 0 or below, the flight points, the denomination of the win
// particles, the pot's amount beside its chips on a pill that holds it and the amounts a server may send
// wrongly.
#include "modules/game/components/chip/Chip.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "res/config/GameGlobals.h"
#include "src/game/WidgetFixture.h"

#include <numeric>

namespace {

// Drives real chip stacks placed in the fixture's view and compares sprites, labels and positions
// with hand-computed values. A stack turns its amount into at most five chips, and the heap size,
// flight points and label follow from that split. Several tests walk a table of rows on one stack:
// where a row adds to the amount, its expectation depends on the rows before it, so their order
// matters. Amounts are 64-bit, which lets the last test pass the extremes of the type.
class ChipTest : public WidgetFixture {
protected:
    std::shared_ptr<table::Chip> stack(const table::Chip::Options& o = {}) {
        auto chip = table::Chip::create(o);
        // The flight-point test computes its expected points from this position, so moving the
        // stack here breaks it.
        chip->setPosition(100, 200);
        view->addChild(chip);
        return chip;
    }
    // Denomination index (1 = 50000 ... 10 = 1) of a value.
    static int index(int64_t denomination) {
        const int64_t all[] = {50000, 10000, 5000, 1000, 500, 100, 50, 10, 5, 1};
        // A value that is not in the list gives 11, one past the last valid index.
        return static_cast<int>(std::find(std::begin(all), std::end(all), denomination) - std::begin(all)) +
               1;
    }
};

} // namespace

// Images and values differ once five chips fall short. For 1234 the largest-first pick is 1000,
// 100, 100, 10, 10, only 1220; those images stay, but the values become 1234 / 5 = 246 each, with
// the remainder 4 added to the first, 250. In the same way 99 gives 19 each and 23 for the first.
TEST_F(ChipTest, SplitTakesTheLargestChipsAndReSpreadsWhenFiveDoNotReach) {
    const struct {
        int64_t amount;
        std::vector<int64_t> images; // the denominations whose images show
        std::vector<int64_t> values;
    } rows[] = {
        {60000, {50000, 10000}, {50000, 10000}},
        {7, {5, 1, 1}, {5, 1, 1}},
        {1234, {1000, 100, 100, 10, 10}, {250, 246, 246, 246, 246}},
        {99, {50, 10, 10, 10, 10}, {23, 19, 19, 19, 19}},
        {250000, {50000, 50000, 50000, 50000, 50000}, {50000, 50000, 50000, 50000, 50000}},
        {0, {}, {}},
        {-40, {}, {}},
    };
    const auto chip = stack();
    for (const auto& r : rows) {
        const auto split = chip->getHeapTable(r.amount);
        EXPECT_EQ(split.amount, r.amount);
        // Must stop the test on a mismatch, because the loop below indexes the row's lists by the
        // split's size.
        ASSERT_EQ(split.chips.size(), r.values.size()) << r.amount;
        int64_t sum = 0;
        for (std::size_t i = 0; i < split.chips.size(); ++i) {
            EXPECT_EQ(split.chips[i].value, r.values[i]) << r.amount << " chip " << i;
            EXPECT_EQ(shownImage(*split.chips[i].sprite), table::Chip::chipImage(index(r.images[i])));
            EXPECT_EQ(split.chips[i].sprite->getAnchorPoint(), (eng::Vec2{0, 0}));
            sum += split.chips[i].value;
        }
        if (r.amount > 0) {
            EXPECT_EQ(sum, r.amount) << "the split adds up";
        }
    }
    EXPECT_EQ(table::Chip::chipImage(1), "game/chip/chip_10.png") << "image number 11 - index";
}

TEST_F(ChipTest, StackShowsItsAmountAsChipsAndLabelAndHidesAtZero) {
    // `add` is a change and `amount` the running total: 7 + 993 = 1000 collapses three chips into
    // one, and 50 - 80 stops at 0 instead of going to -30.
    const struct {
        int64_t add;
        int64_t amount;
        std::size_t sprites;
        std::string label;
        bool visible;
    } rows[] = {
        {7, 7, 3, "7", true},      {993, 1000, 1, "1,000", true}, {234, 1234, 5, "1,234", true},
        {-1234, 0, 0, "0", false}, {50, 50, 1, "50", true},       {-80, 0, 0, "0", false},
    };
    const auto chip = stack();
    // This first chip is not part of the amount: adding 7 below gives 7, not 50007.
    EXPECT_EQ(chip->getHeapNode()->getChildrenCount(), 1u) << "made with one chip of 50000";
    for (const auto& r : rows) {
        chip->update(r.add);
        EXPECT_EQ(chip->getNumber(), r.amount) << r.add;
        EXPECT_EQ(chip->getHeapNode()->getChildrenCount(), r.sprites) << r.add;
        EXPECT_EQ(chip->getLabel()->getString(), r.label) << r.add;
        EXPECT_EQ(chip->isVisible(), r.visible) << r.add;
    }
    chip->showContent();
    EXPECT_FALSE(chip->isVisible()) << "nothing to show at 0";
    chip->updateTo(3);
    EXPECT_EQ(chip->getNumber(), 3);
    // Hiding also drops the amount: the 3 set just before reads as 0 afterwards.
    chip->hideContent();
    EXPECT_FALSE(chip->isVisible());
    EXPECT_EQ(chip->getNumber(), 0);
    chip->update(0);
    EXPECT_EQ(chip->getLabel()->getAnchorPoint(), (eng::Vec2{0.5f, 1})) << "direction 1: under the chips";
    EXPECT_FALSE(chip->getBackground()->isVisible());
}

TEST_F(ChipTest, FlightPointsAreTheTopChipAndTheNthChip) {
    const auto chip = stack();
    chip->update(7); // three chips: the node is 2 x 4 + the chip's height high
    const float w = table::Chip::CHIP_WIDTH(), h = table::Chip::CHIP_HEIGHT();
    EXPECT_EQ(w, 44);
    EXPECT_EQ(h, 32);
    // Each chip above the first adds 4 to the height: 2 * 4 + 32 = 40.
    EXPECT_EQ(chip->getHeapNode()->getContentSize(), (eng::Size{44, 40}));
    // The points are in the coordinates of the stack's parent: x is half a chip width left of the
    // stack, y is raised 4 for each chip below.
    EXPECT_EQ(chip->getTopCenterPosition(), (eng::Vec2{100 - 22, 200 + 8}));
    EXPECT_EQ(chip->getNCenterPosition(1), (eng::Vec2{78, 200}));
    // The fourth position is 3 * 4 = 12 up although only three chips lie there, so a point can be
    // asked for beyond the current top.
    EXPECT_EQ(chip->getNCenterPosition(4), (eng::Vec2{78, 212}));
}

TEST_F(ChipTest, LargestDenominationGivesTheWinParticles) {
    // The largest denomination not above 4999 is 1000, index 4.
    const auto big = table::Chip::getMaxParValueImage(4999);
    EXPECT_EQ(big.image, table::Chip::chipImage(4));
    EXPECT_EQ(big.particles, 24);
    EXPECT_EQ(big.speed, 280);
    const auto top = table::Chip::getMaxParValueImage(700000);
    EXPECT_EQ(top.particles, 40);
    EXPECT_EQ(top.speed, 320);
    // No denomination fits into 0, so a fallback image with its own small counts is returned.
    const auto none = table::Chip::getMaxParValueImage(0);
    EXPECT_EQ(none.image, GameRes::path("chips_orange_img"));
    EXPECT_EQ(none.particles, 3);
    EXPECT_EQ(none.speed, 1);
}

TEST_F(ChipTest, PotAmountStartsRightOfItsChipsOnAPillThatHoldsIt) {
    const auto pot = stack({true, false, 4});
    const auto& pill = pot->getBackground();
    ASSERT_TRUE(pill->isVisible());
    EXPECT_EQ(pill->getAnchorPoint(), (eng::Vec2{0, 0}));
    // Half a chip width to the left, which lines the pill's left edge up with the chips' left
    // edge.
    EXPECT_EQ(pill->getPosition(), (eng::Vec2{-22, 0}));
    EXPECT_EQ(pill->getOpacity(), 100);
    pot->update(5);
    EXPECT_FLOAT_EQ(pill->getScaleX(), 1) << "a short label fits";
    EXPECT_EQ(pot->getLabel()->getPositionX(), 40);
    // The language is global and changes in the loop, so it is put back at the end. The checks in
    // the loop are EXPECTs, which let the test run on to that line after a failure.
    const auto lang = G().GAME_LANG;
    // Up and down again: a label that shrinks stays clear of the chips too.
    const struct {
        int64_t amount;
        const char* lang;
    } rows[] = {{800, "en"},    {1500, "en"},     {10000, "en"}, {93592, "en"},
                {109390, "en"}, {98765432, "cn"}, {1500, "en"},  {7, "en"}};
    for (const auto& r : rows) {
        G().GAME_LANG = r.lang;
        pot->updateTo(r.amount);
        const eng::Rect chips = pot->getHeapNode()->getBoundingBox();
        const eng::Rect label = pot->getLabel()->getBoundingBox();
        // Scaling leaves the content size unchanged, so the drawn width is the product; the anchor
        // at 0 makes the pill's x its left edge.
        const float pillRight = pill->getPositionX() + pill->getContentSize().width * pill->getScaleX();
        EXPECT_GE(label.getMinX(), chips.getMaxX() + 4)
            << r.amount << ": the amount begins right of the chips";
        EXPECT_LE(label.getMaxX(), pillRight - 8) << r.amount << ": the pill holds the amount";
        EXPECT_FLOAT_EQ(pot->getMaxWidth(), pill->getContentSize().width * pill->getScaleX()) << r.amount;
    }
    G().GAME_LANG = lang;
}

TEST_F(ChipTest, AmountsBeyondAnyTableDrawNothingAndLogOneLine) {
    const auto chip = stack();
    chip->update(500);
    // The 500 shown before is dropped too: a rejected amount empties the stack rather than leaving
    // the old one.
    chip->update(table::Chip::MAX_AMOUNT + 1);
    EXPECT_EQ(chip->getNumber(), 0);
    EXPECT_FALSE(chip->isVisible());
    chip->update(std::numeric_limits<int64_t>::min());
    chip->updateTo(std::numeric_limits<int64_t>::max());
    EXPECT_EQ(chip->getNumber(), 0);
    EXPECT_EQ(loggedWith("beyond any table"), 3);
    // Starts from the 0 left by the rejected calls, so the total is exactly the limit.
    chip->update(table::Chip::MAX_AMOUNT);
    EXPECT_EQ(chip->getNumber(), table::Chip::MAX_AMOUNT) << "the largest amount still draws";
    EXPECT_EQ(chip->getHeapNode()->getChildrenCount(), 5u);
}
