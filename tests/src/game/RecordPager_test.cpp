// The hand records' paging: the state a panel is built with, the page buttons' gates, the slider's
// snap and still timer, the order of overlapping answers, refusals and a growing desk.
#include "modules/game/oxacomponents/RecordPager.h"

#include <gtest/gtest.h>

using B = RecordPager::Button;

TEST(RecordPager, BuiltFromTheDesksPages) {
    const struct {
        int pages;
        std::optional<int> selected;
        const char* label;
        int lowest;
        bool knob;
        double fraction;
    } rows[] = {
        {0, std::nullopt, "0/0", 0, false, 1.0}, // no hands: an inert slider
        {1, std::nullopt, "1/1", 1, false, 1.0}, // one page: the knob at the end
        {5, std::nullopt, "5/5", 1, true, 1.0},  // the latest hand
        {5, 2, "2/5", 1, true, 0.25},            // the page chosen last
        {5, 7, "5/5", 1, true, 1.0},             // a choice beyond the list is not a page
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        RecordPager p(r.pages, r.selected);
        EXPECT_EQ(p.label(), r.label);
        EXPECT_EQ(p.lowest(), r.lowest);
        EXPECT_EQ(p.knobActive(), r.knob);
        EXPECT_DOUBLE_EQ(p.knobFraction(), r.fraction);
        if (r.pages <= 1) {
            EXPECT_FALSE(p.press(B::First)) << "the page buttons do nothing";
            EXPECT_FALSE(p.press(B::Last));
        }
    }
}

TEST(RecordPager, PageButtonsGatesAndRefusal) {
    RecordPager p(5, 1);
    p.shownOpening();
    EXPECT_FALSE(p.press(B::First));
    EXPECT_FALSE(p.press(B::Previous));
    auto next = p.press(B::Next);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->page, 2);
    EXPECT_FALSE(p.press(B::Next)) << "one request at a time";
    // Refused: the buttons are free again and the current page is the one shown.
    EXPECT_FALSE(p.answered(*next, false, true));
    EXPECT_EQ(p.current(), 1);
    EXPECT_EQ(p.label(), "1/5");
    auto last = p.press(B::Last);
    ASSERT_TRUE(last);
    EXPECT_TRUE(p.answered(*last, true, true));
    EXPECT_EQ(p.shown(), 5);
    EXPECT_DOUBLE_EQ(p.knobFraction(), 1.0);
    EXPECT_FALSE(p.press(B::Next));
    EXPECT_FALSE(p.press(B::Last));
    auto previous = p.press(B::Previous);
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous->page, 4);
}

TEST(RecordPager, SnapRoundsUpPastTheHalf) {
    RecordPager p(5, std::nullopt); // lowest 1, span 4: page = fraction * 4 + 1
    EXPECT_EQ(p.snapPage(1.50 / 4), 2);
    EXPECT_EQ(p.snapPage(1.51 / 4), 3);
    EXPECT_EQ(p.snapPage(-1), 1);
    EXPECT_EQ(p.snapPage(2), 5);
}

// A rest on one page starts one still timer; its firing fetches that page once per stay; leaving
// the page cancels it; every release fetches, also on the page already fetched.
TEST(RecordPager, SliderFetchesOnARestAndAtEveryRelease) {
    RecordPager p(5, std::nullopt);
    p.shownOpening();
    p.touchBegan();
    EXPECT_FALSE(p.touchMoved(0.26)) << "a new page: no timer yet";
    EXPECT_EQ(p.label(), "2/5") << "the label follows the knob at once";
    EXPECT_TRUE(p.touchMoved(0.27));
    EXPECT_FALSE(p.touchMoved(0.28)) << "one timer at a time";
    auto still = p.stillFired();
    ASSERT_TRUE(still);
    EXPECT_EQ(still->page, 2);
    EXPECT_FALSE(p.touchMoved(0.26)) << "the page was fetched in this stay";
    EXPECT_FALSE(p.touchMoved(0.5)); // page 3
    EXPECT_TRUE(p.touchMoved(0.51));
    EXPECT_FALSE(p.touchMoved(0.76)) << "leaving the page cancels the timer";
    EXPECT_FALSE(p.stillFired());
    const auto release = p.touchEnded();
    EXPECT_EQ(release.page, 4);
    EXPECT_DOUBLE_EQ(p.knobFraction(), 0.75) << "snapped";
    p.touchBegan();
    EXPECT_EQ(p.touchEnded().page, 4) << "a release on the same page fetches again";
}

// Overlapping fetches: each answer is drawn under the page it asked for, one older than the latest
// request is dropped.
TEST(RecordPager, OverlappingAnswersKeepTheLastRequest) {
    RecordPager p(5, std::nullopt);
    p.shownOpening();
    p.touchBegan();
    p.touchMoved(0.0);
    const auto first = p.touchEnded(); // page 1
    p.touchBegan();
    p.touchMoved(0.5);
    const auto second = p.touchEnded(); // page 3
    EXPECT_TRUE(p.answered(second, true, false));
    EXPECT_EQ(p.shown(), 3);
    EXPECT_FALSE(p.answered(first, true, false)) << "older than the latest request";
    EXPECT_EQ(p.shown(), 3);
    EXPECT_EQ(p.label(), "3/5");
}

TEST(RecordPager, ANewHandGrowsTheCountAndKeepsThePage) {
    RecordPager p(5, 3);
    p.shownOpening();
    EXPECT_FALSE(p.grow(6)) << "the rows stay";
    EXPECT_EQ(p.label(), "3/6");
    EXPECT_EQ(p.shown(), 3);
    EXPECT_DOUBLE_EQ(p.knobFraction(), 2.0 / 5);
    RecordPager empty(0, std::nullopt);
    EXPECT_TRUE(empty.grow(1)) << "the first page of the desk is drawn";
    EXPECT_EQ(empty.label(), "1/1");
    EXPECT_EQ(empty.lowest(), 1);
}
