// The display helpers on the engine, the clock stepped by hand: the countdown ring (colour, fill,
// callbacks every frame, reset, one ring per parent), the local timer, the waiting label's text and
// the countdown colour.
#include "cache/Cache.h"
#include "cache/Desk.h"
#include "common/Display.h"
#include "common/Util.h"
#include "core/GameScene.h"
#include "core/LayerManager.h"
#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "framework/Ko.h"
#include "native/konative/KoNative.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"
#include "res/config/GameStatus.h"
#include "src/res/TestRes.h"
#include "support/Scene.h"

#include <gtest/gtest.h>

namespace {

// Runs each display helper against a live scene and checks what it leaves on a node. The fixture
// hangs an empty node, `seat`, on the game layer. Tests attach a ring, timer or touch listener to
// a node, then advance the engine with `tick`, since nothing moves between ticks. Results are read
// back from tagged children and from counters that the callbacks fill by reference. Tests that
// touch process-wide state, such as the cached desk, the resource table or the writable folders,
// put it back themselves.
class DisplayTest : public ::testing::Test {
protected:
    // A failed ASSERT here returns from this function only. The framework then skips the test
    // body, but a test that calls SetUp by hand would carry on with `scene` and `seat` unset. The
    // seat comes last because it needs the game layer of the running scene.
    void SetUp() override {
        eng::Director::getInstance()->reset();
        ko::load();
        ASSERT_TRUE(support::loadResources());
        ASSERT_TRUE(support::loadTexts());
        scene = support::runScene();
        seat = eng::Node::create();
        LayerManager::get().GameLayer->addChild(seat);
    }
    void TearDown() override { eng::Director::getInstance()->reset(); }
    static void tick(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            eng::Director::getInstance()->tick(dt);
        }
    }
    // Engine time, the sum of the steps passed to `tick`, so the times compared below do not
    // depend on the speed of the machine.
    static double now() { return eng::Director::getInstance()->getTotalTime(); }

    std::shared_ptr<GameScene> scene;
    std::shared_ptr<eng::Node> seat;
};

std::shared_ptr<eng::ProgressTimer> outerRing(const std::shared_ptr<CountDown>& c) {
    return std::dynamic_pointer_cast<eng::ProgressTimer>(c->getChildByTag(CountDown::TAG_OUT));
}

std::string ringText(const std::shared_ptr<CountDown>& c) {
    return std::dynamic_pointer_cast<eng::Label>(c->getChildByTag(CountDown::TAG_TEXT))->getString();
}

} // namespace

// Red climbs over the first half while green stays full, then green falls over the second half. At
// 0.25 red is 0.25 * 2 * 255 = 127.5, cut to 127, and at 0.75 green is cut to 127 the same way, so
// rounding to nearest would fail these rows.
TEST(DisplayColour, GradientRunsFromGreenThroughYellowToRed) {
    const struct {
        double p;
        eng::Color3B colour;
    } rows[] = {
        {0, {0, 255, 0}}, {0.25, {127, 255, 0}}, {0.5, {255, 255, 0}}, {0.75, {255, 127, 0}},
        {1, {255, 0, 0}}, {-0.5, {0, 255, 0}},   {1.5, {255, 0, 0}}, // beyond the ends: the nearer end
    };
    for (const auto& r : rows) {
        EXPECT_EQ(Util::getGradualValue(r.p), r.colour) << r.p;
    }
}

// A 20 s ring: green at first, yellow with 10 s left, red at the end; on done then comes every
// frame until the caller removes the ring, and the parent's own per-frame update is untouched.
TEST_F(DisplayTest, CountdownTurnsRedAndCallsOnDoneEveryFrameUntilRemoved) {
    int parentFrames = 0;
    seat->scheduleUpdate([&](float) { ++parentFrames; });
    std::vector<double> ticks;
    int done = 0;
    // Declared before the call because the done callback captures it by reference and passes it to
    // `removeCountDown`. It is filled only when `addCountDown` returns, which is early enough
    // since done first comes from a later frame.
    std::shared_ptr<CountDown> ring;
    CountDown::Options o;
    o.bolOut = o.bolText = o.bolBg = true;
    o.bolInner = true;
    o.timeUnit = "s";
    o.posx = 10;
    o.posy = 20;
    ring = Display::addCountDown(
        seat, 20, [&](double left) { ticks.push_back(left); },
        [&] {
            if (++done == 3) {
                Display::removeCountDown(seat, ring);
            }
        },
        o);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->getPosition(), eng::Vec2(10, 20));
    EXPECT_EQ(ringText(ring), "20");
    ASSERT_NE(ring->getChildByTag(CountDown::TAG_BG), nullptr);
    const auto inner =
        std::dynamic_pointer_cast<eng::ProgressTimer>(ring->getChildByTag(CountDown::TAG_INNER));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getOpacity(), 155);

    tick(0.5f);
    // After 0.5 s of 20 the elapsed share is 0.025, so red is 0.025 * 2 * 255 = 12.75, cut to 12,
    // and the fill is 97.5 %. The text drops the fraction of the 19.5 s left, and the unit, absent
    // from the first text, appears with the first update.
    EXPECT_EQ(outerRing(ring)->getColor(), eng::Color3B(12, 255, 0));
    EXPECT_FLOAT_EQ(outerRing(ring)->getPercentage(), 97.5f);
    EXPECT_EQ(ringText(ring), "19s");
    tick(0.5f, 19); // 10 s left
    EXPECT_EQ(outerRing(ring)->getColor(), eng::Color3B(255, 255, 0));
    EXPECT_EQ(ringText(ring), "10s");
    EXPECT_FLOAT_EQ(inner->getPercentage(), 100.f) << "the inner ring keeps its first fill";
    tick(0.5f, 20); // no time left
    EXPECT_EQ(outerRing(ring)->getColor(), eng::Color3B(255, 0, 0));
    EXPECT_EQ(ringText(ring), "0s");
    EXPECT_EQ(done, 1);
    // Forty frames of 0.5 s have run. The first 39 report the time left, down to 0.5, and the
    // fortieth reaches zero and calls done instead of the tick callback.
    EXPECT_EQ(ticks.size(), 39u);
    EXPECT_DOUBLE_EQ(ticks.back(), 0.5);
    tick(0.5f, 5);
    // Done came on frame 40 and comes again on 41 and 42. The third call removes the ring from
    // inside its own callback, so the last three of these five frames add nothing. The seat counts
    // all 1 + 19 + 20 + 5 = 45.
    EXPECT_EQ(done, 3) << "on done every frame until the ring is removed";
    EXPECT_EQ(ring->getParent(), nullptr);
    EXPECT_EQ(parentFrames, 45) << "the seat's own update kept running";
}

TEST_F(DisplayTest, ResetToZeroEndsOnTheNextFrameAndASecondRingStopsTheFirst) {
    int firstDone = 0, secondTicks = 0, secondDone = 0;
    CountDown::Options o;
    o.bolOut = o.bolText = true;
    o.bolInnerEx = true;
    auto first = Display::addCountDown(
        seat, 5, nullptr, [&] { ++firstDone; }, o);
    tick(0.5f);
    first->resetRemainTime(0);
    // A reset to zero leaves a total of 1, not 0, while the time left is already used up. That is
    // why a frame of only 0.1 s is enough to reach done.
    EXPECT_DOUBLE_EQ(first->total(), 1);
    tick(0.1f);
    EXPECT_EQ(firstDone, 1);

    // A ring that has ended can be given time again. The fraction is dropped from both values, so
    // 7.8 becomes 7.
    first->resetRemainTime(7.8);
    EXPECT_DOUBLE_EQ(first->remaining(), 7);
    EXPECT_DOUBLE_EQ(first->total(), 7);
    auto second = Display::addCountDown(
        seat, 3, [&](double) { ++secondTicks; }, [&] { ++secondDone; }, o);
    const double frozen = first->remaining();
    tick(1.f, 4);
    EXPECT_DOUBLE_EQ(first->remaining(), frozen) << "the first ring's updates stopped";
    EXPECT_EQ(first->getParent(), seat.get()) << "but it stays";
    // Of the four one-second frames the first two report 2 and 1 s left. The third and fourth find
    // no time left and call done, giving two of each.
    EXPECT_EQ(secondTicks, 2);
    EXPECT_EQ(secondDone, 2);
    EXPECT_FLOAT_EQ(std::dynamic_pointer_cast<eng::ProgressTimer>(second->getChildByTag(CountDown::TAG_INNER))
                        ->getPercentage(),
                    0.f)
        << "bolInnerEx follows the time";

    // Removing without a ring stops the parent's ring updates; nothing is called again.
    Display::removeCountDown(seat, nullptr);
    tick(1.f, 3);
    EXPECT_EQ(secondDone, 2);
    EXPECT_EQ(Display::addCountDown(nullptr, 3, nullptr, nullptr), nullptr);
}

TEST_F(DisplayTest, LocalTimerTicksCountsDownAndEnds) {
    // With a count of 5 the ticks pass on 4 down to 0, and done follows one interval after the 0,
    // at 6 s. A delay of 1.5 moves the whole series, so the first tick is at 1.5 + 0.5 = 2. A
    // count of 0 goes straight to -1 and below, so done never comes and the timer runs until it is
    // removed.
    const struct {
        int count;
        float interval, delay;
        double runFor;
        std::vector<std::pair<double, int>> ticks; // (time, count passed on)
        double startAt, doneAt; // -1: never; without a wait, on start comes on the first frame
    } rows[] = {
        {5, 1, 0, 8, {{1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 0}}, 0.25, 6},
        {2, 0.5f, 1.5f, 4, {{2, 1}, {2.5, 0}}, 1.5, 3},
        {2, 1, 0.75f, 4, {{1, 1}, {2, 0}}, 0.25, 3}, // a delay below one whole second is no wait
        {0, 1, 0, 4.2, {{1, -1}, {2, -2}, {3, -3}, {4, -4}}, 0.25, -1},
    };
    for (const auto& r : rows) {
        // Every row gets a fresh engine and seat, on top of the fixture's own set-up and
        // tear-down. Steps of 0.25 s are exact in binary, which lets the times be compared for
        // equality.
        SetUp();
        const double t0 = now();
        std::vector<std::pair<double, int>> ticks;
        double startAt = -1, doneAt = -1;
        auto action = Display::addLocalTimer(
            seat, r.count, r.interval, r.delay,
            [&](const std::shared_ptr<eng::Node>& n, int left) {
                EXPECT_EQ(n, seat);
                ticks.emplace_back(now() - t0, left);
            },
            [&](const std::shared_ptr<eng::Node>&) { doneAt = now() - t0; },
            [&](const std::shared_ptr<eng::Node>&) { startAt = now() - t0; });
        ASSERT_NE(action, nullptr);
        for (double t = 0; t < r.runFor - 1e-9; t += 0.25) {
            tick(0.25f);
        }
        EXPECT_EQ(ticks, r.ticks) << "count " << r.count << " delay " << r.delay;
        EXPECT_DOUBLE_EQ(startAt, r.startAt) << "count " << r.count;
        EXPECT_DOUBLE_EQ(doneAt, r.doneAt) << "count " << r.count;
        Display::removeLocalTimer(seat, action);
        // In the first three rows the timer has already ended by now. The count-0 row is the one
        // where the removal stops a timer still running.
        const size_t heard = ticks.size();
        tick(1.f, 3);
        EXPECT_EQ(ticks.size(), heard) << "removed: no more ticks";
        TearDown();
    }
    EXPECT_EQ(Display::addLocalTimer(nullptr, 3, 1, 0, nullptr), nullptr);
}

TEST_F(DisplayTest, WaitingLabelShowsThePauseBeforeASettlement) {
    // The label reads the pause flag from this shared desk, so it must exist before `shuffleAni`
    // is called. It is dropped at the end to keep it from later tests.
    Cache::instance().desk = std::make_shared<Desk>();
    auto& desk = *Cache::instance().desk;
    const struct {
        int paused;
        std::optional<int> settle;
        const char* key;
    } rows[] = {
        {1, SETTLE_STATUS::SETTLE_PROTOCOL_POOL, "householder_pausegame"},
        {1, SETTLE_STATUS::SETTLE_MULTI_CARD, "householder_pausegame"},
        {0, SETTLE_STATUS::SETTLE_PROTOCOL_POOL, "protocol_pool_settling"},
        {0, SETTLE_STATUS::SETTLE_MULTI_CARD, "multi_card_settling"},
        {0, SETTLE_STATUS::SETTLE_NORMAL, "login008"},
        {0, std::nullopt, "login008"},
    };
    for (const auto& r : rows) {
        desk._customize_info.is_paused = r.paused;
        const auto node = Display::shuffleAni(r.settle);
        // The label is the first child and the sprite the second. The flag passed as the second
        // argument further down leaves out the sprite, hence one child there.
        ASSERT_EQ(node->getChildrenCount(), 2u);
        const auto label = std::dynamic_pointer_cast<eng::Label>(node->getChildren()[0]);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), GameTxt::text(r.key)) << r.key;
    }
    EXPECT_EQ(Display::shuffleAni(std::nullopt, true)->getChildrenCount(), 1u) << "no sprite";
    Cache::instance().desk.reset();
}

TEST_F(DisplayTest, CloseTouchSwallowsEveryTouchWhileTheNodeIsShown) {
    int below = 0;
    Util::TouchHandlers h;
    h.began = [&](const eng::Touch&) {
        ++below;
        return true;
    };
    seat->setContentSize({750, 1334});
    Util::addTouchListener(seat, h);
    auto blocker = eng::Node::create();
    // The blocker sits on the Global layer, over the seat, and is given no size, yet the touch at
    // (100, 100) is still claimed. The seat does need its size, because its listener takes only
    // touches inside the node.
    LayerManager::get().Global->addChild(blocker);
    Display::closeTouch(blocker);
    auto* d = eng::Director::getInstance();
    EXPECT_TRUE(d->injectTouchBegan({100, 100}));
    d->injectTouchEnded({100, 100});
    EXPECT_EQ(below, 0);
    blocker->setVisible(false);
    d->injectTouchBegan({100, 100});
    d->injectTouchEnded({100, 100});
    EXPECT_EQ(below, 1);
}

// The frames' pattern comes from the resource table, which an update may replace: only its "%02d" is
// filled in, the rest stays as it is (never read as a format).
TEST_F(DisplayTest, LoadingFramesFillOnlyTheNumberOfTheirPattern) {
    const auto patched = [](const std::string& path) -> std::optional<std::string> {
        auto text = readSourceRes(path);
        if (!text || path != GameRes::PATH) {
            return text;
        }
        auto table = nlohmann::json::parse(*text);
        // The doubled percent sign is the trap: a printf-style call would shrink "%%" to "%",
        // while the expected names keep both signs. Every other resource file passes through the
        // reader unchanged.
        table["loadingPng"] = "ui/100%%s/loading_%02d.png";
        return table.dump();
    };
    ASSERT_TRUE(GameRes::load(patched));
    const auto frames = Display::loadingFrames();
    ASSERT_EQ(frames.size(), 11u);
    EXPECT_EQ(frames.front(), "ui/100%%s/loading_01.png");
    EXPECT_EQ(frames.back(), "ui/100%%s/loading_11.png");
    // The loaded table outlives this scope, so the real one is put back. Frame numbers start at 1,
    // which makes index 9 the frame numbered 10.
    ASSERT_TRUE(GameRes::load(readSourceRes));
    EXPECT_EQ(Display::loadingFrames()[9], "ui/global/loading/loading_10.png");
}

// The head is cut by the native bridge with the mask found through the resource lookup, as the image.
TEST_F(DisplayTest, CircleHeadIsCutWithTheMaskOfTheResourceTable) {
    // Both writable paths, the engine's and the bridge's, are noted before they are changed. The
    // bridge is then pointed at the test folder so that the cut picture lands where the last line
    // deletes it.
    const std::string writable = eng::FileUtils::getInstance().getWritablePath();
    const auto dir = useTestResources("display");
    auto& native = native::KoNative::getInstance();
    const std::string kept = native.getWritablePath();
    native.setWritablePath(dir.string());
    EXPECT_EQ(Display::getCircleHead(std::nullopt), nullptr);
    EXPECT_EQ(Display::getCircleHead(std::string("game/head/no_such_head.png")), nullptr);
    const auto head = Display::getCircleHead(std::string("game/head/avatar_01.png"));
    ASSERT_NE(head, nullptr);
    EXPECT_GT(head->getContentSize().width, 0);
    native.setWritablePath(kept);
    // The store opened in it goes first, and the writable folder is the earlier one again: the next
    // store would be made in it.
    eng::UserDefault::destroyInstance();
    eng::FileUtils::getInstance().setWritablePath(writable);
    std::filesystem::remove_all(dir);
}
