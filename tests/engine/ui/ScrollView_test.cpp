/*
 * Drives ScrollView and ListView through injected touches and a hand-stepped clock, then checks
 * where the inner container ends up and which events were raised. Positions are those of the inner
 * container's bottom edge within the view: the top is shown at view height minus inner height, the
 * bottom at 0. Each test builds its own view in the fixture's scene, moves it by a jump, a timed
 * scroll or a drag, and ticks frames where motion needs time. Events gather in one list over a
 * whole test, so a check on them says that something happened, not when.
 */
#include "engine/ui/ListView.h"

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

using namespace eng;
using namespace eng::ui;

namespace {
constexpr float FRAME = 1.f / 60.f;

// The name tells rows apart after others are added or removed, since their indexes shift.
std::shared_ptr<Layout> row(float h, const std::string& name) {
    auto r = Layout::create();
    r->setContentSize({300, h});
    r->setName(name);
    return r;
}
} // namespace

class ScrollViewTest : public UiTestScene {
protected:
    // A 300 x 400 view at (100, 100) over a 300 x 1000 inner container.
    std::shared_ptr<ScrollView> makeView(bool bounce) {
        auto v = ScrollView::create();
        v->setContentSize({300, 400});
        v->setPosition(100, 100);
        v->setInnerContainerSize({300, 1000});
        v->setBounceEnabled(bounce);
        // The listener captures the fixture and appends to its list, which is never cleared
        // between the steps of a test.
        v->addEventListener([this](ScrollView*, ScrollView::EventType t) { events.push_back(t); });
        scene->addChild(v);
        return v;
    }
    // A drag with one frame between finger samples, then a release.
    void drag(Vec2 from, Vec2 step, int moves) {
        // The tick comes before each move, so the samples lie one frame apart and give the finger
        // a measurable speed. None follows the last move: the finger lifts while still at full
        // speed, which is what starts a glide when inertia is on.
        director().injectTouchBegan(from);
        for (int i = 1; i <= moves; ++i) {
            tick(FRAME);
            director().injectTouchMoved(from + step * static_cast<float>(i));
        }
        director().injectTouchEnded(from + step * static_cast<float>(moves));
    }
    bool saw(ScrollView::EventType t) const {
        return std::find(events.begin(), events.end(), t) != events.end();
    }
    std::vector<ScrollView::EventType> events;
};

TEST_F(ScrollViewTest, StartsAtTopJumpsAndKeepsWithinEdgesWithoutBounce) {
    auto v = makeView(false);
    // The top is shown at 400 - 1000 = -600; fifty percent is halfway between that and 0, hence
    // -300 below.
    EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, -600));
    v->jumpToBottom();
    EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, 0));
    EXPECT_TRUE(saw(ScrollView::EventType::SCROLL_TO_BOTTOM));
    v->jumpToPercentVertical(50);
    EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, -300));
    v->jumpToTop();
    EXPECT_TRUE(saw(ScrollView::EventType::SCROLL_TO_TOP));
    // Dragging down at the top goes nowhere; the inner container never leaves the edges.
    drag({250, 300}, {0, -40}, 5);
    EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, -600));
    // A smaller inner size is raised to the view's.
    v->setInnerContainerSize({10, 10});
    EXPECT_EQ(v->getInnerContainerSize(), Size(300, 400));
}

TEST_F(ScrollViewTest, InertiaGlidesOnAfterReleaseAndSlowsDown) {
    auto v = makeView(false);
    // Five moves of 40 carry the content 200 points, from -600 to -400, and leave 400 points for
    // the glide.
    drag({250, 120}, {0, 40}, 5); // 40 points a frame upwards = 2400 points a second
    float atRelease = v->getInnerContainerPosition().y;
    EXPECT_FLOAT_EQ(atRelease, -400.f);
    ASSERT_TRUE(v->isAutoScrolling());
    tick(FRAME);
    float first = v->getInnerContainerPosition().y - atRelease;
    // At 2400 points a second a frame without slowing would cover 40 points, so more than 30
    // leaves room for the first frame's slowing.
    EXPECT_GT(first, 30.f);
    tick(FRAME);
    float second = v->getInnerContainerPosition().y - atRelease - first;
    EXPECT_LT(second, first);
    // 300 frames are five seconds, ample for the glide to cover what is left and stop.
    tick(FRAME, 300);
    EXPECT_FALSE(v->isAutoScrolling());
    EXPECT_EQ(v->getInnerContainerPosition().y, 0.f); // the glide ended at the bottom edge
    EXPECT_TRUE(saw(ScrollView::EventType::SCROLL_TO_BOTTOM));
    EXPECT_TRUE(saw(ScrollView::EventType::AUTOSCROLL_ENDED));

    // A finger that stops before lifting gives no glide.
    v->jumpToTop();
    director().injectTouchBegan({250, 150});
    tick(FRAME);
    director().injectTouchMoved({250, 170});
    tick(FRAME);
    director().injectTouchMoved({250, 190});
    // Half a second without a move makes the earlier samples too old to count as speed at the
    // release.
    tick(0.5f);
    director().injectTouchEnded({250, 190});
    EXPECT_FALSE(v->isAutoScrolling());
}

TEST_F(ScrollViewTest, BounceLetsTheContentPastAnEdgeAndSpringsBack) {
    auto v = makeView(true);
    // With inertia off, the only automatic scroll that can follow the release is the spring back.
    v->setInertiaScrollEnabled(false);
    // The finger travels 4 x 20 = 80 points, of which half counts past the edge: -600 - 40 = -640.
    drag({250, 300}, {0, -20}, 4); // pulling down at the top: half speed past the edge
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, -640.f);
    EXPECT_TRUE(saw(ScrollView::EventType::BOUNCE_TOP));
    ASSERT_TRUE(v->isAutoScrolling());
    tick(FRAME, 30);
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, -600.f);
    EXPECT_FALSE(v->isAutoScrolling());
    EXPECT_TRUE(saw(ScrollView::EventType::AUTOSCROLL_ENDED));
}

TEST_F(ScrollViewTest, DraggingOverAChildButtonScrollsAndCancelsItsClick) {
    auto v = makeView(false);
    v->setInertiaScrollEnabled(false);
    auto b = Button::create();
    // The button is as large as the inner container, so wherever the finger lands in the view it
    // lands on the button.
    b->setContentSize({300, 1000});
    b->setAnchorPoint({0, 0});
    v->addChild(b);
    // A child added to the view is handed on to the inner container, which is why it moves with
    // the content.
    EXPECT_EQ(b->getParent(), v->getInnerContainer().get());
    int clicks = 0;
    TouchEventType last{};
    b->addClickEventListener([&](Widget*) { ++clicks; });
    b->addTouchEventListener([&](Widget*, TouchEventType t) { last = t; });
    drag({250, 150}, {0, 20}, 3);
    // Three moves of 20 give -600 + 60 = -540. The button took the touch first, so its press has
    // to end as cancelled and not as a click.
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, -540.f);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(last, TouchEventType::CANCELED);
    // A tap that does not move still clicks, so the cancelled drag left the button usable.
    director().injectTap({250, 150});
    EXPECT_EQ(clicks, 1);

    // A child that lets touches through still moves the content once per finger move.
    b->setSwallowTouches(false);
    drag({250, 150}, {0, 20}, 3);
    // Another 60 points from -540 give -480. Were each move handled both through the child and by
    // the view itself, the content would reach -420.
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, -480.f);
}

TEST_F(ScrollViewTest, ScrollToBottomTakesItsTimeOnTheEngineClock) {
    auto v = makeView(false);
    // With false the speed is even, so half the time covers half the way: -600 to -300.
    v->scrollToBottom(0.5f, false);
    tick(0.25f);
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, -300.f);
    tick(0.25f);
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, 0.f);
    EXPECT_FALSE(v->isAutoScrolling());
}

class ListViewTest : public UiTestScene {};

TEST_F(ListViewTest, PushedItemsStackDownwardsAndScrollToTheBottom) {
    auto list = ListView::create();
    list->setContentSize({300, 200});
    list->setPosition(0, 100);
    list->setItemsMargin(10);
    scene->addChild(list);
    for (int i = 0; i < 5; ++i) {
        auto r = row(60, "row" + std::to_string(i));
        // The margins are left 5, top 4, right 0 and bottom 6. They add to the gap of 10 between
        // items.
        if (i == 1)
            r->setLayoutParameter({{5, 4, 0, 6}, LinearGravity::NONE});
        list->pushBackCustomItem(r);
    }
    list->refreshView();
    // 5 x 60 + 4 x 10 between + 4 + 6 margins of row 1.
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 350));
    // Rows stack down from the inner height: row 0 at 350 - 60 = 290, row 1 at 290 - 10 - 4 - 60 =
    // 216, row 2 at 216 - 6 - 10 - 60 = 140.
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(0, 290));
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(5, 216));
    EXPECT_EQ(list->getItem(2)->getPosition(), Vec2(0, 140));
    EXPECT_EQ(list->getInnerContainerPosition().y, -150.f); // top shown

    // A new row, then jump to the bottom: the newest row sits at the bottom of the view.
    list->pushBackCustomItem(row(60, "row5"));
    // No refreshView is called first: the jump has to lay out the new row itself, or it would stop
    // at the old bottom. The height grows by 10 + 60 to 420.
    list->jumpToBottom();
    EXPECT_EQ(list->getInnerContainerSize().height, 420.f);
    auto last = list->getItems().back();
    EXPECT_EQ(last->getName(), "row5");
    EXPECT_EQ(last->convertToWorldSpace({0, 0}), Vec2(0, 100));

    // Scroll to the bottom over time after more rows arrive.
    list->pushBackCustomItem(row(60, "row6"));
    list->scrollToBottom(0.2f, true);
    // 20 frames are a third of a second, longer than the 0.2 asked for.
    tick(FRAME, 20);
    EXPECT_EQ(list->getItems().back()->convertToWorldSpace({0, 0}), Vec2(0, 100));
    EXPECT_EQ(list->getInnerContainerPosition().y, 0.f);
}

TEST_F(ListViewTest, RemovingItemsRelaysTheRest) {
    auto list = ListView::create();
    list->setContentSize({300, 100});
    scene->addChild(list);
    for (int i = 0; i < 4; ++i)
        list->pushBackCustomItem(row(50, "r" + std::to_string(i)));
    list->removeItem(1);
    list->removeItem(99);                 // ignored
    // After r1 is gone, index 2 is r3. It leaves through the node tree, and the list must have
    // dropped it once refreshed.
    list->getItem(2)->removeFromParent(); // behind the list's back
    list->refreshView();
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItem(1)->getName(), "r2");
    EXPECT_EQ(list->getIndex(list->getItem(1)), 1);
    // Two rows of 50 without a margin fill the view exactly, so r2 sits at 0.
    EXPECT_EQ(list->getInnerContainerSize().height, 100.f);
    EXPECT_EQ(list->getItem(1)->getPosition().y, 0.f);
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());

    // Default items are clones of the model.
    list->setItemModel(row(30, "model"));
    list->pushBackDefaultItem();
    list->pushBackDefaultItem();
    EXPECT_EQ(list->getItems().size(), 2u);
    // Two distinct widgets with the model's name: the model itself is not put in the list.
    EXPECT_NE(list->getItem(0), list->getItem(1));
    EXPECT_EQ(list->getItem(1)->getName(), "model");
}
