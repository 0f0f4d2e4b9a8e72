// The start-of-hand chain's timing as rows: a stage reports fixed durations, its delays run as actions
// of a node on the engine clock stepped by hand, and each row lists when every step ran.
#include "modules/game/StartChain.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/action/CompositeActions.h"
#include "engine/core/action/InstantActions.h"
#include "engine/core/action/IntervalActions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

class FakeStage : public StartChain::Stage {
public:
    FakeStage(std::shared_ptr<eng::Node> node, bool antes, double d, double fAnte, double c, double fBlind,
              bool straddle, double g)
        : node_(std::move(node)), antes_(antes), d_(d), fAnte_(fAnte), c_(c), fBlind_(fBlind),
          straddle_(straddle), g_(g) {}

    bool hasAntes() override { return antes_; }
    double moveDealer() override { return mark("dealer"), d_; }
    double postAntes() override { return mark("antes"), fAnte_; }
    double collectBets() override { return mark("collect"), c_; }
    double postBlinds() override { return mark("blinds"), fBlind_; }
    bool straddleWindow() override { return straddle_; }
    void openStraddle() override { mark("straddle"); }
    double deal() override { return mark("deal"), g_; }
    void turn() override { mark("turn"); }
    void later(double seconds, std::function<void()> fn) override {
        node_->runAction(eng::Sequence::create(eng::DelayTime::create(static_cast<float>(seconds)),
                                               eng::CallFunc::create(std::move(fn))));
    }

    std::map<std::string, double> at;

private:
    void mark(const char* step) { at[step] = eng::Director::getInstance()->getTotalTime(); }

    std::shared_ptr<eng::Node> node_;
    bool antes_;
    double d_, fAnte_, c_, fBlind_;
    bool straddle_;
    double g_;
};

class StartChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::getInstance()->reset();
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        node = eng::Node::create();
        scene->addChild(node);
    }
    void TearDown() override { eng::Director::getInstance()->reset(); }

    static void run(double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.01)); ++i) {
            eng::Director::getInstance()->tick(0.01f);
        }
    }

    std::shared_ptr<eng::Scene> scene;
    std::shared_ptr<eng::Node> node;
};

} // namespace

TEST_F(StartChainTest, StepsRunAtTheDurationsTheTableReports) {
    constexpr double none = -1;
    const struct {
        const char* name;
        bool antes;
        double d, fAnte, c, fBlind;
        bool straddle;
        double g;
        // expected start of each step (none: the step does not run)
        double antesAt, collectAt, blindsAt, straddleAt, dealAt, turnAt;
    } rows[] = {
        // No ante: the blinds as soon as the dealer button arrives, no collection.
        {"no ante", false, 0.4, 0, 0, 0.6, false, 1.5, none, none, 0.4, none, 1.3, 3.8},
        // Ante with nobody on the desk in the hand: collection at d + 0.5 taking 0.1, blinds at d + 0.9.
        {"ante, nothing posted", true, 0.4, 0, 0.1, 0, false, 0.9, 0.4, 0.9, 1.3, none, 1.6, 3.5},
        {"ante posted", true, 0.2, 0.3, 0.8, 0.5, false, 1.0, 0.2, 1.0, 2.1, none, 2.9, 4.9},
        // Dealer button already in place: d = 0.
        {"dealer in place", false, 0, 0, 0, 0.5, false, 1.0, none, none, 0, none, 0.8, 2.8},
        // A straddle window: the offer at f + 0.3 after the blinds and no deal until the second push.
        {"straddle window", false, 0.4, 0, 0, 0.6, true, 1.5, none, none, 0.4, 1.3, none, none},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        eng::Director::getInstance()->reset();
        SetUp();
        const auto stage = std::make_shared<FakeStage>(node, row.antes, row.d, row.fAnte, row.c, row.fBlind,
                                                       row.straddle, row.g);
        StartChain::begin(stage);
        run(10);
        const auto expect = [&](const char* step, double when) {
            if (when == none) {
                EXPECT_EQ(stage->at.count(step), 0u) << step;
            } else {
                ASSERT_EQ(stage->at.count(step), 1u) << step;
                EXPECT_NEAR(stage->at[step], when, 0.015) << step;
            }
        };
        expect("dealer", 0);
        expect("antes", row.antesAt);
        expect("collect", row.collectAt);
        expect("blinds", row.blindsAt);
        expect("straddle", row.straddleAt);
        expect("deal", row.dealAt);
        expect("turn", row.turnAt);
    }
}

TEST_F(StartChainTest, SecondPushDealsAtOnceWithoutStraddlersElseAfterTheirChips) {
    auto stage = std::make_shared<FakeStage>(node, false, 0, 0, 0, 0, true, 1.2);
    StartChain::dealAfterStraddle(stage, false, 0);
    EXPECT_NEAR(stage->at.at("deal"), 0, 1e-9) << "at once, in the push's own handling";
    run(2.3);
    EXPECT_NEAR(stage->at.at("turn"), 2.2, 0.015);

    stage = std::make_shared<FakeStage>(node, false, 0, 0, 0, 0, true, 1.2);
    const double start = eng::Director::getInstance()->getTotalTime();
    StartChain::dealAfterStraddle(stage, true, 0.4);
    run(3);
    EXPECT_NEAR(stage->at.at("deal") - start, 0.7, 0.015);
    EXPECT_NEAR(stage->at.at("turn") - start, 2.9, 0.015);
}

TEST_F(StartChainTest, StoppingTheNodeCancelsWhatIsLeftOfTheChain) {
    const auto stage = std::make_shared<FakeStage>(node, true, 0.2, 0.3, 0.8, 0.5, false, 1.0);
    StartChain::begin(stage);
    run(1.5); // antes posted at 0.2, collection at 1.0; the blinds wait until 2.1
    node->stopAllActions();
    run(5);
    EXPECT_EQ(stage->at.count("collect"), 1u);
    EXPECT_EQ(stage->at.count("blinds"), 0u);
    EXPECT_EQ(stage->at.count("deal"), 0u);
}
