// The desk statistics' sums: the inner height, the rows' and watchers' places, the collapsed and
// shown block, the figures and the scroll position.
#include "modules/game/oxacomponents/ProfitLayout.h"

#include <gtest/gtest.h>

namespace {

ProfitLayout::Sizes sizes() {
    ProfitLayout::Sizes s;
    s.viewHeight = 600;
    s.rowHeight = 82;
    s.blockWidth = 460;
    s.blockHeight = 60;
    s.watchWidth = 80;
    s.watchHeight = 100;
    s.watchOrigin = {64, 0};
    return s;
}

} // namespace

TEST(ProfitLayout, InnerHeightRowsAndBlock) {
    // 8 + (3 + 2) x 82 + 60 + ceil(9 / 4) x (24 + 100) + 20 = 870
    const ProfitLayout l(sizes(), 3, 2, 9);
    EXPECT_EQ(l.watcherRows(), 3);
    EXPECT_FLOAT_EQ(l.innerHeight(), 870);
    EXPECT_FLOAT_EQ(l.presentRowTop(0), 870 - 8 + 8.2f);
    EXPECT_FLOAT_EQ(l.leftRowTop(0), 870 - 8 - 3 * 82 - 8.2f) << "0.2 row height between the groups";
    EXPECT_FLOAT_EQ(l.blockCollapsedY(), 870 - 8 - 60 - 10);
    EXPECT_FLOAT_EQ(l.blockExpandedY(), 870 - 8 - 60 - 10 - 5 * 82);
    // Four per row: the ninth head opens the third row at the first column.
    const float spacing = (460 - 2 * (24 + 40)) / 3.0f;
    EXPECT_EQ(l.watcherPosition(3), eng::Vec2(64 + 3 * spacing, 0));
    EXPECT_EQ(l.watcherPosition(8), eng::Vec2(64, -2 * 124));
    // Few rows: the view's own height.
    EXPECT_FLOAT_EQ(ProfitLayout(sizes(), 1, 0, 0).innerHeight(), 600);
    EXPECT_EQ(ProfitLayout(sizes(), 0, 0, 4).watcherRows(), 1);
}

TEST(ProfitLayout, Figures) {
    EXPECT_EQ(ProfitLayout::averageBuyIn({100, 300}), 200);
    EXPECT_EQ(ProfitLayout::averageBuyIn({}), 0);
    EXPECT_EQ(ProfitLayout::averageBuyIn({0, 100, 201}), 150)
        << "rows without a buy-in do not count; rounded down";
    EXPECT_EQ(ProfitLayout::shownTime(1500), 999);
    EXPECT_EQ(ProfitLayout::shownTime(-3), 0);
    EXPECT_EQ(ProfitLayout::shownTime(42), 42);
    EXPECT_FLOAT_EQ(ProfitLayout::scrollPercent(1200 - 2000, 2000), 0);
    EXPECT_FLOAT_EQ(ProfitLayout::scrollPercent(0, 2000), 100);
    EXPECT_FLOAT_EQ(ProfitLayout::scrollPercent(-400, 2000), 50);
}
