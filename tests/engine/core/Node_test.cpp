/*
 * Checks the node tree through what it shows outside: child order, parent links, coordinates,
 * displayed colour, life-cycle events, and the actions and timers bound to a node. Most tests hang
 * nodes under the running scene, change the tree and compare the result with values worked out by
 * hand. Event order is read from a log that listeners fill, and the clean-up tests tick the
 * Director afterwards to prove that nothing of a removed node still runs.
 */
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/Actions.h"

using namespace eng;

class NodeTest : public CoreTest {};

TEST_F(NodeTest, ChildrenSortByZThenArrival) {
    auto p = addNode();
    auto a = Node::create(), b = Node::create(), c = Node::create(), d = Node::create();
    p->addChild(a, 1, "a");
    p->addChild(b, 0, "b");
    p->addChild(c, 1, 3);
    p->addChild(d, -1);
    auto order = [&] {
        std::vector<Node*> v;
        for (auto& n : p->getChildren()) {
            v.push_back(n.get());
        }
        return v;
    };
    // The z values are d -1, b 0, a 1 and c 1; a stands before c because it was added first.
    EXPECT_EQ(order(), (std::vector<Node*>{d.get(), b.get(), a.get(), c.get()}));
    // At z 0 the node a lines up behind b, which was there before, so the order stays the same.
    a->setLocalZOrder(0); // a reorder counts as a new arrival among equals
    EXPECT_EQ(order(), (std::vector<Node*>{d.get(), b.get(), a.get(), c.get()}));
    // Now b joins c at z 1 as the newer arrival and goes last, although it was added to the parent
    // before c.
    b->setLocalZOrder(1);
    EXPECT_EQ(order(), (std::vector<Node*>{d.get(), a.get(), c.get(), b.get()}));
    EXPECT_EQ(p->getChildByName("a"), a);
    EXPECT_EQ(p->getChildByTag(3), c);
    p->removeChildByTag(3);
    EXPECT_EQ(c->getParent(), nullptr);
    EXPECT_EQ(p->getChildrenCount(), 3u);
}

TEST_F(NodeTest, AddChildRefusesCyclesAndSecondParents) {
    auto p = addNode();
    auto c = addNode(p);
    c->addChild(p); // would make a cycle
    p->addChild(c); // already has a parent
    scene->addChild(c);
    // Each refused call has to leave the tree as it was: p under the scene, c under p, and nothing
    // under c.
    EXPECT_EQ(p->getParent(), scene.get());
    EXPECT_EQ(p->getChildrenCount(), 1u);
    EXPECT_EQ(c->getChildrenCount(), 0u);
}

TEST_F(NodeTest, TransformsAndSpaceConversions) {
    auto p = addNode();
    p->setPosition(100.f, 200.f);
    p->setScale(2.f);
    auto c = addNode(p);
    c->setContentSize({40.f, 20.f});
    c->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // World x is 100 + 2 * 10 = 120, and y is 200 + 2 * 0 = 200. With the middle anchor, the local
    // point (20, 10) of the 40 x 20 box lies exactly there.
    c->setPosition(10.f, 0.f);
    // The child's centre sits at its position in the parent.
    EXPECT_TRUE(c->convertToWorldSpace({20.f, 10.f}).fuzzyEquals({120.f, 200.f}, 1e-4f));
    // The AR form measures from the anchor point, so zero gives the place that (20, 10) gives in
    // the plain form.
    EXPECT_TRUE(c->convertToWorldSpaceAR(Vec2::ZERO).fuzzyEquals({120.f, 200.f}, 1e-4f));
    EXPECT_TRUE(c->convertToNodeSpace({120.f, 200.f}).fuzzyEquals({20.f, 10.f}, 1e-4f));
    // The box is in the parent's space, so the parent's scale of 2 does not show: 10 - 20 = -10
    // and 0 - 10 = -10, with the size unchanged.
    EXPECT_EQ(c->getBoundingBox(), (Rect{-10.f, -10.f, 40.f, 20.f}));

    // Rotation is clockwise: the right-hand end of the child moves down.
    c->setRotation(90.f);
    // The offset (20, 0) turns into (0, -20). Added to the position this is (10, -20) in the
    // parent, and 100 + 2 * 10, 200 - 2 * 20 in the world.
    EXPECT_TRUE(c->convertToWorldSpaceAR({20.f, 0.f}).fuzzyEquals({120.f, 160.f}, 1e-3f));
    Rect box = c->getBoundingBox();
    EXPECT_NEAR(box.size.width, 20.f, 1e-3f);
    EXPECT_NEAR(box.size.height, 40.f, 1e-3f);

    // The turn about the vertical axis squashes x by its cosine.
    c->setRotation(0.f);
    c->setRotation3DY(60.f);
    // The cosine of 60 degrees is 0.5, so the width of 40 becomes 20. The middle stays at x 10
    // because the anchor is the centre.
    EXPECT_NEAR(c->getBoundingBox().size.width, 20.f, 1e-3f);
    EXPECT_NEAR(c->getBoundingBox().getMidX(), 10.f, 1e-3f);
    c->setRotation3DY(90.f);
    EXPECT_NEAR(c->getBoundingBox().size.width, 0.f, 1e-3f);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    auto p = addNode();
    auto c = addNode(p);
    p->setOpacity(128);
    p->setColor({100, 200, 255});
    c->setOpacity(128);
    // Cascading is off until it is asked for, so the child shows its own values whatever the
    // parent has.
    EXPECT_EQ(c->getDisplayedOpacity(), 128);
    EXPECT_EQ(c->getDisplayedColor(), Color3B::WHITE);
    p->setCascadeOpacityEnabled(true);
    p->setCascadeColorEnabled(true);
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.
    EXPECT_EQ(c->getDisplayedOpacity(), 64);
    EXPECT_EQ(c->getDisplayedColor(), (Color3B{100, 200, 255}));
    EXPECT_EQ(p->displayedForChildren({10, 20, 30, 40}), (Color4B{10, 20, 30, 40}));
    p->setCascadeOpacityEnabled(false);
    // Without the opacity cascade children get full alpha, while the colour part still passes
    // through.
    EXPECT_EQ(p->displayedForChildren({10, 20, 30, 40}), (Color4B{10, 20, 30, 255}));
}

namespace {
// Outlives a single test, so a test that reads it must clear it first.
std::vector<std::string> g_log;
void record(const std::shared_ptr<Node>& n, const std::string& name) {
    n->addNodeEventListener([name](const std::string& ev) { g_log.push_back(name + ":" + ev); });
}
} // namespace

TEST_F(NodeTest, LifeCycleNotificationsInOrder) {
    g_log.clear();
    auto p = Node::create();
    auto c = Node::create();
    p->addChild(c);
    record(p, "p");
    record(c, "c");
    scene->addChild(p);
    // Each pass goes through the whole subtree, child before parent, and the second pass starts
    // only when the first has ended.
    EXPECT_EQ(g_log, (std::vector<std::string>{"c:enter", "p:enter", "c:enterTransitionFinish",
                                               "p:enterTransitionFinish"}));
    EXPECT_TRUE(p->isRunning() && c->isRunning());

    g_log.clear();
    p->removeFromParent(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c:exitTransitionStart", "p:exitTransitionStart", "c:exit",
                                               "p:exit"}));
    EXPECT_FALSE(c->isRunning());
    // Leaving the scene without clean-up only stops the node, which is why the same p can be added
    // again below.
    EXPECT_FALSE(c->isCleanedUp());

    scene->addChild(p);
    g_log.clear();
    p->removeFromParent(true);
    // Clean-up runs parent first, the reverse of the enter and exit passes.
    EXPECT_EQ(g_log.back(), "c:cleanup");
    EXPECT_EQ(g_log[g_log.size() - 2], "p:cleanup");
    EXPECT_TRUE(c->isCleanedUp());
}

TEST_F(NodeTest, HandlersMayChangeTheTreeWhileItIsWalked) {
    auto p = Node::create();
    auto a = Node::create(), b = Node::create();
    p->addChild(a);
    p->addChild(b);
    std::shared_ptr<Node> late = Node::create();
    a->addNodeEventListener([&](const std::string& ev) {
        if (ev == "enter") {
            // Takes b out before its own turn in the walk, so b must never start running; late
            // joins during the same walk and must still end up running.
            b->removeFromParent();
            p->addChild(late);
        }
    });
    int id = b->addNodeEventListener([&](const std::string&) {});
    b->removeNodeEventListener(id);
    scene->addChild(p);
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_FALSE(b->isRunning());
    EXPECT_TRUE(late->isRunning());

    // A child removing itself from its own exit notification.
    late->addNodeEventListener([&](const std::string& ev) {
        if (ev == "exit") {
            // Asks for a removal that removeAllChildren is already carrying out; the child must
            // still leave the list just once.
            late->removeFromParent();
        }
    });
    p->removeAllChildren();
    EXPECT_EQ(p->getChildrenCount(), 0u);
    EXPECT_EQ(late->getParent(), nullptr);
}

TEST_F(NodeTest, CleanupStopsActionsAndTimersOfTheWholeSubtree) {
    auto p = addNode();
    auto c = addNode(p);
    auto g = addNode(c);
    int fires = 0;
    g->runAction(MoveBy::create(1.f, {10.f, 0.f}));
    g->schedule([&](float) { ++fires; }, 0.1f, "tick");
    c->scheduleUpdate([&](float) { ++fires; });
    tick(0.1f);
    // One fire comes from the 0.1 s timer and one from the per-frame update.
    EXPECT_EQ(fires, 2);
    p->removeFromParent(true);
    scene->addChild(p); // even back in the scene nothing runs again
    tick(1.f);
    EXPECT_EQ(fires, 2);
    // Only the first 0.1 s of the one-second move by 10 was applied.
    EXPECT_FLOAT_EQ(g->getPositionX(), 1.f);
    EXPECT_FALSE(g->isScheduled("tick"));
    EXPECT_EQ(g->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeTest, DestroyedNodeLeavesNothingBehind) {
    int fires = 0;
    {
        auto n = addNode();
        n->schedule([&](float) { ++fires; }, 0.1f, "t");
        n->runAction(RepeatForever::create(MoveBy::create(0.1f, {1.f, 0.f})));
        n->removeFromParent(false); // no clean-up: the destructor has to drop them
    }
    tick(1.f);
    EXPECT_EQ(fires, 0);
    // The node died at the end of the block, when n, its last owner, went; its timer must go with
    // it.
    EXPECT_EQ(Director::getInstance()->getScheduler().size(), 0u);
}
