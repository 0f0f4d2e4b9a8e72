// The thrown emoticons: each id's flight worked out as rows, the curve, and throws played on a bare
// table view with the clock stepped by hand (the landing, the count of running throws and the card's
// dimming, a throw whose view goes away).
#include "WidgetFixture.h"

#include "engine/render/Armature.h"
#include "engine/render/ArmatureDataManager.h"
#include "engine/render/Sprite.h"
#include "modules/game/oxacomponents/InteractPhizManager.h"

namespace {

class InteractPhizTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        InteractPhizManager::reset();
        for (const auto& name : GameTxt::list("phizStrings")) {
            eng::ArmatureData data;
            data.name = name;
            data.movements = {{"play", kMovement, false, {}}};
            eng::ArmatureDataManager::getInstance().addArmatureData(data);
        }
        listen(ET::SET_USERINFO_OPACITY);
        listen(ET::RESUME_USERINFO_OPACITY);
    }
    // Plays a throw on the view as the table view does.
    std::vector<std::shared_ptr<eng::Node>> play(eng::Vec2 from, eng::Vec2 to, int id, bool flip) {
        auto nodes = InteractPhizManager::get().playArmatureAnimation(from, to, id, flip);
        for (const auto& n : nodes) {
            view->addChild(n, GameView::EMOTICON_Z);
        }
        return nodes;
    }
    static constexpr float kMovement = 1.0f;
};

bool near(eng::Vec2 a, eng::Vec2 b) {
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f;
}

} // namespace

TEST_F(InteractPhizTest, EachIdsFlight) {
    const eng::Vec2 to{300, 500};
    const struct Row {
        int id;
        bool asked, flip;
        eng::Vec2 end;
        std::optional<eng::Vec2> second;
        const char* picture;
        float speed;
    } rows[] = {
        {1, true, true, to, std::nullopt, "interactPhizReady001", 1},
        {1, false, false, to, std::nullopt, "interactPhizReady001", 1},
        {2, true, false, {400, 515}, eng::Vec2{312, 514}, "interactPhizReady002", 1},
        {2, false, true, {200, 515}, eng::Vec2{287, 514}, "interactPhizReady002", 1},
        {3, true, true, {380, 570}, std::nullopt, "interactPhizReady004", 1},
        {3, false, false, {220, 570}, std::nullopt, "interactPhizReady004", 1},
        {4, false, true, to, std::nullopt, "interactPhizReady006", 1},
        {4, true, false, to, std::nullopt, "interactPhizReady006", 1},
        {5, true, true, to, std::nullopt, "interactPhizReady005", 0.4f},
    };
    for (const Row& r : rows) {
        const auto plan = InteractPhizManager::flightPlan(to, r.id, r.asked);
        ASSERT_TRUE(plan) << r.id;
        EXPECT_EQ(plan->flip, r.flip) << r.id << " " << r.asked;
        EXPECT_TRUE(near(plan->end, r.end)) << r.id << " " << r.asked;
        EXPECT_EQ(plan->second.has_value(), r.second.has_value()) << r.id;
        if (r.second) {
            EXPECT_TRUE(near(*plan->second, *r.second)) << r.id << " " << r.asked;
        }
        EXPECT_EQ(plan->picture, r.picture);
        EXPECT_FLOAT_EQ(plan->speed, r.speed);
    }
    for (int id : {0, 6, -1}) {
        EXPECT_FALSE(InteractPhizManager::flightPlan(to, id, true)) << id;
        EXPECT_TRUE(play({0, 0}, to, id, true).empty()) << id;
    }
    EXPECT_EQ(count(ET::SET_USERINFO_OPACITY), 0);

    const auto c = InteractPhizManager::getBezierConfig({100, 200}, {600, 900});
    EXPECT_TRUE(near(c.controlPoint1, {100, 300}));
    EXPECT_TRUE(near(c.controlPoint2, {400, 1000}));
    EXPECT_TRUE(near(c.endPosition, {600, 900}));
}

// A tomato at a seat of index below 5: mirrored, flying 0.5 s to the seat's centre; then the picture
// goes and the animation plays its movement, after which it removes itself and the card comes back.
TEST_F(InteractPhizTest, ATomatoLandsAndItsAnimationPlays) {
    const eng::Vec2 from{100, 200}, to{500, 900};
    const auto nodes = play(from, to, 1, true);
    ASSERT_EQ(nodes.size(), 2u);
    const auto armature = std::dynamic_pointer_cast<eng::Armature>(nodes[0]);
    const auto flying = std::dynamic_pointer_cast<eng::Sprite>(nodes[1]);
    ASSERT_TRUE(armature && flying);
    EXPECT_FALSE(armature->isVisible());
    EXPECT_FLOAT_EQ(armature->getScaleX(), -1);
    EXPECT_TRUE(flying->isFlippedX());
    EXPECT_TRUE(near(armature->getPosition(), to));
    EXPECT_EQ(count(ET::SET_USERINFO_OPACITY), 1);
    EXPECT_EQ(InteractPhizManager::get().inFlight(), 1);

    run(0.25);
    EXPECT_TRUE(flying->getParent());
    EXPECT_FALSE(near(flying->getPosition(), from));
    run(0.27);
    EXPECT_FALSE(flying->getParent());
    EXPECT_TRUE(near(flying->getPosition(), to));
    EXPECT_TRUE(armature->isVisible());
    EXPECT_TRUE(armature->getAnimation().isPlaying());
    EXPECT_EQ(count(ET::RESUME_USERINFO_OPACITY), 0);
    run(kMovement + 0.05);
    EXPECT_FALSE(armature->getParent());
    EXPECT_EQ(count(ET::RESUME_USERINFO_OPACITY), 1);
    EXPECT_EQ(InteractPhizManager::get().inFlight(), 0);
}

// Two throws 0.2 s apart: the card dims twice and comes back once, when the second one ends; the
// chicken's second picture goes at its landing.
TEST_F(InteractPhizTest, OverlappingThrowsRestoreTheCardOnce) {
    const auto first = play({100, 200}, {500, 900}, 2, true);
    ASSERT_EQ(first.size(), 3u);
    run(0.2);
    play({100, 200}, {300, 300}, 5, false);
    EXPECT_EQ(count(ET::SET_USERINFO_OPACITY), 2);
    run(0.31);
    EXPECT_FALSE(first[1]->getParent()); // the chicken's second picture
    run(kMovement); // the first animation has ended, the fish plays at 0.4 times its speed
    EXPECT_FALSE(first[0]->getParent());
    EXPECT_EQ(count(ET::RESUME_USERINFO_OPACITY), 0);
    EXPECT_EQ(InteractPhizManager::get().inFlight(), 1);
    run(kMovement / InteractPhizManager::FISH_SPEED);
    EXPECT_EQ(count(ET::RESUME_USERINFO_OPACITY), 1);
    EXPECT_EQ(InteractPhizManager::get().inFlight(), 0);
}

// The table view goes away mid-flight: no step of the throw runs, and the count is back to none.
TEST_F(InteractPhizTest, NothingRunsOnARemovedView) {
    auto nodes = play({100, 200}, {500, 900}, 3, false);
    std::weak_ptr<eng::Node> armature = nodes[0];
    nodes.clear();
    run(0.2);
    view->removeFromParent();
    view.reset();
    run(2);
    EXPECT_TRUE(armature.expired());
    EXPECT_EQ(InteractPhizManager::get().inFlight(), 0);
    EXPECT_EQ(count(ET::RESUME_USERINFO_OPACITY), 1);
}
