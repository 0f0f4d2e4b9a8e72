// The card widget on the engine, the clock stepped by hand: the face shown for each value, the frame
// flip and the 3D flip with their callbacks and the resynchronisation request, the one-way lighting,
// the delayed normal look and the card's swallowing touch listener.
#include "modules/game/components/Card.h"

#include "engine/core/Actions.h"
#include "engine/core/touch/EventListenerTouchOneByOne.h"
#include "engine/ui/ImageView.h"
#include "src/game/WidgetFixture.h"

namespace {

// Each test drives cards through simulated time, so a check made right after a call sees only what
// the card did at once, and timed effects appear only after run().
class CardTest : public WidgetFixture {
protected:
    // The card is parented to the fixture's view, and its position (200, 300) is what the touch
    // test's coordinates are built on. An empty value asks for a card without a face.
    std::shared_ptr<table::Card> card(std::optional<int> v,
                                      table::Card::Method m = table::Card::Method::Sprite) {
        auto c = table::Card::create({v, m});
        c->setPosition(200, 300);
        view->addChild(c);
        return c;
    }
    static std::string face(const char* key) { return GameRes::path(key); }
    static std::string back() { return GameRes::path("res002"); }
    // A running total within a test, so later checks include earlier requests. Events are gathered
    // through listen(), which each test calls before the flip it wants counted.
    int resyncRequests() { return static_cast<int>(heard[ET::APPLICATION_ACTIONS_EVENT].size()); }
};

} // namespace

TEST_F(CardTest, FaceOfEachValueAndTheBackForEverythingElse) {
    // The rank is value / 4 + 1 and the remainder picks the suit letter: 13 gives rank 4,
    // remainder 1, hence h04. Values 52 to 55 wrap to rank 1, so 52 shows the same face as 0 while
    // getValue() still returns 52. Both -1 and an empty value mean a plain back and stay silent;
    // other values outside 0 to 55 also show the back but log a line.
    const struct {
        std::optional<int> value;
        std::string image;
        int stored;
        int warnings; // untrusted values log one line
    } rows[] = {
        {0, face("poker_r01"), 0, 0},
        {52, face("poker_r01"), 52, 0},
        {4, face("poker_r02"), 4, 0},
        {51, face("poker_f13"), 51, 0},
        {55, face("poker_f01"), 55, 0},
        {13, face("poker_h04"), 13, 0},
        {-1, back(), -1, 0},
        {std::nullopt, back(), -1, 0},
        {56, back(), 56, 1},
        {-7, back(), -7, 1},
        {CardValue::kNoCard, back(), CardValue::kNoCard, 1},
    };
    listen(ET::APPLICATION_ACTIONS_EVENT);
    for (const auto& r : rows) {
        // Cleared per row so that the warning count belongs to this value alone.
        logged.clear();
        const auto c = card(r.value);
        EXPECT_EQ(shownImage(*c), r.image) << r.value.value_or(-100);
        EXPECT_EQ(c->getValue(), r.stored);
        EXPECT_FALSE(c->isLighted);
        EXPECT_EQ(loggedWith("drawn as the back"), r.warnings) << r.value.value_or(-100);
        EXPECT_EQ(c->getContentSize(), (eng::Size{120, 168}));
    }
    // A request is sent with a delay of about 0.03 s, so checking for zero without letting time
    // pass would prove nothing.
    run(0.1);
    EXPECT_EQ(resyncRequests(), 0) << "creation never asks for a resynchronisation";
}

TEST_F(CardTest, ImageViewFormRedrawsWithoutChangingItsValue) {
    const auto c = card(7, table::Card::Method::ImageView);
    ASSERT_NE(c->getImageView(), nullptr);
    EXPECT_EQ(c->getImageView()->getTexture(), face("poker_f02"));
    // A refresh changes only the picture: 13 is drawn as h04 while the stored value stays 7.
    c->refreshCardValue(13);
    EXPECT_EQ(c->getImageView()->getTexture(), face("poker_h04"));
    EXPECT_EQ(c->getValue(), 7);
    c->refreshCardValue(70);
    EXPECT_EQ(c->getImageView()->getTexture(), back());
    c->dark();
    EXPECT_EQ(c->getImageView()->getDisplayedColor(), table::Card::DARK_COLOR)
        << "the tint reaches the widget";
}

TEST_F(CardTest, LightingIsOneWay) {
    const auto c = card(10);
    c->dark();
    EXPECT_EQ(c->getColor(), (eng::Color3B{75, 75, 75}));
    // Once lighted, the card ignores a later dark(), so the second call leaves it white.
    c->light();
    c->dark();
    EXPECT_EQ(c->getColor(), eng::Color3B::WHITE);
    EXPECT_TRUE(c->isLighted);
}

TEST_F(CardTest, FrameFlipShowsSevenFramesThenTheFaceAndCallsBack) {
    listen(ET::APPLICATION_ACTIONS_EVENT);
    const auto c = card(std::nullopt);
    int called = 0;
    auto extra = eng::RotateTo::create(0.3f, 40);
    c->reverseSelf([&] { ++called; }, 21, extra);
    // The new value is stored as soon as the flip starts, well before its face is drawn.
    EXPECT_EQ(c->getValue(), 21);
    run(0.07);
    EXPECT_EQ(shownImage(*c), GameRes::path("res003")) << "the second frame after 0.06 s";
    // Now at 0.37 s. Seven frames of 0.06 s last 0.42 s, so the 0.3 s rotation is over but the
    // callback is still due; the next step, to 0.43 s, passes the end.
    run(0.30);
    EXPECT_FLOAT_EQ(c->getRotation(), 40) << "the extra action ran beside the flip";
    EXPECT_EQ(called, 0);
    run(0.06);
    EXPECT_EQ(shownImage(*c), face("poker_h06"));
    EXPECT_EQ(called, 1);
    run(1);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(resyncRequests(), 0);

    const auto shown = card(std::nullopt);
    // The show-card variant starts from its own set of frames, and an empty callback is accepted.
    shown->reverseSelfForShowCard({}, 8);
    run(0.01);
    EXPECT_EQ(shownImage(*shown), GameRes::path("showcard_res002"));
}

TEST_F(CardTest, FlipWithoutAFaceEndsOnTheBackAndAsksForOneResynchronisation) {
    listen(ET::APPLICATION_ACTIONS_EVENT);
    const auto c = card(30);
    int called = 0;
    c->reverseSelf([&] { ++called; }, std::nullopt);
    run(0.02);
    EXPECT_EQ(resyncRequests(), 0);
    run(0.02);
    ASSERT_EQ(resyncRequests(), 1) << "0.03 s after the flip started";
    EXPECT_EQ(heardTables(ET::APPLICATION_ACTIONS_EVENT)[0], (nlohmann::json{{"type", "show"}}));
    c->removeFromParent(); // the request outlives the card; the flip dies with it
    run(1);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(resyncRequests(), 1);

    // The first card's callback never ran, so a count of one here comes from this flip alone,
    // while the request total carries on from one to two.
    const auto d = card(30);
    d->reverseSelf([&] { ++called; }, std::nullopt);
    run(0.5);
    EXPECT_EQ(shownImage(*d), back());
    EXPECT_EQ(called, 1) << "completes normally";
    EXPECT_EQ(resyncRequests(), 2);
}

TEST_F(CardTest, NoActionFlipShowsTheStoredValue) {
    listen(ET::APPLICATION_ACTIONS_EVENT);
    const auto c = card(std::nullopt);
    c->value = 44;
    // Without an argument the flip draws the value already held: 44 / 4 + 1 is 12, remainder 0,
    // hence r12. Passing 99 replaces the stored value even though it has no face.
    c->reverseSelfNoAction(std::nullopt);
    EXPECT_EQ(shownImage(*c), face("poker_r12"));
    c->reverseSelfNoAction(99);
    EXPECT_EQ(shownImage(*c), back());
    EXPECT_EQ(c->getValue(), 99);
    run(0.1);
    EXPECT_EQ(resyncRequests(), 1);
}

TEST_F(CardTest, GreyShareFlipTurnsAboutTheVerticalAxisAndEndsOpaqueAndTinted) {
    const auto c = card(std::nullopt);
    int called = 0;
    c->reverseSelfShare([&] { ++called; }, 9, nullptr, true);
    EXPECT_FLOAT_EQ(c->reverse_time, 0.15f);
    // The card itself is transparent during the turn; two child sprites stand in for it and are
    // removed at the end.
    EXPECT_EQ(c->getOpacity(), 0);
    ASSERT_EQ(c->getChildrenCount(), 2u);
    // Just past the middle of the first 0.15 s half. The tint must be on both sprites, but only
    // the visible one is checked for its angle.
    run(0.08);
    bool backTurning = false;
    for (const auto& child : c->getChildren()) {
        const auto s = std::static_pointer_cast<eng::Sprite>(child);
        EXPECT_EQ(s->getColor(), table::Card::GREY_COLOR);
        if (s->isVisible()) {
            backTurning = shownImage(*s) == back() && s->getRotation3DY() < -30;
        }
    }
    EXPECT_TRUE(backTurning) << "the back folds first";
    // Now at 0.32 s: the turn has ended, yet the callback waits until 0.5 s, which the next step
    // passes.
    run(0.24);
    EXPECT_EQ(c->getChildrenCount(), 0u) << "the turn is over after 0.3 s";
    EXPECT_EQ(c->getOpacity(), 255);
    EXPECT_EQ(c->getColor(), table::Card::GREY_COLOR);
    EXPECT_EQ(shownImage(*c), face("poker_h03"));
    EXPECT_EQ(called, 0);
    run(0.2);
    EXPECT_EQ(called, 1) << "0.5 s after the start";

    // Listening and the cleared log start here, so the counts below cover only the flip to 60.
    listen(ET::APPLICATION_ACTIONS_EVENT);
    logged.clear();
    c->reverseSelfShare({}, 60);
    run(0.5);
    EXPECT_EQ(shownImage(*c), back());
    EXPECT_EQ(resyncRequests(), 1);
    EXPECT_EQ(loggedWith("drawn as the back"), 1) << "one line for the one value";
}

TEST_F(CardTest, SetNormalActsAfterOnePointOneSeconds) {
    const auto c = card(std::nullopt);
    c->setScale(0.3f);
    c->setRotation(12);
    c->setNormal(0.8f, 17);
    // Nothing may change before 1.1 s; the next step reaches 1.15 s, where scale, rotation and
    // face have all switched. The rotation returns to 0 although no angle was passed.
    run(1.05);
    EXPECT_FLOAT_EQ(c->getScale(), 0.3f);
    run(0.1);
    EXPECT_FLOAT_EQ(c->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(c->getRotation(), 0);
    EXPECT_EQ(shownImage(*c), face("poker_h05"));
}

TEST_F(CardTest, TouchIsClaimedInsideTheCardAndSwallowed) {
    auto& touches = eng::Director::getInstance()->getTouchDispatcher();
    const auto c = card(5); // 120 x 168 around (200, 300)
    int behind = 0;
    auto under = eng::EventListenerTouchOneByOne::create();
    under->onTouchBegan = [&](const eng::Touch&) {
        ++behind;
        return true;
    };
    // This listener claims whatever reaches it, so its counter shows which touches the card let
    // through.
    touches.addListener(under, view);

    std::vector<std::string> seen;
    // No began callback is given, and the card then claims touches that start within its bounds, x
    // 140 to 260 and y 216 to 384.
    c->addTouchListener(
        [&](table::Card& k, const eng::Vec2& p) {
            seen.push_back("ended " + std::to_string(k.touchTag()) + " " + std::to_string(int(p.x)));
        },
        {}, [&](table::Card&, const eng::Vec2&) { seen.push_back("moved"); }, {}, 2);
    EXPECT_TRUE(touches.touchBegan(1, {100, 300})) << "outside the card: the view behind claims it";
    touches.touchEnded(1, {100, 300});
    EXPECT_EQ(behind, 1);
    EXPECT_TRUE(seen.empty());

    EXPECT_TRUE(touches.touchBegan(2, {210, 320}));
    touches.touchMoved(2, {215, 330});
    // The ended callback receives the release point, hence 230 and not the starting 210.
    touches.touchEnded(2, {230, 330});
    EXPECT_EQ(behind, 1) << "swallowed";
    EXPECT_EQ(seen, (std::vector<std::string>{"moved", "ended 2 230"}));

    // Returning false from the began callback leaves the touch unclaimed, so it goes on to the
    // view behind.
    c->setListener({}, [](table::Card&, const eng::Vec2&) { return false; });
    EXPECT_TRUE(touches.touchBegan(3, {210, 320}));
    EXPECT_EQ(behind, 2) << "the began callback refused it";
    touches.touchEnded(3, {210, 320});

    // The refusing began callback is dropped first; otherwise the touch would reach the view
    // anyway and the check would not show that disabling works.
    c->removeListener(false, true, false, false);
    c->setListenerEnabled(false);
    touches.touchBegan(4, {210, 320});
    touches.touchEnded(4, {210, 320});
    EXPECT_EQ(behind, 3) << "disabled";
    // Still the two entries from touch 2: neither the refused nor the disabled touch ran a card
    // callback that records.
    EXPECT_EQ(seen.size(), 2u);
}
