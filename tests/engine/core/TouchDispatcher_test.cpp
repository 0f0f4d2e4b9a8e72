/*
 * Sends touches and back-key presses through the Director and checks which listeners hear them and
 * in what order. Each touch listener belongs to a node and is asked from the front-most node to
 * the back; one that claims the touch gets its later steps, and one that also swallows keeps it
 * from those behind. Most tests build boxes whose handlers write to a shared log, then compare
 * that log with the expected sequence. The rest change nodes, listeners or scenes in the middle of
 * a touch, or throw from a handler.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/ErrorTrap.h"
#include "engine/core/touch/EventListenerKeyboard.h"
#include "engine/core/touch/EventListenerTouchOneByOne.h"

using namespace eng;

class TouchTest : public CoreTest {
protected:
    // A 100 x 100 box at (x, y) whose listener claims touches inside it and logs what it hears.
    std::shared_ptr<EventListenerTouchOneByOne> box(const std::shared_ptr<Node>& n, const std::string& name,
                                                    float x, float y, bool swallow) {
        n->setContentSize({100.f, 100.f});
        n->setPosition(x, y);
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // A strong pointer here would keep the node alive as long as its listener, and the tests
        // that let a node die could not work.
        std::weak_ptr<Node> weak = n;
        l->onTouchBegan = [this, weak, name](const Touch& t) {
            auto node = weak.lock();
            // The bounding box is in the parent's space, so the touch is converted there first.
            // The node must have a parent, which holds as long as only nodes in the running scene
            // are asked.
            bool inside = node && node->getBoundingBox().containsPoint(
                                      node->getParent()->convertToNodeSpace(t.getLocation()));
            // Misses are logged too, so the log shows who was asked and not only who claimed.
            log.push_back(name + (inside ? ":began" : ":miss"));
            // True claims the touch; moved, ended and cancelled then follow for this listener.
            return inside;
        };
        l->onTouchMoved = [this, name](const Touch&) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](const Touch&) { log.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](const Touch&) { log.push_back(name + ":cancelled"); };
        Director::getInstance()->getTouchDispatcher().addListener(l, n);
        return l;
    }
    std::vector<std::string> log;
    TouchDispatcher& dispatcher() { return Director::getInstance()->getTouchDispatcher(); }
};

TEST_F(TouchTest, FrontMostClaimsFirstAndSwallowStopsTheRest) {
    auto back = addNode();
    auto front = addNode(); // added later: drawn later, asked first
    box(back, "back", 0.f, 0.f, true);
    // Covers 50 to 150 on both axes and the back box 0 to 100, so (60, 60) lies in both and (10,
    // 10) in the back one only.
    auto fl = box(front, "front", 50.f, 50.f, true);
    auto dir = Director::getInstance();

    EXPECT_TRUE(dir->injectTouchBegan({60.f, 60.f}));
    dir->injectTouchMoved({70.f, 70.f});
    dir->injectTouchEnded({70.f, 70.f});
    // The back box would contain the point as well, but the swallowed touch never reaches it, not
    // even as a miss.
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "front:moved", "front:ended"}));

    log.clear();
    fl->setSwallowTouches(false);
    dir->injectTouchBegan({60.f, 60.f});
    dir->injectTouchEnded({60.f, 60.f});
    // Without swallowing both claim the touch, and both hear its end in the same front-to-back
    // order.
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "back:began", "front:ended", "back:ended"}));

    log.clear();
    EXPECT_TRUE(dir->injectTap({10.f, 10.f})); // only the back one contains it
    EXPECT_EQ(log, (std::vector<std::string>{"front:miss", "back:began", "back:ended"}));

    // A higher z puts the back node in front.
    log.clear();
    // The z order outweighs the order of arrival that had put the other node in front.
    back->setLocalZOrder(5);
    fl->setSwallowTouches(true);
    dir->injectTap({60.f, 60.f});
    EXPECT_EQ(log.front(), "back:began");
}

TEST_F(TouchTest, ChildBelowZeroIsBehindItsParent) {
    auto parent = addNode();
    auto under = Node::create();
    // A negative z draws the child before its parent. Neither box swallows, so both are asked and
    // the log shows the order.
    parent->addChild(under, -1);
    box(parent, "parent", 0.f, 0.f, false);
    box(under, "under", 0.f, 0.f, false);
    Director::getInstance()->injectTouchBegan({10.f, 10.f});
    EXPECT_EQ(log, (std::vector<std::string>{"parent:began", "under:began"}));
}

TEST_F(TouchTest, InvisibleDisabledAndOutOfSceneListenersHearNothing) {
    auto holder = addNode();
    auto hidden = addNode(holder);
    box(hidden, "hidden", 0.f, 0.f, true);
    // Hides the parent only; the child's own flag is not touched, yet its listener must fall
    // silent.
    holder->setVisible(false);
    auto disabled = addNode();
    box(disabled, "disabled", 0.f, 0.f, true)->setEnabled(false);
    auto offstage = Node::create();
    box(offstage, "offstage", 0.f, 0.f, true);
    // The point lies in all three boxes, so a single listener that was asked would leave a line in
    // the log and claim the tap.
    EXPECT_FALSE(Director::getInstance()->injectTap({10.f, 10.f}));
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchTest, HandlersMayRemoveListenersAndNodesMidDispatch) {
    auto back = addNode();
    auto front = addNode();
    auto bl = box(back, "back", 0.f, 0.f, false);
    auto fl = box(front, "front", 0.f, 0.f, false);
    // The front one removes the back listener and its own node as it claims.
    fl->onTouchBegan = [&](const Touch&) {
        log.push_back("front:began");
        dispatcher().removeListener(bl);
        front->removeFromParent();
        // Gives up the test's own pointer, so that nothing here keeps the node alive once it has
        // left the tree.
        front.reset();
        return true;
    };
    Director::getInstance()->injectTouchBegan({10.f, 10.f});
    Director::getInstance()->injectTouchEnded({10.f, 10.f});
    EXPECT_EQ(log, (std::vector<std::string>{"front:began"})); // its node is gone: no ended
    // The back listener went by the explicit call, the front one along with its node.
    EXPECT_EQ(dispatcher().touchListenerCount(), 0u);

    // A listener added during a dispatch is asked from the next touch on.
    log.clear();
    auto later = addNode();
    auto only = addNode();
    auto ol = box(only, "only", 0.f, 0.f, false);
    ol->onTouchBegan = [&](const Touch&) {
        log.push_back("only:began");
        // The later node lies behind this one and would be next in line. Returning false leaves
        // the touch open, so only the rule about new listeners keeps it out.
        box(later, "later", 0.f, 0.f, false);
        return false;
    };
    Director::getInstance()->injectTap({10.f, 10.f});
    EXPECT_EQ(log, (std::vector<std::string>{"only:began"}));
}

TEST_F(TouchTest, SceneChangeCancelsTouchesInProgress) {
    auto n = addNode();
    box(n, "n", 0.f, 0.f, true);
    Director::getInstance()->injectTouchBegan({10.f, 10.f});
    // The touch is still down when the scene goes. The claimer is told through cancelled, so it is
    // not left waiting for an end.
    Director::getInstance()->runWithScene(Scene::create());
    EXPECT_EQ(log, (std::vector<std::string>{"n:began", "n:cancelled"}));
}

TEST_F(TouchTest, BackKeyGoesFrontMostFirstUntilStopped) {
    auto a = addNode();
    auto b = addNode();
    std::vector<std::string> heard;
    auto make = [&](const std::shared_ptr<Node>& n, const std::string& name, bool stop) {
        auto l = EventListenerKeyboard::create();
        // The name and the stop flag are copied because they end with the call to make, while the
        // listener lives on; heard belongs to the test and outlasts the key presses.
        l->onKeyReleased = [&heard, name, stop](KeyCode k, KeyEvent& ev) {
            if (k == KeyCode::Back) {
                heard.push_back(name);
                if (stop) {
                    ev.stopPropagation();
                }
            }
        };
        dispatcher().addListener(l, n);
        return l;
    };
    make(a, "a", false);
    auto lb = make(b, "b", false);
    Director::getInstance()->injectBackKey();
    // Node b was added later and so is asked first; as it does not stop the event, a hears it too.
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "a"}));
    heard.clear();
    // Takes out the listener that lets the event pass, so that only the stopping one speaks for b.
    dispatcher().removeListener(lb);
    make(b, "b", true);
    Director::getInstance()->injectBackKey();
    EXPECT_EQ(heard, (std::vector<std::string>{"b"}));
}

// A handler that throws is reported and stops only itself: the touch goes on to the listeners behind
// it, and the other claimers still hear its end (input outside every other trap of the frame).
TEST_F(TouchTest, AThrowingHandlerIsReportedAndTheOthersStillHearTheTouch) {
    std::vector<std::string> reports;
    ErrorTrap::setHandler([&](const std::string& what) { reports.push_back(what); });
    auto back = addNode();
    auto middle = addNode();
    auto front = addNode();
    box(back, "back", 0.f, 0.f, true);
    box(middle, "middle", 0.f, 0.f, false);
    auto thrower = box(front, "front", 0.f, 0.f, false);
    thrower->onTouchBegan = [this](const Touch&) -> bool {
        log.push_back("front:began");
        throw std::runtime_error("began");
    };
    auto dir = Director::getInstance();
    // The throwing handler makes no claim; the result is true because the two boxes behind it
    // claim the touch.
    EXPECT_TRUE(dir->injectTouchBegan({10.f, 10.f}));
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "middle:began", "back:began"}));

    // The front one now claims, and throws at every later step.
    thrower->onTouchBegan = [](const Touch&) { return true; };
    auto fail = [](const Touch&) { throw std::runtime_error("later"); };
    thrower->onTouchMoved = fail;
    thrower->onTouchEnded = fail;
    // Ends the first touch with the throwing handlers already in place. The front listener never
    // claimed that touch, so it is not called and adds no report.
    dir->injectTouchEnded({10.f, 10.f});
    log.clear();
    dir->injectTouchBegan({10.f, 10.f});
    dir->injectTouchMoved({12.f, 12.f});
    dir->injectTouchEnded({12.f, 12.f});
    // The front handler claims without logging, so only the other two show here, and each of them
    // hears every step after the throw.
    EXPECT_EQ(log, (std::vector<std::string>{"middle:began", "back:began", "middle:moved", "back:moved",
                                             "middle:ended", "back:ended"}));
    // One report from the first began, then one each from moved and ended of the second touch.
    EXPECT_EQ(reports, (std::vector<std::string>{"began", "later", "later"}));
    // The handler refers to the local reports, so it has to be taken off before the test returns.
    ErrorTrap::setHandler(nullptr);
}
